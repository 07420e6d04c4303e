#pragma once

#include "c4d_exporter/document/joints/JointShapes.h"

namespace c4d
{
class BaseObject;

/// The bone shapes of a joint in the joint's own space: the shape of the display mode on its bone
/// and, when its length runs to its child joints, one more on the way to each further child joint.
/// Nothing for an object that is not a joint.
SMeshGeometry BuildJointDisplayMesh(const BaseObject& joint, int32_t display);
} // namespace c4d
