/*
 * Checks how generators make, seed, edit and list their nodes, and how their asset choices, force
 * switch, selection and editor boxes behave. The fixture grows three sticks under the tree; a test
 * changes a property, usually calls Compute, and reads values or counters from the nodes. Some
 * checks come before Compute on purpose, because the effect must show at once. Expected values are
 * worked out from a stick length of 10 and from fixed seeds, so a change in the order of random
 * draws will break them.
 */
#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "generation/CascadedCurves.h"
#include "math/Directions.h"
#include "math/RandomStream.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;

/// Two material lists with a seed each, of which the second follows the first one's row.
class CTwoListNode : public CNode
{
public:
    CTwoListNode() : CNode(Kind()) {}
    bool HasCustomProfile(const CGenerator&) const override { return true; }

private:
    static const CNodeClass& Kind()
    {
        // Each record names its seed by its place in m_vSeedNames, and its slot is the number that
        // the tests pass to Value and AssignMaterial.
        static const CNodeClass kind(
            {.m_strTypeName = "Two lists",
             .m_pfnCreate = MakeNode<CTwoListNode>,
             .m_vSeedNames = {"Random Seeds:Bark", "Random Seeds:Frond"},
             .m_vRecords = {
                 {.m_iSlot = 0, .m_strName = "Bark", .m_iSeed = 0, .m_bMultiProperty = true},
                 {.m_iSlot = 1, .m_strName = "Frond", .m_iSeed = 1, .m_bMultiProperty = true}}});
        return kind;
    }
};

class Generator : public CModelFixture, public testing::Test
{
protected:
    /// Of one column of the sticks' material list.
    std::vector<int> Column(size_t column) const
    {
        // Each row is one entry of the list. Column 0 holds its mesh and column 1 its material.
        const KivMultiProperty& list = *m_cTrunks.GetListProperty(SStickSlot::Materials);
        std::vector<int> values;
        for (size_t row = 0; row < list.GetInstanceCount(); ++row)
        {
            values.push_back(list.GetChild(row, column)->GetInt());
        }
        return values;
    }

    std::vector<int> Meshes() const { return Column(0); }
    std::vector<int> Materials() const { return Column(1); }

    bool Shows(const CGenerator& generator, const std::string& name)
    {
        return generator.IsPropertyVisible(&Property(generator, name));
    }

    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 3);
};

/// Five levels, one in each mode, with variance everywhere; then an edit that redraws values.
std::vector<float> GrowAndDescribe(int threads)
{
    // Holds for the whole function, so both computes run on this number of threads.
    const CThreadCount threadCount(threads);
    CModelFixture fixture;
    CGenerator* generator = &fixture.Tree();
    for (int mode = 0; mode < 5; ++mode)
    {
        generator = &fixture.Add<CStickNode>(*generator);
        fixture.Set(*generator, "Generation:Mode", mode);
        fixture.Set(*generator, "Generation:Frequency", 4);
        // Every level gets the counts of all modes, since each level uses another mode.
        fixture.Set(*generator, "Generation:Proportional:Number", 0);
        fixture.Set(*generator, "Generation:Proportional Steps:Steps", 0);
        fixture.Set(*generator, "Generation:Absolute:Number", 3);
        fixture.Set(*generator, "Generation:Absolute Steps:Steps", 3);
        fixture.Curve(*generator, "Stick:Length").SetVariance(2.0f);
        fixture.Curve(*generator, "Generation:Size scalar").SetVariance(0.2f);
        generator->AssignMaterial(7, {.m_iSlot = SStickSlot::Materials, .m_bAppend = true});
    }
    fixture.Compute();
    // Comes after a first compute, so that existing nodes draw their values again instead of being
    // described fresh.
    fixture.Set(*generator, "Random Seeds:Stick", 99);
    fixture.Compute();

    std::vector<float> description;
    // The last level is enough: its origins depend on all the levels above it.
    for (const CNode* node : generator->GetNodes())
    {
        const KivVec3& origin = node->GetOrigin();
        const int material = node->Value(SStickSlot::Materials).GetAssetChoice();
        description.insert(description.end(), {origin.x, origin.y, origin.z, node->GetLength(),
                                               static_cast<float>(material)});
    }
    return description;
}

