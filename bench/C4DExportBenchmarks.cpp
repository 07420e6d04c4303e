/*
 * Times the path from a raw tree file on disk to a C4D file, with and without a skeleton. The raw
 * file is written once without the bones added here; each iteration reads it, adds the bones in
 * memory if asked to, and exports the result. Reading and adding bones are therefore part of the
 * measured time.
 */
#include "c4d_exporter/exporter/C4DExport.h"
#include "common_source/RawData.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
/// A chain of bones with one bone for each branch, which moves all of that branch's vertices.
void AddBones(SLod& lod)
{
    int id = 0;
    for (SGeometry& branch : lod.branches)
    {
        // Each branch must have at least one vertex, since the first one's anchor places the bone.
        const KivVec3 base = branch.vertices.front().anchor;
        // The ids run 0, 1, 2 and the parents -1, 0, 1, so the first bone is the root and the
        // chain is as deep as there are branches.
        lod.bones.push_back({.id = id,
                             .parentId = id - 1,
                             .start = base,
                             .end = base + KivVec3(0.0f, 0.0f, 3.7f),
                             .radius = 0.3f});
        for (SRawVertex& vertex : branch.vertices)
        {
            vertex.boneId = id;
        }
        ++id;
    }
}

/// From raw file to C4D file; the rate should not fall as the tree grows, with bones or without.
void ExportC4d(benchmark::State& state)
{
    const CTempFolder folder;
    const std::string path = folder.Path("Tree.xml");
    const size_t triangleCount = WriteLargeRawFile(path, state.range(0));
    const bool withBones = state.range(1) != 0;
    const SC4DOptions options = {.extra = withBones ? EC4DExtra::Bones : EC4DExtra::None};
    for ([[maybe_unused]] auto iteration : state)
    {
        SRawData raw;
        CRecordingHost host;
        if (!raw.Read(path))
        {
            state.SkipWithError("The raw file cannot be read.");
            // Leaves at once, because the steps below need the first level of detail of a file
            // that was read.
            break;
        }
        if (withBones)
        {
            AddBones(raw.lods.front());
        }
        if (!WriteC4dFile(raw, MakeC4dPath(path), options, host))
        {
            state.SkipWithError("The export failed.");
        }
    }
    state.counters["triangles"] = {static_cast<double>(triangleCount),
                                   benchmark::Counter::kIsIterationInvariantRate};
}
} // namespace

BENCHMARK(ExportC4d)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"triangles", "bones"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
