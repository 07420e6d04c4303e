#include "document/UndoHistory.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "gl/KivImage.h"
#include "model/TreeModel.h"
#include "shell/WindWizardDialog.h"
#include "shell/main_window/MainWindow.h"
#include "shell/tool_dialogs/SimplifyDialog.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <regex>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The box around a picture's opaque pixels, in pixels, and the opaque pixels of its bottom row.
struct SOpaqueBounds
{
    int m_iLeft = std::numeric_limits<int>::max();
    int m_iRight = -1;
    int m_iBottom = std::numeric_limits<int>::max();
    int m_iTop = -1;
    int m_iBottomLeft = std::numeric_limits<int>::max(); ///< Of the opaque pixels of row 0.
    int m_iBottomRight = -1;
};

SOpaqueBounds MeasureOpaque(const KivImage& picture)
{
    SOpaqueBounds bounds;
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            if (picture.GetPixel(x, y)[3] == 0)
            {
                continue;
            }
            bounds.m_iLeft = std::min(bounds.m_iLeft, x);
            bounds.m_iRight = std::max(bounds.m_iRight, x);
            bounds.m_iBottom = std::min(bounds.m_iBottom, y);
            bounds.m_iTop = std::max(bounds.m_iTop, y);
            if (y == 0)
            {
                bounds.m_iBottomLeft = std::min(bounds.m_iBottomLeft, x);
                bounds.m_iBottomRight = std::max(bounds.m_iBottomRight, x);
            }
        }
    }
    return bounds;
}

/// The square of the shot maker's view as shown, with the pixels that differ from the window's
/// background opaque; the cutout's cyan lines and the dot that marks the base are left out.
KivImage PreviewSubject(COpenGLShotMaker& view, const std::array<float, 4>& background)
{
    const QImage shown = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    const int side = std::min(shown.width(), shown.height());
    const int left = (shown.width() - side) / 2;
    const int top = (shown.height() - side) / 2;
    const auto channel = [](float value) { return static_cast<int>(std::lround(value * 255.0f)); };
    KivImage subject;
    subject.Allocate(side, side, 4);
    for (int y = 0; y < side; ++y)
    {
        for (int x = 0; x < side; ++x)
        {
            // The grabbed picture runs top down; ours bottom up, as the written shots do.
            const QColor colour = shown.pixelColor(left + x, top + side - 1 - y);
            const bool backdrop = std::abs(colour.red() - channel(background[0])) <= 2 &&
                                  std::abs(colour.green() - channel(background[1])) <= 2 &&
                                  std::abs(colour.blue() - channel(background[2])) <= 2;
            const bool overlay =
                (colour.red() < 30 && colour.green() > 225 && colour.blue() > 225) ||
                (colour.red() > 225 && colour.green() < 100 && colour.blue() < 60);
            subject.GetPixel(x, y)[3] = backdrop || overlay ? 0 : 255;
        }
    }
    return subject;
}

/// The counts of the tree window's status line.
struct SShownCounts
{
    int m_iTriangles = -1;
    int m_iBones = 0;

    bool operator==(const SShownCounts&) const = default;
};

void PrintTo(const SShownCounts& counts, std::ostream* out)
{
    *out << counts.m_iTriangles << " triangles, " << counts.m_iBones << " bones";
}

/// A tree made as a new user makes one, from File > New and the editor's template menu, saved in
/// a folder of the test's own, then simplified from the generation editor's Simplify button.
class SimplifyInWindow : public CShellTest
{
protected:
    SimplifyInWindow()
    {
        QSettings().setValue("Simplify/m_pwResolution", 3);
        m_cWindow.resize(1400, 900);
        m_cWindow.show();
        m_pDock = m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor");
        m_pDock->show();
        // This seed grows a trunk that does not break off part-way.
        CGenerator::SetSeedSource(1);
        Press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_NE(m_cWindow.GetActiveTreeWindow(), nullptr);
        Idle();
        Click(Find("Trunk"));
        AddTemplate("Foliage", "Branches with leaves");
        EXPECT_TRUE(Tree().Save(m_cFolder.Path("tree.qpm")));
    }

