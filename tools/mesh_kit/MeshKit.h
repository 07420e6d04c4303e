#pragma once

// Shapes from which the icon meshes under data/ are put together.
//
// Every shape has counter-clockwise outward faces, unit normals and texture coordinates in the
// unit square. Round ones turn about Y, which becomes an object's local Z when its icon is drawn.

#include "math/KivMatrix4.h"
#include "math/KivRect.h"
#include "scene/Mesh.h"

#include <initializer_list>
#include <string>
#include <vector>

/// An outline of (radius, y) points. Its outside is on the right when y points up, so a solid's
/// outline runs from the bottom of the axis to the top.
using Profile = std::vector<KivVector2>;

/// Points on a circle, from one angle to another; 0 degrees points away from the axis and 90 up.
Profile Arc(const KivVector2& center, float radius, float fromDegrees, float toDegrees, int steps);

/// Outlines one after another.
Profile Join(std::initializer_list<Profile> pieces);

/// Sweeps an outline about Y, starting at +Z and turning toward +X. Gentle bends of the outline
/// are shaded smoothly and sharp ones keep their edge. u runs around and v along the outline. The
/// ends of a partial sweep stay open.
SMeshGeometry Lathe(const Profile& profile, int segments, float sweepDegrees = 360.0f);

SMeshGeometry Sphere(float radius, int segments);

/// A ring around Y, or the part of one that `sweepDegrees` covers.
SMeshGeometry Torus(float ringRadius, float tubeRadius, int segments, float sweepDegrees = 360.0f);

SMeshGeometry Cylinder(const KivVec3& from, const KivVec3& to, float radius, int segments);

struct SArrowShape
{
    float m_fShaftRadius = 0.0f;
    float m_fHeadRadius = 0.0f;
    float m_fHeadLength = 0.0f;
    int m_iSegments = 16;
};

SMeshGeometry Arrow(const KivVec3& tail, const KivVec3& tip, const SArrowShape& shape);

SMeshGeometry Box(const KivBox& box);

/// The matrix may mirror and may scale unevenly.
SMeshGeometry Transformed(SMeshGeometry mesh, const KivMatrix4& matrix);
SMeshGeometry Moved(SMeshGeometry mesh, const KivVec3& offset);
SMeshGeometry Turned(SMeshGeometry mesh, const KivVec3& axis, float degrees);

/// Squeezes the texture coordinates into one region of a map that several shapes share.
SMeshGeometry MappedTo(SMeshGeometry mesh, const KivRect& region);

SMeshGeometry Merged(const std::vector<SMeshGeometry>& meshes);

/// Writes a text mesh; says so on the standard error stream when it cannot.
[[nodiscard]] bool SaveMesh(const SMeshGeometry& mesh, const std::string& path);