TEST(GeneratorThreads, AllModesGrowTheSameTreeOnOneThreadAndOnEight)
{
    const std::vector<float> serial = GrowAndDescribe(1);
    // Five numbers describe each node, so this asks for more than 200 nodes and keeps two empty
    // trees from passing as equal. The comparison after it allows no tolerance.
    EXPECT_GT(serial.size(), 1000u);
    EXPECT_TRUE(serial == GrowAndDescribe(8));
}

TEST_F(Generator, NodesAreSeededByTheirPath)
{
    Compute();
    Set(m_cTrunks, "Random Seeds:Stick", 7);

    // The seed is 333333 * 7 % 9999, and the length and the material have drawn from it.
    EXPECT_EQ(Node(m_cTrunks, 2).GetSeed(0).GetIndex(), 3564u + 2);

    Curve(m_cTrunks, "Stick:Length").SetVariance(2.0f);
    Compute();
    // The length's own draw is the entry just after the starting index. A variance of 2 around 10
    // spreads the result from 8 to 12, which is 8 + 4 * draw.
    const float draw = CRandomStream::GetTable()[3565];
    EXPECT_FLOAT_EQ(Node(m_cTrunks, 2).GetLength(), 8.0f + 4.0f * draw);

    const SNodePropertyValue spread = Node(m_cTrunks, 2).Value(SStickSlot::Spread);
    EXPECT_EQ(spread.GetFloat(), 0.5f);
    EXPECT_EQ(spread.GetSecondaryValue(), 0.25f);
    EXPECT_EQ(spread.GetCurveValue(0.3f), 1.0f);
    EXPECT_TRUE(m_cApp.Messages().empty());
}

TEST_F(Generator, AnEditRedoesOnlyWhatItsRecordAsksFor)
{
    Settle();
    // Held through all the edits below, so these must keep the node and not replace it.
    const CStickNode& stick = Node<CStickNode>(m_cTrunks);
    const int placements = stick.m_iPlacements;
    const int builds = stick.m_iBuilds;

    Set(m_cTrunks, "Stick:Style", 1);
    // A change of style reaches the value without a build, while the width needs a build but no
    // new placement.
    Compute();
    EXPECT_EQ(stick.Value(SStickSlot::Style).GetInt(), 1);
    EXPECT_EQ(stick.m_iBuilds, builds);

    Set(m_cTrunks, "Stick:Width", 3.0f);
    Compute();
    EXPECT_EQ(stick.m_iBuilds, builds + 1);
    EXPECT_EQ(stick.m_iPlacements, placements);

    Set(Tree(), "Generation:Size scalar", 2.0f);
    Compute();
    EXPECT_FLOAT_EQ(stick.GetLength(), 20.0f);
}

TEST_F(Generator, RandomizingMakesNewNodesUnlessTheyAreDrawnByHand)
{
    Compute();
    const float position = Node(m_cTrunks).GetPosition();
    Property(m_cTrunks, "Random Seeds:Randomize all").SetBool(true);
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "randomize");
    // The old nodes go at once; new ones appear only with the next compute.
    EXPECT_EQ(m_cTrunks.GetNodeCount(), 0);
    Compute();
    EXPECT_NE(Node(m_cTrunks).GetPosition(), position);

    m_cTrunks.SetHandDrawn(true);
    // Nodes drawn by hand cannot be grown again, so they survive this, yet they still follow the
    // size scalar: 10 * 0.5 = 5.
    m_cTrunks.Randomize();
    Set(m_cTrunks, "Generation:Size scalar", 0.5f);
    Compute();
    EXPECT_EQ(m_cTrunks.GetNodeCount(), 3);
    EXPECT_FLOAT_EQ(Node(m_cTrunks).GetLength(), 5.0f);
}

TEST_F(Generator, ListsItsNodesParentByParentWhicheverThreadMadeThem)
{
    SetCount(m_cTrunks, 16);
    CGenerator& twigs = SetCount(Add<CStickNode>(m_cTrunks), 2);
    for (const int threads : {1, 8})
    {
        const CThreadCount count(threads);
        // Both calls are needed in each round; otherwise the second one would look at nodes made
        // under the first thread count.
        twigs.DeleteAllNodes();
        m_cTrunks.MarkNodesChildrenDirty();
        Compute();
        const std::vector<CNode*>& nodes = twigs.GetNodes();
        ASSERT_EQ(nodes.size(), 32u);
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            // Two twigs to each trunk, so the node at index 5 must belong to trunk 2.
            EXPECT_EQ(nodes[i]->GetParentNode(), m_cTrunks.GetNodes()[i / 2]) << threads;
        }
    }
}

