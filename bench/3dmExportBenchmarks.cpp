/*
 * Times the whole path from a raw tree file on disk to a finished 3DM file. The input is written
 * once before the loop, and each iteration reads it into a fresh model and exports that, so
 * parsing counts as much as writing.
 */
#include "3dm_exporter/3dmWriter.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
/// From raw file to 3DM file; the rate should not fall as the tree grows.
void Export3dm(benchmark::State& state)
{
    const CTempFolder folder;
    const std::string path = folder.Path("Tree.xml");
    const size_t triangleCount = WriteLargeRawFile(path, state.range(0));
    for ([[maybe_unused]] auto iteration : state)
    {
        SRawData raw;
        CRecordingHost host;
        if (!raw.Read(path) || !Write3dm(raw, path, {}, host))
        {
            state.SkipWithError("The export failed.");
        }
    }
    // The count is for one iteration; the flag multiplies it by the iterations before dividing by
    // the time.
    state.counters["triangles"] = {static_cast<double>(triangleCount),
                                   benchmark::Counter::kIsIterationInvariantRate};
}
} // namespace

BENCHMARK(Export3dm)->Arg(100'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
