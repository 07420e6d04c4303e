/*
 * Drives the whole main window with a sample tree open, and checks that docks, views and menus
 * follow the active model. The fixture opens the file and waits for the first compute, so each
 * test starts with the generators and their nodes in place. A test then changes the model or sends
 * input, and where it has changed the selection itself it announces that with SelectionChanged.
 * Docks and views take such changes up at later idle steps, not within the call. Checks of them
 * therefore wait with SettleUntil and assert afterwards, so that a wait that ran out shows up as a
 * failed expectation.
 */
#include "asset_panes/AssetPane.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/MaterialPane.h"
#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "document/TreeDocument.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "generation_editor/TimelineDock.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/RenderPass.h"
#include "property_editors/BezierSplineEditor.h"
#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyBar.h"
#include "property_editors/PropertyContainerWidget.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ScrollableToolboxItem.h"
#include "property_editors/SplineButton.h"
#include "property_editors/ToolboxMetrics.h"
#include "property_editors/ToolboxRect.h"
#include "shell/ColorTheme.h"
#include "shell/main_window/MainWindow.h"
#include "shell/main_window/SequenceWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tree_window/DisplaySystemGroupWidget.h"
#include "tree_window/DisplaySystemWidget.h"
#include "tree_window/TreeWindow.h"
#include "widgets/DoubleSpinBox.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace
{

using testing::ElementsAre;

/// The pixels of a grabbed view in the selection outline's cyan.
int CountOutlinePixels(const QImage& image)
{
    // Gives one known format without alpha, whatever the grab returned.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y)
    {
        for (int x = 0; x < rgb.width(); ++x)
        {
            const QColor colour = rgb.pixelColor(x, y);
            // Adds 1 for a pixel near pure cyan and 0 otherwise: (30, 220, 230) counts, while (60,
            // 220, 230) has too much red, as an edge blended with a light background would.
            count += colour.red() < 40 && colour.green() > 215 && colour.blue() > 215;
        }
    }
    return count;
}

/// Notes whether a widget has been painted since it was installed.
class CPaintWatch : public QObject
{
public:
    // The watch holds a reference and takes its filter off again when it ends, so the widget must
    // outlive it.
    explicit CPaintWatch(QWidget& widget) : m_rWidget(widget) { widget.installEventFilter(this); }
    ~CPaintWatch() override { m_rWidget.removeEventFilter(this); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Once set, the flag stays set, so a paint between two looks at it is not missed.
        m_bPainted = m_bPainted || event->type() == QEvent::Paint;
        return false;
    }

    bool m_bPainted = false;

private:
    QWidget& m_rWidget;
};

// Gives the staged folder as the application's own, so that what the window looks up from there
// does not depend on where the test program lies.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The main window with the sample oak open, as a user starts it.
class Docks : public CShellTest
{
protected:
    Docks()
    {
        // A fixed size, as some tests click at pixel positions or compare heights.
        m_cWindow.resize(1400, 900);
        m_cWindow.show();
        // ASSERT cannot be used in a constructor, so a failed open is reported and the constructor
        // goes on.
        EXPECT_TRUE(
            m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
        Settle();
        // Both conditions are needed: before the first compute has begun, IsComputing is false as
        // well, and alone it would end the wait too early.
        SettleUntil(
            [this]
            {
                const CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
                return model.HasComputedOnce() && !model.IsComputing();
            });
    }

    // Runs events for a fixed 200 milliseconds, for effects that have no condition to wait on.
    // Where there is one, SettleUntil is the better choice on a slow machine.
    static void Settle() { QTest::qWait(200); }

    /// Lets events run until `condition` holds, for at most a generous while, so that a loaded
    /// machine is waited for rather than outrun.
    template <typename TCondition>
    static bool SettleUntil(TCondition condition)
    {
        // Returns as soon as the condition holds, and false after 20 seconds without it. A
        // condition that can never hold therefore costs the full time before the test goes on.
        return QTest::qWaitFor(condition, 20000);
    }

    template <typename TDock>
    TDock& Dock(const char* name)
    {
        // Both name and type must match, so a dock of that name but another class gives null too.
        // The exception then fails the test with the name in its message, instead of a null
        // reference being used.
        auto* const dock = m_cWindow.findChild<TDock*>(name);
        if (dock == nullptr)
        {
            throw std::invalid_argument(std::string("No dock ") + name);
        }
        return *dock;
    }

    CGenerator& Generator(const std::string& name)
    {
        // The first generator of that name is returned, and the reference is valid only as long as
        // the model keeps it.
        for (CGenerator* generator : m_cWindow.GetActiveDocument()->GetModel().GetGenerators())
        {
            if (generator->GetName() == name)
            {
                return *generator;
            }
        }
        throw std::invalid_argument("No generator " + name);
    }

    /// The spin box on the bar's row at the end of `path`, a title for each level of groups.
    static CNumberSpinBox* SpinBoxOf(CPropertyBar& bar, const std::vector<QString>& path)
    {
        // Set by the first title that is found, so `path` needs at least one entry. `level` begins
        // at the toolbox's top rows and moves down to the children of each row found; a title
        // missing at its level ends the search with null.
        const CScrollableToolboxItem* row = nullptr;
        const std::vector<CScrollableToolboxItem*>* level = &bar.GetToolbox().GetItems();
        for (const QString& title : path)
        {
            const auto found = std::ranges::find(*level, title, &CScrollableToolboxItem::GetTitle);
            if (found == level->end())
            {
                return nullptr;
            }
            row = *found;
            level = &row->GetChildren();
        }
        // The spin boxes are children of the viewport and not of their row, so the right one is
        // found by position: its centre must lie within the band that the row spans.
        const QRect band = SpanRect(row->GetRow());
        for (auto* spin : bar.GetToolbox().viewport()->findChildren<CNumberSpinBox*>())
        {
            // Asks for visibility relative to the bar, so a box hidden by a closed group is passed
            // over even if the bar itself is not on the screen.
            if (spin->isVisibleTo(&bar) && band.contains(spin->geometry().center()))
            {
                return spin;
            }
        }
        return nullptr;
    }

    CStagedMainWindow m_cWindow;
};

TEST_F(Docks, EachDockShowsTheActiveModel)
{
    CTreeModel* const model = &m_cWindow.GetActiveDocument()->GetModel();
    EXPECT_TRUE(Dock<CPropertyBar>("dockPropertyBar").isVisible());
    // The docks belong to the window and not to the model, so these references can still be used
    // after the close below.
    auto& timeline = Dock<CTimelineDockWidget>("dockTimeline");
    auto& editor = Dock<CGenerationEditorDockWidget>("dockGenerationEditor");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.GetGenerationEditor()->GetTreeModel(), model);
    EXPECT_FALSE(Dock<QDockWidget>("dockTimeline").isVisible()) << "Hidden until asked for";
    for (const char* name :
         {"dockColorSets", "dockMaterials", "dockMeshes", "dockDisplacements", "dockMasks"})
    {
        EXPECT_EQ(Dock<CAssetPane>(name).GetTreeModel(), model) << name;
    }
    EXPECT_EQ(m_cWindow.GetDocks().size(), 8u);

    // Closing the model leaves no dock holding it.
    m_cWindow.SlotClose();
    // The docks let go at different times, so the wait asks for all of them together. The checks
    // that follow repeat each condition on its own, to tell which dock still holds on.
    SettleUntil(
        [&]
        {
            return editor.GetGenerationEditor()->GetTreeModel() == nullptr &&
                   Dock<CAssetPane>("dockMaterials").GetTreeModel() == nullptr &&
                   Dock<CPropertyBar>("dockPropertyBar").GetSelection().empty() &&
                   !timeline.GetPlayButton()->isEnabled();
        });
    EXPECT_EQ(editor.GetGenerationEditor()->GetTreeModel(), nullptr);
    EXPECT_EQ(Dock<CAssetPane>("dockMaterials").GetTreeModel(), nullptr);
    EXPECT_TRUE(Dock<CPropertyBar>("dockPropertyBar").GetSelection().empty());
    EXPECT_TRUE(timeline.GetGrowthCurveButton()->GetProperties().empty());
    EXPECT_TRUE(timeline.GetSeasonCurveButton()->GetProperties().empty());
    EXPECT_FALSE(timeline.GetPlayButton()->isEnabled());
}

TEST_F(Docks, TheTabsOfThePanesShowWholeNames)
{
    // The program's own style sheet, whose padding makes the tabs wider than the bare style's.
    ApplyColorTheme(EColorTheme::Dark);
    Settle();
    int shown = 0;
    // The main window makes the tab bars of its stacked docks direct children of itself; the
    // restriction leaves out tab bars deeper in the window, inside other widgets.
    for (const QTabBar* tabs : m_cWindow.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
    {
        for (int index = 0; tabs->isVisible() && index < tabs->count(); ++index)
        {
            // Full padding would be 28 pixels, and 20 are asked for. A name 60 pixels wide thus
            // needs a tab of at least 80, and the 8 pixels of slack allow for rounding and style
            // differences.
            const QString text = tabs->tabText(index);
            // The theme pads a tab by 14 pixels on each side; squeezed tabs lose that first.
            EXPECT_GE(tabs->tabRect(index).width(),
                      tabs->fontMetrics().horizontalAdvance(text) + 20)
                << text.toStdString();
            ++shown;
        }
    }
    EXPECT_GE(shown, 6) << "the generation editor and the five asset panes share one bar";
    // The style sheet belongs to the application, so without this it would stay on for the tests
    // that follow.
    qApp->setStyleSheet({});
}

TEST_F(Docks, ARedrawOfTheEditorReachesItsView)
{
    // The editor's gestures (a generator dragged, a hover) ask for their picture this way.
    QWidget* const view = Dock<CGenerationEditorDockWidget>("dockGenerationEditor")
                              .GetDisplayGroup()
                              ->GetDisplayWidget();
    // Installed before the request, so that a paint which comes at once is seen too.
    const CPaintWatch watch(*view);
    m_cWindow.RequestRedrawAll(false);
    SettleUntil([&] { return watch.m_bPainted; });
    EXPECT_TRUE(watch.m_bPainted);
}

TEST_F(Docks, ACollapseGlidesToItsEndWithNoOtherInput)
{
    auto& dock = Dock<CGenerationEditorDockWidget>("dockGenerationEditor");
    CGenerationEditor& editor = *dock.GetGenerationEditor();
    QWidget* const view = dock.GetDisplayGroup()->GetDisplayWidget();
    CGenerator& trunk = Generator("Trunk");
    ASSERT_TRUE(trunk.m_bHasDescendants);
    // Boxes still in motion from the opening would make the position taken below stale by the time
    // of the click.
    SettleUntil([&] { return !editor.IsGliding(); });

    const KivVector2 layout = editor.ToView(trunk.GetEditorPosition());
    const KivRect& shown = editor.GetGrid().GetView();
    const float unitsPerPixel = editor.GetGrid().GetUnitsPerPixel();
    // Turns a layout position into a pixel. The layout's y grows upwards and the widget's
    // downwards, hence the subtraction from the height. At 0.5 units per pixel in a view 400 high,
    // a point 50 units right of x0 and 50 above y0 lands at (100, 300).
    const QPoint pixel(static_cast<int>((layout.x - shown.x0) / unitsPerPixel),
                       view->height() - static_cast<int>((layout.y - shown.y0) / unitsPerPixel));
    QMouseEvent hover(QEvent::MouseMove, QPointF(pixel), QPointF(view->mapToGlobal(pixel)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Puts the pointer over the trunk's box before the double click, as a real mouse would, with
    // no button held.
    QApplication::sendEvent(view, &hover);
    QTest::mouseDClick(view, Qt::LeftButton, {}, pixel);
    // The flag changes with the click itself; only the movement of the boxes takes time.
    ASSERT_TRUE(trunk.m_bCollapsed);

    // Nothing moves the pointer again: the idle tick alone carries the boxes into the trunk.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.IsGliding(); }, 3000));
    // The same pixel serves again, as the trunk's own box stays in place while the others glide
    // into it.
    QTest::mouseDClick(view, Qt::LeftButton, {}, pixel);
    EXPECT_FALSE(trunk.m_bCollapsed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.IsGliding(); }, 3000));
    // A double click leaves its button held for the events that follow it in this program.
    QTest::mouseRelease(view, Qt::LeftButton, {}, pixel);
}

TEST_F(Docks, PlayRunsTheTimelineWithNoOtherInput)
{
    auto& timeline = Dock<CTimelineDockWidget>("dockTimeline");
    // The timeline starts hidden, and its button has to be on the screen to be clicked.
    timeline.show();
    Settle();
    QTest::mouseClick(timeline.GetPlayButton(), Qt::LeftButton);
    SettleUntil(
        [this] {
            return m_cWindow.GetActiveDocument()->GetModel().GetTimelineData().m_uiCurrentFrame > 0;
        });
    EXPECT_GT(m_cWindow.GetActiveDocument()->GetModel().GetTimelineData().m_uiCurrentFrame, 0u);
    // Stops the playback, so that it does not run on into the teardown of the window.
    QTest::mouseClick(timeline.GetStopButton(), Qt::LeftButton);
}

TEST_F(Docks, EachNewSelectionIsHighlightedAndMeasuredInTheTreeWindow)
{
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    const auto faces = [&]
    { return model.GetSelectedStatistics()[ERenderPass::Branches].m_nFaces; };
    // The count follows a selection within some frames, however many a loaded machine needs.
    const auto select = [&](const std::string& name)
    {
        // The wait ends when the count differs from this one, so two selections in a row must have
        // different numbers of branch faces; equal ones would use up the whole wait.
        const int before = faces();
        model.SetAllSelected(false, false);
        Generator(name).SetSelected(true);
        // Selecting a generator directly tells nobody, so the window has to be told before the
        // views and the bar follow.
        m_cWindow.SelectionChanged();
        Settle();
        SettleUntil([&] { return faces() != before; });
        EXPECT_TRUE(model.GetSelectedStatistics().m_cBounds.IsValid()) << name;
        return faces();
    };

    const int trunk = select("Trunk");
    EXPECT_TRUE(model.GetDrawState().m_bSelectionHighlight);
    // The trunk has faces, so a zero would mean that the selection was never measured.
    EXPECT_GT(trunk, 0);

    // Switched off, the highlight comes back with the next selection, which is counted anew.
    model.GetDrawState().m_bSelectionHighlight = false;
    const int twigs = select("Twigs");
    EXPECT_TRUE(model.GetDrawState().m_bSelectionHighlight);
    EXPECT_GT(twigs, trunk) << "There are many twigs, and one trunk";
}

TEST_F(Docks, TheViewCountsNothingSelectedOnceTheSelectionIsCleared)
{
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    CTreeWindow& view = *m_cWindow.GetActiveTreeWindow();
    for (const ESelectionStyle style :
         {ESelectionStyle::Outline, ESelectionStyle::Wire, ESelectionStyle::Box})
    {
        // Names the style in the message of any failure inside the loop.
        SCOPED_TRACE(static_cast<int>(style));
        model.GetDrawState().m_eSelectionStyle = style;
        model.SetAllSelected(false, false);
        Generator("Trunk").SetSelected(true);
        m_cWindow.SelectionChanged();
        Settle();
        // The status text shows that the view has counted the selection. Without this wait the
        // clearing below could come before anything was counted, and would then prove nothing.
        SettleUntil([&] { return view.GetStatusText().find(" selected)") != std::string::npos; });
        EXPECT_THAT(view.GetStatusText(), testing::HasSubstr(" selected)"));

        // Cleared while the tree computes anew, as after Randomize.
        m_cWindow.RandomizeActiveTree();
        // Comes directly after Randomize, with no events in between, so the deselection meets a
        // tree that is still to be computed.
        m_cWindow.SelectAll(false);
        Settle();
        SettleUntil([&] { return view.GetStatusText().find("selected") == std::string::npos; });
        // Bounds that are not valid mean that no selected geometry was measured.
        EXPECT_FALSE(model.GetSelectedStatistics().m_cBounds.IsValid());
        EXPECT_THAT(view.GetStatusText(), testing::Not(testing::HasSubstr("selected")));
    }
}

TEST_F(Docks, AnEditInThePropertyBarClearsTheSelectionOutline)
{
    CTreeWindow& tree = *m_cWindow.GetActiveTreeWindow();
    auto* const view = dynamic_cast<QOpenGLWidget*>(tree.GetHostWidget());
    ASSERT_NE(view, nullptr);
    // The picture may hold cyan pixels of its own, so the later counts are compared with this one
    // and not with zero.
    const int unselected = CountOutlinePixels(view->grabFramebuffer());

    CGenerator& leaves = Generator("Leaves");
    auto& bar = Dock<CPropertyBar>("dockPropertyBar");
    m_cWindow.GetActiveDocument()->GetModel().SetAllSelected(false, false);
    leaves.SetSelected(true);
    m_cWindow.SelectionChanged();
    // Waits for the bar first, as the spin box to type into is on the page of this generator.
    SettleUntil([&] { return bar.GetSelection().size() == 1; });
    Settle();
    const int outlined = CountOutlinePixels(view->grabFramebuffer());
    ASSERT_GT(outlined, unselected + 1000) << "the outline of the leaves";

    // Typed as a user types it: the number of leaves, closed with Return.
    // The bar lays its rows out at its idle steps, which a loaded machine makes late.
    CNumberSpinBox* spin = nullptr;
    // The pointer is assigned within the condition, so the box found by the last try is the one
    // used below. The path leads through the group Generation and its group Absolute to the row
    // Number.
    SettleUntil(
        [&] {
            return (spin = SpinBoxOf(bar, {"Generation", "Absolute", "Number"})) != nullptr;
        });
    ASSERT_NE(spin, nullptr) << "Generation > Number in the bar";
    QLineEdit& text = *spin->findChild<QLineEdit*>();
    // With the old text selected, the typed digits replace it instead of being added to it.
    text.selectAll();
    QTest::keyClicks(&text, "12");
    QTest::keyClick(&text, Qt::Key_Return);
    const CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    // The edit passes through three states in turn: pending in the generator, a compute needed in
    // the model, and the compute itself. The wait below asks that none of them holds, since
    // testing one alone could end it in the gap before the next begins.
    const CSplineProperty& number = CModelFixture::Curve(leaves, "Generation:Absolute:Number");
    // The generator takes the value in at the next frame, which then computes.
    SettleUntil(
        [&] { return !leaves.IsUpdatePending() && !model.NeedsCompute() && !model.IsComputing(); });
    Settle();
    // Stops here if the value was not taken in, as the outline counts below say something only
    // after a real edit.
    ASSERT_EQ(number.GetValue(), 12.0f);

    // The leaves are still selected and counted; what has gone is only their outline.
    EXPECT_THAT(tree.GetStatusText(), testing::HasSubstr(" selected)"));
    // The preference to highlight the selected generators' nodes is on by default.
    EXPECT_LT(CountOutlinePixels(view->grabFramebuffer()), unselected + 200)
        << "before the edit: " << outlined;

    // Back from another program, the document area announces the same window again and asks for
    // a redraw, which the idle step serves after any selection change.
    auto& documents = *m_cWindow.findChild<QMdiArea*>("DocumentArea");
    const CPaintWatch watch(*view);
    // Emits the signal by hand, with the window that is current already, so nothing but the
    // announcement itself can cause the redraw.
    emit documents.subWindowActivated(documents.currentSubWindow());
    SettleUntil([&] { return watch.m_bPainted; });
    EXPECT_LT(CountOutlinePixels(view->grabFramebuffer()), unselected + 200)
        << "back in front, before the edit: " << outlined;
}

TEST_F(Docks, TheWindowStaysWithinTheScreenWhateverTheDocksShow)
{
    // A generator's long page and the colour set's controls scroll in their docks; neither may
    // push the console below the screen's edge.
    const QRect screen = m_cWindow.screen()->availableGeometry();
    m_cWindow.GetActiveDocument()->GetModel().SetAllSelected(false, false);
    Generator("Trunk").SetSelected(true);
    m_cWindow.SelectionChanged();
    // The page has to be in the bar before heights are compared, as it is the long page that could
    // push the window open.
    SettleUntil([this]
                { return Dock<CPropertyBar>("dockPropertyBar").GetSelection().size() == 1; });
    Settle();
    ASSERT_EQ(Dock<CPropertyBar>("dockPropertyBar").GetSelection().size(), 1u);
    // Brings the pane to the front of its stack, so that its controls take part in the layout, and
    // the hidden timeline adds its height as well.
    Dock<CAssetPane>("dockColorSets").raise();
    Dock<QDockWidget>("dockTimeline").show();
    Settle();
    EXPECT_LE(m_cWindow.frameGeometry().height(), screen.height());
    const auto& console = Dock<QDockWidget>("dockConsole");
    // The point at height() lies one below the console's last row, while QRect::bottom() is the
    // last row itself, hence the 1. On a screen of rows 0 to 899, a console that ends at the edge
    // gives 900, and 899 + 1 allows it.
    EXPECT_LE(console.mapToGlobal(QPoint(0, console.height())).y(), screen.bottom() + 1);

    // A smaller screen, or a window the user made shorter, is as good as this one.
    m_cWindow.resize(1400, 640);
    // A layout whose docks need more room than this would hold the window above 640, and the wait
    // would run out.
    SettleUntil([this] { return m_cWindow.height() <= 640; });
    EXPECT_LE(m_cWindow.height(), 640);
}

TEST_F(Docks, ThePropertyBarFollowsTheSelectionAndAClickInTheEditorClearsIt)
{
    auto& bar = Dock<CPropertyBar>("dockPropertyBar");
    EXPECT_TRUE(bar.GetSelection().empty()) << "The page of buttons";

    CGenerator& limbs = Generator("Limbs");
    m_cWindow.GetActiveDocument()->GetModel().SetAllSelected(false, false);
    limbs.SetSelected(true);
    m_cWindow.SelectionChanged();
    // The size is tested before the first element is read, as the bar is empty until it follows.
    SettleUntil([&] { return bar.GetSelection().size() == 1 && bar.GetSelection()[0] == &limbs; });
    EXPECT_THAT(bar.GetSelection(), ElementsAre(&limbs));
    EXPECT_THAT(bar.windowTitle().toStdString(), testing::EndsWith("Limbs"));

    // While nodes are edited, a node shows its own edits.
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    // Clears the generator before the change of mode, so that the limb is all that is selected
    // while nodes are edited. The way back does the same in reverse.
    model.SetAllSelected(false, false);
    model.SetNodeEditing(true);
    CNode* const limb = limbs.GetNodes().at(0);
    limb->SetSelected(true);
    m_cWindow.SelectionChanged();
    SettleUntil([&] { return bar.GetSelection().size() == 1 && bar.GetSelection()[0] == limb; });
    // The bar holds its objects as KivPlugin pointers, so the node is converted to the same type
    // for the comparison.
    EXPECT_THAT(bar.GetSelection(), ElementsAre(static_cast<KivPlugin*>(limb)));
    model.SetAllSelected(false, false);
    model.SetNodeEditing(false);
    limbs.SetSelected(true);
    m_cWindow.SelectionChanged();
    SettleUntil([&] { return bar.GetSelection().size() == 1 && bar.GetSelection()[0] == &limbs; });

    // A click on the editor's empty corner deselects, and the bar hears of it.
    auto& editor = Dock<CGenerationEditorDockWidget>("dockGenerationEditor");
    QWidget* const view = editor.GetDisplayGroup()->GetDisplayWidget();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, 8));
    SettleUntil([&] { return !limbs.IsSelected() && bar.GetSelection().empty(); });
    EXPECT_FALSE(limbs.IsSelected());
    EXPECT_TRUE(bar.GetSelection().empty());

    // The wind source belongs to the window's scene, not the model; the same click lets it go.
    bar.SlotEditWindProperties();
    // The wait is for one object in the bar and not for the model's selection, which the wind
    // source does not enter.
    SettleUntil([&] { return bar.GetSelection().size() == 1; });
    ASSERT_EQ(bar.GetSelection().size(), 1u);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(8, 8));
    SettleUntil([&] { return bar.GetSelection().empty(); });
    EXPECT_TRUE(bar.GetSelection().empty());

    // The bar's button for the window's properties, which leaves only the window selected.
    limbs.SetSelected(true);
    // The limbs are selected beforehand, so that the checks below can show that the window's
    // properties replace a selection and do not add to it.
    m_cWindow.ShowWindowProperties();
    SettleUntil([&] { return bar.GetSelection().size() == 1; });
    ASSERT_EQ(bar.GetSelection().size(), 1u);
    EXPECT_EQ(bar.GetSelection()[0], static_cast<KivPlugin*>(m_cWindow.GetActiveDocument()));
    EXPECT_FALSE(limbs.IsSelected());
    EXPECT_TRUE(m_cWindow.GetActiveDocument()->IsSelected());
}

