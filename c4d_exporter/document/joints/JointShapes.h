#pragma once

#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/base/Polygon.h"

#include <span>
#include <vector>

namespace c4d
{
/// How a joint shows its bone: the values of its display parameter.
enum JointDisplay : int32_t
{
    JointHidden = 0,
    JointOctahedron = 1,
    JointBox = 2,
    JointOctahedronAlike = 3,

    /// The shape becomes polygons of the joint itself, which then follow the bone.
    JointPolygons = 4,
};

/// Points and polygons, as a polygon object holds them. A triangle repeats its third corner.
struct SMeshGeometry
{
    std::vector<Vector> m_vPoints;
    std::vector<PolygonCorners> m_vPolygons;

    bool operator==(const SMeshGeometry&) const = default;
};

/// Where a bone lies: its matrix, whose Z axis points from the joint along the bone, and its
/// length and width. `m_cToObject` takes world space into the space of the object that shows it.
struct SBonePlacement
{
    Matrix m_cBone;
    double m_fLength = 0.0;
    double m_fWidth = 0.0;
    Matrix m_cToObject;
};

/// Six points, four around the bone at the height of its width and one at each end, and eight
/// triangles.
void AddOctahedron(SMeshGeometry& mesh, const SBonePlacement& bone);

/// Eight points, a square of twice the width at each end, and six quads.
void AddBox(SMeshGeometry& mesh, const SBonePlacement& bone);

/// The shape of the display mode, or nothing for a mode without one or a bone of length 0.
void AddJointShape(SMeshGeometry& mesh, int32_t display, const SBonePlacement& bone);

/// The checksum by which a joint knows whether its polygons are still the shape it generated:
/// the CRC-32 of the polygons, the points, and then the two counts.
uint32_t JointGeometryChecksum(std::span<const Vector> points,
                               std::span<const PolygonCorners> polygons);
} // namespace c4d