TEST_F(Generator, BecomingHandDrawnSwitchesForcesOffOnce)
{
    KivProperty& allowForces = Property(m_cTrunks, "Forces:Allow forces");
    ASSERT_TRUE(allowForces.GetBool());
    m_cTrunks.SetHandDrawn(true);
    EXPECT_FALSE(allowForces.GetBool());

    // A generator that is drawn already, such as one read from a template, keeps its choice.
    allowForces.SetBool(true);
    m_cTrunks.SetHandDrawn(true);
    EXPECT_TRUE(allowForces.GetBool());

    // Leaving the state and entering it again counts as becoming hand drawn, so the switch goes
    // off once more.
    m_cTrunks.SetHandDrawn(false);
    m_cTrunks.SetHandDrawn(true);
    EXPECT_FALSE(allowForces.GetBool());
}

TEST_F(Generator, ARandomizeReplayedByADocumentOrAnUndoDoesNothing)
{
    KivProperty& randomize = Property(m_cTrunks, "Random Seeds:Randomize all");
    const int seed = Property(m_cTrunks, "Random Seeds:Generation").GetInt();
    // One flag at a time: each is cleared before the next round, so both have to block the
    // randomize alone.
    for (bool* replaying : {&m_cApp.m_bReadingDocument, &m_cApp.m_bApplyingUndo})
    {
        *replaying = true;
        m_cApp.m_vUndoSteps.clear();
        // Flipped, not set to true, so that the second round is a change as well.
        randomize.SetBool(!randomize.GetBool());
        m_cTrunks.UpdateIfPending();
        EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
        EXPECT_EQ(Property(m_cTrunks, "Random Seeds:Generation").GetInt(), seed);
        *replaying = false;
    }
}

TEST_F(Generator, GeneratorsMadeTogetherDrawSeedsOfTheirOwn)
{
    const CGenerator& first = Add<CStickNode>(m_cTrunks);
    const CGenerator& second = Add<CStickNode>(m_cTrunks);
    for (const char* seed :
         {"Random Seeds:Generation", "Random Seeds:Forces", "Random Seeds:Stick"})
    {
        EXPECT_NE(Property(first, seed).GetInt(), Property(second, seed).GetInt()) << seed;
    }
}

// The style and the steps both shape the count in their own way, so a plain count has to overrule
// the two of them to give exactly 7.
TEST_F(Generator, AClassicCountReplacesWhateverWasSet)
{
    Set(m_cTrunks, "Generation:Style", 1);
    Set(m_cTrunks, "Generation:Steps:Enabled", true);
    Compute();
    m_cTrunks.SetClassicCount(7);
    Compute();
    EXPECT_EQ(m_cTrunks.GetNodeCount(), 7);
}

TEST_F(Generator, AResetClearsTheNodesOfEveryGeneratorButTheRoot)
{
    Compute();
    // Edits the root's node and a trunk's alike, so that the different outcome below comes from
    // the generator and not from the edit.
    for (CNode* node : std::initializer_list<CNode*>{&Root(), &Node(m_cTrunks)})
    {
        node->CreateNodeProperties();
        Set(*node, "Common:X", 1.0f);
        node->UpdateIfPending();
        ASSERT_TRUE(node->IsEdited());
    }

    Tree().ResetIfNotRoot();
    m_cTrunks.ResetIfNotRoot();
    EXPECT_TRUE(Root().IsEdited());
    EXPECT_FALSE(Node(m_cTrunks).IsEdited());
    EXPECT_EQ(Property(Node(m_cTrunks), "Common:X").GetReal(), 0.0f);
}

