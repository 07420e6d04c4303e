/*
 * Checks that undo and redo bring back the same stored text and the same geometry, and which
 * changes count as a step or mark the document. A step is recorded before its change, and what
 * follows belongs to it until the application settles. The random test chains mixed edits and
 * walks them back and forward, comparing at each stop; the other tests each fix single rules, such
 * as merging, cancelling a compute or the history of selections. Deleting, undoing and loading can
 * replace objects, so most are looked up by name again after such a step.
 */
#include "generation/CollisionObject.h"
#include "model/AssetDrops.h"
#include "model/HandDrawing.h"
#include "model/Visibility.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/document/DocumentTest.h"

#include <pugixml.hpp>
#include <random>
#include <sstream>

using UndoTest = CDocumentTest;

namespace
{

/// Makes edits of all kinds, each on an object that it picks at random.
class RandomUndoTest : public CDocumentTest, public testing::WithParamInterface<unsigned>
{
protected:
    // Gives 0 to `count` - 1. The count must not be 0, as that would divide by zero.
    size_t Below(size_t count) { return m_cRandom() % count; }
    // Gives 0.25 to 2.0 in quarters: a draw of 3 gives 0.25 * 4 = 1.0. Quarters are exact in
    // binary, so writing them as text loses nothing.
    float SomeSize() { return 0.25f * static_cast<float>(1 + Below(8)); }

    // Picks among the objects from `first` on, or gives null when there are none: with four
    // objects and `first` = 1 the index is 1 + Below(3), so 1 to 3. Callers have to check for
    // null.
    template <typename T>
    T* Pick(const std::vector<T*>& objects, size_t first = 0)
    {
        return objects.size() > first ? objects[first + Below(objects.size() - first)] : nullptr;
    }

    /// `Stored` without what has no meaning: the wind of an empty tree, which keeps the last
    /// height, and the neutral properties that a node keeps once it has been edited. The tree's
    /// height in the wind block follows from the geometry, which six digits bring back only nearly.
    std::string Content()
    {
        pugi::xml_document xml;
        xml.load_string(Stored().c_str());
        if (!Model().GetBoundingBox().IsValid())
        {
            xml.document_element().remove_child("Wind");
        }
        // When the wind block was removed above, this works on an empty handle, which pugixml lets
        // pass without effect.
        xml.document_element().child("Wind").child("Global").remove_attribute("Height");
        // A node that was edited and then undone has to read like one that was never touched, so
        // both the flag for the properties and the properties themselves go.
        for (const pugi::xpath_node& unedited : xml.select_nodes("//Node[Extra/m_bEdited='false']"))
        {
            unedited.node().child("Extra").remove_child("HasProperties");
            unedited.node().remove_child("Properties");
        }

        std::ostringstream text;
        xml.save(text, " ");
        return text.str();
    }