    /// A shortcut of the main window, once the window has the focus back from the dialogs.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        m_cWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_cWindow));
        QTest::keyClick(&m_cWindow, key, modifiers);
    }

    CTreeWindow& Tree() { return *m_cWindow.GetActiveTreeWindow(); }
    CTreeModel& Model() { return Tree().GetModel(); }
    CGenerationEditor& Editor() { return *m_pDock->GetGenerationEditor(); }

    /// Runs events until the tree owes no computation and its last edit is closed as an undo step.
    void Idle()
    {
        QTest::qWait(50);
        WaitUntil(
            [this] {
                return !Model().NeedsCompute() && !Model().IsComputing() &&
                       !Tree().IsUndoActionOpen();
            });
        QTest::qWait(50);
    }

    CGenerator& Find(const std::string& name)
    {
        for (CGenerator* generator : Model().GetGenerators())
        {
            if (generator->GetName() == name)
            {
                return *generator;
            }
        }
        throw std::invalid_argument("No generator " + name);
    }

    /// Clicks the generator's box in the editor's view.
    void Click(const CGenerator& generator)
    {
        QWidget* const view = Editor().GetHostWidget();
        const KivVector2 shown = Editor().ToView(generator.GetEditorPosition());
        const KivRect& area = Editor().GetGrid().GetView();
        const float unitsPerPixel = Editor().GetGrid().GetUnitsPerPixel();
        const QPoint point(static_cast<int>((shown.x - area.x0) / unitsPerPixel),
                           view->height() - static_cast<int>((shown.y - area.y0) / unitsPerPixel));
        QTest::mouseMove(view, point);
        QTest::mouseClick(view, Qt::LeftButton, {}, point);
        Idle();
    }

    void AddTemplate(const QString& folder, const QString& entry)
    {
        QMenu menu;
        Editor().BuildTemplateMenu(menu, QString::fromStdString(StagedPath("templates")));
        for (const QAction* sub : menu.actions())
        {
            for (QAction* action : sub->menu() ? sub->menu()->actions() : QList<QAction*>())
            {
                if (sub->text() == folder && action->text() == entry)
                {
                    action->trigger();
                    Idle();
                    return;
                }
            }
        }
        ADD_FAILURE() << "No template " << entry.toStdString();
    }

    /// The triangles and bones that the tree window's status line shows.
    SShownCounts ShownCounts()
    {
        const std::string status = Tree().GetStatusText();
        std::smatch match;
        SShownCounts counts;
        if (std::regex_search(status, match, std::regex(R"(^(\d+) triangles)")))
        {
            counts.m_iTriangles = std::stoi(match[1]);
        }
        if (std::regex_search(status, match, std::regex(R"((\d+) bones)")))
        {
            counts.m_iBones = std::stoi(match[1]);
        }
        return counts;
    }

    QPushButton* Button(const QString& text)
    {
        for (QPushButton* button : m_pDock->findChildren<QPushButton*>())
        {
            if (button->text() == text)
            {
                return button;
            }
        }
        ADD_FAILURE() << "No button " << text.toStdString();
        return nullptr;
    }

    /// Selects the generator, presses Simplify and, once the tool shows its first shot, runs
    /// `inDialog` on it and presses OK. The report that follows is answered.
    void Simplify(const std::string& name, const std::function<void(CSimplifyDialog&)>& inDialog)
    {
        Click(Find(name));
        Answer({QMessageBox::Ok});
        {
            CDialogDriver<CSimplifyDialog> driver(
                [&](CSimplifyDialog& dialog)
                {
                    WaitUntil(
                        [&]
                        {
                            return !dialog.GetShots().empty() && !dialog.GetShots()
                                                                      .front()
                                                                      .m_sCutoutMesh.Lods[0]
                                                                      .Vertices.empty();
                        });
                    inDialog(dialog);
                    QTest::mouseClick(dialog.m_pwButtonBox->button(QDialogButtonBox::Ok),
                                      Qt::LeftButton);
                });
            QTest::mouseClick(Button("Simplify"), Qt::LeftButton);
        }
        WaitUntil([this] { return !m_vBoxTexts.empty(); });
        Idle();
    }

    CTempFolder m_cFolder;
    CStagedMainWindow m_cWindow;
    CGenerationEditorDockWidget* m_pDock = nullptr;
};

TEST_F(SimplifyInWindow, FramesTheWholeSubjectInThePreviewAndInTheWrittenShot)
{
    std::string folder;
    KivImage preview;
    Simplify("Branches",
             [&](CSimplifyDialog& dialog)
             {
                 folder = dialog.GetOutputFolder();
                 preview = PreviewSubject(dialog.GetShotMaker(), Tree().GetBackgroundColor());
             });

    KivImage picture;
    ASSERT_TRUE(picture.Load(folder + "/shot_1/shot_1.tga"));
    ASSERT_EQ(picture.GetWidth(), 1024);
    for (const KivImage* shown : {&preview, &picture})
    {
        const int side = shown->GetWidth();
        ASSERT_GT(side, 100);
        const SOpaqueBounds bounds = MeasureOpaque(*shown);
        EXPECT_GT(bounds.m_iLeft, 0) << side;
        EXPECT_LT(bounds.m_iRight, side - 1) << side;
        EXPECT_LT(bounds.m_iTop, side - 1) << side;
        EXPECT_GT(bounds.m_iBottom, 0) << side;
        // Fitted, centred across on the base: it reaches near one side edge or near the top,
        // and stands on the middle of the bottom edge, where the picture attaches.
        const int reach =
            std::max({bounds.m_iTop - bounds.m_iBottom, 2 * (side / 2 - bounds.m_iLeft),
                      2 * (bounds.m_iRight - side / 2)});
        EXPECT_GT(reach, side * 4 / 5) << side;
        EXPECT_LT(bounds.m_iBottom, side / 10) << side;
    }
}

TEST_F(SimplifyInWindow, OneUndoTakesBackTheSimplificationAndNothingElse)
{
    {
        CDialogDriver<CWindWizardDialog> driver(
            [](CWindWizardDialog& dialog)
            {
                auto* conditions = dialog.findChild<QComboBox*>("m_pwConditions");
                conditions->setCurrentIndex(conditions->findText("Stormy"));
                QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("m_pwButtonBox")
                                      ->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
            });
        m_cWindow.SlotWindWizard();
    }
    Idle();
    const CUndoHistory& history = Tree().GetUndoHistory();
    ASSERT_EQ(history.GetUndoDescription(), "Wind wizard");
    const SShownCounts before = ShownCounts();
    ASSERT_GT(before.m_iBones, 1);

    Simplify("Branches", [](CSimplifyDialog&) {});
    const SShownCounts simplified = ShownCounts();
    ASSERT_NE(simplified, before);

    Press(Qt::Key_Z, Qt::ControlModifier);
    // The undone tree is computed again when the window next idles.
    WaitUntil([&] { return ShownCounts() == before; });
    EXPECT_EQ(ShownCounts(), before);
    EXPECT_FALSE(Find("Trunk").IsHidden());
    EXPECT_EQ(history.GetUndoDescription(), "Wind wizard") << "the wizard's step stays";

    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    WaitUntil([&] { return ShownCounts() == simplified; });
    EXPECT_EQ(ShownCounts(), simplified);
    EXPECT_FALSE(Find("Trunk").IsHidden());
}

} // namespace
