// The model's commands that need a whole document: for its undo steps, templates or forces.

#include "core/KivMultiProperty.h"
#include "leaf/LeafSlots.h"
#include "model/AssetDrops.h"
#include "model/HandDrawing.h"
#include "model/PropertyPaste.h"
#include "nodes/HandDrawnStroke.h"
#include "tests/vevozev/document/DocumentTest.h"

namespace
{

using HandDrawingTest = CDocumentTest;

// A drop acts on the slot that was committed before it, so the helpers commit a slot, drop the
// asset and let the model settle before anything is read back.
class AssetDropTest : public CDocumentTest
{
protected:
    AssetDropTest() { GrowTree(); }

    int BarkSlot()
    {
        return Named("Trunk").FindSlot(Named("Trunk").FindProperty("Materials:Branch"));
    }
    int BarkOf(const CNode& node) { return node.GetPassMaterialName(BarkSlot()); }

    // Commits the material the node shows now together with the slot. The kind of asset then
    // decides what changes: the slot's material, that material's color set or the displacement
    // source.
    void DropOnBark(CNode& node, EAssetKind kind, int id)
    {
        Model().GetAssets().SetCommittedMaterial({BarkOf(node), BarkSlot()});
        DropAsset(Model(), {.m_eKind = kind, .m_iId = id}, &node);
        m_cApp.Settle();
    }

    // Puts two leaves on each node of the parent, so six twigs get twelve. The link is made last
    // because it needs both ends, and both objects are recorded for undo.
    CGenerator& AddLeaves(CGenerator& parent)
    {
        CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
        leaves.SetName("Leaves");
        Fixture::SetCount(leaves, 2);
        m_cApp.AddUndoStep(&leaves, "add", true);
        m_cApp.AddUndoStep(CreateLink(&Model(), &parent, &leaves), "add", true);
        m_cApp.Settle();
        return leaves;
    }

    void DropMesh(CNode& leaf, int mesh)
    {
        Model().GetAssets().SetCommittedMaterial({c_iNoAsset, SLeafSlot::LeafType});
        DropAsset(Model(), {.m_eKind = EAssetKind::Mesh, .m_iId = mesh}, &leaf);
        m_cApp.Settle();
    }

    std::vector<int> MasksOf(const CGenerator& generator)
    {
        std::vector<int> masks;
        generator.GetMaskIndices(masks);
        return masks;
    }
};

// Fills the property clipboard directly, without a copy command, so a test chooses exactly which
// properties are on it.
class PropertyPasteTest : public CDocumentTest
{
protected:
    PropertyPasteTest() { GrowTree(); }

    void CopyFromTrunk(std::initializer_list<const char*> names)
    {
        // The clipboard is shared by the whole program, so snapshots left by an earlier copy would
        // otherwise be pasted along.
        SPropertyClipboard::Get() = {};
        for (const char* name : names)
        {
            CapturePropertySnapshot(&Fixture::Property(Named("Trunk"), name),
                                    SPropertyClipboard::Get().m_vSnapshots);
        }
    }

    KivProperty& OfTwigs(const std::string& name)
    {
        return Fixture::Property(Named("Twigs"), name);
    }
};

} // namespace