TEST_F(Docks, TheMeshPaneAddsItsForcesAndLinksItsZonesThroughTheWindow)
{
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    CAssetPaneHost& host = CAssetPaneHost::Get();

    // The second mesh of the library, not the ninth force type.
    model.GetAssets().AddMesh("Rock", 7);
    model.GetAssets().AddMesh("Wall", 8);
    // The sample may bring forces of its own, so the check is for one more than before.
    const size_t forces = model.GetForces().size();
    // The argument is an index into the mesh library counted from zero, so 1 gives "Wall", as the
    // name of the new force confirms.
    CForceObject* const force = host.AddMeshForce(1);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(model.GetForces().size(), forces + 1);
    EXPECT_EQ(force, model.GetForceAddedLast());
    EXPECT_EQ(force->GetForceType(), FT_MESH);
    EXPECT_EQ(force->GetName(), "Wall");

    // A new generator under the root, linked by the editor, which shows it.
    CGenerator* const root = model.GetTreeGenerator();
    ASSERT_NE(root, nullptr);
    CGenerator* const child = CreateGenerator(&model, model.GetNodeTemplate(0));
    child->SetLevel(1);
    ASSERT_TRUE(host.LinkInGenerationEditor(*root, *child));
    CTreeModel::Generators parents;
    // Fills `parents` with the generators that link to the child. Exactly the root is expected, so
    // a second link would fail as well.
    model.GetLinkSources(child, parents);
    EXPECT_THAT(parents, ElementsAre(root));

    // Without a tree window there is nothing to add to or link in.
    Answer({QMessageBox::No});
    // The answer is set up before the close, so that a question raised by it finds its No waiting.
    m_cWindow.SlotClose();
    SettleUntil([this] { return m_cWindow.GetActiveTreeWindow() == nullptr; });
    EXPECT_EQ(host.AddMeshForce(0), nullptr);
}

