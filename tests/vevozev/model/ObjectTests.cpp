/*
 * Checks how the model keeps its generators, links, nodes and forces consistent while they are
 * walked, edited, selected and deleted. Most tests start from one computed chain of generators,
 * change it through the model, and then read back its lists, its node count and the undo steps
 * noted by the test application. Those steps are cleared after the first compute, so what a test
 * finds there comes from its own calls. Nodes exist only after a compute, which is why tests that
 * change generators compute again before they count.
 */
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "model/ModelHost.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"
#include "scene/KivLight.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"
#include "wind/Fan.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Step = CTestApp::SUndoStep;

namespace
{

/// 2 trunks with 3 branches each, and 4 twigs on each of those.
class ModelObjects : public testing::Test, protected CModelFixture
{
protected:
    // The generators are members with initializers, so the whole chain stands before this body
    // runs and one compute creates all nodes: 2 trunks, 2 x 3 = 6 branches and 6 x 4 = 24 twigs,
    // 32 in all without the root node.
    ModelObjects()
    {
        Compute();
        m_cApp.m_vUndoSteps.clear();
    }

    // Gives the node properties of its own and changes one, which makes it count as edited. The
    // node is handed back so that a call such as MarkDeleted can follow directly.
    CNode& Edit(CNode& node)
    {
        node.CreateNodeProperties();
        Set(node, "Common:X", 1.0f);
        return node;
    }

    // Members are initialized in the order of their declaration, and each generator is the parent
    // of the next, so these three lines must keep their order.
    CGenerator& m_cTrunks = SetCount(Add<CStickNode>(Tree()), 2);
    CGenerator& m_cBranches = SetCount(Add<CStickNode>(m_cTrunks), 3);
    CGenerator& m_cTwigs = SetCount(Add<CStickNode>(m_cBranches), 4);
};

} // namespace

// Uses the bare fixture rather than the class above, since a model with generators added would no
// longer show what a new one holds.
TEST(NewModel, HasOnlyItsRootAndSaysNothing)
{
    CModelFixture fixture;
    EXPECT_THAT(fixture.m_cModel.GetGenerators(), ElementsAre(&fixture.Tree()));
    EXPECT_THAT(fixture.Tree().GetNodes(), ElementsAre(&fixture.Root()));
    EXPECT_TRUE(fixture.m_cModel.NeedsCompute());
    fixture.Compute();
    // The root node alone gives the tree no size, even after a compute.
    EXPECT_EQ(fixture.m_cModel.GetTreeSize(), 0.0f);
    EXPECT_THAT(fixture.m_cApp.Messages(), IsEmpty());

    EXPECT_EQ(fixture.m_cModel.FindNodeTemplate("Tree"), fixture.m_cModel.GetNodeTemplate(0));
    // An index past the end yields null and a printed message instead of a failure.
    EXPECT_EQ(fixture.m_cModel.GetNodeTemplate(99), nullptr);
    EXPECT_TRUE(fixture.m_cApp.Printed("index out of range (99"));
}

TEST_F(ModelObjects, ListsTheNearestRelativesFirst)
{
    CGenerator& roots = Add<CStickNode>(m_cTrunks);
    CGenerator& hairs = Add<CStickNode>(roots);
    CGenerator& buds = Add<CStickNode>(m_cTwigs);

    // The list starts with an entry to show that the walk appends to it, and that an entry already
    // there does not keep the same generator from being listed again.
    CTreeModel::Generators found = {&hairs};
    m_cModel.GetAllDescendants(&m_cTrunks, found);
    // All direct children come first, then the walk goes down into each of them in turn. So the
    // buds, three levels down through the branches, precede the hairs, which are two levels down
    // but hang on the later roots.
    EXPECT_THAT(found, ElementsAre(&hairs, &m_cBranches, &roots, &m_cTwigs, &buds, &hairs));

    found.clear();
    m_cModel.GetAllAncestors(&m_cTwigs, found);
    // The walk upwards ends with the root generator, which is listed too.
    EXPECT_THAT(found, ElementsAre(&m_cBranches, &m_cTrunks, &Tree()));
}

