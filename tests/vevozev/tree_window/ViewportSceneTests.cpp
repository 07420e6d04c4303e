/*
 * Puts plain objects, mostly with fixed bounds, into a display system and checks the scene it
 * keeps: its extents, the order of its objects, selection by box, framing and the warnings on
 * adding. The tests need no drawing, since they compare boxes, lists, camera matrices and the
 * messages caught by the test application.
 */
#include "scene/Kiv3dCamera.h"
#include "scene/KivDisplayObject.h"
#include "scene/KivFocalPoint.h"
#include "tests/support/TestApp.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;

/// A scene object with bounds of its own choosing.
class CBlock final : public KivDisplayObject
{
public:
    // Bounds come from the test, so extents and box selection can be worked out by hand. The class
    // reports 3D support, because an object without it causes a message when added.
    explicit CBlock(const KivBox& bounds, bool drawsFirst = false) : m_bDrawsFirst(drawsFirst)
    {
        SetBoundingBox(bounds);
    }

    KivGuid GetClassId() const override { return {}; }
    std::string GetTypeName() const override { return "Block"; }
    bool Supports3DRendering() const override { return true; }
    bool DrawFirst() const override { return m_bDrawsFirst; }

private:
    bool m_bDrawsFirst;
};

class ViewportScene : public testing::Test
{
protected:
    std::vector<KivDisplayObject*> Objects() const
    {
        std::vector<KivDisplayObject*> objects;
        m_cView.GetObjects(objects);
        return objects;
    }

    CTestApp m_cApp;
    C3dDisplaySystem m_cView;
};

// Widening works about the box's centre. In z the default runs from -5 to 50, so its centre is
// 22.5 and its half height 27.5; five times that is 137.5, which gives -115 and 160. A box without
// size grows by 0.1 on either side, to 0.2.
TEST_F(ViewportScene, ExtentsFallBackOnADefaultBoxAndWidenAPoint)
{
    EXPECT_EQ(m_cView.ComputeExtents(), KivBox({-20.0f, -20.0f, -5.0f}, {20.0f, 20.0f, 50.0f}));

    // The empty scene is framed five times as wide.
    EXPECT_EQ(m_cView.GetSceneExtents(),
              KivBox({-100.0f, -100.0f, -115.0f}, {100.0f, 100.0f, 160.0f}));

    const KivVec3 point(1.0f, 2.0f, 3.0f);
    CBlock dot({point, point});
    m_cView.AddObject(&dot);
    const KivBox extents = m_cView.ComputeExtents();
    EXPECT_EQ(extents.GetCenter(), point);
    EXPECT_NEAR(extents.GetSize().x, 0.2f, 1e-6f);
    EXPECT_NEAR(extents.GetSize().z, 0.2f, 1e-6f);
}

TEST_F(ViewportScene, ObjectsAreListedOnceInOrderWithThoseThatDrawFirstInFront)
{
    const KivBox unit({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    CBlock first(unit);
    CBlock second(unit);
    CBlock light(unit, true);
    CBlock loaded(unit, true);
    m_cView.AddObject(&first);
    m_cView.AddObject(&second);
    // Adding the same object twice is ignored without a message.
    m_cView.AddObject(&first);
    m_cView.AddObject(&light);
    // While a document is read, objects keep the order in which they come, so this one goes to the
    // back although it draws first.
    m_cApp.m_bReadingDocument = true;
    m_cView.AddObject(&loaded);
    m_cApp.m_bReadingDocument = false;
    EXPECT_THAT(Objects(), ElementsAre(&light, &first, &second, &loaded));

    m_cView.RemoveObject(&first);
    EXPECT_THAT(Objects(), ElementsAre(&light, &second, &loaded));
    EXPECT_EQ(m_cApp.Messages(), std::vector<std::string>());
}

// A focal point is no object of the scene: a camera turns about it.
TEST_F(ViewportScene, AFocalPointIsNotDrawnAsAnObjectOfTheScene)
{
    KivFocalPoint point;
    point.SetName("Target");
    EXPECT_TRUE(point.IsCullable());
    m_cView.AddObject(&point);
    EXPECT_THAT(m_cApp.Messages(),
                testing::Contains(testing::HasSubstr("'Target' does not support 3D rendering")));
    m_cView.RemoveObject(&point);
}

TEST_F(ViewportScene, ABoxSelectsWhatLiesWhollyInsideIt)
{
    CBlock inside({{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}});
    // Its far side lies at x = 5, right on the face of the box used below, and that already counts
    // as outside.
    CBlock touching({{1.0f, 1.0f, 1.0f}, {5.0f, 2.0f, 2.0f}});
    CBlock hidden({{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}});
    CBlock insideHidden({{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}});
    hidden.SetHidden(true);
    // Not added itself: the view reaches it through its parent. The hidden parent is not selected,
    // but its child is still tested.
    hidden.AddChild(&insideHidden);
    for (CBlock* block : {&inside, &touching, &hidden})
    {
        m_cView.AddObject(block);
    }

    const KivBox box({0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f});
    m_cView.SelectInBox(box);
    EXPECT_TRUE(inside.IsSelected());
    EXPECT_FALSE(touching.IsSelected());
    EXPECT_FALSE(hidden.IsSelected());
    EXPECT_TRUE(insideHidden.IsSelected());
    // One call with false drops the old selection. With Control down there is no second call, so
    // the box adds to what is selected.
    EXPECT_THAT(m_cApp.m_vSelectAllCalls, ElementsAre(false));

    m_cApp.m_bControlDown = true;
    m_cView.SelectInBox(box);
    EXPECT_THAT(m_cApp.m_vSelectAllCalls, ElementsAre(false));
}

TEST_F(ViewportScene, FramingTheSelectionNeedsOne)
{
    CBlock block({{10.0f, 10.0f, 0.0f}, {12.0f, 12.0f, 2.0f}});
    m_cView.AddObject(&block);
    Kiv3dCamera& camera = *m_cView.GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera();
    const KivMatrix4 before = camera.GetMatrix();

    m_cView.ZoomSelected(true);
    EXPECT_EQ(camera.GetMatrix(), before);

    block.SetSelected(true);
    m_cView.ZoomSelected(true);
    EXPECT_NE(camera.GetMatrix(), before);
}

TEST_F(ViewportScene, AnObjectThatCannotBeDrawnIsAddedWithAWarning)
{
    // Leaves Supports3DRendering() to the base class. The missing support costs a warning, not the
    // place in the list.
    class CFlat final : public KivDisplayObject
    {
    public:
        KivGuid GetClassId() const override { return {}; }
        std::string GetTypeName() const override { return "Flat"; }
    } flat;
    flat.SetName("Flat");
    m_cView.AddObject(&flat);
    EXPECT_THAT(Objects(), ElementsAre(&flat));
    EXPECT_TRUE(m_cApp.Printed("'Flat' does not support 3D rendering"));
}

} // namespace