TEST_F(Docks, TheMaterialPaneGoesToTheColorSetOfItsMaterial)
{
    CAssets& assets = m_cWindow.GetActiveDocument()->GetModel().GetAssets();
    ASSERT_GE(assets.GetColorSets().size(), 2u);
    const SColorSet& second = assets.GetColorSets()[1];
    auto& colorSets = Dock<CAssetPane>("dockColorSets");
    auto& materials = Dock<CAssetPane>("dockMaterials");
    // Written straight into the library, which the pane does not notice by itself, hence the
    // Refresh that follows.
    assets.GetMaterials()[materials.GetCurrentIndex()].ColorID = second.ID;
    materials.Refresh();
    // Puts another pane in front of the colour sets, so that the visibility checked at the end can
    // only come from the click.
    Dock<CAssetPane>("dockMeshes").raise();
    Settle();
    ASSERT_NE(colorSets.GetCurrentIndex(), 1);

    QTest::mouseClick(materials.findChild<QWidget*>("m_pwGotoColorSet"), Qt::LeftButton);
    // A pane behind another tab has an empty visible region, so this waits for the right set and
    // for the pane to be raised.
    SettleUntil(
        [&] { return colorSets.GetCurrentIndex() == 1 && !colorSets.visibleRegion().isEmpty(); });
    EXPECT_EQ(colorSets.GetCurrentIndex(), 1);
    EXPECT_FALSE(colorSets.visibleRegion().isEmpty()) << "raised above the other panes";
}

