#pragma once

// The bark of a branch: a ring of vertices about each path point, stitched into a tube. Each step
// below reads what those before it wrote, and `BuildBranchGeometry` runs them in order.

#include "branch/LodBuild.h"

void BuildBranchGeometry(const SLodBuild& build);

/// Whether the vertices of this level shrink onto the path as the next level takes over.
inline bool DoesNextLevelDropBranch(const SLodBuild& build)
{
    return build.m_pNextLod && build.m_pNextLod->m_bBranchDropped;
}

/// Lays out the skin and places the vertices. Until `ComputeRingNormals`, a vertex's normal is
/// its direction from the path. The trunk goes first.
void BuildBranchRings(const SLodBuild& build, int part);

/// Sets the base of the trunk onto the parent's surface, or clears the weld zone where it cannot.
void WeldBranch(const SLodBuild& build);

/// Texture coordinates, displacement, wind and the targets for the next level. The trunk goes
/// first, since the forks carry on from it.
void MapBranchRings(const SLodBuild& build, int part);

/// Decides whether the part has a cap and sets it up, then builds it onto the finished rings.
void ConfigurePartCap(const SLodBuild& build, int part);
void BuildPartCap(const SLodBuild& build, int part);

/// Whether a ring follows the last one in the skin, as the lip between tube and cap.
bool HasCapBorder(const SSpinePart& part);

void ComputeRingNormals(const SLodBuild& build, int part);

void BuildRingTriangles(SSpinePart& part);

/// Where a ring narrows to a point (at a tip, at the base of a branch that starts from nothing, or
/// where a fork's ring is drawn together) the strips leave triangles with two corners in one place.
/// They are never seen, but they would be counted, drawn and written out.
void DropPointedTriangles(SSpinePart& part);
void BuildRingQuads(SSpinePart& part);