TEST_F(AssetDropTest, ReachesTheSelectionOnlyThroughASelectedGenerator)
{
    const int moss = AddMaterial("Moss");
    Select({&Tree(), &Named("Trunk"), &Named("Twigs")});
    // Limbs is not selected, so a drop on one of its nodes changes that generator alone. The drop
    // on a twig below, whose generator is selected, reaches Trunk too.
    DropOnBark(NodeOf("Limbs", 0), EAssetKind::Material, moss);
    EXPECT_EQ(BarkOf(NodeOf("Limbs", 2)), moss);
    EXPECT_NE(BarkOf(NodeOf("Trunk", 0)), moss);

    DropOnBark(NodeOf("Twigs", 0), EAssetKind::Material, moss);
    EXPECT_EQ(BarkOf(NodeOf("Trunk", 0)), moss);
    Undo();
    EXPECT_NE(BarkOf(NodeOf("Trunk", 0)), moss);

    const int colorSet = Model().GetAssets().GetColorSetNames().back().m_iId;
    // The undo took back only the drop on the twig, so the limbs still have moss, and the color
    // set lands on that material.
    DropOnBark(NodeOf("Limbs", 0), EAssetKind::ColorSet, colorSet);
    EXPECT_EQ(Model().GetAssets().GetMaterial(moss)->ColorID, colorSet);

    Model().GetAssets().AddRoughnessMap("Cracks", 3);
    Model().OnDisplacementsChanged();
    DropOnBark(NodeOf("Limbs", 0), EAssetKind::Displacement, 3);
    EXPECT_EQ(Fixture::Property(Named("Limbs"), "Displacement:Branch:Source").GetInt(), 3);
}

// A slot's number names another property on another kind of node, so a leaf selected beside the
// branches keeps what it had.
TEST_F(AssetDropTest, ADropOnSelectedNodesReachesOnlyThoseOfItsKind)
{
    AddLeaves(Named("Twigs"));
    const int moss = AddMaterial("Moss");
    Model().SetNodeEditing(true);
    CNode& leaf = NodeOf("Leaves", 0);
    // The leaf must have a record at this number too; otherwise it could not have been hit by
    // mistake, and the last check would ask for a record that does not exist.
    ASSERT_LT(BarkSlot(), std::ssize(leaf.GetPropertyRecords()));
    Select({&NodeOf("Limbs", 1), &NodeOf("Limbs", 2), &leaf});

    DropOnBark(NodeOf("Limbs", 1), EAssetKind::Material, moss);
    EXPECT_EQ(BarkOf(NodeOf("Limbs", 2)), moss);
    EXPECT_NE(BarkOf(NodeOf("Limbs", 0)), moss);
    EXPECT_FALSE(leaf.IsPropertyValueAssigned(BarkSlot()));
}

TEST_F(AssetDropTest, AsksWhenANodeHasItsOwnMaterial)
{
    const int bark = AddMaterial("Bark");
    const int own = AddMaterial("Own");
    const int moss = AddMaterial("Moss");
    // The generator gets bark first, then node editing gives limb 0 a material of its own. Each
    // later drop of moss on that limb therefore meets a conflict.
    DropOnBark(NodeOf("Limbs", 0), EAssetKind::Material, bark);
    Model().SetNodeEditing(true);
    DropOnBark(NodeOf("Limbs", 0), EAssetKind::Material, own);
    Model().SetNodeEditing(false);
    Select({&Named("Limbs")});

    // Each row gives the answer, then the material of the edited limb and of its sibling.
    // Generator changes only the sibling, since the node's own value still covers the generator's;
    // clearing the node edit lets moss through to both.
    const std::tuple<KivConflictAnswer, int, int> cases[] = {
        {KivConflictAnswer::Generator, own, moss},
        {KivConflictAnswer::GeneratorClearingNodeEdit, moss, moss},
        {KivConflictAnswer::Node, moss, bark},
        {KivConflictAnswer::Cancel, own, bark}};
    for (const auto& [answer, ofNode, ofSibling] : cases)
    {
        m_cApp.m_eConflictAnswer = answer;
        DropOnBark(NodeOf("Limbs", 0), EAssetKind::Material, moss);
        EXPECT_EQ(BarkOf(NodeOf("Limbs", 0)), ofNode) << static_cast<int>(answer);
        EXPECT_EQ(BarkOf(NodeOf("Limbs", 1)), ofSibling) << static_cast<int>(answer);
        // Brings back own and bark for the next answer. This also runs after Cancel, which stands
        // last, so no further case depends on what that undo takes back.
        Undo();
    }
}

