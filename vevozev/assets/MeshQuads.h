#pragma once

#include "scene/Mesh.h"

/// Fills an empty quad list, by pairing triangles that share two vertices, lie nearly in one plane
/// and are convex together. The triangle list stays as it is.
void BuildQuads(SMeshGeometry& geometry);

/// Orders four vertices counter-clockwise about `normal`, starting on the better diagonal. False,
/// and nothing changes, when no order is convex.
bool OrderQuad(const KivVec3& normal, const SMeshGeometry& geometry, std::array<int, 4>& quad);

/// The largest of the three angles, in degrees.
float MaxTriangleAngle(const KivVec3& p0, const KivVec3& p1, const KivVec3& p2);
