/*
 * Builds small trees of display objects and checks how links, visibility, selection, transforms
 * and extents behave across them. The SceneGraph fixture links four CSceneObject instances, and
 * its tests relink or mark them and read the outcome back. Shown and Extents both start their walk
 * at the root, so an object counts only if that walk reaches it. The counters in CSceneObject tell
 * whether a notification arrived, and CTestApp holds the printed messages. Display systems and
 * cameras need no tree and are asked for their defaults when fresh.
 */
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplaySystem.h"
#include "scene/KivInputObject.h"
#include "tests/kivcommon_source/scene/SceneObject.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

constexpr KivBox c_boxUnit = {{0, 0, 0}, {1, 1, 1}};

/// A root with a branch, which has a twig, and a sibling of the branch.
class SceneGraph : public testing::Test
{
protected:
    SceneGraph()
    {
        // The links are made from the parent's side and from the child's side, so the fixture
        // relies on AddChild and SetParent being equivalent.
        root.AddChild(&branch);
        twig.SetParent(&branch);
        root.AddChild(&sibling);
    }

    KivDisplayObject::Objects Shown()
    {
        KivDisplayObject::Objects objects;
        root.CollectObjects(objects, true);
        return objects;
    }

    KivBox Extents() const
    {
        KivBox extents;
        root.AccumulateExtents(extents);
        return extents;
    }

    // Declared before the objects, so it is constructed before them and destroyed after them.
    CTestApp app;
    CSceneObject root{"root"};
    CSceneObject branch{"branch"};
    CSceneObject twig{"twig"};
    CSceneObject sibling{"sibling"};
};

TEST_F(SceneGraph, RefusesLoops)
{
    // Linking an object to itself is dropped without a message, whereas making an ancestor the
    // child of its descendant prints one. The empty list has to be checked before the second pair
    // of calls fills it.
    root.AddChild(&root);
    root.SetParent(&root);
    EXPECT_THAT(app.Messages(), IsEmpty());

    twig.AddChild(&root);
    root.SetParent(&twig);
    EXPECT_TRUE(app.Printed("Adding root to twig would create an invalid scene graph"));
    EXPECT_TRUE(app.Printed("Linking root to twig would create an invalid scene graph"));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_THAT(twig.GetChildren(), IsEmpty());
}

TEST_F(SceneGraph, AChildIsInOneListOnly)
{
    // Reset here so that links made by the fixture do not count. Naming the present parent again,
    // or removing a grandchild as if it were a child, must notify nobody.
    root.m_iGraphChanges = 0;
    branch.SetParent(&root);
    root.RemoveChild(&twig);
    EXPECT_EQ(root.m_iGraphChanges, 0);
    // Adding a child that is already there does notify once, but it keeps its place. Taking it out
    // and appending it would give sibling, branch.
    root.AddChild(&branch);
    EXPECT_EQ(root.m_iGraphChanges, 1);
    EXPECT_THAT(root.GetChildren(), ElementsAre(&branch, &sibling));

    // AddChild takes the twig out of the branch's list by itself. The ancestors are then listed
    // from the root downward.
    sibling.AddChild(&twig);
    EXPECT_THAT(branch.GetChildren(), IsEmpty());
    EXPECT_THAT(twig.GetAncestors(), ElementsAre(&root, &sibling));

    root.RemoveChild(&branch);
    EXPECT_EQ(branch.GetParent(), nullptr);
    EXPECT_THAT(root.GetChildren(), ElementsAre(&sibling));
}

TEST_F(SceneGraph, DrawFirstObjectsLeadUnlessADocumentIsRead)
{
    CSceneObject early;
    CSceneObject loaded;
    // Outside of reading, a draw-first object goes to the front of the list. While a document is
    // read, it is appended like any other child, so the stored order survives.
    early.m_bDrawFirst = loaded.m_bDrawFirst = true;
    root.AddChild(&early);
    app.m_bReadingDocument = true;
    root.AddChild(&loaded);
    EXPECT_THAT(root.GetChildren(), ElementsAre(&early, &branch, &sibling, &loaded));
}