    // Picks the objects first, then one entry of a table that pairs each edit with the condition
    // under which it can be made. An impossible choice starts over with new picks. Each call has
    // to end as exactly one undo step, since the test counts on as many undos as edits.
    void MakeEdit()
    {
        // The first generator is passed over, so none of the edits below deletes, cuts or relinks
        // it.
        CGenerator* const generator = Pick(Model().GetGenerators(), 1);
        CNode* const node = generator ? Pick(generator->GetNodes()) : nullptr;
        CForceObject* const force = Pick(Model().GetForces());
        // New branches go on the picked generator only below level 3, and otherwise on the tree
        // itself, which keeps repeated additions from growing ever deeper.
        const bool hasRoom = generator && generator->GetLevel() < 3;

        // The table is built anew on each call because its conditions depend on what was just
        // picked. A lambda may use a picked pointer without a check, since it runs only when its
        // condition held.
        const std::pair<bool, std::function<void()>> edits[] = {
            {true, [&] { AddBranches("Added", hasRoom ? *generator : Tree(), 2); }},
            {true, [&] { Document().AddForce(FT_DIRECTION); }},
            {true, [&] { AddMaterial("Material"); }},
            {true, [&] { m_cApp.AddUndoStep(CreateCollisionObject(&Model()), "add", true); }},
            {true, [&] { ChangeTimeline(); }},
            {generator, [&] { Edit(*generator, "Spine:Length", SomeSize()); }},
            {generator, [&] { Edit(*generator, "Generation:Absolute:Number", 1.0f + Below(3)); }},
            {generator, [&] { Delete(*generator); }},
            {generator, [&] { Duplicate(*generator); }},
            {generator, [&] { Relink(*generator); }},
            {generator && force, [&] { Edit(*generator, "Forces:" + force->GetName(), 0.5f); }},
            {force, [&] { Edit(*force, "Force:Strength", SomeSize()); }},
            {force, [&] { Delete(*force); }},
            {node, [&] { EditNode(*node, SomeSize()); }},
            {node, [&] { EditNode(*node, -0.25f); }},
            {node && !node->IsDeleted(), [&] { Delete(*node); }},
            {generator, [&] { Cut(*generator); }},
            {generator, [&] { CopyAndPaste(*generator); }},
            {generator, [&] { Randomize(*generator); }},
            {node && !Model().GetAssets().GetMaterialNames().empty(), [&] { DropMaterial(*node); }},
            {generator && std::ranges::any_of(generator->GetNodes(), &CNode::IsEdited),
             [&] { ResetNodeEdits(*generator); }},
            {node && !node->IsDeleted() && node->SupportsHandDrawing(), [&] { DrawStroke(*node); }},
            {generator && !generator->IsHandDrawn() && generator->GetNodeCount() > 0,
             [&] { ToggleHandDrawn(Model(), generator); }}};

        if (const auto& [isPossible, edit] = edits[Below(std::size(edits))]; isPossible)
        {
            edit();
            // Closes the step. Without it the next edit would merge into this one, and there would
            // be fewer steps than edits.
            m_cApp.Settle();
        }
        else
        {
            // The first entries are possible in any model, so the repetition comes to an end.
            MakeEdit();
        }
    }

private:
    void ChangeTimeline()
    {
        m_cApp.AddUndoStep(&Model(), "timeline");
        STimelineData timeline = Model().GetTimelineData();
        // The end moves on by ten frames each time, so no two of these edits leave the same
        // timeline.
        timeline.m_uiEndFrame += 10;
        Model().SetTimelineData(timeline);
    }

    void Duplicate(CGenerator& generator)
    {
        Select({&generator});
        Document().Duplicate();
    }

    void Cut(CGenerator& generator)
    {
        Select({&generator});
        Document().Cut();
    }

    void CopyAndPaste(CGenerator& generator)
    {
        Select({&generator});
        Document().Copy();
        // The target may be any generator, including the first one and the very one that was
        // copied.
        Select({Pick(Model().GetGenerators())});
        Document().Paste();
    }

    void ResetNodeEdits(CGenerator& generator)
    {
        Select({&generator});
        Model().ResetNodeEdits();
    }

    void Randomize(CGenerator& generator)
    {
        Select({&generator});
        Model().Randomize(true);
    }

    // Drops a random material on the branch slot of the node. The list of materials must not be
    // empty, which the condition in `MakeEdit` sees to.
    void DropMaterial(CNode& node)
    {
        const int slot =
            node.GetGenerator()->FindSlot(node.GetGenerator()->FindProperty("Materials:Branch"));
        const AssetNames materials = Model().GetAssets().GetMaterialNames();
        // The drop below is told the material and the node but no slot, so the slot is set
        // beforehand, together with the material that it holds now.
        Model().GetAssets().SetCommittedMaterial({node.GetPassMaterialName(slot), slot});
        DropAsset(
            Model(),
            {.m_eKind = EAssetKind::Material, .m_iId = materials[Below(materials.size())].m_iId},
            &node);
    }