TEST_F(ModelObjects, AGeneratorReachedTwoWaysIsListedAndCountedForEach)
{
    // The twigs hang on the branches and, by a second link, on the trunks as well.
    CLink* second = m_cModel.AddLink(std::make_unique<CLink>(&m_cModel));
    // Now two routes lead from the trunks to the twigs: the direct one, and the one through the
    // branches.
    second->SetSource(&m_cTrunks);
    second->SetTarget(&m_cTwigs);

    CTreeModel::Generators found;
    m_cModel.GetAllDescendants(&m_cTrunks, found);
    EXPECT_THAT(found, ElementsAre(&m_cBranches, &m_cTwigs, &m_cTwigs));
    found.clear();
    m_cModel.GetAllAncestors(&m_cTwigs, found);
    // The direct parents come first, the branches and the trunks. The trunks then follow again as
    // parent of the branches, and the root generator once for each listing of the trunks.
    EXPECT_THAT(found, ElementsAre(&m_cBranches, &m_cTrunks, &m_cTrunks, &Tree(), &Tree()));

    // A selected generator below the given ones is counted as one of them only.
    Edit(Node(m_cTwigs, 0));
    // There is a single edited twig, but its generator is reached by two routes, so it counts as 1
    // + 1 = 2. Naming the generator twice gives the same sum without any walk.
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cTrunks}, true), 2);
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cTwigs, &m_cTwigs}, false), 2);
    m_cTwigs.SetSelected(true);
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cTrunks}, true), 0);
}

TEST_F(ModelObjects, ALinkIsNamedAfterItsEndsAndReleasesOnlyItsTargetsNodes)
{
    m_cTrunks.SetName("A");
    m_cBranches.SetName("B");
    // This link is a local that is not added to the model, so the generators' own links stay as
    // they were while its ends are changed.
    CLink link(&m_cModel);
    link.SetSource(&m_cTrunks);
    EXPECT_EQ(link.GetName(), "A->");
    link.SetTarget(&m_cBranches);
    EXPECT_EQ(link.GetName(), "A->B");
    link.SetSource(nullptr);
    // The arrow appears only while there is a source; a target alone gives its plain name, and no
    // ends at all give a fixed word.
    EXPECT_EQ(link.GetName(), "B");
    EXPECT_EQ(link.GetTypeName(), "Link");
    link.SetTarget(nullptr);
    EXPECT_EQ(link.GetName(), "undefined");
    link.SetTarget(&m_cBranches);

    CLink targetless(&m_cModel);
    targetless.SetSource(&m_cBranches);
    // The link has a source but no target, so there is nothing to release and the branches, its
    // source, keep their nodes.
    targetless.ReleaseAll();
    EXPECT_EQ(CountNodes(), 2 + 6 + 24);
    link.ReleaseAll();
    EXPECT_THAT(m_cBranches.GetNodes(), IsEmpty());
}

TEST_F(ModelObjects, DeletingAGeneratorTakesItsLinksAndAllNodesBelow)
{
    // A copy, because the deletion shortens the model's own list. In order, the links lead into
    // the trunks, the branches and the twigs.
    const CTreeModel::Links links = m_cModel.GetLinks();
    // Taken before the deletion and afterwards used just as a value to look up among the undo
    // steps.
    CNode* const twig = &Node(m_cTwigs);
    // The generation editor leaves the root generator out, and says so itself.
    ASSERT_TRUE(
        m_cModel.DeleteObjects({links[1], &m_cBranches, twig, &m_cBranches, &Tree()}, true));

    // The list above names the branches twice and also a link that would go with them anyway. Each
    // object must still be recorded exactly once, or undo would bring it back twice.
    EXPECT_THAT(m_cApp.Messages(), IsEmpty());
    // The bar lets go of what it shows before anything is recorded or deleted.
    EXPECT_THAT(m_cApp.m_vBarClears, ElementsAre(0));
    // The twigs' generator stays in the model without a parent. It merely has nothing left to grow
    // on, which the compute below shows.
    EXPECT_THAT(m_cModel.GetGenerators(), ElementsAre(&Tree(), &m_cTrunks, &m_cTwigs));
    EXPECT_THAT(m_cModel.GetLinks(), ElementsAre(links[0]));
    for (const KivBase* object : std::vector<KivBase*>{links[1], links[2], &m_cBranches, twig})
    {
        EXPECT_THAT(m_cApp.m_vUndoSteps, Contains(Step{object, "object deletion"}).Times(1));
    }

    Compute();
    EXPECT_EQ(CountNodes(), 2);
    EXPECT_THAT(m_cTwigs.GetNodes(), IsEmpty());
}

