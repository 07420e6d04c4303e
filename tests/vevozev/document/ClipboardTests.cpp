/*
 * Exercises copying, cutting, duplicating and pasting generators, and saving and loading them as
 * templates. Results are read back through names, levels, links and node counts, in several tests
 * after switching to a new document. The two ways in place generators differently: a paste keeps
 * the levels they had, while a template counts from its own top and is raised by the deepest
 * selected generator. One undo takes back an insertion as a whole.
 */
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/document/DocumentTest.h"

using ClipboardTest = CDocumentTest;
using TemplateTest = CDocumentTest;

TEST_F(ClipboardTest, CarriesGeneratorsAndForcesIntoAnotherDocument)
{
    GrowTree();
    CForceObject* const force = Document().AddForce(FT_MAGNET);
    const std::string weight = "Forces:" + force->GetName();
    Edit(Named("Twigs"), weight, 0.375f);
    const KivGuid copiedId = Named("Limbs").GetInstanceId();
    Select({&Tree(), &Named("Limbs"), &Named("Twigs"), force});
    Document().Copy();
    EXPECT_FALSE(CTreeDocument::CanPasteInto());

    m_cApp.NewDocument();
    Document().Paste();
    EXPECT_EQ(CountOccurrences(TakeMessages(), "'Tree' generator cannot be pasted"), 1);
    // Only the link from Limbs to Twigs has both ends among the copied generators. Twigs still
    // keeps level 3, though nothing stands above Limbs here.
    ASSERT_EQ(Model().GetLinks().size(), 1U);
    EXPECT_EQ(Model().GetLinks()[0]->GetSource(), &Named("Limbs"));
    EXPECT_NE(Named("Limbs").GetInstanceId(), copiedId);
    EXPECT_EQ(Named("Twigs").GetLevel(), 3);
    EXPECT_EQ(Fixture::Property(Named("Twigs"), weight).GetReal(), 0.375f);
    EXPECT_TRUE(Named("Twigs").IsSelected() && Model().GetForces().at(0)->IsSelected());

    Undo();
    // One undo removes both generators and the force, which leaves the new document's own Tree.
    EXPECT_EQ(Model().GetGenerators().size() + Model().GetForces().size(), 1U);
}

TEST_F(ClipboardTest, OnlyCopyingSomethingReplacesIt)
{
    GrowTree();

    // A duplicate of what cannot be copied pastes nothing, and leaves nothing selected.
    CNode& limb = NodeOf("Limbs", 0);
    Model().SetNodeEditing(true);
    Select({&limb});
    Document().Duplicate();
    EXPECT_FALSE(limb.IsSelected());
    EXPECT_EQ(Model().GetGenerators().size(), 4U);
    Model().SetNodeEditing(false);

    Select({&Named("Twigs")});
    Document().Cut();
    EXPECT_EQ(Model().GetGenerators().size(), 3U);

    Select({&Named("Trunk")});
    Document().Duplicate();
    Select({});
    // With nothing selected the copy leaves the clipboard alone, and duplicating Trunk did not
    // touch it either. So the paste brings back the Twigs cut earlier, at index 4 behind Tree,
    // Trunk, Limbs and the second Trunk.
    Document().Copy();
    Document().Paste();
    EXPECT_EQ(Model().GetGenerators().at(3)->GetName(), "Trunk");
    EXPECT_EQ(Model().GetGenerators().at(4)->GetName(), "Twigs");
}

TEST_F(ClipboardTest, PastingIntoKeepsWhereTheNodesStand)
{
    GrowTree();
    Edit(Named("Limbs"), "Spine:Length", 0.125f);
    Select({&Named("Limbs")});
    Document().Copy();
    EXPECT_TRUE(CTreeDocument::CanPasteInto());

    const std::string before = Stored();
    const int seed = Named("Twigs").GetShared().m_pGenerationSeed->GetInt();
    Select({&Named("Twigs"), &Tree()});
    Document().PasteInto();
    m_cApp.Settle();
    EXPECT_EQ(Fixture::Property(Named("Twigs"), "Spine:Length").GetReal(), 0.125f);
    EXPECT_EQ(Named("Twigs").GetShared().m_pGenerationSeed->GetInt(), seed);
    // Limbs stand three to a trunk and Twigs two to a limb, which makes 3 * 2 = 6. Taking over the
    // count of Limbs would make it 9.
    EXPECT_EQ(Named("Twigs").GetNodeCount(), 6);

    Undo();
    EXPECT_TRUE(SameText(Stored(), before));
}