    void Relink(CGenerator& generator)
    {
        // The generator is recorded as it was, and the link as something newly made, which is what
        // `true` goes with in these tests. Both fall before the next settling and so undo as one
        // step.
        m_cApp.AddUndoStep(&generator, "link");
        m_cApp.AddUndoStep(CreateLink(&Model(), &Tree(), &generator), "link", true);
    }

    // The seed is the test's parameter, so a failing run can be repeated with the same edits.
    std::mt19937 m_cRandom{GetParam()};
};

} // namespace

TEST_P(RandomUndoTest, UndoingAndRedoingPassesThroughTheSameDocuments)
{
    constexpr int editCount = 30;
    GrowTree();
    // Strokes bring in generators of their own.
    Select({&Named("Twigs")});
    // The selected twigs serve as the template for drawn trunks and for drawn branches alike.
    for (const char* name : {"Trunk", "Branch"})
    {
        ASSERT_TRUE(Document().SaveAsTemplate(
            m_cFolder.Write("templates/_Hand Drawn/" + std::string(name) + ".qtt", "")));
    }
    Select({});
    // The history has to start empty, as the test expects nothing left to undo after `editCount`
    // undos.
    Document().ClearUndo(true, true);

    // Entry i is the state before edit i, counted from 0, and so also the state after i edits.
    // With 30 edits there are 31 entries.
    std::vector<std::string> documents = {Content()};
    std::vector<std::vector<float>> trees = {Geometry()};
    for (int i = 0; i < editCount; ++i)
    {
        MakeEdit();
        documents.push_back(Content());
        trees.push_back(Geometry());
    }

    // The first undo takes back edit 29 and has to arrive at entry 29; the last arrives at entry
    // 0, the grown tree.
    for (int i = editCount - 1; i >= 0; --i)
    {
        Undo();
        ASSERT_TRUE(SameText(Content(), documents[i])) << "before edit " << i;
        ASSERT_TRUE(SameGeometry(Geometry(), trees[i])) << "before edit " << i;
    }
    EXPECT_FALSE(Document().GetUndoHistory().CanUndo());
    for (int i = 1; i <= editCount; ++i)
    {
        Redo();
        ASSERT_TRUE(SameText(Content(), documents[i])) << "after redoing " << i << " edits";
        ASSERT_TRUE(SameGeometry(Geometry(), trees[i])) << "after redoing " << i << " edits";
    }

    // As a user does who holds the key down: there is no frame between the steps.
    for (const auto& [step, end] : {std::pair(&CTreeDocument::Undo, &documents.front()),
                                    std::pair(&CTreeDocument::Redo, &documents.back())})
    {
        // The walk above ended after the last redo, so the first pass undoes everything to the
        // front entry and the second redoes everything to the back one. Settling comes only after
        // the whole run of steps.
        for (int i = 0; i < editCount; ++i)
        {
            (Document().*step)();
        }
        m_cApp.Settle();
        ASSERT_TRUE(SameText(Content(), *end));
    }
}

// The end of the range is excluded, so the seeds are 1 to 6.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomUndoTest, testing::Range(1U, 7U));

