#pragma once

// Where a trunk splits in two. Its last ring and the first rings of both forks have the same odd
// size, so each has a vertex opposite its seam. Between those two vertices each fork takes over the
// outer half of the trunk's ring, and its inner half meets the other fork's in a web.

#include "branch/LodBuild.h"

/// Runs across the crotch at the height where the forks part.
struct SWebLine
{
    KivVec3 m_vStart;
    KivVec3 m_vEnd;
};

/// Eases the flanks of the trunk's last ring towards the forks.
void SmoothForkCrotch(const SLodBuild& build);

SWebLine ComputeWebLine(const SSpineLod& lod);

/// Arches the inner half of each fork's first ring up to the web line.
void ShapeWebs(const SLodBuild& build, const SWebLine& line);

/// Closes the surface: the three rings come to share their positions and their shading.
void CompleteBifurcation(const SLodBuild& build);