TEST_F(ModelObjects, AsksBeforeLosingNodeEditsExceptDuringUndo)
{
    // Three kinds of node are set up here: an edited branch, an edited twig, and a twig that is
    // edited but also marked deleted.
    Edit(Node(m_cBranches, 0));
    Edit(Node(m_cTwigs, 0));
    Edit(Node(m_cTwigs, 1)).MarkDeleted();
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cBranches}, false), 1);
    // The twigs count as given, and again as what the trunks lead to.
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cTrunks, &m_cTwigs}, true), 3);

    // The question is answered with no from here on, so randomizing, resetting and deleting must
    // each leave nodes and undo steps untouched.
    m_cApp.m_bAcceptNodeEditLoss = false;
    m_cBranches.SetSelected(true);
    m_cModel.Randomize(false);
    m_cModel.ResetNodeEdits();
    EXPECT_FALSE(m_cModel.DeleteObjects({m_cModel.GetLinks()[0]}, true));
    EXPECT_THAT(m_cApp.m_vUndoSteps, IsEmpty());
    EXPECT_EQ(CountNodes(), 32);

    // Unlisted links go too, or the one into the twigs would point at a freed generator.
    const CTreeModel::Links links = m_cModel.GetLinks();
    // The answer is still no, so the deletion can succeed only because nothing is asked while an
    // undo is being applied. Nothing is recorded either.
    m_cApp.m_bApplyingUndo = true;
    EXPECT_TRUE(m_cModel.DeleteObjects({&m_cTwigs}, false));
    EXPECT_THAT(m_cModel.GetLinks(), ElementsAre(links[0], links[1]));
    EXPECT_THAT(m_cApp.m_vUndoSteps, IsEmpty());
}

TEST_F(ModelObjects, ResettingRecordsTheNodesThatItChanges)
{
    // A deleted node comes back, so undo needs it as it was too.
    CNode& deleted = Node(m_cBranches, 0);
    deleted.MarkDeleted();
    CNode& edited = Edit(Node(m_cBranches, 2));
    // Edited like the one before, but its generator is not selected, so the reset must pass it by.
    CNode& other = Edit(Node(m_cTwigs));
    m_cBranches.SetSelected(true);
    m_cModel.ResetNodeEdits();

    // Exact list in node order: node 0 was only deleted and node 2 only edited, and both are
    // recorded. Node 1 was neither and leaves no step.
    EXPECT_THAT(m_cApp.m_vUndoSteps, ElementsAre(Step{&deleted, "reset"}, Step{&edited, "reset"}));
    EXPECT_FALSE(deleted.IsDeleted());
    EXPECT_FALSE(edited.IsEdited());
    EXPECT_TRUE(other.IsEdited());
}

TEST_F(ModelObjects, DeletingTheSelectionKeepsTheRootAndOnlyMarksGeneratedNodes)
{
    m_cModel.ToggleNodeEditing();
    CNode& branch = Node(m_cBranches, 1);
    branch.SetSelected(true);
    Tree().SetSelected(true);
    m_cTwigs.SetSelected(true);
    CreateCollisionObject(&m_cModel)->SetSelected(true);
    m_cModel.DeleteSelected();

    EXPECT_THAT(m_cApp.Messages(), IsEmpty()) << "the root generator stays without a word";
    // The tree window's delete clears the bar once all is recorded and deleted.
    EXPECT_THAT(m_cApp.m_vBarClears, ElementsAre(m_cApp.m_vUndoSteps.size()));
    // Without this check the comparison above could hold with no steps at all, since a clear at
    // the very start would also note 0.
    EXPECT_FALSE(m_cApp.m_vUndoSteps.empty());
    EXPECT_THAT(m_cModel.GetGenerators(), ElementsAre(&Tree(), &m_cTrunks, &m_cBranches));
    EXPECT_THAT(m_cModel.GetCollisionObjects(), IsEmpty());
    Compute();
    // 2 trunks and 6 branches remain. The branch marked deleted is still among them, because
    // generated nodes are kept with a mark rather than removed.
    EXPECT_EQ(CountNodes(), 8);
    // Reading the old reference after a compute relies on the node having been kept and not
    // created anew.
    EXPECT_TRUE(branch.IsDeleted());
}