TEST_F(TemplateTest, HangsBelowTheDeepestSelectedGenerator)
{
    GrowTree();
    Model().GetAssets().AddRoughnessMap("Cracks", 3);
    Model().OnDisplacementsChanged();
    Edit(Named("Twigs"), "Displacement:Branch:Source", 3);
    const std::string path = m_cFolder.Path("crown.qtt");
    Select({&Tree(), &Named("Limbs"), &Named("Twigs")});
    ASSERT_TRUE(Document().SaveAsTemplate(path));

    m_cApp.NewDocument();
    ASSERT_TRUE(Document().LoadTemplate(path));
    // Limbs and Twigs were saved from levels 2 and 3, but a template counts from 1, so Twigs comes
    // in at 2. This document has no map 3, so the source falls back to c_iNoiseDisplacement.
    EXPECT_EQ(Named("Twigs").GetLevel(), 2);
    EXPECT_EQ(Model().GetLinks().size(), 1U);
    EXPECT_EQ(Fixture::Property(Named("Twigs"), "Displacement:Branch:Source").GetInt(),
              c_iNoiseDisplacement);
    Undo();

    CGenerator& stem = AddBranches("Stem", AddBranches("Trunk", Tree(), 1), 2);
    Select({&stem, &Named("Trunk")});
    ASSERT_TRUE(Document().LoadTemplate(path));
    m_cApp.Settle();
    // Stem is at level 2, so Limbs and Twigs move from 1 and 2 to 3 and 4. Two stems with three
    // limbs of two twigs each give 12.
    EXPECT_EQ(Named("Limbs").GetLevel(), 3);
    EXPECT_EQ(Named("Twigs").GetLevel(), 4);
    EXPECT_EQ(Named("Twigs").GetNodeCount(), 2 * 3 * 2);
    EXPECT_TRUE(Named("Twigs").IsSelected() && !stem.IsSelected());

    Undo();
    EXPECT_EQ(Model().GetGenerators().size(), 3U);
    EXPECT_EQ(Model().GetLinks().size(), 2U);

    // Hung below the one that shows no children, the rest is still raised by the deepest level.
    AddBranches("Tip", stem, 1);
    CGenerator& bare = AddBranches("Bare", Tree(), 1);
    Select({&stem, &bare});
    ASSERT_TRUE(Document().LoadTemplate(path));
    // Tip gives Stem a child, so Limbs hangs below Bare and takes level 1 + 1 = 2. Twigs is raised
    // by Stem's level instead: 2 + 2 = 4.
    EXPECT_EQ(Model().GetLinks().back()->GetSource(), &bare);
    EXPECT_EQ(Named("Limbs").GetLevel(), 2);
    EXPECT_EQ(Named("Twigs").GetLevel(), 4);
}

TEST_F(TemplateTest, ReportsFilesThatAreNone)
{
    // The second file breaks off inside a tag, while the third is well-formed with the wrong root,
    // so each gets a message of its own.
    const std::pair<std::string, const char*> cases[] = {
        {m_cFolder.Path("missing.qtt"), "cannot be found"},
        {m_cFolder.Write("cut.qtt", "<Arbolix><Gen"), "is invalid or corrupt"},
        {m_cFolder.Write("other.qtt", "<Other/>"), "is not a valid Arbolix template file"}};
    for (const auto& [path, fault] : cases)
    {
        // What was selected is let go even so.
        Select({&Tree()});
        EXPECT_FALSE(Document().LoadTemplate(path));
        EXPECT_EQ(TakeMessages(), "<alert>File [" + path + "] " + fault + ".\n");
        EXPECT_FALSE(Tree().IsSelected()) << fault;
    }
    EXPECT_FALSE(Document().IsModified());
}

TEST_F(TemplateTest, AFailedSaveNamesTheFileAlone)
{
    // The second path lies in a folder that does not exist, and saving does not create it.
    for (const std::string& path : {std::string(), m_cFolder.Path("gone/crown.qtt")})
    {
        EXPECT_FALSE(Document().SaveAsTemplate(path));
        EXPECT_EQ(TakeMessages(), "<alert>There was an error saving to the file [" + path + "]\n");
    }
}

TEST_F(TemplateTest, TheShippedOnesGrowASetOfChildrenOnATrunk)
{
    // The generator of the template that is looked at, hung below the one before it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Branches/Branches.qtt", {"Branches"}},
        {"Branches/Twigs.qtt", {"Twigs"}},
        {"Branches/Roots.qtt", {"Roots"}},
        {"Foliage/Leaves.qtt", {"Leaves"}},
        {"Foliage/Fronds.qtt", {"Fronds"}},
        {"Foliage/Branches with leaves.qtt", {"Branches", "Leaves"}},
    };
    for (const auto& [file, generators] : cases)
    {
        m_cApp.NewDocument();
        Select({&Tree()});
        ASSERT_TRUE(Document().LoadTemplate(StagedPath("templates/Branches/Trunk.qtt")));
        Select({&Named("Trunk")});
        ASSERT_TRUE(Document().LoadTemplate(StagedPath("templates/" + file)));
        m_cApp.Settle();
        EXPECT_EQ(Named("Trunk").GetNodeCount(), 1) << file;
        int parents = 1;
        for (const std::string& name : generators)
        {
            const int children = Named(name).GetNodeCount();
            EXPECT_GT(children, 2 * parents) << file << ": " << name;
            // A failed expectation does not stop the loop; without the floor of 1, a generator
            // with no nodes would let the next one pass with a single node. With 3 branches, for
            // example, more than 6 leaves are called for.
            parents = std::max(children, 1);
        }
    }
}