TEST_F(Generator, ACascadeReadsTheParentCurveOnTheAncestors)
{
    CGenerator& branches = Add<CStickNode>(m_cTrunks);
    Compute();
    CNode& branch = Node(branches);
    branch.SetDistributionParameter(0.25f);
    branch.GetParentNode()->SetDistributionParameter(0.5f);

    CSplineProperty& length = Curve(branches, "Stick:Length");
    length.SetParentSpline(KivCurvePreset::LinearGrowth);
    // A straight curve gives back the node's place on its parent: 10 * 0.25.
    EXPECT_NEAR(EvaluateForParent(branch, length, nullptr), 2.5f, 0.02f);

    // One level up, the parent's place of 0.5 gives 5. The cascade then blends in the node's own
    // 0.25: 1 multiplies by it, giving 1.25, and -1 by its complement 0.75, giving 3.75. At 2 the
    // factor would be 1 + 2 * (0.25 - 1) = -0.5 and is held at zero.
    length.SetParentLevel(1);
    for (const auto& [cascade, expected] :
         {std::pair(0.0f, 5.0f), {1.0f, 1.25f}, {-1.0f, 3.75f}, {2.0f, 0.0f}})
    {
        length.SetParentCascade(cascade);
        EXPECT_NEAR(EvaluateForParent(branch, length, nullptr), expected, 0.02f) << cascade;
    }
    // The cascade is still 2 here, but this value comes to 10 * 0.25 without it.
    EXPECT_NEAR(EvaluateAtPosition(branch, length, 0.9f), 2.5f, 0.02f);

    // Without a curve along the parent the value is taken as it stands, variance or not.
    length.GetFeatures().m_bHasParentCurve = false;
    length.SetVariance(2.0f);
    // A stream is passed on purpose: even with one at hand, the variance must not be applied.
    CRandomStream stream(7);
    EXPECT_EQ(EvaluateForParent(branch, length, &stream), length.GetValue());
}

TEST_F(Generator, MaterialRowsGoByWeightAndFollowEachNodesOwnLead)
{
    // 200 on each of the three trunks makes 600 nodes.
    CGenerator& twigs = SetCount(Add<CTwoListNode>(m_cTrunks), 200);
    for (const int slot : {0, 1})
    {
        twigs.AssignMaterial(1, {.m_iSlot = slot});
        twigs.AssignMaterial(2, {.m_iSlot = slot, .m_bAppend = true});
    }
    // Row 1 holds material 2. With weights of 1 and 3 it should win three quarters of the 600
    // nodes, or 450.
    Set(twigs, "Bark:1:Weight", 3.0f);
    Compute();

    const auto isSecond = [](const CNode* node) { return node->Value(0).GetAssetChoice() == 2; };
    const auto follows = [](const CNode* node)
    { return node->Value(0).GetAssetChoice() == node->Value(1).GetAssetChoice(); };
    for (const char* seed : {"Random Seeds:Frond", "Random Seeds:Bark"})
    {
        // The checks follow without a Compute, since the choices are drawn again as soon as the
        // seed changes. A new seed for the second list must not part it from the first.
        Set(twigs, seed, 12345);
        EXPECT_NEAR(std::ranges::count_if(twigs.GetNodes(), isSecond), 450, 50) << seed;
        EXPECT_TRUE(std::ranges::all_of(twigs.GetNodes(), follows)) << seed;
    }

    // A weight below nothing counts as nothing, and stays as the user set it.
    Set(twigs, "Bark:0:Weight", -5.0f);
    EXPECT_TRUE(std::ranges::all_of(twigs.GetNodes(), isSecond));
    EXPECT_EQ(Curve(twigs, "Bark:0:Weight").GetValue(), -5.0f);
}

TEST_F(Generator, ANodeThatALaterFocusShowsHasTheValuesOfTheLatestChange)
{
    Compute();
    CNode* const first = m_cTrunks.GetNodes()[0];
    CNode* const second = m_cTrunks.GetNodes()[1];
    const float before = second->Value(SStickSlot::Length).GetFloat();

    // Only the first node is computed from here on, so the second one misses the change of length
    // below and has to catch up when the focus moves to it.
    m_cModel.FocusCompute(std::array{first});
    Compute();
    CSplineProperty& length = Curve(m_cTrunks, "Stick:Length");
    length.SetValue(length.GetValue() * 2.0f);
    Compute();
    m_cModel.FocusCompute(std::array{second});
    Compute();
    EXPECT_FLOAT_EQ(second->Value(SStickSlot::Length).GetFloat(), before * 2.0f);
    m_cModel.EndFocusCompute();
}

