#pragma once

#include "math/KivMatrix3.h"

class CLeafNode;

/// The axes into which a leaf's mesh is turned, by its orientation style, rotations and forces.
KivMatrix3 ComputeMeshFrame(const CLeafNode& leaf);

/// A share of the smallest rotation from one direction to another; none between parallel ones.
KivMatrix3 PartialTurn(const KivVec3& from, const KivVec3& to, float share);
