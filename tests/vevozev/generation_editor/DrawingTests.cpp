/*
 * Renders the generation editor into its view and compares grabbed pixels, usually from before and
 * after one change, so no reference images are needed. The Drawing tests share a small graph built
 * in the constructor and turn layout points into image pixels through PixelAt; they run once in
 * portrait and once in landscape. The other tests check the visible rectangle, a repeated start of
 * the GL objects, pictures that cannot be loaded, and the messages of a failed font file read. The
 * editor's clock moves only when the fixture or a test advances it, so frames of an animation can
 * be grabbed at chosen moments.
 */
#include "tests/vevozev/generation_editor/EditorFixture.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include "generation/CollisionObject.h"
#include "generation/Generator.h"
#include "generation_editor/FontFile.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

/// Counts the menus that show while it lives, and closes each as it shows.
class CMenuCounter : public QObject
{
public:
    // A filter on the application object sees the events bound for any object of its thread, so
    // menus created inside the editor are caught without a pointer to them.
    CMenuCounter() { QApplication::instance()->installEventFilter(this); }
    ~CMenuCounter() override { QApplication::instance()->removeEventFilter(this); }
    CMenuCounter(const CMenuCounter&) = delete;
    CMenuCounter& operator=(const CMenuCounter&) = delete;

    int m_iShown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show)
        {
            ++m_iShown;
            // The close is queued instead of called here, so the menu finishes showing first; a
            // menu that runs its own event loop gets the call inside that loop. With the menu as
            // context, the call is dropped if the menu dies earlier.
            QTimer::singleShot(0, menu, &QWidget::close);
        }
        return false;
    }
};

/// The editor drawn into its view, with a root, a branch generator and a leaf generator above it.
class Drawing : public testing::TestWithParam<bool>
{
protected:
    Drawing() : m_cEditor(GetParam())
    {
        m_pBranches = &m_cEditor.Add("Branches", 1, m_cEditor.Root());
        m_pLeaves = &m_cEditor.Add("Leaves", 2, *m_pBranches);
        m_cEditor.Add("Twigs", 1, *m_pBranches);
        m_cEditor.m_cApp.Settle();
        m_cEditor.m_pView->show();
        // ASSERT cannot be used in a constructor, so a window that is not exposed in time is
        // recorded as a failure and the set-up goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_cEditor.m_pView.get()));
        m_cEditor.Show();
    }

    QImage Grab(const char* name = "")
    {
        QImage picture = m_cEditor.m_pView->grabFramebuffer();
        // A folder to keep the pictures in, for looking at them.
        if (const char* folder = std::getenv("ARBOLIX_SCREENSHOTS"))
        {
            // The name "_moving" in landscape gives generation_editor_landscape_moving.png. Grabs
            // without a name share one file per orientation, so the last one stays.
            picture.save(QString("%1/generation_editor_%2%3.png")
                             .arg(folder, GetParam() ? "landscape" : "portrait", name));
        }
        return picture;
    }

    QRgb PixelAt(const QImage& picture, const KivVector2& layout)
    {
        const QPointF point = m_cEditor.WidgetPoint(layout);
        // Widget points are in logical pixels while the grabbed picture holds device pixels. At a
        // ratio of 2, the widget point (200, 150) is read at pixel (400, 300).
        const double ratio = picture.devicePixelRatio();
        return picture.pixel(static_cast<int>(point.x() * ratio),
                             static_cast<int>(point.y() * ratio));
    }