TEST_F(ModelObjects, OnlyAListedDeletionOfAGeneratorAsksForACompute)
{
    // Brings the model up to date, so that a raised flag further down can come only from a
    // deletion.
    Compute();
    m_cTwigs.SetSelected(true);
    m_cModel.DeleteSelected();
    EXPECT_FALSE(m_cModel.NeedsCompute()) << "the tree window's delete";
    // Confirms that the twigs really went; otherwise the lowered flag above would prove nothing.
    ASSERT_THAT(m_cModel.GetGenerators(), ElementsAre(&Tree(), &m_cTrunks, &m_cBranches));

    m_cModel.DeleteObjects({&m_cBranches}, true);
    EXPECT_TRUE(m_cModel.NeedsCompute());
}

TEST_F(ModelObjects, ADeletedForceLeavesNoTraceInGeneratorsOrNodes)
{
    // An edited node could be recorded both for its edits and as one of its generator's nodes. It
    // is followed here to see that one step is made.
    CNode& edited = Edit(Node(m_cTwigs, 3));
    // The tree window's delete records the force, the four generators and every node of theirs,
    // since their force weights go with it; a listed deletion records the force alone.
    for (const bool fromTreeWindow : {false, true})
    {
        SCOPED_TRACE(fromTreeWindow);
        CForceObject* const first = CreateForceObject(&m_cModel);
        CForceObject* const second = CreateForceObject(&m_cModel);
        // A new force takes over the selection from the one before it.
        EXPECT_FALSE(first->IsSelected());
        EXPECT_TRUE(second->IsSelected());

        // Leaves a pending edit in the model that refers to the force about to be deleted. The
        // compute after the deletion must not come across it.
        m_cModel.QueueForceEdit(first);
        m_cApp.m_vUndoSteps.clear();
        if (fromTreeWindow)
        {
            // The selection is moved by hand, because the delete that follows takes whatever is
            // selected, and that is the second force after its creation.
            second->SetSelected(false);
            first->SetSelected(true);
            m_cModel.DeleteSelected();
        }
        else
        {
            m_cModel.DeleteObjects({first}, true);
        }
        // Not even until the next compute does a generator or node keep the freed force.
        ASSERT_EQ(m_cTwigs.GetForceGroups().size(), 1);
        EXPECT_EQ(m_cTwigs.GetForceGroups()[0].GetForce(), second);
        EXPECT_EQ(Node(m_cTwigs).GetForceProperties().size(), 1);
        Compute();
        EXPECT_EQ(m_cTwigs.GetForceGroups().size(), 1);

        EXPECT_EQ(m_cApp.m_vUndoSteps.front(), (Step{first, "object deletion"}));
        // One force, 4 generators with the root generator, and 33 nodes with the root node make 38
        // steps, against a single one for the listed deletion.
        EXPECT_EQ(m_cApp.m_vUndoSteps.size(), fromTreeWindow ? 1 + 4 + 33 : 1);
        EXPECT_EQ(std::ranges::count(m_cApp.m_vUndoSteps, Step{&edited, "object deletion"}),
                  fromTreeWindow ? 1 : 0);

        // Removes the other force, so that the next round again expects exactly one force group
        // per generator.
        m_cModel.DeleteObjects({second}, false);
    }
}

TEST_F(ModelObjects, MakesNamesUnique)
{
    for (const char* name : {"Magnet", "Magnet 2", "Big Magnet", "Wind 7x"})
    {
        CForceObject* const force = CreateForceObject(&m_cModel);
        force->UpdateIfPending();
        force->SetName(name);
    }
    // A free name is returned as it is. For a taken one the last word, if there is more than one,
    // gives way to a number: "Big Magnet" becomes "Big 2". A number at the start of that word is
    // counted on from, so "Wind 7x" gives 8, and "Magnet 2" gives 3.
    for (const auto& [wanted, given] : {std::pair{"Magnet", "Magnet 3"},
                                        {"Magnet 2", "Magnet 3"},
                                        {"Twist", "Twist"},
                                        {"Big Magnet", "Big 2"},
                                        {"Wind 7x", "Wind 8"}})
    {
        EXPECT_EQ(m_cModel.MakeUniqueName(wanted, nullptr), given);
    }
    // The second argument is the force that bears the name already; its own name does not count as
    // taken.
    EXPECT_EQ(m_cModel.MakeUniqueName("Magnet 2", m_cModel.GetForces()[1]), "Magnet 2");

    CreateCollisionObject(&m_cModel)->SetName("Sphere 1");
    CreateCollisionObject(&m_cModel)->SetName("Sphere 3");
    // The lowest free number is used, which fills the gap between 1 and 3 instead of going on to
    // 4.
    EXPECT_EQ(m_cModel.MakeUniqueCollisionName("Sphere"), "Sphere 2");
}

