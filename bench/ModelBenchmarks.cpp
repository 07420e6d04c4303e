// What the model's own bookkeeping costs. A stick takes next to no time to build, so any serial
// step shows here far more than in a real tree.

#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <benchmark/benchmark.h>

namespace
{

/// About 11,000 branches in four levels, and 100,000 leaves.
struct SStickTree : CModelFixture
{
    SStickTree()
    {
        for (const int count : {1, 25, 20, 20, 10})
        {
            // The twigs trail the leaves by one level. The levels hold 1, 25, 500, 10,000 and
            // 100,000 nodes, so after the last pass this points to the generator with 10,000.
            m_pTwigs = m_pLeaves;
            m_pLeaves = &SetCount(Add<CStickNode>(m_pLeaves ? *m_pLeaves : Tree()), count);
        }
    }

    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

void GrowFromNothing(benchmark::State& state)
{
    const CThreadCount threads(static_cast<int>(state.range(0)));
    std::optional<SStickTree> tree;
    for (auto _ : state)
    {
        state.PauseTiming();
        // This also destroys the tree of the previous iteration, which the pause keeps out of the
        // timing along with the building of the new generators.
        tree.emplace();
        state.ResumeTiming();
        tree->Compute();
    }
}

void RegenerateAll(benchmark::State& state)
{
    const CThreadCount threads(static_cast<int>(state.range(0)));
    SStickTree tree;
    // The tree is complete before the loop, so that even the first iteration measures regeneration
    // and not first growth.
    tree.Settle();
    for (auto _ : state)
    {
        tree.m_cModel.InvalidateTree();
        tree.Compute();
    }
}

void RegenerateOneTwig(benchmark::State& state)
{
    const CThreadCount threads(static_cast<int>(state.range(0)));
    SStickTree tree;
    tree.Settle();
    for (auto _ : state)
    {
        // One twig from the middle of 10,000 is marked, so the time left is mostly what a small
        // edit costs in a large tree.
        tree.Node(*tree.m_pTwigs, 5000).MarkDirty();
        tree.Compute();
    }
}

void DeleteLeaves(benchmark::State& state)
{
    std::optional<SStickTree> tree;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Deleting uses up the tree, so each iteration needs a newly grown one, made outside the
        // timing.
        tree.emplace().Compute();
        state.ResumeTiming();
        tree->m_cModel.DeleteObjects({tree->m_pLeaves}, false);
    }
}

void OnOneAndEightThreads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("threads")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(GrowFromNothing)->Apply(OnOneAndEightThreads);
BENCHMARK(RegenerateAll)->Apply(OnOneAndEightThreads);
BENCHMARK(RegenerateOneTwig)->Apply(OnOneAndEightThreads);
BENCHMARK(DeleteLeaves)->Unit(benchmark::kMillisecond);