// The limbs carry generated twigs, a drawn branch and shoots on that branch. Deleting their
// generator takes all of these away, and undoing has to restore the nodes, their edits, the links
// and the identifier.
TEST_F(UndoTest, ADeletedGeneratorComesBackWithTheWorkOnItsNodes)
{
    GrowTree();
    EditNode(NodeOf("Twigs", 4), 0.5f);
    DrawStroke(NodeOf("Limbs", 1));
    TakeMessages();
    // The stroke made the generator "Branches", so these shoots hang on a drawn node, one level
    // further below the limbs.
    EditNode(Fixture::Node(AddBranches("Shoots", Named("Branches"), 2), 1), 0.25f);
    const int nodeCount = Model().GetRootNode()->CountNodes();
    const KivGuid id = Named("Limbs").GetInstanceId();
    const auto linkNames = [&]
    {
        std::vector<std::pair<std::string, std::string>> names;
        for (const CLink* link : Model().GetLinks())
        {
            names.emplace_back(link->GetSource()->GetName(), link->GetTarget()->GetName());
        }
        return names;
    };
    const auto links = linkNames();
    const std::vector<float> geometry = Geometry();

    Delete(Named("Limbs"));
    // Only the root node and the trunk are left.
    EXPECT_EQ(Model().GetRootNode()->CountNodes(), 2);

    m_cApp.m_bAcceptsLosses = false;
    // The second round shows that the redo leaves a step that can be undone just as well as the
    // first time.
    for (int round = 0; round < 2; ++round)
    {
        Undo();
        EXPECT_EQ(Model().GetRootNode()->CountNodes(), nodeCount);
        EXPECT_EQ(Named("Limbs").GetInstanceId(), id);
        EXPECT_EQ(linkNames(), links);
        EXPECT_TRUE(SameGeometry(Geometry(), geometry));
        EXPECT_EQ(NodeOf("Twigs", 4).GetSizeEdit(), 0.5f);
        // Both nodes are looked up anew, so this compares the restored parent with the restored
        // limb and not with an old address.
        EXPECT_EQ(NodeOf("Branches", 0).GetParentNode(), &NodeOf("Limbs", 1));
        EXPECT_EQ(NodeOf("Shoots", 1).GetSizeEdit(), 0.25f);
        Redo();
        EXPECT_EQ(Model().GetRootNode()->CountNodes(), 2);
    }
}

// Children stand where child generation puts them, whether a node is drawn first or they are.
TEST_F(UndoTest, ANodesChildrenComeBackInTheirOrder)
{
    GrowTree();
    Edit(Tree(), "File:Maximize compatibility", false); // Generated twigs are left out.
    DrawStroke(NodeOf("Limbs", 1));
    TakeMessages(); // The folder holds no template for drawn branches.
    // Lists the children by the name of their generator, which shows how drawn and generated ones
    // are mixed.
    const auto childOrder = [&]
    {
        std::vector<std::string> names;
        for (const auto& child : NodeOf("Limbs", 1).GetChildNodes())
        {
            names.push_back(child->GetGenerator()->GetName());
        }
        return names;
    };
    const std::vector<std::string> order = childOrder();
    const std::vector<float> geometry = Geometry();

    Delete(Named("Twigs"));
    Undo();
    EXPECT_EQ(childOrder(), order);
    EXPECT_EQ(Geometry(), geometry);

    // The file leaves out the generated twigs, so loading grows them again and has to put them in
    // the same place among the drawn children.
    ASSERT_TRUE(Document().Save(m_cFolder.Path("drawn.qpm")));
    ASSERT_TRUE(Document().Load(m_cFolder.Path("drawn.qpm")));
    m_cApp.Settle();
    EXPECT_EQ(childOrder(), order);
    EXPECT_EQ(Geometry(), geometry);
}

TEST_F(UndoTest, EditsBeforeTheIdleStepAreOneStep)
{
    GrowTree();
    const std::string before = Stored();
    // Two recordings with no settling between them stay one step, and its description remains as
    // long as both have the same one.
    for (const float length : {3.0f, 4.0f})
    {
        m_cApp.AddUndoStep(&Named("Trunk"), "property change");
        Fixture::Set(Named("Trunk"), "Spine:Length", length);
    }
    EXPECT_EQ(Document().GetUndoHistory().GetUndoDescription(), "property change");
    // Another kind of action joins the step that is still open, so the description becomes the
    // general one.
    Model().Randomize(false);
    EXPECT_EQ(Document().GetUndoHistory().GetUndoDescription(), "multiple actions");

    // One undo takes back both lengths and the randomizing.
    Undo();
    EXPECT_TRUE(SameText(Stored(), before));
    EXPECT_TRUE(Document().GetUndoHistory().CanRedo());
    // A new edit after an undo drops what could have been redone.
    Edit(Named("Trunk"), "Spine:Length", 5.0f);
    EXPECT_FALSE(Document().GetUndoHistory().CanRedo());
}

