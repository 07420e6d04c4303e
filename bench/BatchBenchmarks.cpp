// What it costs to gather a tree's geometry for drawing, which follows every edit.

#include "tests/vevozev/support/ModelFixture.h"

#include <benchmark/benchmark.h>

namespace
{

/// About 10,000 branches.
void RefillBatches(benchmark::State& state)
{
    const CThreadCount threads(static_cast<int>(state.range(0)));
    CModelFixture tree;
    CGenerator* parent = &tree.Tree();
    for (const int count : {1, 25, 20, 20})
    {
        parent = &CModelFixture::SetCount(tree.Add("Spine", *parent), count);
    }
    tree.Settle();

    for (auto _ : state)
    {
        tree.m_cModel.RebuildRenderBatches(0, false);
    }
    state.counters["triangles"] = tree.m_cModel.GetStatistics()[ERenderPass::Branches].m_nFaces;
}

} // namespace

BENCHMARK(RefillBatches)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
