/*
 * Times one frame of wind deformation over a synthetic tree of 500,000 vertices at several OpenMP
 * thread counts. The raw vertices, the mesh that points to them and the simulator are built once,
 * outside the timed loop. Each iteration then steps the simulator and deforms the whole mesh into
 * the same output vector.
 */
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindSimulator.h"
#include "tests/kivcommon_source/wind/LivelyWind.h"

#include <benchmark/benchmark.h>

#include <omp.h>

namespace
{
constexpr int c_iVertices = 500'000;

// Values come from the index, so every run measures the same data. For `i` = 250,000, `share` is
// 0.5, the anchor's height is 10, and `packed` is 675 / 101, about 6.68.
std::vector<SRawVertex> ScatterVertices()
{
    std::vector<SRawVertex> vertices(c_iVertices);
    for (int i = 0; i < c_iVertices; ++i)
    {
        const float share = static_cast<float>(i) / c_iVertices;
        const float packed = static_cast<float>(i % 9973) / 101.0f;
        vertices[i] = {
            .anchor = {std::sin(packed), std::cos(packed), 20.0f * share},
            .offset = {0.1f, 0.2f, 0.3f},
            .windBranch = {1000.0f * share, packed, 500.0f * share, packed},
            .windNonBranch = {share, packed, packed},
        };
    }
    return vertices;
}

/// One frame, with every effect on, of a tree that is half branches and half leaves.
void WindFrame(benchmark::State& state)
{
    SRawData raw;
    raw.materials.resize(1);
    raw.wind = MakeLivelyWind();
    raw.wind.effectOptions.fill(true);
    raw.wind.effectOptions[WIND_BRANCH_1_SIMPLE] = false;

    const std::vector<SRawVertex> vertices = ScatterVertices();
    SGroupedMesh mesh;
    // The mesh holds addresses into `vertices`, which must therefore not grow or go away while the
    // mesh is in use.
    for (int i = 0; i < c_iVertices; ++i)
    {
        mesh.uniqueVertices.push_back(&vertices[i]);
    }
    // The second `resize` fills only the elements it adds, so the first 250,000 stay branches.
    mesh.uniqueVertexTypes.resize(c_iVertices / 2, EGeometryType::Branch);
    mesh.uniqueVertexTypes.resize(c_iVertices, EGeometryType::Leaf);
    mesh.uniqueVertexMaterials.resize(c_iVertices, 0);

    CWindSimulator simulator(raw.wind, 1.0f / 30.0f);
    simulator.SetStrengthAndDirection(0.5f, c_vecUnitX);
    std::vector<KivVec3> positions;
    omp_set_num_threads(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] const auto iteration : state)
    {
        simulator.Step();
        simulator.Deform(raw, mesh, positions, c_vecUnitZ);
    }
    state.SetItemsProcessed(state.iterations() * c_iVertices);
}
} // namespace

// Doubles the thread count up to the processor count: 1, 2, 4, 8 and 12 on a machine with 12.
BENCHMARK(WindFrame)
    ->ArgName("threads")
    ->RangeMultiplier(2)
    ->Range(1, omp_get_num_procs())
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