TEST_F(Generator, DropsReplaceWhatIsUnderTheCursorOrElseFillOrAppend)
{
    constexpr int slot = SStickSlot::Materials;
    // No row shows material 9, so these two drops fill or append rows 0 and 1. The third finds
    // material 1 in row 0 and replaces it there.
    m_cTrunks.AssignMaterial(1, {.m_iSlot = slot, .m_iMaterialUnderCursor = 9});
    m_cTrunks.AssignMaterial(2, {.m_iSlot = slot, .m_iMaterialUnderCursor = 9});
    m_cTrunks.AssignMaterial(3, {.m_iSlot = slot, .m_iMaterialUnderCursor = 1});
    EXPECT_THAT(Materials(), ElementsAre(3, 2));

    // Both rows still have the simple leaf, so the material under the cursor decides for row 1.
    m_cTrunks.AssignMesh(5, {.m_iSlot = slot,
                             .m_iMaterialUnderCursor = 2,
                             .m_iGeometryUnderCursor = c_iSimpleLeafMesh});
    EXPECT_THAT(Meshes(), ElementsAre(c_iSimpleLeafMesh, 5));

    m_cTrunks.SetSelected(true);
    // With the generator selected and nothing under the cursor, the drop goes into every row; with
    // Alt held it adds a row instead.
    m_cTrunks.AssignMaterial(4, {.m_iSlot = slot});
    m_cApp.m_bAltDown = true;
    m_cTrunks.AssignMaterial(6, {.m_iSlot = slot});
    EXPECT_THAT(Materials(), ElementsAre(4, 4, 6));

    // This slot holds a curve and not a list, so the drop only prints a message.
    m_cTrunks.AssignMaterial(1, {.m_iSlot = SStickSlot::Length});
    EXPECT_TRUE(m_cApp.Printed("should be a multiproperty"));
}

TEST_F(Generator, ChoicesOfAssetsThatAreGoneFallBack)
{
    constexpr int slot = SStickSlot::Materials;
    m_cTrunks.AssignMaterial(1, {.m_iSlot = slot});
    m_cTrunks.AssignMaterial(2, {.m_iSlot = slot, .m_bAppend = true});
    Set(m_cTrunks, "Stick:Materials:1:Geometry", 5);
    Set(m_cTrunks, "Stick:Displacement", 5);
    const int terrain = m_cModel.GetAssets().GetMaskNames().front().m_iId;
    m_cTrunks.AssignMask(terrain);
    // No mask has this ID, so its entry is expected to read as no mask below, while the first one
    // stays.
    m_cTrunks.AssignMask(77);

    // Material 1 and mesh 5 are missing from the new lists and become 0. The simple leaf in row 0
    // is built in and stays, although the list does not name it.
    m_cTrunks.UpdateMaterialChoices({{"Bark", 2}});
    m_cTrunks.UpdateMeshChoices({{"Cone", 6}});
    m_cTrunks.UpdateDisplacementChoices({});
    EXPECT_THAT(Materials(), ElementsAre(0, 2));
    EXPECT_THAT(Meshes(), ElementsAre(c_iSimpleLeafMesh, 0));
    EXPECT_EQ(Property(m_cTrunks, "Stick:Displacement").GetInt(), c_iNoiseDisplacement);
    EXPECT_THAT(Property(m_cTrunks, "Stick:Materials:0:Geometry").GetEnumeration().m_vNames,
                ElementsAre("None", "Simple leaf", "Cone"));

    std::vector<int> masks;
    m_cTrunks.GetMaskIndices(masks);
    EXPECT_THAT(masks, ElementsAre(terrain, c_iNoMask));
}

TEST_F(Generator, ShowsOnlyThePropertiesThatHaveAnEffect)
{
    EXPECT_TRUE(Shows(m_cTrunks, "Generation:Absolute:Number"));
    // The frequency belongs to another mode than the one in use, and stays hidden.
    EXPECT_FALSE(Shows(m_cTrunks, "Generation:Frequency"));
    EXPECT_FALSE(Shows(m_cTrunks, "Random Seeds:Forces"));
    EXPECT_FALSE(Shows(Tree(), "Generation:Mode"));
    EXPECT_TRUE(Shows(Tree(), "Generation:Size scalar"));

    m_cTrunks.SetHandDrawn(true);
    EXPECT_FALSE(Shows(m_cTrunks, "Generation:Absolute:Number"));
    // Placing controls mean nothing for nodes drawn by hand, but the sink still acts on them.
    EXPECT_FALSE(Shows(m_cTrunks, "Generation:First"));
    EXPECT_TRUE(Shows(m_cTrunks, "Generation:Sink"));
}