TEST_F(SceneGraph, ADestroyedObjectLeavesNoLinkBehind)
{
    {
        // The inner scope destroys the middle object while it still has a parent and a child, so
        // its destructor has to undo both links.
        CSceneObject middle;
        branch.AddChild(&middle);
        middle.AddChild(&twig);
        // Cleared after linking, so the counts below come from the destruction alone: one for the
        // former parent, one for the former child.
        branch.m_iGraphChanges = twig.m_iGraphChanges = 0;
    }
    EXPECT_THAT(branch.GetChildren(), IsEmpty());
    EXPECT_EQ(twig.GetParent(), nullptr);
    EXPECT_EQ(branch.m_iGraphChanges, 1);
    EXPECT_EQ(twig.m_iGraphChanges, 1);
}

TEST_F(SceneGraph, RemovesManyChildrenKeepingTheOrder)
{
    // Moves the twig behind the sibling, so the two children to be removed are not neighbours.
    // They come back in list order and without a parent.
    root.AddChild(&twig);
    const auto isNotSibling = [this](const KivDisplayObject& child) { return &child != &sibling; };
    EXPECT_THAT(root.RemoveChildrenIf(isNotSibling), ElementsAre(&branch, &twig));
    EXPECT_THAT(root.GetChildren(), ElementsAre(&sibling));
    EXPECT_EQ(twig.GetParent(), nullptr);
}

TEST_F(SceneGraph, CollectsDepthFirst)
{
    EXPECT_THAT(Shown(), ElementsAre(&root, &branch, &twig, &sibling));
    // Isolating hides the branch from the walk without touching its own hidden flag, and its twig
    // is still collected.
    branch.SetIsolateHidden(true);
    EXPECT_FALSE(branch.IsHiddenSelf());
    EXPECT_THAT(Shown(), ElementsAre(&root, &twig, &sibling));
    // With this trait the hidden branch takes the twig along. ToggleHidden returns false for the
    // sibling, which has just become hidden.
    branch.m_bHidesSubtree = true;
    EXPECT_FALSE(sibling.ToggleHidden());
    EXPECT_THAT(Shown(), ElementsAre(&root));

    KivDisplayObject::Objects selected;
    // Selection ignores visibility: the branch and the twig are both collected although neither is
    // shown at this point.
    branch.SetSelectedRecursive(true);
    root.CollectSelected(selected);
    EXPECT_THAT(selected, ElementsAre(&branch, &twig));
}

TEST_F(SceneGraph, TransformsReachDescendants)
{
    root.SetScale({2, 2, 2});
    // The twig is two levels down, so the move has to be passed on through the branch.
    EXPECT_EQ(twig.m_iAncestorMoves, 1);

    branch.SetTranslation({10, 0, 0});
    // Without a box of its own the twig has no valid world box. Passing true yields its position
    // as a point instead: 10 moved in the branch, times the root's scale of 2, gives 20.
    EXPECT_FALSE(twig.GetWorldBoundingBox().IsValid());
    EXPECT_EQ(twig.GetWorldBoundingBox(true), (KivBox{{20, 0, 0}, {20, 0, 0}}));
    twig.SetBoundingBox(c_boxUnit);
    EXPECT_EQ(twig.GetWorldBoundingBox(), (KivBox{{20, 0, 0}, {22, 2, 2}}));
}

TEST_F(SceneGraph, ExtentsSkipHiddenObjectsButNotTheirChildren)
{
    branch.SetTranslation({10, 0, 0});
    branch.SetBoundingBox({{-5, -5, -5}, {5, 5, 5}});
    branch.SetHidden(true);
    twig.SetBoundingBox({{1, 1, 1}, {2, 2, 2}});
    // The branch's box would have reached from 5 to 15 in x, so it is left out. The twig's box
    // starts at 11 in world space, but the lower corner is (10, 0, 0), where the twig's origin
    // lies.
    EXPECT_EQ(Extents(), (KivBox{{10, 0, 0}, {12, 2, 2}}));

    // An override on the branch keeps the twig out as well, which leaves nothing to accumulate.
    branch.m_bTraversalOverride = true;
    EXPECT_FALSE(Extents().IsValid());
}

