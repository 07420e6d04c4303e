// What it costs to place nodes and hand them their values, with next to no geometry to build.

#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <benchmark/benchmark.h>

namespace
{

/// 10,000 branches that bear 100,000 leaves.
struct SLargeTree : CModelFixture
{
    // Members are initialised before the constructor body runs, so the thread count already holds
    // while the tree below is grown and settled.
    explicit SLargeTree(int threads) : m_cThreads(threads)
    {
        CGenerator* parent = &Tree();
        for (const int count : {1, 25, 20, 20, 10})
        {
            parent = &Add<CStickNode>(*parent);
            // The frequency is for each parent: 1 × 25 × 20 × 20 gives 10,000 branches on the
            // fourth level, and ten on each of those gives 100,000 leaves.
            Set(*parent, "Generation:Frequency", count);
        }
        Settle();
    }

    CGenerator& Level(int level) const { return *m_cModel.GetGenerators()[level]; }

    CThreadCount m_cThreads;
};

void GrowNewNodes(benchmark::State& state)
{
    SLargeTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        // The clearing is kept out of the timing, so the loop measures only the computing that
        // grows the nodes again.
        tree.Level(1).ClearAndRegenerate();
        state.ResumeTiming();
        tree.m_cModel.Compute();
    }
}

void RegenerateNodes(benchmark::State& state)
{
    SLargeTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Here the invalidation is timed too, unlike the clearing in the benchmark above.
        tree.m_cModel.InvalidateTree();
        tree.m_cModel.Compute();
    }
}

void RegenerateOneTwig(benchmark::State& state)
{
    SLargeTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // One node is marked dirty again in each iteration, as the computing before it has dealt
        // with the last mark.
        tree.Level(4).GetNodes().front()->MarkDirty();
        tree.m_cModel.Compute();
    }
}

void OnOneThreadAndEight(benchmark::internal::Benchmark* run)
{
    run->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(GrowNewNodes)->Apply(OnOneThreadAndEight);
BENCHMARK(RegenerateNodes)->Apply(OnOneThreadAndEight);
BENCHMARK(RegenerateOneTwig)->Apply(OnOneThreadAndEight);

} // namespace