TEST_F(UndoTest, AStepKeepsTheOcclusionSettingsThatItEndsWith)
{
    GrowTree();
    m_cApp.AddUndoStep(&Named("Trunk"), "property change");
    Fixture::Set(Named("Trunk"), "Spine:Length", 3.0f);
    // Changed while the step is open, with no recording of its own. The undo leaves the 20 in
    // place; the later 30 lies outside the step, so the redo puts back the 20 that the step ended
    // with.
    Model().GetAoSettings().m_nSamples = 20;

    Undo();
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 20);
    Model().GetAoSettings().m_nSamples = 30;
    Redo();
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 20);
}

// The step is taken before the row is added, so that undoing it takes the row away again.
TEST_F(UndoTest, UndoingADroppedMaskLeavesNoRowBehind)
{
    GrowTree();
    const std::string before = Stored();
    // Records its step itself, which is why the test takes none.
    Named("Limbs").AssignMask(-1);
    EXPECT_EQ(Document().GetUndoHistory().GetUndoDescription(), "dropped mask");
    Undo();
    EXPECT_TRUE(SameText(Stored(), before));
}

// The lock, the draw target and the hidden flags are saved, so a change of one marks the document.
// None of them records a step.
TEST_F(UndoTest, ChangingASavedFlagMarksTheDocument)
{
    GrowTree();
    // Each change is taken back by loading, which makes every object anew: find them by name.
    const std::string drawn = DrawStroke(NodeOf("Limbs", 1)).GetGenerator()->GetName();
    TakeMessages(); // The folder holds no template for drawn branches.
    Document().AddForce(FT_DIRECTION);
    EditNode(NodeOf("Limbs", 2), 0.5f); // A recorded node keeps the edits that it is given.
    // Hides one object by selecting it. Node editing is on only while the object is a node, and
    // both the mode and the selection are put back for the next case.
    const auto hide = [&](KivDisplayObject& object)
    {
        Model().SetNodeEditing(dynamic_cast<CNode*>(&object) != nullptr);
        Select({&object});
        VisibilityAction(Model(), EVisibilityAction::ToggleHidden);
        Select({});
        Model().SetNodeEditing(false);
    };

    // The comma runs the selection before the toggle, which acts on what is selected.
    const struct
    {
        const char* m_szName;
        std::function<void()> m_fnChange;
    } changes[] = {{"lock", [&] { Select({&Named("Limbs")}), ToggleLockSelected(Model()); }},
                   {"draw target", [&] { Select({&Named(drawn)}), ToggleDrawTarget(Model()); }},
                   {"hidden generator", [&] { hide(Named("Twigs")); }},
                   {"hidden node", [&] { hide(NodeOf("Limbs", 2)); }},
                   {"forces shown", [&] { ToggleForceVisibility(Model()); }},
                   {"all shown", [&] { ShowAll(Model()); }}};
    for (const auto& [name, change] : changes)
    {
        // Showing all needs something hidden first.
        if (std::string_view(name) == "all shown")
        {
            hide(Named("Twigs"));
            m_cApp.Settle();
        }
        // Taken after the twigs were hidden for the last case, so showing them again has to change
        // the text.
        const std::string before = Stored();
        // Saving clears the mark of a modified document, so the mark found below can only come
        // from the change.
        ASSERT_TRUE(Document().Save(m_cFolder.Path("flags.qpm")));

        const std::string lastStep = Document().GetUndoHistory().GetUndoDescription();
        change();
        Select({});
        m_cApp.Settle();
        EXPECT_TRUE(Document().IsModified()) << name;
        EXPECT_NE(Stored(), before) << name;
        EXPECT_EQ(Document().GetUndoHistory().GetUndoDescription(), lastStep) << name;

        // There is nothing to undo, so the saved file puts it back.
        ASSERT_TRUE(Document().Load(m_cFolder.Path("flags.qpm")));
        m_cApp.Settle();
    }
}

