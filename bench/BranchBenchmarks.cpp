/*
 * Times the rebuilding of branch geometry on a three-level tree, with one or eight threads and
 * with welding off or on. The tree is grown and settled first, so the loop repeats only the work
 * that dirty twig geometry causes.
 */
#include "branch/SpineNode.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <benchmark/benchmark.h>

namespace
{

int64_t CountBarkTriangles(const CGenerator& generator)
{
    int64_t triangles = 0;
    for (const CNode* node : generator.GetNodes())
    {
        for (const SSpineLod& lod : static_cast<const CSpineNode*>(node)->GetLods())
        {
            for (const SSpinePart& part : lod.m_vParts)
            {
                // A part may have no skin, and then adds nothing.
                triangles += part.m_pBranchSkin ? part.m_pBranchSkin->GetTriangleCount() : 0;
            }
        }
    }
    return triangles;
}

/// The paths and skins of 10,000 default branches, as after an edit that leaves them in place.
void RebuildBranchGeometry(benchmark::State& state)
{
    CModelFixture fixture;
    CGenerator& trunk = fixture.SetCount(fixture.Add("Spine", fixture.Tree()), 1);
    CGenerator& limbs = fixture.SetCount(fixture.Add("Spine", trunk), 100);
    // The counts are for each parent, so 1 trunk × 100 limbs × 100 twigs gives the 10,000
    // branches.
    CGenerator& twigs = fixture.SetCount(fixture.Add("Spine", limbs), 100);
    for (CGenerator* generator : {&trunk, &limbs})
    {
        fixture.SetConstant(*generator, "Spine:Break chance", 0.0f);
    }
    fixture.Set(twigs, "Spine:Start angle", 0.5f);
    fixture.Set(twigs, "Branch:Radius", 0.25f);
    fixture.Set(twigs, "Branch:Welding:Enabled", state.range(1) != 0);
    fixture.Settle();

    const CThreadCount threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Compute would find nothing to rebuild after the first pass unless the twigs were marked
        // again each time.
        std::ranges::for_each(twigs.GetNodes(), &CNode::MarkGeometryDirty);
        fixture.m_cModel.Compute();
    }
    state.SetItemsProcessed(state.iterations() * CountBarkTriangles(twigs));
}
BENCHMARK(RebuildBranchGeometry)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->ArgNames({"threads", "welded"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