    CEditorFixture m_cEditor;
    CGenerator* m_pBranches = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

TEST_P(Drawing, BoxesOfDifferentKindsLookDifferentAndSitWhereTheyAreHit)
{
    const QImage picture = Grab();
    ASSERT_FALSE(picture.isNull());
    // The corner stands for the background, so the framing has to leave it free of boxes and
    // links.
    const QRgb background = picture.pixel(2, 2);
    const QRgb branches =
        PixelAt(picture, m_pBranches->GetEditorPosition() + KivVector2{0.0f, 0.3f});
    const QRgb leaves = PixelAt(picture, m_pLeaves->GetEditorPosition() + KivVector2{0.0f, 0.3f});
    EXPECT_NE(branches, background);
    EXPECT_NE(leaves, background);
    EXPECT_NE(branches, leaves);
}

TEST_P(Drawing, SelectingABoxTintsIt)
{
    // The colour is sampled 0.3 off the point that is clicked, at the same place in both pictures,
    // so only the selection can account for a difference.
    const KivVector2 at = m_pLeaves->GetEditorPosition() + KivVector2{0.0f, 0.3f};
    const QRgb before = PixelAt(Grab(), at);
    m_cEditor.Press(m_pLeaves->GetEditorPosition());
    m_cEditor.Release(m_pLeaves->GetEditorPosition());
    ASSERT_TRUE(m_pLeaves->IsSelected());
    EXPECT_NE(PixelAt(Grab(), at), before);
}

// The picture is taken while the button is still down. Both the old and the new place are compared
// with the picture from before the press, so a box that was merely copied, or one that vanished,
// fails one of the two checks.
TEST_P(Drawing, AMovedBoxLeavesItsPlaceAndFollowsTheMouse)
{
    const KivVector2 home = m_pLeaves->GetEditorPosition();
    const KivVector2 away = home + KivVector2{1.5f, -1.5f};
    const QImage before = Grab();
    m_cEditor.Press(home);
    m_cEditor.DragTo(home, away);
    const QImage during = Grab("_moving");
    EXPECT_NE(PixelAt(during, home + KivVector2{0.0f, 0.3f}),
              PixelAt(before, home + KivVector2{0.0f, 0.3f}));
    EXPECT_NE(PixelAt(during, away + KivVector2{0.0f, 0.3f}),
              PixelAt(before, away + KivVector2{0.0f, 0.3f}));
    m_cEditor.Release(away);
}

TEST_P(Drawing, ALinkRunsOnUnderTheBoxesAtItsEnds)
{
    CLink* toLeaves = nullptr;
    for (CLink* link : m_cEditor.Model().GetLinks())
    {
        // Keeps the link that ends at the leaf generator and passes over the others; without one
        // the pointer stays null and the assertion below stops the test.
        toLeaves = link->GetTarget() == m_pLeaves ? link : toLeaves;
    }
    ASSERT_NE(toLeaves, nullptr);
    const KivVector2 from = m_pBranches->GetEditorPosition();
    const KivVector2 to = m_pLeaves->GetEditorPosition();
    // Points of the curve inside the square of each end's box, where the icon's round picture
    // leaves the corner clear.
    const auto curveAt = [&](float y)
    {
        // The share of the way up from the lower box to the upper one. The two boxes must differ
        // in height, or this divides by zero.
        const float t = (y - from.y) / (to.y - from.y);
        // An S-shaped step: t = 0 gives about 0.002, t = 0.5 gives exactly 0.5 and t = 1 about
        // 0.998. The x below therefore runs from 0.5 right of the lower box to 0.5 left of the
        // upper one, with most of the sideways travel near the middle.
        const float step = 1.0f / (1.0f + std::exp(-(12.0f * t - 6.0f)));
        return KivVector2{from.x + 0.5f + (to.x - 0.5f - from.x - 0.5f) * step, y};
    };
    // Only the link's selection changes between the two pictures, so a changed pixel inside a
    // box's square shows that the link is drawn there.
    const QImage before = Grab();
    toLeaves->SetSelected(true);
    const QImage selected = Grab("_link_selected");
    for (const KivVector2& point : {curveAt(from.y + 0.88f), curveAt(to.y - 0.95f)})
    {
        const QPointF pixel = m_cEditor.WidgetPoint(point) * before.devicePixelRatio();
        // One changed pixel in the 3 by 3 block around the point is enough, which allows for
        // rounding to whole pixels.
        bool changed = false;
        for (int dx = -1; dx <= 1; ++dx)
        {
            for (int dy = -1; dy <= 1; ++dy)
            {
                const QPoint at(static_cast<int>(pixel.x()) + dx, static_cast<int>(pixel.y()) + dy);
                changed = changed || before.pixel(at) != selected.pixel(at);
            }
        }
        EXPECT_TRUE(changed) << point.x << ", " << point.y;
    }
}

TEST_P(Drawing, NothingIsDrawnBelowTheRootAndAPressThereOpensNothing)
{
    const KivVector2 belowRoot{0.0f, -2.5f};
    const KivVector2 forcesIcon{-1.98f, -1.875f};
    const QRgb empty = PixelAt(Grab(), belowRoot);
    CCollisionObject* shape = CreateCollisionObject(&m_cEditor.Model());
    shape->SetSelected(true);
    m_cEditor.m_cApp.Settle();
    EXPECT_EQ(PixelAt(Grab("_collision_selected"), belowRoot), empty);

    const auto menusOpenedBy = [&](const KivVector2& at)
    {
        // Every menu that shows is counted and closed, however soon it closes itself again.
        CMenuCounter counter;
        m_cEditor.Press(at);
        m_cEditor.Release(at);
        // Runs the event loop for a moment so that menus opened late are counted and the queued
        // closes are carried out before the counter goes.
        QTest::qWait(100);
        return counter.m_iShown;
    };
    // The forces icon serves as the control: it shows that a press does open a menu and that the
    // counter notices it, which gives the zero below its meaning.
    EXPECT_EQ(menusOpenedBy(forcesIcon), 1) << "The forces row has its menu";
    EXPECT_EQ(menusOpenedBy(belowRoot), 0);
}

// Unlike Drawing, this has no set-up, so the test builds an editor whose tree holds nothing but
// what a new model starts with.
class LoneRoot : public testing::TestWithParam<bool>
{
};

TEST_P(LoneRoot, TheStartHintIsInView)
{
    CEditorFixture editor(GetParam());
    editor.Show();
    const KivRect& view = editor.m_pEditor->GetGrid().GetView();
    // The hint's text reaches 4.56 above the root, or starts 3 right of it in landscape.
    EXPECT_TRUE(view.Contains(GetParam() ? KivVector2{8.0f, 0.0f} : KivVector2{0.0f, 4.6f}));
}

TEST(EditorView, ANewContextStartsFromTheStandardFrame)
{
    CEditorFixture editor(false);
    editor.Show();
    editor.m_pView->makeCurrent();
    editor.m_pEditor->InitializeObjectsGL();
    editor.m_pEditor->Zoom(KivDisplaySystem::EZoom::All);
    // This has to stay a reference to the grid's own rectangle, because the checks at the end read
    // the new frame through it. The first assertion makes sure that zooming to the lone root left
    // the point (10, 30) outside.
    const KivRect& view = editor.m_pEditor->GetGrid().GetView();
    ASSERT_FALSE(view.Contains({10.0f, 30.0f}));

    // As when the dock moves to another window and its view gets a new context.
    editor.m_pEditor->InitializeObjectsGL();
    editor.m_pView->doneCurrent();
    EXPECT_TRUE(view.Contains({-10.0f, -3.0f}));
    EXPECT_TRUE(view.Contains({10.0f, 30.0f}));
}

TEST(EditorView, TheGroundPictureIsDrawnWithWhatIsBoundWhenItFailedToLoad)
{
    CEditorFixture editor(false);
    editor.m_pView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.m_pView.get()));
    editor.Show();
    // A program folder without the editor's pictures.
    const CTempFolder folder;
    editor.m_cApp.m_strFolder = folder.Path();
    editor.m_pView->makeCurrent();
    editor.m_pEditor->InitializeObjectsGL();
    editor.m_pView->doneCurrent();
    editor.m_cApp.TakeMessages();

    // Both samples lie at the same height, one inside the quad and one to its right. Lightness
    // runs from 0 to 255, and the margin of 20 keeps slight shading differences from passing.
    const QImage picture = editor.m_pView->grabFramebuffer();
    const auto at = [&](const KivVector2& point)
    {
        const QPointF pixel = editor.WidgetPoint(point) * picture.devicePixelRatio();
        return QColor(picture.pixel(static_cast<int>(pixel.x()), static_cast<int>(pixel.y())));
    };
    // The quad lightens the ground band where the picture would be.
    EXPECT_GT(at({4.5f, -1.8f}).lightness(), at({7.0f, -1.8f}).lightness() + 20);
}

