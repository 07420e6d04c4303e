/*
 * Exercises the root node of a model through its properties: which of them are shown, how they
 * reach the model, the disc they shape and the raw XML export. The fixture supplies the model, and
 * a change to the shape takes effect only with the Compute that follows it. Placing a child on the
 * disc and finding a point of it are checked as inverses of each other. The number of exported
 * levels follows from the level setting together with the unwrap flag.
 */
#include "branch/LodBuild.h"
#include "math/KivPlane.h"
#include "scene/ViewRecord.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{

class StartNode : public testing::Test, protected CModelFixture
{
protected:
    /// Leaves the cursor on "Lods".
    void WriteRaw(KivXMLInterface& xml, bool unwrap)
    {
        xml.New("Raw");
        // The export has to leave the cursor where it found it, on "Raw", because the search for
        // "Lods" starts from there.
        EXPECT_TRUE(Root().WriteRawExportTree(xml, false, unwrap));
        EXPECT_EQ(xml.GetNodeName(), "Raw");
        ASSERT_TRUE(xml.FindChild("Lods"));
    }
};

} // namespace

TEST_F(StartNode, ShowsOnlyTheSettingsThatHaveAnEffect)
{
    std::set<std::string> names;
    std::set<std::string> shownGroups;
    for (const SPropertyRecord& record : Root().GetPropertyRecords())
    {
        names.insert(record.m_strName);
        if (Tree().IsPropertyVisible(Tree().GetProperty(record.m_iSlot)))
        {
            // Names have the form "Group:Setting", so the part before the colon is the group. A
            // group is listed as soon as one of its settings is visible.
            shownGroups.insert(record.m_strName.substr(0, record.m_strName.find(':')));
        }
    }
    EXPECT_EQ(names.size(), 83);
    // The set is sorted, so the groups have to be given in alphabetical order.
    EXPECT_THAT(shownGroups, testing::ElementsAre("Custom", "File", "Generation", "Leaf Collision",
                                                  "Proxy Collision", "Shape"));

    const auto& sizes = Property(Tree(), "Compile:Billboard atlas size").GetEnumeration().m_vNames;
    ASSERT_EQ(sizes.size(), 11);
    EXPECT_EQ(sizes[1] + " " + sizes[4] + " " + sizes[10], "2048x4096 1024x1024 128x128");
}

TEST_F(StartNode, PassesSettingsOnToTheModel)
{
    EXPECT_TRUE(m_cModel.GetUseCompression() && m_cModel.IsSmartSave());
    Set(Tree(), "File:Maximize compatibility", true);
    EXPECT_FALSE(m_cModel.IsSmartSave());

    Root().ToggleLevelOfDetail();
    // Switching levels warns the user, and the settings that depend on levels, such as the cull
    // tolerance, are greyed out while levels are off.
    EXPECT_THAT(m_cApp.m_setWarnings, testing::ElementsAre(KivWarning::LevelsOfDetail));
    EXPECT_FALSE(m_cModel.GetLodState().m_bEnabled);
    EXPECT_TRUE(Property(Tree(), "Compile:Billboard atlas size").IsEnabled());
    EXPECT_FALSE(Property(Tree(), "Leaf Collision:Cull tolerance").IsEnabled());
    EXPECT_FALSE(Property(Tree(), "Interactive Degradation:Allow welding").IsEnabled());
    EXPECT_TRUE(Property(Tree(), "Interactive Degradation:Low detail navigation").IsEnabled());

    Root().ToggleDegradation();
    // The scalar reaches the model although degradation is off, so it is already in place when
    // degradation is turned on.
    Set(Tree(), "Degradation:Frequency scalar", 0.5f);
    EXPECT_FALSE(m_cModel.GetDegradationSettings().m_bEnabled);
    EXPECT_EQ(m_cModel.GetDegradationSettings().m_fFrequencyScalar, 0.5f);
}