TEST_F(AssetDropTest, AMeshOnEmptySpaceBecomesAForce)
{
    Model().GetAssets().AddMesh("Rock", 7);
    Model().GetAssets().AddMesh("Wall", 8);
    const SAssetDragData rock{.m_eKind = EAssetKind::Mesh, .m_iIndex = 0, .m_iId = 7};
    DropAsset(Model(), rock, nullptr);
    EXPECT_TRUE(Model().GetForces().empty());

    // Empty space takes the mesh only with Alt held. The force stores the mesh's id, 7, although
    // its place in the list is 0.
    m_cApp.m_bAltDown = true;
    DropAsset(Model(), rock, nullptr);
    CForceObject& force = *Model().GetForces().at(0);
    EXPECT_EQ(force.GetName(), "Rock");
    EXPECT_EQ(force.GetForceMeshIndex(), 7);

    DropAsset(Model(), {.m_eKind = EAssetKind::Mesh, .m_iIndex = 1, .m_iId = 8}, &force);
    EXPECT_EQ(force.GetForceMeshIndex(), 8);
}

TEST_F(AssetDropTest, AMeshGoesToTheLeavesOrToTheOneLeafAsTheUserSays)
{
    CGenerator& leaves = AddLeaves(Named("Twigs"));
    for (const auto& [name, id] : {std::pair("Fern", 7), std::pair("Oak", 8), std::pair("Pine", 9)})
    {
        Model().GetAssets().AddMesh(name, id);
    }
    Model().OnMeshesChanged();
    const auto meshes = [&]
    { return std::pair(NodeOf("Leaves", 0).GetMeshAsset(), NodeOf("Leaves", 1).GetMeshAsset()); };

    // The first drop sets the generator's mesh, so both leaves show 7; the one in node editing
    // gives 8 to leaf 0 alone. Each answer below starts from this pair.
    DropMesh(NodeOf("Leaves", 0), 7);
    EXPECT_EQ(meshes(), std::pair(7, 7));
    Model().SetNodeEditing(true);
    DropMesh(NodeOf("Leaves", 0), 8);
    Model().SetNodeEditing(false);
    ASSERT_EQ(meshes(), std::pair(8, 7));
    EXPECT_TRUE(NodeOf("Leaves", 0).HasAssignedMesh());

    Select({&leaves});
    const std::tuple<KivConflictAnswer, int, int> cases[] = {
        {KivConflictAnswer::Generator, 8, 9},
        {KivConflictAnswer::GeneratorClearingNodeEdit, 9, 9},
        {KivConflictAnswer::Node, 9, 7},
        {KivConflictAnswer::Cancel, 8, 7}};
    for (const auto& [answer, ofLeaf, ofSibling] : cases)
    {
        m_cApp.m_eConflictAnswer = answer;
        DropMesh(NodeOf("Leaves", 0), 9);
        EXPECT_EQ(meshes(), std::pair(ofLeaf, ofSibling)) << static_cast<int>(answer);
        // A cancelled drop leaves no step of its own, so an undo here would take back an earlier
        // edit and spoil the starting pair (8, 7).
        if (answer != KivConflictAnswer::Cancel)
        {
            Undo();
        }
        EXPECT_EQ(meshes(), std::pair(8, 7)) << static_cast<int>(answer);
    }
}

