/*
 * Times the loading of one terrain mesh from several file formats, and the pairing of its
 * triangles into quads. Each run generates the terrain as OBJ text, loads it once outside the
 * timing and, where needed, rewrites it in the format under test. The file name given at
 * registration picks that format by its extension.
 */
#include "assets/MeshLoader.h"
#include "assets/MeshQuads.h"
#include "core/KivPrint.h"
#include "scene/MeshFile.h"
#include "tests/support/TempFolder.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <benchmark/benchmark.h>

namespace
{

/// An OBJ file without normals: rolling ground of about so many triangles.
std::string MakeTerrain(int64_t triangles)
{
    // Each cell is one quad, thus two triangles: 5,000 triangles give a side of 50 cells, and
    // 50,000 give 158, which makes 49,928.
    const int cells = static_cast<int>(std::sqrt(triangles / 2));
    std::string text;
    for (int y = 0; y <= cells; ++y)
    {
        for (int x = 0; x <= cells; ++x)
        {
            text += KivFormat("v %d %d %g\nvt %g %g\n", x, y, std::sin(0.3 * x) * std::cos(0.2 * y),
                              0.1 * x, 0.1 * y);
            if (x > 0 && y > 0)
            {
                text += "f";
                // Negative OBJ indices count back from the newest vertex, which is -1. With 10
                // cells a row has 11 vertices, so -13 and -12 are the left and right corners in
                // the row before, and -1 and -2 close the loop in this row.
                for (const int back : {cells + 3, cells + 2, 1, 2})
                {
                    text += KivFormat(" -%d/-%d", back, back);
                }
                text += '\n';
            }
        }
    }
    return text;
}

SMeshAsset LoadTerrain(const CTempFolder& folder, int64_t triangles)
{
    SMeshAsset mesh;
    mesh.Lods[0].Filename = folder.Write("bare.obj", MakeTerrain(triangles));
    LoadMeshLevel(mesh, 0);
    return mesh;
}

void Load(benchmark::State& state, const std::string& name)
{
    const CTempFolder folder;
    SMeshAsset mesh = LoadTerrain(folder, state.range(0));
    if (name.ends_with(".dae"))
    {
        Assimp::Importer importer;
        Assimp::Exporter().Export(importer.ReadFile(mesh.Lods[0].Filename, 0), "collada",
                                  folder.Path(name));
    }
    else if (name != "bare.obj")
    {
        WriteMeshFile(mesh, mesh.Lods[0], folder.Path(name));
    }

    // From here on the timed loads read the file under test instead of the generated one.
    mesh.Lods[0].Filename = folder.Path(name);
    for (auto _ : state)
    {
        if (!LoadMeshLevel(mesh, 0))
        {
            state.SkipWithError("The mesh did not load");
        }
    }
    state.SetItemsProcessed(state.iterations() * mesh.Lods[0].Indices.size() / 3);
}

void PairTriangles(benchmark::State& state)
{
    // The temporary folder lasts until the end of this statement, which is enough because the
    // geometry is in memory by then.
    SMeshGeometry geometry = LoadTerrain(CTempFolder(), state.range(0)).Lods[0];
    for (auto _ : state)
    {
        // Without this the quads of earlier iterations would still be in the list when the next
        // pairing starts.
        geometry.Quads.clear();
        BuildQuads(geometry);
    }
    state.SetItemsProcessed(state.iterations() * geometry.Indices.size() / 3);
}

void TriangleCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(5'000)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK_CAPTURE(Load, ObjWithoutNormals, "bare.obj")->Apply(TriangleCounts);
BENCHMARK_CAPTURE(Load, Obj, "terrain.obj")->Apply(TriangleCounts);
BENCHMARK_CAPTURE(Load, Qtm, "terrain.qtm")->Apply(TriangleCounts);
BENCHMARK_CAPTURE(Load, Collada, "terrain.dae")->Apply(TriangleCounts);
BENCHMARK(PairTriangles)->Apply(TriangleCounts);
