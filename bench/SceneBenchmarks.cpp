/*
 * Times three parts of the scene code apart from any real model: linking objects to a parent,
 * culling through an octree and packing rectangles. The random inputs are made before the timed
 * loops from default-seeded generators, so each run gets the same data.
 */
#include "nodes/CullOctree.h"
#include "nodes/RectanglePacker.h"
#include "scene/KivDisplayObject.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

struct CBareObject : KivDisplayObject
{
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return {}; }
};

float Draw(std::mt19937& random)
{
    return std::uniform_real_distribution<float>()(random);
}

/// All on one parent, the worst case for any search of the child list.
void MakeLinkAndDestroyObjects(benchmark::State& state)
{
    for (auto _ : state)
    {
        CBareObject root;
        // The vector gets its full size before any child is linked, because the parent is handed
        // the addresses of its elements.
        std::vector<CBareObject> children(state.range(0));
        for (CBareObject& child : children)
        {
            root.AddChild(&child);
        }
        // Children are unlinked while they all still exist; the vector is destroyed before the
        // root, as it was declared after it.
        root.RemoveAllChildren();
    }
    state.counters["bytes each"] = sizeof(CBareObject);
}

void CullLeaves(benchmark::State& state)
{
    std::mt19937 random;
    std::vector<SCullRecord> crown(state.range(0));
    for (SCullRecord& record : crown)
    {
        // Positions fall between 0 and 30 on each axis, which matches the bounds of the octree
        // below.
        record = {.m_vecPosition = KivVec3{Draw(random), Draw(random), Draw(random)} * 30.0f,
                  .m_fCullDistance = 0.3f,
                  .m_fFactor = Draw(random),
                  .m_fSize = 1.0f};
    }

    for (auto _ : state)
    {
        // Each iteration culls its own copy, since the octree gets pointers through which it can
        // change the records. The copy is declared first and so outlives the octree.
        std::vector<SCullRecord> records = crown;
        CCullOctree octree({{0, 0, 0}, {30, 30, 30}});
        for (SCullRecord& record : records)
        {
            octree.Insert(&record);
        }
        octree.Cull();
    }
}

void PackAtlas(benchmark::State& state)
{
    std::mt19937 random;
    std::vector<SPackRect> rectangles(state.range(0));
    for (SPackRect& rectangle : rectangles)
    {
        // One side lies between 0.1 and 1.1 and the other between 1 and 11, so the shapes range
        // from nearly square to long strips.
        rectangle = {0.1f + Draw(random), 1.0f + 10.0f * Draw(random)};
    }

    for (auto _ : state)
    {
        benchmark::DoNotOptimize(PackRectangles(rectangles, true));
    }
}

BENCHMARK(MakeLinkAndDestroyObjects)->Arg(110'000)->Unit(benchmark::kMillisecond);
BENCHMARK(CullLeaves)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(PackAtlas)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