TEST_F(AssetDropTest, AMaskGoesToTheGeneratorOfTheNodeOrToAllThatAreSelected)
{
    // AddMask returns a position in the list of names, while the drag data and the generators go
    // by the id found there.
    const int index = Model().GetAssets().AddMask("Lane");
    const int lane = Model().GetAssets().GetMaskNames().at(index).m_iId;
    Model().OnMasksChanged();
    Select({&Named("Trunk"), &Named("Twigs")});

    const SAssetDragData mask{.m_eKind = EAssetKind::Mask, .m_iId = lane};
    // Limbs is not selected, so it takes the mask alone. The drop only marks the model for a
    // compute, which Settle then carries out.
    DropAsset(Model(), mask, &NodeOf("Limbs", 1));
    EXPECT_TRUE(Model().NeedsCompute());
    m_cApp.Settle();
    EXPECT_THAT(MasksOf(Named("Limbs")), testing::ElementsAre(lane));
    EXPECT_THAT(MasksOf(Named("Trunk")), testing::IsEmpty());

    // Twigs is among the selected, so Trunk takes the mask with it, and one undo clears both.
    DropAsset(Model(), mask, &NodeOf("Twigs", 3));
    m_cApp.Settle();
    EXPECT_THAT(MasksOf(Named("Trunk")), testing::ElementsAre(lane));
    EXPECT_THAT(MasksOf(Named("Twigs")), testing::ElementsAre(lane));
    EXPECT_THAT(MasksOf(Named("Limbs")), testing::ElementsAre(lane));
    Undo();
    EXPECT_THAT(MasksOf(Named("Trunk")), testing::IsEmpty());
    EXPECT_THAT(MasksOf(Named("Twigs")), testing::IsEmpty());

    // Anything but a node takes no mask.
    DropAsset(Model(), mask, CreateForceObject(&Model()));
    DropAsset(Model(), mask, nullptr);
    m_cApp.Settle();
    EXPECT_THAT(MasksOf(Named("Trunk")), testing::IsEmpty());
}

TEST_F(PropertyPasteTest, OneValueGoesToAnyPropertyThatCanTakeIt)
{
    Edit(Named("Trunk"), "Branch:Radius", 0.375f);
    Select({&Named("Twigs")});
    CopyFromTrunk({"Branch:Radius"});
    const float radius = OfTwigs("Branch:Radius").GetReal();

    // With true as the last argument the call only asks whether the paste could be done, so it
    // opens no undo action and leaves nothing to compute. A radius cannot go into a switch, but it
    // can go into a length.
    EXPECT_FALSE(PasteProperties(Model(), "Enabled", &OfTwigs("Branch:Welding:Enabled"), true));
    EXPECT_TRUE(PasteProperties(Model(), "Length", &OfTwigs("Spine:Length"), true));
    EXPECT_FALSE(Document().IsUndoActionOpen() || Model().NeedsCompute());

    // The value goes into the chosen target although the names differ: the radius of 0.375 becomes
    // the length, while the radius of Twigs stays.
    EXPECT_TRUE(PasteProperties(Model(), "Length", &OfTwigs("Spine:Length"), false));
    EXPECT_EQ(OfTwigs("Spine:Length").GetReal(), 0.375f);
    EXPECT_EQ(OfTwigs("Branch:Radius").GetReal(), radius);
    Undo();
    EXPECT_NE(OfTwigs("Spine:Length").GetReal(), 0.375f);

    // A paste onto one field reaches, in its second pass, the first namesake in the object too.
    EXPECT_TRUE(PasteProperties(Model(), "Radius", &OfTwigs("Growth:Radius"), false));
    EXPECT_EQ(OfTwigs("Growth:Radius").GetReal(), 0.375f);
    EXPECT_EQ(OfTwigs("Branch:Radius").GetReal(), 0.375f);

    // A choice goes by its number, into another list of choices too.
    CopyFromTrunk({"Branch:Welding:Style"});
    EXPECT_TRUE(PasteProperties(Model(), "Mapping", &OfTwigs("Frond:Mapping"), true));
}

TEST_F(PropertyPasteTest, SeveralValuesGoByName)
{
    // Trunk needs a second row to hold moss. The list is copied along with the value, so that
    // Twigs gets a second row to put it in.
    dynamic_cast<KivMultiProperty&>(Fixture::Property(Named("Trunk"), "Materials:Branch"))
        .SetInstanceCount(2);
    const int moss = AddMaterial("Moss");
    Edit(Named("Trunk"), "Materials:Branch:1:Material", moss);
    CopyFromTrunk({"Materials:Branch", "Materials:Branch:1:Material"});

    // With nothing selected the target is the root generator, which has neither.
    Select({});
    EXPECT_FALSE(PasteProperties(Model(), "", nullptr, false));
    Select({&Named("Twigs")});
    EXPECT_TRUE(PasteProperties(Model(), "", nullptr, false));
    EXPECT_EQ(OfTwigs("Materials:Branch:1:Material").GetInt(), moss);
}