TEST_F(Docks, AColorSetDroppedOnTheTreeShowsInTheMaterialPane)
{
    CAssets& assets = m_cWindow.GetActiveDocument()->GetModel().GetAssets();
    ASSERT_GE(assets.GetColorSets().size(), 3u);
    auto& materials = Dock<CAssetPane>("dockMaterials");
    auto* const combo = materials.findChild<QComboBox*>("m_pwColorSet");
    ASSERT_NE(combo, nullptr);

    // What a drop in node editing does to the material under it.
    assets.GetMaterials()[materials.GetCurrentIndex()].ColorID = assets.GetColorSets()[2].ID;
    m_cWindow.NotifyColorSetDropped();
    // The box lists the sets by name while the material refers to one by its ID, so the third
    // set's name shows that the pane has read the new ID.
    SettleUntil([&]
                { return combo->currentText().toStdString() == assets.GetColorSets()[2].Name; });
    EXPECT_EQ(combo->currentText().toStdString(), assets.GetColorSets()[2].Name);
}

/// The real renderer, with the path that the user would type.
class CTypedSequenceWindow : public CSequenceWindow
{
public:
    CTypedSequenceWindow(MainWindow& window, std::string path)
        : CSequenceWindow(window), m_strPath(std::move(path))
    {
    }
    // Stands in for the question to the user. The result true means that a path was chosen, and
    // the number of frames is not needed for it.
    bool ChooseSequencePath(std::string& path, int /*frameCount*/) override
    {
        path = m_strPath;
        return true;
    }

private:
    std::string m_strPath;
};

