// A whole tree: a trunk, three levels of welded and forking branches, and leaves.

#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/ReferenceTree.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <time.h>

namespace
{

/// Makes the peak that `ReadPeakMemory` reports start from now, as in a process of its own: the
/// memory that earlier cases freed goes back to the system, and the kernel forgets the highest
/// resident size so far. Without this, a case on 8 threads also pays for the tree of the case
/// before it, which the workers' own heaps cannot reuse.
void RestartPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The highest resident size since the last restart, in bytes.
double ReadPeakMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.starts_with("VmHWM:"))
        {
            return 1024.0 * std::stod(line.substr(6));
        }
    }
    return 0.0;
}

/// CPU time of all threads of the process so far, in seconds.
double ReadProcessCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/// Each limb carries 420 branches and 4,000 leaves.
struct SReferenceTree : CModelFixture
{
    explicit SReferenceTree(int limbs)
    {
        const SReferenceGenerators generators = GrowReferenceTree(m_cModel, limbs);
        m_pTwigs = generators.m_pTwigs;
        m_pLeaves = generators.m_pLeaves;
        Settle();
    }

    double CountTriangles()
    {
        m_cModel.RebuildRenderBatches(0, false);
        m_cModel.UpdateStatistics();
        double triangles = 0.0;
        for (const SFaceCount& pass : m_cModel.GetStatistics().m_aPasses)
        {
            triangles += pass.m_nFaces * (pass.m_bQuads ? 2.0 : 1.0);
        }
        return triangles;
    }

    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

void RegenerateTree(benchmark::State& state)
{
    RestartPeakMemory();
    const CThreadCount threads(static_cast<int>(state.range(1)));
    SReferenceTree tree(static_cast<int>(state.range(0)));
    const double triangles = tree.CountTriangles();
    if (state.range(2) != 0)
    {
        tree.m_cModel.GetLeafCollision().SetLeafCollisionStyle(ELeafCollisionSequence::Cull);
        tree.m_cModel.GetLeafCollision().SetLeafCollisionEnabled(true);
    }
    const double cpuBefore = ReadProcessCpuTime();
    for (auto _ : state)
    {
        tree.m_cModel.InvalidateTree();
        tree.Compute();
    }
    const double cpu = ReadProcessCpuTime() - cpuBefore;

    // What all threads spent, against the time that one would need on its own: on a loaded
    // machine the wall clock of 8 threads says little, but this says how much they wasted.
    state.counters["cpu"] = {cpu, benchmark::Counter::kAvgIterations};
    state.counters["triangles"] = triangles;
    state.counters["rate"] = {triangles, benchmark::Counter::kIsIterationInvariantRate};
    state.counters["peak/triangle"] = ReadPeakMemory() / triangles;
}

void EditOneTwig(benchmark::State& state)
{
    SReferenceTree tree(25);
    for (auto _ : state)
    {
        tree.Node(*tree.m_pTwigs, 5000).MarkDirty();
        tree.m_cModel.Compute();
    }
}

/// The skeleton that follows every regeneration, alone: its walk numbers the bones on one thread.
void CollectSkeleton(benchmark::State& state)
{
    const CThreadCount threads(static_cast<int>(state.range(0)));
    SReferenceTree tree(25);
    for (auto _ : state)
    {
        tree.m_cModel.CollectBones();
    }
}

void SpreadLeaves(benchmark::State& state)
{
    SReferenceTree tree(25);
    for (auto _ : state)
    {
        tree.m_cModel.GetLeafCollision().SpreadLeaves();
    }
}

void AtThreeSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"limbs", "threads", "culled"});
    for (const int limbs : {3, 25, 50})
    {
        benchmark->Args({limbs, 1, 0})->Args({limbs, 8, 0})->Args({limbs, 8, 1});
    }
}

} // namespace

BENCHMARK(RegenerateTree)->Apply(AtThreeSizes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EditOneTwig)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CollectSkeleton)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SpreadLeaves)->UseRealTime()->Unit(benchmark::kMillisecond);