TEST_F(HandDrawingTest, TheFirstStrokeOnAGeneratorBringsInATemplate)
{
    GrowTree();
    Select({&Named("Limbs"), &Named("Twigs")});
    // Writing an empty file first creates the folders, since saving a template into a missing
    // folder fails; the save then replaces the file.
    ASSERT_TRUE(Document().SaveAsTemplate(m_cFolder.Write("templates/_Hand Drawn/Branch.qtt", "")));
    m_cApp.NewDocument();
    m_cApp.Settle();

    CNode& trunk = DrawStroke(*Model().GetRootNode());
    EXPECT_EQ(CountOccurrences(TakeMessages(), "Trunk.qtt] cannot be found"), 1);
    EXPECT_EQ(trunk.GetGenerator(), &Named("Trunk"));
    EXPECT_GT(trunk.GetLength(), 5.0f);

    EXPECT_EQ(DrawStroke(trunk, 1).GetNumber() % 2, 0U);
    EXPECT_EQ(DrawStroke(trunk, 2).GetNumber() % 2, 1U);
    // The first stroke on the trunk brings in the saved pair: Limbs appears as Branches, with
    // Twigs below it. Two strokes with two twigs each give 4.
    EXPECT_EQ(Named("Branches").GetLevel(), 2);
    EXPECT_EQ(Named("Twigs").GetLevel(), 3);
    EXPECT_EQ(Named("Twigs").GetNodeCount(), 2 * 2);

    Undo();
    EXPECT_EQ(Named("Branches").GetNodeCount(), 1);
    // The second undo takes back the first branch stroke together with its template, so only Tree
    // and Trunk remain.
    Undo();
    EXPECT_EQ(Model().GetGenerators().size(), 2U);
    Redo();
    Redo();
    const float length = NodeOf("Branches", 1).GetLength();
    ASSERT_TRUE(Document().Save(m_cFolder.Path("drawn.qpm")));
    ASSERT_TRUE(Document().Load(m_cFolder.Path("drawn.qpm")));
    m_cApp.Settle();
    EXPECT_GT(length, 5.0f);
    EXPECT_NEAR(NodeOf("Branches", 1).GetLength(), length, 1e-3f);
}

// The file holds six digits, so a reload comes back within their rounding.
TEST_F(HandDrawingTest, ConvertedNodesComeBackAsTheyWereLeft)
{
    GrowTree();
    ToggleHandDrawn(Model(), &Named("Limbs"));
    m_cApp.Settle();
    const std::vector<float> converted = Geometry();

    Undo();
    Redo();
    EXPECT_TRUE(SameGeometry(Geometry(), converted)) << "after redoing";

    ASSERT_TRUE(Document().Save(m_cFolder.Path("converted.qpm")));
    m_cApp.NewDocument();
    ASSERT_TRUE(Document().Load(m_cFolder.Path("converted.qpm")));
    m_cApp.Settle();
    EXPECT_TRUE(SameGeometry(Geometry(), converted)) << "after loading";

    // Files from before the bark's turn was kept still load.
    EXPECT_TRUE(LoadAltered("<m_fRollCorrection>[^<]*</m_fRollCorrection>", ""));
    m_cApp.Settle();
    // With the element cut out of the file, the correction reads as zero.
    EXPECT_EQ(NodeOf("Limbs", 0).GetStroke()->m_fRollCorrection, 0.0f);
}

