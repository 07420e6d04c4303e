#include "tests/support/TempFolder.h"
#include "tests/vevozev/nodes/SkinShapes.h"
#include "xml/KivMasterXMLInterface.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sys/resource.h>

namespace
{

constexpr int c_iTriangles = 1'000'000;

/// Frames, positions and texture coordinates differ from vertex to vertex, as on a branch.
CSkin MakeRoughSheet(int side)
{
    std::mt19937 random;
    const auto draw = [&] { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random); };

    CSkin skin = MakeSheet(side);
    skin.ClearQuadIndices(true);
    for (SSkinVertex& vertex : skin.GetVertices())
    {
        for (KivVec3* field : {&vertex.m_vPosition, &vertex.m_vLodPosition, &vertex.m_vNormal,
                               &vertex.m_vTangent, &vertex.m_vBinormal})
        {
            *field = {draw(), draw(), draw()};
        }
        vertex.m_vTexcoord = {draw(), draw()};
        vertex.m_vDetailTexcoord = {draw(), draw()};
    }
    return skin;
}

/// A million triangles in skins of 2 × side² each: leaf cards, twigs, or one mesh.
void WriteRawFile(benchmark::State& state)
{
    const CTempFolder folder;
    const CSkin skin = MakeRoughSheet(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        KivMasterXMLInterface xml;
        xml.New("ArbolixRaw");
        for (int written = 0; written < c_iTriangles; written += skin.GetTriangleCount())
        {
            xml.BeginChild("Geometry");
            skin.WriteRawExport(xml, {});
            xml.Parent();
        }
        if (!xml.Save(folder.Path("raw.xml"), false))
        {
            state.SkipWithError(xml.GetError().c_str());
        }
    }

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak bytes a triangle"] =
        1024.0 * static_cast<double>(usage.ru_maxrss) / c_iTriangles;
}

} // namespace

// The peak is the process's, so the cases that need least come first.
BENCHMARK(WriteRawFile)->Arg(7)->Arg(708)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