// The name of the document ends in a star while its state differs from the saved one. Walking away
// from the saved step sets the star and coming back removes it, in either direction.
TEST_F(UndoTest, OnlyTheSavedStepIsUnmodified)
{
    const auto edit = [&](int number)
    { Edit(Tree(), "Custom:User data 1", std::to_string(number)); };
    edit(0);
    EXPECT_EQ(Document().GetName(), "New Arbolix*");
    Undo();
    EXPECT_EQ(Document().GetName(), "New Arbolix");
    Redo();

    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    Undo();
    EXPECT_EQ(Document().GetName(), "oak.qpm*");
    Redo();
    EXPECT_EQ(Document().GetName(), "oak.qpm");

    // With the edit to 0 there are 102 steps, more than the history keeps. Undoing all that is
    // left arrives at the value 1, so the 100 steps for 2 to 101 were kept. The saved state, with
    // the value 0, is out of reach, and the document has to stay modified.
    for (int number = 1; number <= 101; ++number)
    {
        edit(number);
    }
    while (Document().GetUndoHistory().CanUndo())
    {
        Undo();
    }
    EXPECT_EQ(Fixture::Property(Tree(), "Custom:User data 1").GetValueString(), "1");
    EXPECT_TRUE(Document().IsModified());
}

// A cancelled compute drops the step that caused it. An object that was there before gets its old
// state back; one that the step itself made stays in the model.
TEST_F(UndoTest, CancellingAComputeTakesBackOnlyItsCause)
{
    GrowTree();
    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    const std::string before = Stored();
    const CUndoHistory& history = Document().GetUndoHistory();

    // What was there before the step is put back as it was, and for good.
    m_cApp.m_bCancels = true;
    m_cApp.AddUndoStep(&Named("Twigs"), "property change");
    Fixture::SetCount(Named("Twigs"), 5);
    m_cApp.Settle();
    m_cApp.m_bCancels = false;
    // Computes the restored tree now that nothing cancels, so that the comparison sees a finished
    // state.
    m_cApp.Settle();
    EXPECT_TRUE(SameText(Stored(), before));
    // The last step is again the one from growing the tree, and the cancelled one cannot be redone
    // either.
    EXPECT_EQ(history.GetUndoDescription(), "add");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(Document().IsModified());

    // What the step made stays in the model, where no step can take it back any more.
    m_cApp.m_bCancels = true;
    CGenerator& pasted = *CreateGenerator(&Model(), Model().FindNodeTemplate("Spine"));
    m_cApp.AddUndoStep(&pasted, "paste", true);
    // Both recordings are made before settling, so the generator and its link are one step with
    // one cause.
    m_cApp.AddUndoStep(CreateLink(&Model(), &Named("Twigs"), &Fixture::SetCount(pasted, 2)),
                       "paste", true);
    m_cApp.Settle();
    m_cApp.m_bCancels = false;
    m_cApp.Settle();
    EXPECT_EQ(Model().GetGenerators().back(), &pasted);
    // Three links of the grown tree and the pasted one.
    EXPECT_EQ(Model().GetLinks().size(), 4);
    // Three limbs with two twigs each, and two pasted nodes on each twig, make 12.
    EXPECT_EQ(pasted.GetNodeCount(), 3 * 2 * 2);
    EXPECT_EQ(history.GetUndoDescription(), "add");
    EXPECT_FALSE(history.CanRedo());
    // Unlike in the first half, something of the step remains that no undo removes, so the
    // document counts as changed.
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(UndoTest, AFrameOrAnIdleStepDuringAComputeWaitsForIt)
{
    GrowTree();
    Edit(Named("Limbs"), "Spine:Length", 2.0f);
    const std::vector<float> geometry = Geometry();
    int calls = 0;
    // Runs in the middle of the compute and calls back into the model. A second compute has to be
    // refused, and neither a frame nor an idle step may disturb the one that is running.
    m_cApp.m_fnDuringProgress = [&]
    {
        ++calls;
        EXPECT_TRUE(Model().IsComputing());
        EXPECT_FALSE(Model().Compute());
        Model().UpdateFrame({});
        Model().OnIdle(true);
    };
    Model().InvalidateTree();
    m_cApp.Settle();
    // The callback holds references to locals of this test and expects a running compute, so it
    // must not stay in place for later calls.
    m_cApp.m_fnDuringProgress = nullptr;
    // Without a call the expectations inside the callback would never have been checked.
    EXPECT_GT(calls, 0);
    EXPECT_FALSE(Model().NeedsCompute());
    EXPECT_TRUE(SameGeometry(Geometry(), geometry));
}

TEST_F(UndoTest, NoPointerToADeletedNodeIsKept)
{
    GrowTree();
    DrawStroke(NodeOf("Limbs", 1));
    TakeMessages();

    // The node in focus, and what is deleted: the drawn node itself, the generator of the node, or
    // that of its parent. A generated node that is deleted is only marked so, and stays.
    using Choice = std::function<KivDisplayObject&()>;
    // The choices are functions because each undo brings deleted objects back, perhaps at another
    // address, so every case has to look its objects up when it starts.
    const std::pair<Choice, Choice> cases[] = {
        {[&]() -> KivDisplayObject& { return NodeOf("Branches", 0); },
         [&]() -> KivDisplayObject& { return NodeOf("Branches", 0); }},
        {[&]() -> KivDisplayObject& { return NodeOf("Twigs", 2); },
         [&]() -> KivDisplayObject& { return Named("Twigs"); }},
        {[&]() -> KivDisplayObject& { return NodeOf("Twigs", 0); },
         [&]() -> KivDisplayObject& { return Named("Limbs"); }}};
    for (const auto& [focus, deleted] : cases)
    {
        auto& node = dynamic_cast<CNode&>(focus());
        Model().SetEditFocusObject(&node);
        Model().SetHandDrawing({.m_pStrokeParent = &node});
        // The name is copied before the deletion, as the object may be gone when the messages need
        // it.
        const std::string name = deleted().GetName();
        Delete(deleted());
        EXPECT_EQ(Model().GetEditFocus(), nullptr) << name;
        EXPECT_EQ(Model().GetHandDrawing().m_pStrokeParent, nullptr) << name;
        // Brings back what was deleted, because the next case starts from the same tree.
        Undo();
    }
}

TEST_F(UndoTest, EveryFinishedComputeStartsTheSelectionHistoryAfresh)
{
    GrowTree();
    // Two snapshots give an earlier selection to go back to. The assertion makes sure of that;
    // otherwise an empty history later on would prove nothing.
    const auto recordTwoSelections = [&]
    {
        for (KivDisplayObject* object :
             std::initializer_list<KivDisplayObject*>{&Tree(), &Named("Limbs")})
        {
            Select({object});
            Document().SnapshotSelection();
        }
        ASSERT_TRUE(Document().CanUndoSelection());
    };

    // A compute may replace the nodes that the recorded selections name.
    recordTwoSelections();
    Select({&Named("Twigs")});
    Document().Copy();
    Select({&Named("Limbs")});
    Document().Paste();
    m_cApp.Settle();
    EXPECT_FALSE(Document().CanUndoSelection()) << "after a paste";

    recordTwoSelections();
    // Taking back the paste leads to a compute as well, and neither direction of the selection
    // history may outlast it.
    Undo();
    m_cApp.Settle();
    EXPECT_FALSE(Document().CanUndoSelection()) << "after an undo";
    EXPECT_FALSE(Document().CanRedoSelection());
}

TEST_F(UndoTest, TheSelectionHistoryOutlivesWhatWasSelected)
{
    CCollisionObject* const shape = CreateCollisionObject(&Model());
    for (KivDisplayObject* object : std::initializer_list<KivDisplayObject*>{&Tree(), shape})
    {
        Select({object});
        Document().SnapshotSelection();
    }
    // Sets the counter back, so that it shows only what the undo of the selection reports by
    // itself.
    m_cApp.m_iSelectionChanges = 0;
    Document().UndoSelection();
    EXPECT_TRUE(Tree().IsSelected() && !shape->IsSelected());
    EXPECT_EQ(m_cApp.m_iSelectionChanges, 0) << "the next frame tells of the selection";
    // A snapshot right after an undo finds the selection that the history just restored and must
    // not cut off the redo.
    Document().SnapshotSelection();
    Document().RedoSelection();
    EXPECT_TRUE(!Tree().IsSelected() && shape->IsSelected());

    // The shape is selected and so gets deleted, while the history still has an entry for it. Two
    // undos are needed to get past that entry to the tree, and the snapshot between them must not
    // disturb the way back.
    Document().DeleteSelection();
    Document().SnapshotSelection();
    Document().UndoSelection();
    Document().SnapshotSelection();
    Document().UndoSelection();
    EXPECT_TRUE(Tree().IsSelected());
}

// A file's older settings are converted when it is read, not when an edit is undone: the user may
// have set them since.
TEST_F(UndoTest, ALinkWhoseStoredEndIsGoneIsDeletedByTheUndo)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 2);
    // Finds the link that leads into the given generator, or gives null when there is none.
    const auto linkInto = [&](const CGenerator& target)
    {
        const auto& links = Model().GetLinks();
        const auto found = std::ranges::find(links, &target, &CLink::GetTarget);
        return found == links.end() ? nullptr : *found;
    };
    CLink* const link = linkInto(limbs);
    ASSERT_NE(link, nullptr);
    m_cApp.AddUndoStep(link, "link change");
    // Closes the step, so that the changes below are not part of it.
    m_cApp.Settle();

    // Outside the history the link takes another target, and the one it had goes for good.
    CGenerator& spare = *CreateGenerator(&Model(), Model().FindNodeTemplate("Spine"));
    link->SetTarget(&spare);
    ASSERT_TRUE(Model().DeleteObjects({&limbs}, false));
    // Only the identifier is kept for the check, because the undo deletes the link and the pointer
    // to it must not be used after that.
    const KivGuid id = link->GetInstanceId();

    // The recorded link leads to the limbs, which no longer exist. Restoring it would leave a link
    // without a target, so the link goes altogether, and its later target does not keep it either.
    Undo();
    EXPECT_TRUE(std::ranges::none_of(Model().GetLinks(), [&](const CLink* kept)
                                     { return kept->GetInstanceId() == id; }));
    EXPECT_EQ(linkInto(spare), nullptr);
}