// Deleting two neighbouring anchors leaves a part of a segment at the end of the chain; moving a
// point then redraws the stroke from the whole segments, and the file keeps it.
TEST_F(HandDrawingTest, AStrokeCutByNeighbouringAnchorsIsRedrawnAndSaved)
{
    GrowTree();
    ToggleHandDrawn(Model(), &Named("Limbs"));
    m_cApp.Settle();
    CNode& limb = NodeOf("Limbs", 1);
    const size_t drawnCount = limb.GetStroke()->m_vDrawnPoints.size();
    // A chain of n whole segments has 3n + 1 points, so ten make three segments, with anchors at
    // 0, 3, 6 and 9. Points 0 and 3 are thus neighbouring anchors, and the remainder of 2 below
    // shows a chain that is not whole.
    ASSERT_GE(limb.GetStroke()->m_vTransformedControlPoints.size(), 10U);

    limb.MarkControlPointForDeletion(0);
    limb.MarkControlPointForDeletion(3);
    limb.DeleteMarkedControlPoints();
    ASSERT_EQ(limb.GetStroke()->m_vTransformedControlPoints.size() % 3, 2U);
    limb.MarkStrokeDirty();
    limb.FinishStroke();
    m_cApp.Settle();
    EXPECT_EQ(limb.GetStroke()->m_vDrawnPoints.size(), drawnCount);

    ASSERT_TRUE(Document().Save(m_cFolder.Path("cut.qpm")));
    m_cApp.NewDocument();
    ASSERT_TRUE(Document().Load(m_cFolder.Path("cut.qpm")));
    m_cApp.Settle();
    // The limb above belonged to the document that was replaced, so the stroke is looked up again.
    // After loading, its chain consists of whole segments.
    const SHandDrawnStroke* stroke = NodeOf("Limbs", 1).GetStroke();
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->m_vDrawnPoints.size(), drawnCount);
    EXPECT_TRUE(IsWholeChain(stroke->m_vTransformedControlPoints.size()));
    EXPECT_GT(NodeOf("Limbs", 1).GetLength(), 0.0f);
}

TEST_F(HandDrawingTest, ConvertedNodesKeepTheirShape)
{
    GrowTree();
    // Both values are copied before the conversion changes the nodes. The limb is then drawn
    // through 100 points, so its length and the twig's origin may be off by up to a tenth of that
    // length.
    const float length = NodeOf("Limbs", 1).GetLength();
    const KivVec3 origin = NodeOf("Twigs", 3).GetOrigin();

    ToggleHandDrawn(Model(), &Named("Limbs"));
    m_cApp.Settle();
    EXPECT_TRUE(Named("Limbs").IsHandDrawn() && Named("Limbs").m_bHandDrawnTarget);
    ASSERT_TRUE(NodeOf("Limbs", 1).HasStroke());
    EXPECT_EQ(NodeOf("Limbs", 1).GetStroke()->m_vDrawnPoints.size(), 100U);
    EXPECT_NEAR(NodeOf("Limbs", 1).GetLength(), length, 0.1f * length);
    EXPECT_LT(Distance(NodeOf("Twigs", 3).GetOrigin(), origin), 0.1f * length);

    // A generator that is drawn already is left as it is, and records nothing.
    Document().EndUndoAction();
    ToggleHandDrawn(Model(), &Named("Limbs"));
    EXPECT_FALSE(Document().GetUndoHistory().IsStepOpen());
    EXPECT_TRUE(NodeOf("Limbs", 1).HasStroke());

    Model().SetNodeEditing(true);
    Select({&NodeOf("Trunk", 0)});
    ToggleHandDrawnSelected(Model());
    Select({});
    EXPECT_TRUE(NodeOf("Trunk", 0).HasStroke());

    // The first undo takes back the trunk's stroke and the second the conversion of the limbs,
    // which puts the twig back in its place.
    Undo();
    Undo();
    EXPECT_FALSE(Named("Limbs").IsHandDrawn() || NodeOf("Limbs", 1).HasStroke());
    EXPECT_LT(Distance(NodeOf("Twigs", 3).GetOrigin(), origin), 1e-4f);
}
