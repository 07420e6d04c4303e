/*
 * Checks that what single leaves hold beyond the settings of their generator, such as spread
 * positions, edited values and whether they were culled, lives through saving, loading and undo,
 * and that culling gives the same raw file on one thread and on eight. Each test grows a small
 * crown, settles the application so that the nodes exist, and takes a reference before the step
 * under test. The lambdas look the leaves up by name on each call, because a load makes the
 * objects anew and older references would no longer hold.
 */
#include "document/RawFile.h"
#include "leaf/LeafSlots.h"
#include "tests/vevozev/document/DocumentTest.h"

TEST_F(CDocumentTest, SpreadLeavesStayWhereTheyAreOverRepeatedSaves)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    CreateLink(&Model(), &trunk, &leaves);
    Fixture::SetCount(leaves, 40).SetName("Leaves");
    leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    // With this off, generated nodes are left out of the file, and a load would have to grow the
    // leaves again.
    Fixture::Set(Tree(), "File:Maximize compatibility", true);
    m_cApp.Settle();

    const auto positions = [&]
    {
        std::vector<float> numbers;
        for (const CNode* leaf : Named("Leaves").GetNodes())
        {
            const KivVec3 position = leaf->GetAnchorPoint(false).m_vecCenter;
            numbers.insert(numbers.end(), {position.x, position.y, position.z});
        }
        return numbers;
    };
    const std::vector<float> unspread = positions();

    Model().GetLeafCollision().SpreadLeaves();
    const std::vector<float> spread = positions();
    // Without a real move here, the comparisons below would pass even if a load lost the spread.
    ASSERT_FALSE(SameGeometry(spread, unspread));

    const std::string path = m_cFolder.Path("Leaves.qpm");
    // The second round saves what the first one loaded, so a shift that each load adds would show
    // as well.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(Document().Save(path));
        ASSERT_TRUE(Document().Load(path));
        m_cApp.Settle();
        EXPECT_TRUE(SameGeometry(positions(), spread)) << round;
    }

    Geometry();
    // One trunk with 40 leaves gives 40 entries; none may be lost or doubled by the rounds of
    // saving.
    EXPECT_EQ(CountOccurrences(m_cFolder.Read("raw.xml"), "\"FacingLeaf\""), 40);
}

TEST_F(CDocumentTest, RawFileOfACulledCrownIsTheSameOnAnyNumberOfThreads)
{
    CGenerator& limbs = AddBranches("Limbs", AddBranches("Trunk", Tree(), 1), 8);
    CGenerator& twigs = AddBranches("Twigs", limbs, 8);
    Fixture::SetConstant(limbs, "Spine:Start angle", 0.4f);
    Fixture::SetConstant(limbs, "Bifurcation:Chance", 0.5f);
    Fixture::SetConstant(twigs, "Spine:Start angle", 0.3f);
    // Both kinds hang on the same twigs. By the counts set here each generator gets 1 * 8 * 8 * 30
    // = 1920 leaves, which clears the limit of 1500 checked below.
    for (const int mesh : {c_iNoAsset, c_iSimpleLeafMesh})
    {
        CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
        CreateLink(&Model(), &twigs, &leaves);
        Fixture::SetCount(leaves, 30).SetName(mesh == c_iNoAsset ? "Cards" : "Meshes");
        leaves.AssignMesh(mesh, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    }
    Edit(Tree(), "Leaf Collision:Enabled", true);
    const std::string stored = m_cFolder.Write("Crown.qpm", Stored());

    // Each load grows the whole tree afresh.
    const auto growOn = [&](int threads)
    {
        // The named local lives until the lambda returns, so the count covers the load, the growth
        // and the writing.
        const CThreadCount threadCount(threads);
        EXPECT_TRUE(Document().Load(stored));
        m_cApp.Settle();
        EXPECT_TRUE(WriteRawFile(Model(), m_cFolder.Path("raw.xml")));
        return m_cFolder.Read("raw.xml");
    };

    const std::string serial = growOn(1);
    for (const auto& [name, type] :
         {std::pair("Cards", "Type=\"FacingLeaf\""), std::pair("Meshes", "Type=\"Leaf\"")})
    {
        const auto& leaves = Named(name).GetNodes();
        const auto culled = std::ranges::count_if(leaves, &CNode::IsCulled);
        EXPECT_GT(leaves.size(), 1500u) << "too few in all for the accelerated culling";
        // Some leaves but not all have to be culled, or the count in the file would say nothing
        // about leaving them out.
        EXPECT_GT(culled, 0);
        EXPECT_LT(culled, std::ssize(leaves));
        EXPECT_EQ(CountOccurrences(serial, type), std::ssize(leaves) - culled);
    }
    EXPECT_TRUE(SameText(growOn(8), serial));
}

TEST_F(CDocumentTest, AReadLeafKeepsItsOwnValuesAndWhetherItWasCulled)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    CreateLink(&Model(), &trunk, &leaves);
    Fixture::SetCount(leaves, 40).SetName("Leaves");
    m_cApp.Settle();
    Model().GetLeafCollision().SetCullTolerance(1.0f, true);
    m_cApp.Settle();

    const auto listCulled = [&]
    {
        std::vector<bool> culled;
        std::ranges::transform(Named("Leaves").GetNodes(), std::back_inserter(culled),
                               &CNode::IsCulled);
        return culled;
    };
    const std::vector<bool> culled = listCulled();
    ASSERT_GT(std::ranges::count(culled, true), 0);
    // The index of the first leaf that was not culled; it equals the size when there is none,
    // which the next line rules out.
    const size_t kept = std::ranges::find(culled, false) - culled.begin();
    ASSERT_LT(kept, culled.size());

    // 1.5 and 0.75 are exact in binary, so they can be compared for equality after their way
    // through the file.
    EditNode(NodeOf("Leaves", kept), 1.5f);
    NodeOf("Leaves", kept).CreateNodeProperties().m_vSlots[SLeafSlot::OcclusionMin]->SetReal(0.75f);
    m_cApp.Settle();
    // A failed assertion in here leaves only the lambda, which is enough to keep the lines after
    // it from using missing edits.
    const auto expectKept = [&](const char* when)
    {
        EXPECT_EQ(listCulled(), culled) << when;
        const CNode& leaf = NodeOf("Leaves", kept);
        ASSERT_TRUE(leaf.GetEdits()) << when;
        EXPECT_EQ(leaf.GetEdits()->m_pSizeScalar->GetReal(), 1.5f) << when;
        EXPECT_EQ(leaf.Value(SLeafSlot::OcclusionMin).GetEdit()->GetReal(), 0.75f) << when;
    };

    const std::string path = m_cFolder.Path("Culled.qpm");
    ASSERT_TRUE(Document().Save(path));
    ASSERT_TRUE(Document().Load(path));
    m_cApp.Settle();
    expectKept("loaded");

    // Undo reads the leaf into the node that is there.
    const size_t gone = std::ranges::find(culled, true) - culled.begin();
    // The culled leaf is brought back and the kept one is culled, so undo has to restore the flag
    // in both directions. Settling after each makes two steps, hence the two undos.
    for (const size_t index : {gone, kept})
    {
        CNode& leaf = NodeOf("Leaves", index);
        // The step is taken before the changes, as it has to hold the leaf as it was.
        m_cApp.AddUndoStep(&leaf, "property change");
        leaf.SetCulled(!leaf.IsCulled());
        leaf.CreateNodeProperties().m_vSlots[SLeafSlot::OcclusionMin]->SetReal(0.5f);
        m_cApp.Settle();
    }
    Undo();
    Undo();
    expectKept("undone");
}