TEST_F(ModelObjects, GathersAndCountsTheSelection)
{
    // Nothing selects this force below, since creating it has done so already.
    CForceObject* const force = CreateForceObject(&m_cModel);
    m_cModel.ToggleNodeEditing();
    // The twig is selected before the branch and the trunks last, to show that the gathered order
    // does not follow the order of selection.
    Node(m_cTwigs, 5).SetSelected(true);
    Node(m_cBranches, 1).SetSelected(true);
    m_cTrunks.SetSelected(true);

    KivDisplayObject::Objects selected;
    m_cModel.GatherSelection(selected, false);
    EXPECT_THAT(selected,
                ElementsAre(force, &m_cTrunks, &Node(m_cBranches, 1), &Node(m_cTwigs, 5)));
    EXPECT_EQ(m_cModel.GetSelectedObjectCount(), 4);
    EXPECT_EQ(m_cModel.GetSelectionCounts().m_nOtherForces, 1);
    // Gathering sets this flag on a generator for its selected nodes. The trunks are selected as a
    // generator but none of their nodes is, so theirs stays off.
    EXPECT_TRUE(m_cTwigs.m_bHasSelectedNodes);
    EXPECT_FALSE(m_cTrunks.m_bHasSelectedNodes);

    // Gathering again does not remember a node twice.
    m_cModel.GatherSelection(selected, true);
    selected.clear();
    m_cTwigs.CollectRememberedNodes(selected);
    EXPECT_THAT(selected, ElementsAre(&Node(m_cTwigs, 5)));

    // The light and the fan carry a selection too, and clearing everything has to reach them as
    // well as generators and nodes.
    m_cModel.GetLight()->SetSelected(true);
    m_cModel.GetFan()->SetSelected(true);
    m_cModel.SetAllSelected(false, true);
    m_cModel.GatherSelection(selected, false);
    EXPECT_EQ(m_cModel.GetSelectedObjectCount(), 0);
    EXPECT_FALSE(m_cModel.GetLight()->IsSelected());
    EXPECT_FALSE(m_cModel.GetFan()->IsSelected());
}

TEST_F(ModelObjects, OnlyASelectedGeneratorMarksItsForcesInUse)
{
    CForceObject* const force = CreateForceObject(&m_cModel);
    // The property's path ends in the force's name, so it must be built from the name that the
    // model gave the force.
    Curve(m_cTwigs, "Forces:" + force->GetName()).SetSwitchedOn(true);
    Compute();
    // The new force is selected by its creation; that is undone so that the generator alone
    // decides the result.
    force->SetSelected(false);
    m_cModel.ToggleNodeEditing();
    Node(m_cTwigs, 5).SetSelected(true);
    KivDisplayObject::Objects selected;
    m_cModel.GatherSelection(selected, false);
    EXPECT_FALSE(force->m_bInUse) << "a node alone";

    m_cTwigs.SetSelected(true);
    m_cModel.GatherSelection(selected, false);
    EXPECT_TRUE(force->m_bInUse);
}

TEST_F(ModelObjects, RandomizesTheSelectedGeneratorsOrAll)
{
    const auto seedOf = [](const CGenerator& generator)
    { return generator.GetShared().m_pGenerationSeed->GetInt(); };
    const int trunkSeed = seedOf(m_cTrunks);
    const int twigSeed = seedOf(m_cTwigs);

    m_cTwigs.SetSelected(true);
    m_cModel.Randomize(true);
    EXPECT_EQ(seedOf(m_cTrunks), trunkSeed);
    EXPECT_NE(seedOf(m_cTwigs), twigSeed);

    // The twigs are still selected, but with false the selection is ignored and the trunks get a
    // new seed as well.
    m_cModel.Randomize(false);
    Compute();
    EXPECT_NE(seedOf(m_cTrunks), trunkSeed);
    // New seeds change how nodes turn out, not how many there are: 2 + 6 + 24.
    EXPECT_EQ(CountNodes(), 32);
}