TEST_F(Docks, TheTimelineRendersEachFrameToItsOwnPictureAndRestoresTheWind)
{
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    // The setting is the opposite of the model's present wind, so the rendering has to switch the
    // wind and put it back. With equal values the check at the end would pass even if nothing were
    // restored.
    QSettings().setValue("preferences/export_sequence_wind", !model.IsWindOn());
    const bool windWas = model.IsWindOn();

    auto& timeline = Dock<CTimelineDockWidget>("dockTimeline");
    timeline.show();
    timeline.Refresh();
    timeline.SlotGrowth(true);
    timeline.GetEndFrameBox()->setValue(3);
    // Setting the box changes only what it shows; this call hands the value over, as the end of an
    // edit would.
    timeline.EndFrameDone();
    Settle();

    const CTempFolder folder;
    CTypedSequenceWindow host(m_cWindow, folder.Path() + "/tree.png");
    timeline.SetSequenceHost(&host);
    timeline.SlotRender();
    Settle();

    // The end frame is included, so an end of 3 gives four pictures, 0 to 3. The number goes in
    // front of the suffix with five digits: `tree.png` becomes `tree_00000.png`. Comparing the
    // whole list also rules out stray files.
    EXPECT_EQ(
        QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files),
        QStringList({"tree_00000.png", "tree_00001.png", "tree_00002.png", "tree_00003.png"}));
    const QImage first(QString::fromStdString(folder.Path() + "/tree_00000.png"));
    const QImage last(QString::fromStdString(folder.Path() + "/tree_00003.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first, last) << "The tree grows between them";
    EXPECT_EQ(model.IsWindOn(), windWas);
    EXPECT_FALSE(timeline.IsRendering());
}

TEST_F(Docks, TheShowMenuShowsTheCagesAndTheFileMenuWritesThemBesideAnExport)
{
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    QAction* show = nullptr;
    int cageEntries = 0;
    // Goes through submenus as well, so a second entry for the cages would be counted wherever it
    // stood.
    for (QMenu* menu : m_cWindow.menuBar()->findChildren<QMenu*>())
    {
        for (QAction* action : menu->actions())
        {
            const bool cages = action->text().remove('&').contains("cages", Qt::CaseInsensitive);
            // Only entries with a check mark count, as a command that writes the cages to a file
            // mentions them too.
            cageEntries += cages && action->isCheckable() ? 1 : 0;
            show = cages && menu->title() == "&Show" ? action : show;
        }
    }
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(cageEntries, 1) << "one entry shows the cages";
    // The flag may start either way, so each step is compared with this value and not with a fixed
    // one. The second trigger brings the start back.
    const bool shown = model.GetDrawFlags() & DRAW_CAGES;
    show->trigger();
    EXPECT_NE(bool(model.GetDrawFlags() & DRAW_CAGES), shown);
    EXPECT_EQ(show->isChecked(), !shown);
    show->trigger();
    EXPECT_EQ(bool(model.GetDrawFlags() & DRAW_CAGES), shown);

    const CTempFolder folder;
    ASSERT_TRUE(m_cWindow.ExportCagesTo(folder.Path() + "/tree.fbx"));
    // The cages get a name made from that of the export: the suffix is dropped, and `_cage.obj`
    // takes its place whatever the format of the export.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.Path() + "/tree_cage.obj")));
}

TEST_F(Docks, EditorsKeepTheirKeysFromTheMenus)
{
    // The tree's Hide has the key that the generation editor uses for its own.
    QAction* hide = nullptr;
    for (QAction* action : m_cWindow.findChildren<QAction*>())
    {
        if (action->shortcut() == QKeySequence("H"))
        {
            hide = action;
        }
    }
    ASSERT_NE(hide, nullptr);
    QAction* selectAll = nullptr;
    for (QAction* action : m_cWindow.findChildren<QAction*>())
    {
        if (action->shortcut() == QKeySequence::SelectAll)
        {
            selectAll = action;
        }
    }
    ASSERT_NE(selectAll, nullptr);
    int hidden = 0;
    int selected = 0;
    // Counts how often the menu's actions run, which tells whether a key reached the menu or
    // stayed with the widget in focus.
    QObject::connect(hide, &QAction::triggered, [&hidden] { ++hidden; });
    QObject::connect(selectAll, &QAction::triggered, [&selected] { ++selected; });

    QWidget* editor = nullptr;
    for (auto* view :
         Dock<QDockWidget>("dockGenerationEditor").findChildren<CDisplaySystemWidget*>())
    {
        editor = view;
    }
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Qt first offers a key that is also a shortcut to the widget in focus, and the menu gets it
    // only if the widget declines. The editor has to claim H at that point, or the tree's Hide
    // would run.
    QTest::keyClick(editor, Qt::Key_H);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hidden, 0) << "The editor took H";
    EXPECT_EQ(selected, 1) << "It has no Ctrl+A of its own";

    // The window is the parent and deletes the editor along with itself.
    auto* curves = new CBezierSplineEditor(&m_cWindow, nullptr);
    curves->setFocus();
    QTest::keyClick(curves, Qt::Key_A, Qt::ControlModifier);
    // The count is still the 1 from the generation editor, so this key added nothing.
    EXPECT_EQ(selected, 1) << "The curve editor took Ctrl+A";

    auto* console = m_cWindow.findChild<QWidget*>("ConsoleView");
    console->setFocus();
    QTest::keyClick(console, Qt::Key_H);
    EXPECT_EQ(hidden, 1) << "Elsewhere the menu has it";
}