TEST_F(UndoTest, UndoLeavesTheSettingsThatReadingConvertsAsTheyWere)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    CreateLink(&Model(), &trunk, &leaves);
    leaves.SetName("Leaves");
    Fixture::Set(leaves, "Meshes:Face camera", true);
    m_cApp.Settle();

    // Settings of the kind that reading an older file converts. They are set by edits after the
    // objects were made, so they are the user's own choice.
    const std::vector<std::tuple<CGenerator*, const char*, KivVariant>> settings = {
        {&Tree(), "Level of Detail:Enabled", true},
        {&Tree(), "Level of Detail:Count", 4},
        {&leaves, "Meshes:Orientation", 1},
    };
    for (const auto& [generator, name, value] : settings)
    {
        Edit(*generator, name, value);
    }
    // One harmless edit for each of the two generators, so that each of them is read back once by
    // an undo.
    const std::vector<std::tuple<CGenerator*, const char*, KivVariant>> edits = {
        {&Tree(), "Shape:Radius", 12.0f},
        {&leaves, "Leaves:Flip", false},
    };
    for (const auto& [generator, name, value] : edits)
    {
        const std::string before = Stored();
        Edit(*generator, name, value);
        Undo();
        EXPECT_TRUE(SameText(Stored(), before)) << name;
    }
    // Names the setting that was lost, which the comparison of whole texts does not. The pointers
    // from before the undos are still used here, so undoing a property change has to read into the
    // generator that is there.
    for (const auto& [generator, name, value] : settings)
    {
        EXPECT_EQ(generator->FindProperty(name)->GetValue(), value) << name;
    }
}