TEST_F(ModelObjects, ScalingTheSceneScalesTheTree)
{
    const float size = m_cModel.GetTreeSize();
    // Set after the size was measured, so the tree need not become exactly 3 times as large. The
    // size check below therefore asks for more than 2.5 times.
    Set(m_cTrunks, "Stick:Width", 0.0f);
    m_cModel.ScaleScene(3.0f, "scale");
    Compute();

    EXPECT_FLOAT_EQ(Root().GetRadius(), 30.0f);
    EXPECT_FLOAT_EQ(Node(m_cTwigs).GetScale(), 3.0f);
    EXPECT_GT(m_cModel.GetTreeSize(), 2.5f * size);
    // The level of detail distances grow along with the scene: 3 x 300 = 900.
    EXPECT_EQ(m_cModel.GetLodState().m_fFar, 900.0f);
    EXPECT_THAT(m_cApp.m_vUndoSteps, Contains(Step{&Tree(), "scale"}));
}

TEST_F(ModelObjects, SetsGeneratorPropertiesFromText)
{
    m_cTwigs.SetName("Twigs");
    EXPECT_TRUE(m_cModel.SetGeneratorProperty("Twigs", "Stick:Length", "2.5 m"));
    EXPECT_TRUE(m_cModel.SetGeneratorProperty("Twigs", "Stick:Style", "1"));
    // The call reports success, yet the value read below is false. A true result tells that the
    // property was found, not that the text was understood.
    EXPECT_TRUE(m_cModel.SetGeneratorProperty("Twigs", "Stick:Bent", "True"));
    Compute();
    const CNode& twig = Node(m_cTwigs);
    EXPECT_EQ(twig.Value(SStickSlot::Length).GetFloat(), 2.5f);
    EXPECT_EQ(twig.Value(SStickSlot::Style).GetInt(), 1);
    EXPECT_FALSE(twig.Value(SStickSlot::Bent).GetBool());

    // From here until the captured text is fetched, error output is held back. The two failures
    // are an unknown property and an unknown generator.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m_cModel.SetGeneratorProperty("Twigs", "Stick:Weight", "1"));
    EXPECT_FALSE(m_cModel.SetGeneratorProperty("Roots", "Stick:Length", "1"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("property 'Stick:Weight' on generator 'Twigs'"));
}

TEST_F(ModelObjects, ClearingAnnouncesEveryObjectToTheHost)
{
    struct SCountingHost : CModelHost
    {
        // Called once for each object as it goes; the pointer is not needed for counting.
        void OnObjectDeleted(KivBase*) override { ++m_iDeleted; }
        int m_iDeleted = 0;
    } host;

    CreateForceObject(&m_cModel);
    m_cModel.SetHost(&host);
    m_cModel.ClearObjects();
    // The host is a local of this test while the model belongs to the fixture and lives longer, so
    // it must be detached before the test returns.
    m_cModel.SetHost(nullptr);

    // 33 nodes with the root node, 3 links, 4 generators with the root generator, and 1 force: 41
    // calls.
    EXPECT_EQ(host.m_iDeleted, 33 + 3 + 4 + 1);
    EXPECT_EQ(m_cModel.GetRootNode(), nullptr);
    EXPECT_THAT(m_cModel.GetChildren(), IsEmpty());
    EXPECT_THAT(m_cApp.Messages(), IsEmpty());
}

TEST_F(ModelObjects, ALinkCycleEndsTheWalk)
{
    // A damaged file may link a generator back to its own ancestor.
    CLink* back = m_cModel.AddLink(std::make_unique<CLink>(&m_cModel));
    // Closes the ring from trunks to branches to twigs and back to the trunks. A walk that did not
    // notice this would not end.
    back->SetSource(&m_cTwigs);
    back->SetTarget(&m_cTrunks);
    CTreeModel::Generators found;
    m_cModel.GetAllDescendants(&m_cTrunks, found);
    // The generator where the walk starts is not listed when the ring leads back to it.
    EXPECT_THAT(found, ElementsAre(&m_cBranches, &m_cTwigs));

    found.clear();
    m_cModel.GetAllAncestors(&m_cTwigs, found);
    EXPECT_THAT(found, ElementsAre(&m_cBranches, &m_cTrunks, &Tree()));

    Edit(Node(m_cTwigs, 0));
    // The ring adds no second route to the twigs, so the one edit counts once.
    EXPECT_EQ(m_cModel.CountNodeEditLosses({&m_cTrunks}, true), 1);
}