TEST_F(Docks, TheEditMenuCopiesPastesAndDuplicatesTheSelectedGenerators)
{
    // Finds an entry of the Edit menu by its text, mnemonic included. It announces the menu as
    // about to open on each call, since that is when entries are brought up to date; a reference
    // kept from earlier could show an old state.
    const auto entry = [this](const QString& text) -> QAction&
    {
        for (QAction* menu : m_cWindow.menuBar()->actions())
        {
            if (menu->text() != "&Edit")
            {
                continue;
            }
            // As the user opens it.
            emit menu->menu()->aboutToShow();
            for (QAction* action : menu->menu()->actions())
            {
                if (action->text() == text)
                {
                    return *action;
                }
            }
        }
        throw std::invalid_argument("No entry " + text.toStdString());
    };
    CTreeModel& model = m_cWindow.GetActiveDocument()->GetModel();
    const size_t before = model.GetGenerators().size();
    // The selection has a history of its own.
    // The bar follows the selection in the same pass that records it.
    auto& bar = Dock<CPropertyBar>("dockPropertyBar");
    const auto select = [&](const char* name)
    {
        model.SetAllSelected(false, false);
        CGenerator& generator = Generator(name);
        generator.SetSelected(true);
        m_cWindow.SelectionChanged();
        // Once the bar shows the generator, the selection is in the history too, so the next one
        // becomes a step of its own.
        SettleUntil(
            [&] { return bar.GetSelection().size() == 1 && bar.GetSelection()[0] == &generator; });
    };
    // Two selections, so that undoing the second has the first to go back to.
    for (const char* name : {"Twigs", "Limbs"})
    {
        select(name);
    }
    ASSERT_TRUE(entry("Undo se&lection").isEnabled());
    entry("Undo se&lection").trigger();
    EXPECT_FALSE(Generator("Limbs").IsSelected());
    EXPECT_TRUE(Generator("Twigs").IsSelected());
    // The undo changes the selection at once, but Redo is offered only after a later pass, so its
    // entry is looked up anew until it is enabled.
    SettleUntil([&] { return entry("Redo selec&tion").isEnabled(); });
    entry("Redo selec&tion").trigger();
    EXPECT_TRUE(Generator("Limbs").IsSelected());

    select("Twigs");

    EXPECT_FALSE(entry("&Paste").isEnabled()) << "Nothing copied yet";
    entry("&Copy").trigger();
    EXPECT_TRUE(entry("&Paste").isEnabled());
    EXPECT_TRUE(entry("Paste &into").isEnabled()) << "One generator was copied";
    entry("&Paste").trigger();
    SettleUntil([&] { return model.GetGenerators().size() == before + 1; });
    EXPECT_EQ(model.GetGenerators().size(), before + 1);
    entry("&Duplicate").trigger();
    SettleUntil([&] { return model.GetGenerators().size() == before + 2; });
    EXPECT_EQ(model.GetGenerators().size(), before + 2);

    // Paste and Duplicate are one step each, so two undos lead back to the number at the start.
    m_cWindow.SlotUndo();
    m_cWindow.SlotUndo();
    EXPECT_EQ(model.GetGenerators().size(), before);
}

