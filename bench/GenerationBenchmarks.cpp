#include "tests/vevozev/support/ModelFixture.h"

#include <benchmark/benchmark.h>

namespace
{

/// Drawing all the values of one branch, which has the most of any kind.
void ApplyToBranch(benchmark::State& state)
{
    CModelFixture fixture;
    CGenerator& branches = fixture.Add("Spine", fixture.Tree());
    const std::unique_ptr<CNode> node = branches.CreateNode();
    for (auto _ : state)
    {
        branches.ApplyToNode(node.get(), false, true);
    }
}
BENCHMARK(ApplyToBranch);

/// Ten children on one parent, in each of the modes.
void PlaceChildren(benchmark::State& state)
{
    CModelFixture fixture;
    fixture.Compute();
    CGenerator& branches = fixture.Add("Spine", fixture.Tree());
    fixture.Set(branches, "Generation:Mode", static_cast<int>(state.range()));
    for (const std::string count : {"Frequency", "Proportional:Number", "Proportional Steps:Steps",
                                    "Absolute:Number", "Absolute Steps:Steps"})
    {
        fixture.Set(branches, "Generation:" + count, 10);
    }

    std::vector<SChildPlacement> placements;
    for (auto _ : state)
    {
        placements.clear();
        branches.GeneratePlacements(0, placements, 1.0f, fixture.Root());
    }
}
BENCHMARK(PlaceChildren)->DenseRange(0, 4);

} // namespace
