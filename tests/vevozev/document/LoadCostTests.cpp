// Documents that ask for more work or memory than their size would suggest.

#include "tests/vevozev/document/DocumentTest.h"
#include "tests/vevozev/support/TriangleMesh.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <omp.h>

#include <gmock/gmock.h>
#include <sys/stat.h>

// Blocks taken from the heap stand for the work done: a count that grows with the square of a
// document's size shows the fault as plainly as a clock would, without a clock's noise.
// The sanitizer keeps the heap to itself, so there the counts stay 0 and the tests that read them
// are skipped.
namespace
{
std::atomic<size_t> g_uiAllocations = 0;
std::atomic<size_t> g_uiAllocatedBytes = 0;
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(size_t size)
{
    g_uiAllocations.fetch_add(1, std::memory_order_relaxed);
    g_uiAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
    {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}
#endif

namespace
{

using LoadCost = CDocumentTest;

/// The stored tree with `count` generators of no more than their kind added.
std::string WithBareGenerators(const std::string& stored, int count)
{
    std::string bare;
    for (int i = 0; i < count; ++i)
    {
        bare += "<Generator Type=\"Spine\"/>";
    }
    std::string text = stored;
    return text.insert(text.find("</Generators>"), bare);
}

TEST_F(LoadCost, ReadingGeneratorsTakesWorkInProportionToTheirNumber)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer keeps the heap to itself.";
#endif
    GrowTree();
    const std::string stored = Stored();
    const auto allocationsToLoad = [&](int count)
    {
        const std::string path = m_cFolder.Write("many.qpm", WithBareGenerators(stored, count));
        const size_t before = g_uiAllocations;
        EXPECT_TRUE(Document().Load(path));
        const size_t taken = g_uiAllocations - before;
        EXPECT_EQ(std::ssize(Model().GetGenerators()), count + 4);
        TakeMessages();
        return static_cast<double>(taken);
    };
    const double few = allocationsToLoad(400);
    const double many = allocationsToLoad(1600);
    // Four times the generators; sixteen times the work when each is compared with all others.
    EXPECT_LT(many / few, 5.0);
}

/// The stored tree with the first value after `place`, and after `property` below it, replaced.
std::string WithValue(std::string text, const std::string& place, const std::string& property,
                      const std::string& value)
{
    const size_t name = text.find("<Name>" + property + "</Name>", text.find(place));
    const size_t begin = text.find("<Value>", name) + std::string_view("<Value>").size();
    return text.replace(begin, text.find("</Value>", begin) - begin, value);
}

TEST_F(LoadCost, ATreeThatAsksForMoreNodesThanMemoryHoldsIsCutBackWithOneWarning)
{
    GrowTree();
    const std::string stored = Stored();
    struct SCase
    {
        const char* m_pGreedy;
        std::vector<std::pair<const char*, int>> m_vCounts;
        bool m_bWritesGeometry; ///< A trunk alone writes none.
    };
    const SCase cases[] = {
        // A million twigs on each of three limbs, of which memory would hold one limb's.
        {"Twigs", {{"Limbs", 3}, {"Twigs", 0}}, true},
        // A million limbs on the trunk are fewer nodes than a lawn has blades, but each limb holds
        // its own rings.
        {"Limbs", {{"Trunk", 1}, {"Limbs", 0}, {"Twigs", 0}}, false},
    };
    for (const auto& [greedy, counts, writesGeometry] : cases)
    {
        const std::string path =
            m_cFolder.Write(std::string(greedy) + ".qpm",
                            WithValue(stored, "<Name>" + std::string(greedy) + "</Name>",
                                      "Generation:Absolute:Number", "1e9"));
        const auto load = [&]
        {
            EXPECT_TRUE(Document().Load(path));
            m_cApp.Settle();
            return Geometry();
        };

        const std::vector<float> cut = load();
        for (const auto& [name, count] : counts)
        {
            EXPECT_EQ(Named(name).GetNodeCount(), count) << greedy << ": " << name;
        }
        EXPECT_EQ(cut.empty(), !writesGeometry) << greedy;
        Model().InvalidateTree();
        m_cApp.Settle();
        const std::string messages = TakeMessages();
        EXPECT_EQ(CountOccurrences(messages, "<warning>File [" + path + "] asks for more nodes"), 1)
            << messages;

        // The cut does not hang on how the threads share the work.
        const int threads = omp_get_max_threads();
        omp_set_num_threads(1);
        EXPECT_EQ(load(), cut) << greedy;
        omp_set_num_threads(threads);
        TakeMessages();
    }
}

TEST_F(LoadCost, BranchesWhoseSegmentsAskForMoreThanMemoryHoldsAreCutBackWithOneWarning)
{
    GrowTree();
    const std::string stored = Stored();
    const std::string limbs = "<Name>Limbs</Name>";
    // Each limb would hold rings of a hundred thousand vertices along a hundred thousand segments,
    // with as finely cut fronds, on either side of a fork: a thousand of them are few nodes, and
    // even the three limbs that the file stores are more than memory holds.
    for (const char* number : {"1000", "3"})
    {
        std::string text = stored;
        for (const auto& [property, value] : {std::pair{"Generation:Absolute:Number", number},
                                              {"Segments:Style", "3"},
                                              {"Segments:Length", "100000"},
                                              {"Segments:Radial", "100000"},
                                              {"Geometry Types:Frond", "true"},
                                              {"Segments:Frond shape", "100000"},
                                              {"Frond:Count", "100000"},
                                              {"Bifurcation:Chance", "1"}})
        {
            text = WithValue(text, limbs, property, value);
        }
        const std::string path = m_cFolder.Write(std::string(number) + ".qpm", text);

        EXPECT_TRUE(Document().Load(path));
        m_cApp.Settle();
        EXPECT_EQ(Named("Trunk").GetNodeCount(), 1) << number;
        EXPECT_EQ(Named("Limbs").GetNodeCount(), 0) << number;
        const std::string messages = TakeMessages();
        EXPECT_EQ(CountOccurrences(messages, "<warning>File [" + path + "] asks for more nodes"), 1)
            << number << messages;
    }
}

TEST_F(LoadCost, NodesWhoseMeshesOrOutlinesAskForMoreThanMemoryHoldsAreCutBackWithOneWarning)
{
    GrowTree();
    // A strip of a thousand triangles, which each leaf, proxy or zone of it copies.
    std::vector<KivVec3> corners;
    for (int triangle = 0; triangle < 1000; ++triangle)
    {
        const auto along = static_cast<float>(triangle);
        corners.insert(corners.end(),
                       {{along, 0.0f, 0.0f}, {along + 1.0f, 0.0f, 0.0f}, {along, 1.0f, 0.0f}});
    }
    const int mesh = AddTriangleMesh(Model(), corners);
    const auto add = [&](const char* kind, const std::string& name) -> CGenerator&
    {
        CGenerator& generator = *CreateGenerator(&Model(), Model().FindNodeTemplate(kind));
        generator.SetName(name);
        Fixture::SetCount(generator, 0);
        CreateLink(&Model(), &Named("Twigs"), &generator);
        return generator;
    };
    Fixture::Set(add("Leaf", "Leaves"), "Leaves:Type:0:Geometry", mesh);
    Fixture::Set(add("Proxy", "Proxies"), "Geometry:Mesh:0:Geometry", mesh);
    CGenerator& zones = add("Zone", "Zones");
    Fixture::Set(zones, "Meshes:Enable", true);
    Fixture::Set(zones, "Meshes:Meshes:0:Geometry", mesh);
    // So wide that each outline has the most segments.
    Fixture::SetConstant(add("Zone", "Discs"), "Placement:Radius", 1e30f);
    m_cApp.Settle();
    const std::string stored = Stored();

    // A hundred thousand of each on every twig: few nodes, but far more copies than memory holds.
    for (const char* greedy : {"Leaves", "Proxies", "Zones", "Discs"})
    {
        const std::string path =
            m_cFolder.Write(std::string(greedy) + ".qpm",
                            WithValue(stored, "<Name>" + std::string(greedy) + "</Name>",
                                      "Generation:Absolute:Number", "100000"));

        EXPECT_TRUE(Document().Load(path));
        m_cApp.Settle();
        EXPECT_EQ(Named("Twigs").GetNodeCount(), 6) << greedy;
        EXPECT_EQ(Named(greedy).GetNodeCount(), 0) << greedy;
        const std::string messages = TakeMessages();
        EXPECT_EQ(CountOccurrences(messages, "<warning>File [" + path + "] asks for more nodes"), 1)
            << greedy << messages;
    }
}

TEST_F(LoadCost, ANameOrAPathLongerThanAnyIsNotCopiedAndCountsAsDamaged)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizer keeps the heap to itself.";
#endif
    GrowTree();
    AddMaterial("Bark");
    const size_t nameSize = size_t(32) << 20;
    const std::string huge(nameSize, 'A');
    const std::string stored = Stored();
    const std::string layer = "<Diffuse Enabled=\"true\" SubstanceOutput=\"-1\"";
    // What stands in the stored text, and what takes its place.
    for (const auto& [stands, replacement] :
         {std::pair<std::string, std::string>{"<Window>", "<Window><Name>" + huge + "</Name>"},
          {layer + " />", std::string(layer).append(">").append(huge).append("</Diffuse>")},
          {"Name=\"Bark\"", "Name=\"" + huge + "\""}})
    {
        std::string text = stored;
        const size_t place = text.find(stands);
        ASSERT_NE(place, std::string::npos) << stands;
        text.replace(place, stands.size(), replacement);
        const std::string path = m_cFolder.Write("named.qpm", text);
        text.clear();
        text.shrink_to_fit();

        const size_t before = g_uiAllocatedBytes;
        ASSERT_TRUE(Document().Load(path)) << stands;
        // The file's text itself is one allocation of its size.
        EXPECT_LT(g_uiAllocatedBytes - before, 2 * nameSize) << stands;
        EXPECT_LT(Document().GetName().size(), 100u);
        const std::string messages = TakeMessages();
        EXPECT_EQ(CountOccurrences(messages, "<warning>File [" + path + "] holds 1 values"), 1)
            << stands << messages.substr(0, 1000);
    }
}

TEST_F(LoadCost, OnlyARegularFileOfADocumentsSizeIsRead)
{
    const std::string pipe = m_cFolder.Path("pipe.qpm");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string sparse = m_cFolder.Write("sparse.qpm", "<Arbolix>");
    std::filesystem::resize_file(sparse, std::uintmax_t(20) << 30);
    const std::string report = m_cFolder.Path("report.qpm");
    std::filesystem::create_symlink("/proc/self/maps", report);

    for (const std::string& path : {pipe, sparse, report})
    {
        EXPECT_FALSE(Document().Load(path)) << path;
        EXPECT_THAT(TakeMessages(), testing::HasSubstr("[" + path + "]"));
    }
}

} // namespace