TEST_F(Docks, UndoEmptiesThePropertyBarOnlyForWhatTheStepMayDelete)
{
    auto& bar = Dock<CPropertyBar>("dockPropertyBar");
    CTreeDocument& document = *m_cWindow.GetActiveDocument();
    CGenerator& limbs = Generator("Limbs");
    // Puts one object into the bar directly, without selecting it in the model. A failed ASSERT
    // leaves only this lambda, and the test goes on.
    const auto show = [&](KivPlugin* object)
    {
        bar.UpdateSelection({object}, true);
        ASSERT_THAT(bar.GetSelection(), ElementsAre(object));
    };
    // Encloses a change between the opening and the end of an undo step for the limbs, so that one
    // SlotUndo takes back exactly this change.
    const auto edit = [&](const std::function<void()>& change)
    {
        m_cWindow.AddUndoStep(&limbs, "property change");
        change();
        document.EndUndoAction();
    };

    // A value read back in place leaves the page as it is.
    show(&limbs);
    KivProperty& seed = *limbs.FindProperty("Random Seeds:Generation");
    edit([&] { seed.SetInt(seed.GetInt() + 1); });
    m_cWindow.SlotUndo();
    EXPECT_THAT(bar.GetSelection(), ElementsAre(&limbs));
    m_cWindow.SlotRedo();
    EXPECT_THAT(bar.GetSelection(), ElementsAre(&limbs));

    // Undoing an added row deletes the row's properties, which the page must let go of.
    auto& table = dynamic_cast<KivMultiProperty&>(*limbs.FindProperty("Materials:Branch"));
    edit([&] { table.AddInstance(); });
    // Shown after the row was added, so the page holds the properties of that row when the undo
    // deletes them.
    show(&limbs);
    m_cWindow.SlotUndo();
    EXPECT_TRUE(bar.GetSelection().empty());

    // Control points may go with any step.
    CNode& limb = *limbs.GetNodes().at(0);
    CControlPoint point(limb, 0);
    // The step changes nothing but a seed, which left the page alone above. Here the bar must
    // still be emptied, because it holds a control point.
    edit([&] { seed.SetInt(seed.GetInt() + 1); });
    show(&point);
    EXPECT_TRUE(bar.HasControlPointSelected());
    m_cWindow.SlotUndo();
    EXPECT_TRUE(bar.GetSelection().empty());
}

