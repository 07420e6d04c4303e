/*
 * Builds the branch mesh of one level of detail by running each pass over all parts before the
 * next pass starts, so a pass may read what earlier ones left on any part. Work on the fork and
 * the weld slots in between these passes, and `webLine` carries a measurement from one fork step
 * to a later one.
 */
#include "branch/BranchBuilder.h"

#include "branch/ForkJoint.h"
#include "model/TreeModel.h"

namespace
{
void ForEachPart(const SLodBuild& build, void (*step)(const SLodBuild&, int))
{
    for (int part = 0; part < build.GetPartCount(); ++part)
    {
        step(build, part);
    }
}

void BuildRingFaces(const SLodBuild& build, int part)
{
    BuildRingTriangles(build.GetPart(part));
    if (build.m_cNode.GetModel()->GetBranchQuads())
    {
        BuildRingQuads(build.GetPart(part));
    }
    else
    {
        build.GetPart(part).m_pBranchSkin->ClearQuadIndices(true);
    }
}
} // namespace

void BuildBranchGeometry(const SLodBuild& build)
{
    const bool isForked = build.m_sLod.IsForked();

    ForEachPart(build, BuildBranchRings);
    SWebLine webLine;
    if (isForked)
    {
        SmoothForkCrotch(build);
        // Measured before the weld and `OptimizeSegments`, then held until the rings are mapped.
        webLine = ComputeWebLine(build.m_sLod);
    }
    if (build.m_bWeldZone)
    {
        WeldBranch(build);
    }
    OptimizeSegments(build);

    ForEachPart(build, MapBranchRings);
    if (isForked)
    {
        ShapeWebs(build, webLine);
    }

    ForEachPart(build, ConfigurePartCap);
    ForEachPart(build, ComputeRingNormals);
    ForEachPart(build, BuildRingFaces);
    ForEachPart(build, BuildPartCap);
    if (isForked)
    {
        CompleteBifurcation(build);
    }
    for (SSpinePart& part : build.m_sLod.m_vParts)
    {
        DropPointedTriangles(part);
    }
}
