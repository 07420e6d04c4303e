// The staged OBJ exporter from start to exit, beside Assimp rewriting its output.

#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"

#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

namespace
{
/// `peak/raw` should stay under 3 and `time/assimp` under 0.5 at a million triangles, and each
/// size should take at most twelve times as long as the one before.
void RawFileToObj(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const CTempFolder folder;
    const std::string rawPath = folder.Path("Tree.xml");
    WriteLargeRawFile(rawPath, state.range(0));
    const auto rawSize = static_cast<double>(std::filesystem::file_size(rawPath));

    const CExporterRunner objOut("ObjOut", "OBJOut");
    SExporterRun run;
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        run = objOut.Run({rawPath});
    }
    const Clock::time_point exported = Clock::now();
    const SProcessResult assimp =
        RunProcess({"assimp", "export", folder.Path("Tree.obj"), folder.Path("Again.obj")});
    const std::chrono::duration<double> assimpTime = Clock::now() - exported;
    if (run.exitCode != 0 || assimp.exitCode != 0)
    {
        state.SkipWithError((run.output + assimp.output).c_str());
        return;
    }

    state.counters["raw MB"] = rawSize / 1e6;
    state.counters["peak/raw"] = static_cast<double>(run.peakMemory) / rawSize;
    state.counters["time/assimp"] = (exported - start) / assimpTime / state.iterations();
}

BENCHMARK(RawFileToObj)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