TEST_F(StartNode, TheRingHasMoreSegmentsTheLargerItIsUpToALimit)
{
    // The count is 32 plus 10 for each unit of radius: 10 gives 132 and 500 gives 5032. Even a
    // radius of 0 keeps 32 segments.
    for (const auto& [radius, segments] : {std::pair{10.0f, 132}, {0.0f, 32}, {500.0f, 5032}})
    {
        Set(Tree(), "Shape:Radius", radius);
        Compute();
        const CSkin& ring = Root().GetRingSkin();
        EXPECT_EQ(ring.GetVertexCount(), segments + 2);
        // There are two more vertices than segments, numbered from 0, so segments + 1 is the last
        // one, and the last triangle ends on it and vertex 0.
        EXPECT_THAT(ring.GetIndices().last(2), testing::ElementsAre(segments + 1, 0));
    }
    // Building a ring this fine takes most of a gigabyte, so only the count is asked for.
    EXPECT_EQ(CStartNode::CountRingSegments(419'400.0f), 4'194'032);
    // Ten times this radius is far more than an int can hold. The count stops where the two extra
    // vertices still fit under the limit for a skin.
    EXPECT_EQ(CStartNode::CountRingSegments(1e30f) + 2, c_iMaxSkinVertices);
}

TEST_F(StartNode, FindsAPointOfTheDiscWhereItPutsAChild)
{
    Set(Tree(), "Shape:Sink", 2.0f);
    Set(Tree(), "Shape:Roll", 0.5f);
    Compute();

    SChildFrame frame;
    ASSERT_TRUE(Root().ComputeChildFrame({.m_fPosition = 0.5f, .m_fRoll = 0.25f}, frame));
    // Half the way out is 5 from the centre, and a sink of 2 puts the disc at z = -2.
    EXPECT_TRUE(IsNear(frame.m_vecPosition, KivVec3{-5.0f, 0.0f, -2.0f}));
    EXPECT_TRUE(IsNear(frame.m_matFrame[0], KivVec3{0.0f, -1.0f, 0.0f}));

    SSurfaceHit hit;
    ASSERT_TRUE(Root().IntersectRay({.m_cRay = {{-5.0f, 0.0f, 9.0f}, -c_vecUnitZ}}, hit));
    // The way back: the ray comes straight down on the child's place, and the position and roll it
    // was made with must come out, the node's own roll taken off again.
    const std::optional<SSpineHit> place = Root().HitTestSpine(hit.m_sVertex.m_vPosition, {});
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->m_fPosition, 0.5f, 1e-5f);
    EXPECT_NEAR(place->m_fRoll, 0.25f, 1e-5f);

    // This point lies in the plane of the disc but beyond its rim.
    EXPECT_FALSE(Root().HitTestSpine({11.0f, 0.0f, -2.0f}, {}));
    // The point is the same as before, but with only DRAW_BRANCHES set it can no longer be hit.
    m_cModel.SetDrawFlags(DRAW_BRANCHES);
    EXPECT_FALSE(Root().HitTestSpine(frame.m_vecPosition, {}));
}

TEST_F(StartNode, WritesOneLevelUnlessLevelsAreOnAndTheExportIsNotUnwrapped)
{
    Set(Tree(), "Custom:User data 2", "oak");
    m_cModel.GetDrawState().m_vLastViewPosition = {1.0f, 2.0f, 3.0f};
    Compute();

    struct SCase
    {
        bool m_bLods;
        bool m_bUnwrap;
        int m_iLevels;
    };
    KivMasterXMLInterface xml;
    // The case with three levels comes last, since the checks below the loop read the document it
    // leaves behind.
    for (const SCase& test : {SCase{false, false, 1}, {true, true, 1}, {true, false, 3}})
    {
        Set(Tree(), "Level of Detail:Enabled", test.m_bLods);
        WriteRaw(xml, test.m_bUnwrap);
        int levels = 0;
        // The levels must be numbered from 0 without a gap; -1 stands for a missing attribute and
        // matches none of them.
        xml.ForEachChild("Lod", [&] { EXPECT_EQ(xml.ReadIntAttribute("Level", -1), levels++); });
        EXPECT_EQ(levels, test.m_iLevels);
        EXPECT_EQ(xml.ReadIntAttribute("Count"), test.m_iLevels);
        EXPECT_EQ(xml.ReadBoolAttribute("Enabled"), test.m_iLevels > 1);
    }

    ASSERT_TRUE(xml.GoToRoot() && xml.FindChild("UserData"));
    // The attributes count from 0, so "User data 2" is Data1. Data4 is written although it is
    // empty, or else "absent" would come back.
    EXPECT_EQ(xml.ReadStringAttribute("Data1"), "oak");
    EXPECT_EQ(xml.ReadStringAttribute("Data4", "absent"), "");
    ASSERT_TRUE(xml.GoToRoot() && xml.FindChild("Camera") && xml.FindChild("Pos"));
    EXPECT_EQ(xml.ReadFloatAttribute("Y"), 2.0f);
}
