// The staged OBJ exporter from start to exit, beside Assimp rewriting its output.

#include "tests/exporter_support/ExporterRun.h"
#include "tests/exporter_support/RawFileBuilder.h"

#include <cfloat>
#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

namespace
{
template <typename TAction>
double Time(TAction action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// `peak/raw` should stay under 3 and `best/assimp` under 0.5 at a million triangles, and each
/// size should take at most twelve times as long as the one before.
void RawFileToObj(benchmark::State& state)
{
    const CTempFolder folder;
    const std::string rawPath = folder.Path("Tree.xml");
    WriteLargeRawFile(rawPath, state.range(0));
    const auto rawSize = static_cast<double>(std::filesystem::file_size(rawPath));
    const std::vector<std::string> assimpCommand = {"assimp", "export", folder.Path("Tree.obj"),
                                                    folder.Path("Again.obj")};

    // The two take turns and each is judged by its best run, which other load disturbs least.
    const CExporterRunner objOut("ObjOut", "OBJOut");
    double bestExport = DBL_MAX;
    double bestAssimp = DBL_MAX;
    for (auto _ : state)
    {
        SProcessResult run;
        const double seconds = Time([&] { run = objOut.Run({rawPath}); });
        SProcessResult assimp;
        bestAssimp = std::min(bestAssimp, Time([&] { assimp = RunProcess(assimpCommand); }));
        if (run.exitCode != 0 || assimp.exitCode != 0)
        {
            state.SkipWithError((run.output + assimp.output).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        bestExport = std::min(bestExport, seconds);
        state.counters["peak/raw"] = static_cast<double>(run.peakMemory) / rawSize;
    }

    state.counters["raw MB"] = rawSize / 1e6;
    state.counters["best s"] = bestExport;
    state.counters["best/assimp"] = bestExport / bestAssimp;
}

BENCHMARK(RawFileToObj)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace
