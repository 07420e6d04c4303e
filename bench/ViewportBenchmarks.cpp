// What the viewport's own computations cost, with a real GL context.

#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tree_window/3d_display_system/AmbientOcclusion.h"

#include <benchmark/benchmark.h>

namespace
{

/// A trunk with limbs and twigs: about 100,000 bark vertices to bake.
struct SOccludedTree : CModelFixture
{
    SOccludedTree()
    {
        m_cApp.m_bUseVertexBuffers = true;
        m_cModel.InitializeGL();
        CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
        CGenerator& limbs = SetCount(Add("Spine", trunk), 40);
        CGenerator& twigs = SetCount(Add("Spine", limbs), 13);
        for (CGenerator* generator : {&trunk, &limbs})
        {
            SetConstant(*generator, "Spine:Break chance", 0.0f);
        }
        Set(twigs, "Branch:Radius", 0.25f);
        Settle();
    }

    COffscreenGl m_cGl{64, 64};
};

/// The whole bake at the default settings: ten views drawn and compared, then the blur.
void BakeAmbientOcclusion(benchmark::State& state)
{
    SOccludedTree tree;
    const CThreadCount threads(static_cast<int>(state.range(0)));
    size_t samples = 0;
    for (auto _ : state)
    {
        const std::optional<std::vector<SAoSampleSet>> baked = BakeAmbientOcclusion(tree.m_cModel);
        samples = baked ? baked->front().m_sSamples.m_vPositions.size() : 0;
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples));
}
BENCHMARK(BakeAmbientOcclusion)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("threads")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
