#include "fbx_exporter/FbxExport.h"
#include "obj_exporter/ObjWriter.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

namespace
{
constexpr size_t c_uiTriangles = 1'000'000;

/// From the raw file on disk to the scene file on disk.
void Export(benchmark::State& state, const std::string& rawPath, const SFbxOptions& options)
{
    CRecordingHost host;
    SRawData raw;
    if (!raw.Read(rawPath) ||
        !WriteFbxFile(raw, MakeScenePath(rawPath, options.format), options, host))
    {
        state.SkipWithError("The export failed");
    }
}

double Seconds(const std::function<void()>& work)
{
    // A real export starts in a new process, so none may profit from memory that another freed.
    malloc_trim(0);

    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Raw file to binary FBX. "of_assimp" compares that with `assimp export` turning the same tree
/// from OBJ into FBX, and should stay below 1.
void MillionTriangles(benchmark::State& state)
{
    const CTempFolder folder;
    const std::string rawPath = folder.Path("Oak.xml");
    WriteLargeRawFile(rawPath, c_uiTriangles);
    CRecordingHost host;
    if (SRawData raw; !raw.Read(rawPath) || !WriteObj(raw, rawPath, {}, host))
    {
        state.SkipWithError("The OBJ export failed");
    }

    double ours = 0.0;
    double assimp = 0.0;
    for ([[maybe_unused]] const auto iteration : state)
    {
        const double seconds = Seconds([&] { Export(state, rawPath, {}); });
        state.SetIterationTime(seconds);
        ours += seconds;
        assimp += Seconds(
            [&]
            {
                if (RunProcess({"assimp", "export", folder.Path("Oak.obj"),
                                folder.Path("Other.fbx"), "-ffbx"})
                        .exitCode != 0)
                {
                    state.SkipWithError("Assimp failed");
                }
            });
    }
    state.counters["of_assimp"] = ours / assimp;
}
BENCHMARK(MillionTriangles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

/// A leaf on every bone. Half of the bones form one chain, and the others branch off it.
std::string WriteBonyTree(const CTempFolder& folder, int boneCount)
{
    SRawData raw = MakeSampleTree(0);
    SLod& lod = raw.lods.emplace_back();
    for (int id = 0; id < boneCount; ++id)
    {
        const KivVec3 start(static_cast<float>(id % 2), 0.0f, static_cast<float>(id / 2));
        const int parentId = id % 2 == 0 ? std::max(id - 2, -1) : id - 1;
        lod.bones.push_back(
            {.id = id, .parentId = parentId, .start = start, .end = start + c_vecUnitZ});
        for (SRawVertex& vertex :
             lod.leaves.emplace_back(MakeCard(EGeometryType::Leaf, start)).vertices)
        {
            vertex.boneId = id;
        }
    }
    return folder.Write(std::to_string(boneCount) + ".xml", FormatRawFile(raw));
}

/// Raw file to skinned binary FBX for 20,000 bones. "of_2000" compares that with a tenth of the
/// bones, and should stay below 12.
void TwentyThousandBones(benchmark::State& state)
{
    const CTempFolder folder;
    const std::string small = WriteBonyTree(folder, 2'000);
    const std::string large = WriteBonyTree(folder, 20'000);
    const SFbxOptions options = {.extra = EExtraData::Bones};

    // The best times are the ones least disturbed by other programs.
    double bestSmall = HUGE_VAL;
    double bestLarge = HUGE_VAL;
    for ([[maybe_unused]] const auto iteration : state)
    {
        const double seconds = Seconds([&] { Export(state, large, options); });
        state.SetIterationTime(seconds);
        bestLarge = std::min(bestLarge, seconds);
        bestSmall = std::min(bestSmall, Seconds([&] { Export(state, small, options); }));
    }
    state.counters["of_2000"] = bestLarge / bestSmall;
}
BENCHMARK(TwentyThousandBones)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
} // namespace