INSTANTIATE_TEST_SUITE_P(Orientations, LoneRoot, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

INSTANTIATE_TEST_SUITE_P(Orientations, Drawing, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

} // namespace

// The test stands after the instantiation of its suite but still runs in both orientations, since
// the suites are expanded when the test program starts.
TEST_P(Drawing, TheFrameThatEndsACollapseShowsNoLinkToTheFoldedGenerators)
{
    const KivVector2 at = m_pBranches->GetEditorPosition();
    const QPointF point = m_cEditor.WidgetPoint(at);
    m_cEditor.Press(at);
    m_cEditor.Release(at);
    // Follows the order in which Qt reports a double click: press, release, double click, release.
    QMouseEvent click(QEvent::MouseButtonDblClick, point, m_cEditor.m_pView->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_cEditor.m_pView.get(), &click);
    m_cEditor.Release(at);
    ASSERT_TRUE(m_pBranches->m_bCollapsed);
    // A tenth of a second leaves the glide under way, so this grab draws a frame in the middle of
    // it.
    m_cEditor.m_cApp.m_dTime += 0.1;
    m_cEditor.m_pEditor->IdleStep();
    Grab("_collapsing");

    // The glide ends: the last frame it asks for is the picture that stays.
    m_cEditor.m_cApp.m_dTime += 1.0;
    // False means that no further frame is wanted. If this last frame still held a link that the
    // next drawing leaves out, the two pictures would differ.
    EXPECT_FALSE(m_cEditor.m_pEditor->IdleStep());
    const QImage last = Grab("_collapsed");
    const QImage later = Grab();
    EXPECT_EQ(last, later);
}

TEST(FontFile, AFileThatCannotBeReadWholeSaysWhyInTheSystemsWords)
{
    CTestApp app;
    const CTempFolder folder;
    const std::string empty = folder.Write("empty.fnt", "");
    EXPECT_EQ(ReadFontFile(folder.Write("font.fnt", "abc")), std::optional<std::string>("abc"));

    // The message ends with the system's text for errno, so a value left by an earlier call would
    // change it. With errno cleared, the empty file is expected to report the text of error 0.
    errno = 0;
    EXPECT_FALSE(ReadFontFile(empty).has_value());
    EXPECT_EQ(app.TakeMessages(),
              std::vector<std::string>{"<error>Font load failure - file seek failed on '" + empty +
                                       "' [" + std::strerror(0) + "]\n"});

    const std::string missing = folder.Path("missing.fnt");
    EXPECT_FALSE(ReadFontFile(missing).has_value());
    EXPECT_EQ(app.TakeMessages(),
              std::vector<std::string>{"<error>Font load failure - failed to load file '" +
                                       missing + "' [" + std::strerror(ENOENT) + "]\n"});
}