TEST_F(SceneGraph, TheRadiusReachesTheFarthestCorner)
{
    twig.SetBoundingBox({});
    EXPECT_EQ(twig.GetBoundingRadius(), FLT_MAX);
    // The farthest corner takes the larger magnitude on each axis: (-3, 2, 6), and the root of 9 +
    // 4 + 36 is 7.
    twig.SetBoundingBox({{-3, -1, 1}, {1, 2, 6}});
    EXPECT_EQ(twig.GetBoundingRadius(), 7.0f);
    // The minimum exceeds the maximum in x, which makes the box invalid and the radius 0, unlike
    // the FLT_MAX of an empty box.
    twig.SetBoundingBox({{2, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(twig.GetBoundingRadius(), 0.0f);

    // A side still at the empty box's value has not been set.
    for (const float unset : {FLT_MAX, -FLT_MAX})
    {
        // Minimum and maximum are equal in y, so comparing the two would not reveal the unset
        // side.
        twig.SetBoundingBox({{0, unset, 0}, {1, unset, 1}});
        EXPECT_EQ(twig.GetBoundingRadius(), 0.0f) << unset;
        EXPECT_FALSE(twig.GetWorldBoundingBox().IsValid()) << unset;
    }
}

// Adds the two identity methods with empty answers, so that a test can create a KivInput or a
// KivDisplaySystem directly.
template <typename TBase>
struct CConcrete : TBase
{
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return {}; }
};

TEST_F(SceneGraph, InputObjectsAndDisplaySystemsPointToThemselves)
{
    CConcrete<KivInput> input;
    CConcrete<KivDisplaySystem> system;
    EXPECT_EQ(input.FindProperty("Reserved:This")->GetValue().GetInputObject(), &input);
    EXPECT_EQ(system.FindProperty("Reserved:This")->GetValue().GetDisplaySystem(), &system);

    // The box is valid and the object is linked, yet an input object adds nothing to the extents.
    input.SetBoundingBox(c_boxUnit);
    root.AddChild(&input);
    EXPECT_FALSE(Extents().IsValid());
}

TEST(DisplaySystem, StartsNamedAsATemplateUnsizedAndAskingForARedraw)
{
    CConcrete<KivDisplaySystem> system;
    EXPECT_EQ(system.GetName(), "Display System Template");
    EXPECT_FALSE(system.FindProperty("Reserved:This")->IsEnabled());
    EXPECT_EQ(system.GetSize(), (std::array{0, 0}));
    EXPECT_TRUE(system.IsInteractive());
    EXPECT_EQ(system.GetViewRecord(), KivDisplaySystem::ViewRecord{});

    EXPECT_TRUE(system.IsRedrawRequested());
    system.ClearRedrawRequest();
    system.RequestRedraw();
    system.ClearRedrawRequest();
    EXPECT_FALSE(system.IsRedrawRequested());

    KivDisplaySystem::ViewRecord record{};
    // A mark in the last element shows that the record is kept through to its end.
    record.back() = 7;
    system.SetViewRecord(record);
    EXPECT_EQ(system.GetViewRecord(), record);
}

/// A camera that cannot be steered: what the base class answers by itself.
class CFixedCamera : public Kiv3dCamera
{
public:
    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Fixed camera"; }
    void SetupView(SViewRecord& /*view*/) override {}
};

TEST(Camera, WithoutABodyOfItsOwnIsNeitherFrozenNorTiedAndHasTheDefaultGrid)
{
    CFixedCamera camera;
    EXPECT_EQ(camera.GetFreezeMode(), Kiv3dCamera::EFreezeMode::Normal);
    EXPECT_FALSE(camera.HasTarget());
    EXPECT_EQ(camera.GetGridStep(), 10.0f);
    EXPECT_EQ(camera.GetNavigationTypeProperty(), nullptr);
    camera.SetIndex(Kiv3dCamera::EProjectionMode::Orthographic);
    EXPECT_EQ(camera.GetIndex(), Kiv3dCamera::EProjectionMode::Orthographic);

    const SReverseNavigation reverse = Kiv3dCamera::GetReverseNavigation();
    EXPECT_FALSE(reverse.m_bPanning || reverse.m_bRotating || reverse.m_bZooming);
}

} // namespace
