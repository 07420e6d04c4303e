/*
 * Checks WriteWindMddFiles, which simulates wind and writes the moving points of meshes to files
 * of big-endian words. The fixture keeps the meshes and their paths in two lists matched by index,
 * and a recording host takes the progress and the failures. The results are read back as words and
 * compared with a separate simulation or with each other, or the folder is checked for the files
 * that should be left.
 */
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindMdd.h"
#include "common_source/WindSimulator.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/kivcommon_source/wind/LivelyWind.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <bit>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class WindMdd : public testing::Test
{
protected:
    WindMdd()
    {
        m_sRaw.materials.resize(1);
        m_sRaw.wind = MakeLivelyWind();
        m_sRaw.wind.effectOptions[WIND_GLOBAL] = true;
        m_sRaw.wind.gustingFrequency = 20.0f;
    }

    // An empty name stays an empty path, for which no file is expected. Use the returned reference
    // before the next call, because the list may move its elements as it grows.
    SGroupedMesh& AddMesh(const std::string& name, size_t points = 1)
    {
        m_vPaths.push_back(name.empty() ? name : m_cFolder.Path(name));
        return m_vMeshes.emplace_back(SGroupedMesh{
            .uniqueVertices = std::vector(points, &m_sVertex),
            .notOnlyMeshes = true,
            .uniqueVertexTypes = std::vector(points, EGeometryType::Branch),
            .uniqueVertexMaterials = std::vector(points, 0),
        });
    }

    bool Write() { return WriteWindMddFiles(m_sRaw, m_sAnimation, m_vMeshes, m_vPaths, m_cHost); }

    std::vector<uint32_t> ReadBigEndianWords(const std::string& name) const
    {
        const std::string bytes = m_cFolder.Read(name);
        std::vector<uint32_t> words((bytes.size() + 3) / 4);
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            // Earlier bytes move up as later ones arrive, so 00 00 00 0C reads as 12. Without the
            // cast, a negative char would spread its sign over the bytes already read.
            words[i / 4] = words[i / 4] << 8 | static_cast<uint8_t>(bytes[i]);
        }
        return words;
    }

    const SRawVertex m_sVertex = {.anchor = {1.0f, 18.0f, 2.0f}};
    // A length of 2.9 seconds at 4 frames a second makes 11.6 frames, which are written as 12.
    SWindAnimation m_sAnimation = {.strength = 0.4f,
                                   .gusting = true,
                                   .length = 2.9f,
                                   .fps = 4.0f,
                                   .preRoll = 2.0f,
                                   .upAxis = c_vecUnitY};
    SRawData m_sRaw;
    std::vector<SGroupedMesh> m_vMeshes;
    std::vector<std::string> m_vPaths;
    CRecordingHost m_cHost;
    CTempFolder m_cFolder;
};
} // namespace

TEST_F(WindMdd, HoldsCountsTimesAndTheFramesAfterThePreRoll)
{
    AddMesh("");
    AddMesh("rocks.mdd").notOnlyMeshes = false;
    AddMesh("tree.mdd", 2);
    // The state of the gusts outlives a simulator, so it is restarted before the write and again
    // before the comparison. Otherwise the two would meet different gusts.
    CWindSimulator::RestartGusts();
    ASSERT_TRUE(Write());
    EXPECT_THAT(m_cFolder.List(), ElementsAre("tree.mdd"));

    // The file starts with the frame count and the point count. Then come one time per frame, from
    // 0 to 2.75, and the x, y and z of each point, frame by frame.
    std::vector<uint32_t> expected = {12, 2};
    const auto append = [&](float value) { expected.push_back(std::bit_cast<uint32_t>(value)); };
    for (int frame = 0; frame < 12; ++frame)
    {
        append(static_cast<float>(frame) / 4.0f);
    }

    CWindSimulator::RestartGusts();
    CWindSimulator simulator(m_sRaw.wind, 0.25f);
    simulator.SetStrengthAndDirection(0.4f, m_sRaw.wind.vevozevDirection);
    simulator.gusting = true;
    simulator.Simulate(2.0f);
    std::vector<KivVec3> points;
    for (int frame = 0; frame < 12; ++frame)
    {
        simulator.Step();
        simulator.Deform(m_sRaw, m_vMeshes.back(), points, c_vecUnitY);
        for (const KivVec3& point : points)
        {
            std::ranges::for_each(std::array{point.x, point.y, point.z}, append);
        }
    }
    // The points must really have moved, or the comparison would also pass for a writer that
    // ignores the wind.
    EXPECT_NE(points[0], m_sVertex.anchor);
    EXPECT_EQ(ReadBigEndianWords("tree.mdd"), expected);
}

TEST_F(WindMdd, BatchesMeetOtherGustsAndACancelKeepsTheFilesOfItsBatchShort)
{
    // 12 frames each for 120 meshes, of which the first does not move: the second batch starts
    // at mesh 51, and the user cancels as it shows its first frame.
    AddMesh("rocks.mdd").notOnlyMeshes = false;
    for (int i = 1; i < 120; ++i)
    {
        AddMesh(std::to_string(i) + ".mdd");
    }
    m_cHost.m_iCancelAt = 12 * 51;
    EXPECT_TRUE(Write());

    EXPECT_EQ(m_cHost.m_iProgressMaximum, 12 * 120);
    EXPECT_THAT(m_cHost.m_vProgressShown, ElementsAre(0, 11 * 51, 12 * 51));
    // Meshes 1 to 50 have whole files and 51 to 100 short ones; the batch after them was never
    // begun.
    EXPECT_EQ(m_cFolder.List().size(), 100u);
    const std::vector<uint32_t> first = ReadBigEndianWords("1.mdd");
    const std::vector<uint32_t> second = ReadBigEndianWords("51.mdd");
    EXPECT_EQ(ReadBigEndianWords("50.mdd"), first);
    // A whole file has 2 + 12 + 36 = 50 words. A cancelled one ends after its first frame, at 17
    // words, though its header still announces 12 frames.
    ASSERT_EQ(first.size(), 2 + 12 + 12 * 3);
    ASSERT_EQ(second.size(), 2 + 12 + 3);
    EXPECT_EQ(ReadBigEndianWords("100.mdd"), second);
    EXPECT_TRUE(std::equal(second.begin(), second.end() - 3, first.begin()));
    EXPECT_NE(std::vector(second.end() - 3, second.end()),
              std::vector(first.begin() + 14, first.begin() + 17));
}

TEST_F(WindMdd, FileThatCannotBeCreatedEndsTheWorkAfterThoseBeforeIt)
{
    AddMesh("first.mdd");
    // The folder in this path does not exist, so the file cannot be created and the third mesh is
    // not reached.
    AddMesh("nowhere/second.mdd");
    AddMesh("third.mdd");
    EXPECT_FALSE(Write());
    EXPECT_THAT(m_cFolder.List(), ElementsAre("first.mdd"));
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(HasSubstr("second.mdd")));
}

TEST_F(WindMdd, FullDiskIsReportedAndLeavesNoPartialFile)
{
    // The small file fails as it is closed, the large one among its frames.
    for (const size_t points : {1, 1000})
    {
        // Both lists are emptied together to stay matched, while the host keeps its failures over
        // the two rounds. With one point the whole file would take 200 bytes.
        m_vMeshes.clear();
        m_vPaths.clear();
        AddMesh("tree.mdd", points);
        const CFullDisk disk(100);
        EXPECT_FALSE(Write());
    }
    EXPECT_THAT(m_cFolder.List(), ElementsAre());
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(HasSubstr("tree.mdd"), HasSubstr("tree.mdd")));
}
