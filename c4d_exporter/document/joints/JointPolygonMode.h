#pragma once

#include "c4d_exporter/document/joints/JointShapes.h"

#include <optional>

namespace c4d
{
class BaseObject;

/// What a joint keeps while it shows its bone as polygons of its own: which shape it generated,
/// the points as they were bound to the bone, and edited geometry put aside while another display
/// mode is on. Files hold these with the joint's data.
struct SJointPolygonMode
{
    static constexpr uint32_t c_uNoChecksum = 0xFFFFFFFF;

    /// A bone is never bound shorter than this, so that its points can scale along it.
    static constexpr double c_fMinBindLength = 0.0001;

    int32_t m_iSavedDisplay = JointHidden; ///< The mode that polygon mode was entered from
    uint32_t m_uShapeChecksum = c_uNoChecksum;
    uint32_t m_uBindChecksum = c_uNoChecksum;
    std::optional<std::vector<Vector>> m_oBindCopy;
    Matrix m_cBindRelation; ///< From the bone at binding to the joint at binding
    double m_fBindLength = 0.0;
    std::optional<SMeshGeometry> m_oPutAside;
};

/// The joint's own points and polygons, from its point and polygon tags.
SMeshGeometry GetJointGeometry(const BaseObject& joint);

/// Replaces them, making the tags when missing; tags of values per point or polygon follow.
void SetJointGeometry(BaseObject& joint, const SMeshGeometry& geometry);

/// Stores the display mode and updates the geometry. Entering polygon mode remembers the mode it
/// came from, whose shape it then generates.
void SetJointDisplay(BaseObject& joint, SJointPolygonMode& state, int32_t display);

/// Brings the joint's own geometry in line with its display mode. In polygon mode the generated
/// shape follows the bone, and so do edited points, bound to it; leaving polygon mode puts edits
/// aside and empties the joint, and returning brings them back. Nothing for an object that is not
/// a joint.
void UpdateJointDisplayGeometry(BaseObject& joint, SJointPolygonMode& state);
} // namespace c4d