TEST_F(Generator, HiddenNodesAreRevealedAndASelectionOutlivesItsNodes)
{
    Compute();
    m_cModel.SetNodeEditing(true);
    Node(m_cTrunks, 2).SetHidden(true);
    m_cTrunks.UpdateVisibleNodes();
    m_cTrunks.RevealAndSelectHiddenNodes();
    EXPECT_EQ(m_cTrunks.GetVisibleNodes().size(), 3u);

    // The reveal left node 2 selected. With only two nodes afterwards, its index falls on node 0,
    // as 2 wrapped by the count of 2.
    m_cTrunks.RememberNodeSelection();
    SetCount(m_cTrunks, 2);
    Compute();
    m_cTrunks.RestoreNodeSelection();
    EXPECT_TRUE(Node(m_cTrunks, 0).IsSelected());
    EXPECT_FALSE(Node(m_cTrunks, 1).IsSelected());

    // Starting over also forgets the selection, so nothing is left to collect.
    m_cTrunks.ClearAndRegenerate();
    KivDisplayObject::Objects remembered;
    m_cTrunks.CollectRememberedNodes(remembered);
    EXPECT_TRUE(remembered.empty());
}

TEST_F(Generator, OnlyTheLatestGatheredSelectionIsRemembered)
{
    SetCount(m_cTrunks, 2);
    Compute();
    m_cModel.SetNodeEditing(true);
    for (const int index : {0, 1})
    {
        Node(m_cTrunks, index).SetSelected(true);
        // Despite its name, each call replaces what was gathered before, so only the node of the
        // last round remains.
        m_cTrunks.AddSelectedNodeIndices();
        Node(m_cTrunks, index).SetSelected(false);
    }

    KivDisplayObject::Objects remembered;
    m_cTrunks.CollectRememberedNodes(remembered);
    EXPECT_EQ(remembered, KivDisplayObject::Objects{&Node(m_cTrunks, 1)});
}

TEST_F(Generator, ExpandingStopsAtABoxThatIsItselfCollapsed)
{
    CGenerator& branches = Add<CStickNode>(m_cTrunks);
    CGenerator& twigs = Add<CStickNode>(branches);
    // Collapsed before its parent, so the twigs are hidden by this box first and by the trunks'
    // box second.
    branches.ToggleCollapsed(1.0f);
    m_cTrunks.SetEditorPosition({4.0f, 2.0f}, true);
    m_cTrunks.ToggleCollapsed(1.0f);
    // Collapsing moves the boxes below onto the collapsed one, even those two levels down.
    EXPECT_EQ(twigs.GetEditorPosition(), KivVector2(4.0f, 2.0f));
    // 0.354 is 0.5 to the power of 1.5; the fade ends at 1.
    EXPECT_NEAR(branches.GetFadeFactor(0.5f), 0.354f, 0.001f);
    EXPECT_EQ(branches.GetFadeFactor(1.0f), 0.0f);

    m_cTrunks.ToggleCollapsed(1.0f);
    EXPECT_EQ(branches.m_eFadePolicy, EFadePolicy::FadingIn);
    // The twigs still lie under the branches' own collapsed box, so opening the trunks must not
    // show them.
    EXPECT_TRUE(twigs.m_bHiddenByCollapse);
}

TEST_F(Generator, OnlyALoadedGeneratorGetsItsLinkFlagsBack)
{
    m_cTrunks.SetHandDrawn(true);
    // Set against the state that the check on IsHandDrawn expects, so the written flag can be told
    // from the one a copy gets by becoming hand drawn.
    m_cTrunks.m_bHandDrawnSource = false;
    m_cTrunks.m_nOrderValue = 5;
    KivMasterXMLInterface xml;
    xml.New("Generator");
    m_cTrunks.WriteXml(xml);

    for (const bool loading : {false, true})
    {
        CGenerator& copy = Add<CStickNode>(Tree());
        m_cApp.m_bLoadingFile = loading;
        copy.ReadXml(xml);
        EXPECT_TRUE(copy.IsHandDrawn());
        EXPECT_EQ(copy.m_nOrderValue, 5);
        // The written value is false. It comes back when a file is loaded; any other read, such as
        // a copy, leaves the flag true.
        EXPECT_EQ(copy.m_bHandDrawnSource, !loading);
    }
}

TEST(PackedDirection, KeepsToTwoDigitsForEachComponent)
{
    // Each component maps from -1..1 to two digits, and 0 gives 50: 50 + 0.50 + 0.0050.
    EXPECT_FLOAT_EQ(PackDirection({}), 50.505f);
    // A full 1 is held to 99, since 100 would carry into the digits of its neighbour; -1 gives 00.
    EXPECT_FLOAT_EQ(PackDirection({1.0f, 1.0f, -1.0f}), 99.99f);
}

} // namespace