TEST_F(Docks, AMaterialPaneRefreshShowsTheLibraryAsItIsAndKeepsItsPropertiesHidden)
{
    auto& pane = Dock<CAssetMaterialPane>("dockMaterials");
    CAssets& assets = m_cWindow.GetActiveDocument()->GetModel().GetAssets();
    // The index is converted to an unsigned type below, where -1 would become a huge one.
    ASSERT_GE(pane.GetCurrentIndex(), 0);
    auto& names = *pane.findChild<QComboBox*>("m_pwNameCombo");
    assets.GetMaterials()[size_t(pane.GetCurrentIndex())].Name = "Renamed in the library";
    // The box still shows the old name, so only the refresh can bring in the new one.
    ASSERT_NE(names.currentText(), "Renamed in the library");

    m_cWindow.RefreshMaterialPane();
    EXPECT_TRUE(SettleUntil([&] { return names.currentText() == "Renamed in the library"; }));

    // Whatever the property bar does, the pane's own container stays empty and out of sight.
    m_cWindow.RefreshPropertyBar(true, true);
    // Toggled twice, so the mode is the same afterwards as before.
    m_cWindow.ToggleBasicMode();
    m_cWindow.ToggleBasicMode();
    m_cWindow.ClearPropertyBar();
    Settle();
    EXPECT_FALSE(pane.GetPropertyContainer().isVisible());
    EXPECT_TRUE(pane.GetPropertyContainer().GetToolbox().GetItems().empty());
}

TEST_F(Docks, TheViewMenuSwitchesThePropertyBarsVariances)
{
    QMenu* bar = nullptr;
    for (QAction* menu : m_cWindow.menuBar()->actions())
    {
        // For a menu other than View the list is empty, so its entries are passed over.
        for (QAction* action :
             menu->text() == "&View" ? menu->menu()->actions() : QList<QAction*>())
        {
            if (action->text() == "&Property bar")
            {
                bar = action->menu();
            }
        }
    }
    ASSERT_NE(bar, nullptr);
    // Announces the menu before each search, as its entries may be made or updated at that moment.
    // A missing entry throws, which the check for "&Sliders" relies on.
    const auto entry = [bar](const QString& text)
    {
        emit bar->aboutToShow();
        for (QAction* action : bar->actions())
        {
            if (action->text() == text)
            {
                return action;
            }
        }
        throw std::invalid_argument("No entry " + text.toStdString());
    };

    // Every ranged value has its slider, so there is no switch for them.
    EXPECT_THROW(entry("&Sliders"), std::invalid_argument);

    // The switch is a global that outlives the window. The first trigger turns it on from its off
    // state, and the second leaves it off again for the tests that follow.
    entry("&Variances")->trigger();
    EXPECT_TRUE(g_bVarianceMode);
    entry("&Variances")->trigger();
    EXPECT_FALSE(g_bVarianceMode);
}

} // namespace
