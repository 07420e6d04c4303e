#include "document/RawFile.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/TreeModel.h"
#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyBar.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/DisplaySystemGroupWidget.h"
#include "tree_window/TreeWindow.h"
#include "xml/KivCompression.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include <pugixml.hpp>

namespace
{

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// A number from the environment, for the long runs: ARBOLIX_SOAK_STEPS and ARBOLIX_SOAK_SEED.
unsigned FromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? unsigned(std::strtoul(text, nullptr, 10)) : fallback;
}

/// The document without the elements and attributes that the path selects.
std::string Without(const std::string& text, const char* removed)
{
    pugi::xml_document xml;
    if (!xml.load_string(text.c_str()))
    {
        ADD_FAILURE() << "Not a document: " << text.substr(0, 200);
        return {};
    }
    for (const pugi::xpath_node& found : xml.select_nodes(removed))
    {
        if (found.attribute())
        {
            found.parent().remove_attribute(found.attribute());
        }
        else
        {
            found.parent().remove_child(found.node());
        }
    }
    std::ostringstream normalized;
    xml.save(normalized, " ");
    return normalized.str();
}

/// The model in a file, without what belongs to the window that showed it (its view) and the
/// identities that a load gives anew: those of the light, the fan, the asset library and the
/// links, which nothing refers to. The wind of an empty tree keeps the height of the last tree,
/// which has no meaning.
std::string ReadModelText(const std::string& path, bool empty)
{
    // Forces and collision objects read from a file are new objects with identifiers of their
    // own; a paste can bring them even though no step adds one.
    std::string error;
    return Without(ReadPlainOrGzipFile(path, error).value_or(error),
                   empty ? "/*/Window | /*/Light/GUID | /*/Fan/GUID | /*/Assets/GUID | "
                           "/*/Links/Link/GUID | /*/Forces/Force/GUID | "
                           "/*/CollisionObjects/CollisionObject/GUID | /*/Wind/Global/@Height"
                         : "/*/Window | /*/Light/GUID | /*/Fan/GUID | /*/Assets/GUID | "
                           "/*/Links/Link/GUID | /*/Forces/Force/GUID | "
                           "/*/CollisionObjects/CollisionObject/GUID");
}

/// The geometry of a raw file, without the camera of the view.
std::string ReadRawGeometry(const std::string& path, bool empty)
{
    std::string error;
    return Without(ReadPlainOrGzipFile(path, error).value_or(error),
                   empty ? "//Camera | //Wind/Global/@Height" : "//Camera");
}

/// Random edits of every kind through the main window's own widgets and menus, with saves and
/// reloads between them; each reload must give back the model that was saved. A failure names
/// the seed and the step, so that the run can be repeated up to it.
class Soak : public CShellTest
{
protected:
    Soak()
    {
        m_cWindow.resize(1400, 900);
        m_cWindow.show();
        EXPECT_TRUE(
            m_cWindow.OpenFile(QString::fromStdString(StagedPath("samples/Trees/Oak.qpm"))));
        Settle();
    }

    CTreeWindow& Tree() { return *m_cWindow.GetActiveTreeWindow(); }
    CTreeModel& Model() { return Tree().GetModel(); }
    size_t Below(size_t count) { return count == 0 ? 0 : m_cRandom() % count; }

    /// Until the tree is computed and the docks have caught up.
    void Settle()
    {
        QElapsedTimer clock;
        clock.start();
        do
        {
            QTest::qWait(5);
        } while ((Model().NeedsCompute() || Model().IsComputing()) && clock.elapsed() < 20000);
        QTest::qWait(5);
    }

    QAction* Action(const QString& text)
    {
        for (QAction* action : m_cWindow.findChildren<QAction*>())
        {
            if (action->text().startsWith(text))
            {
                return action;
            }
        }
        ADD_FAILURE() << "No action " << text.toStdString();
        return nullptr;
    }

    /// As a user picks it from its menu: only when it is enabled.
    void Trigger(const QString& text)
    {
        if (QAction* action = Action(text); action != nullptr && action->isEnabled())
        {
            action->trigger();
        }
    }

    CPropertyBar& Bar() { return *m_cWindow.findChild<CPropertyBar*>("dockPropertyBar"); }
    QWidget& EditorView()
    {
        return *m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor")
                    ->GetDisplayGroup()
                    ->GetDisplayWidget();
    }

    /// Now the only one selected; the tree's root only when asked for.
    CGenerator* SelectSomeGenerator(bool orRoot = false)
    {
        const std::vector<CGenerator*> generators = Model().GetGenerators();
        const size_t first = orRoot ? 0 : 1;
        if (generators.size() <= first)
        {
            return nullptr;
        }
        CGenerator* const generator = generators[first + Below(generators.size() - first)];
        Model().SetAllSelected(false, false);
        generator->SetSelected(true);
        m_cWindow.SelectionChanged();
        // The bar builds its page at the next idle step.
        QElapsedTimer clock;
        clock.start();
        while (Bar().GetSelection() != std::vector<KivPlugin*>{generator} && clock.elapsed() < 2000)
        {
            QTest::qWait(5);
        }
        QTest::qWait(5);
        return generator;
    }

    template <typename TWidget>
    TWidget* SomeVisible()
    {
        std::vector<TWidget*> visible;
        for (TWidget* widget : Bar().findChildren<TWidget*>())
        {
            if (widget->isVisible() && widget->isEnabled())
            {
                visible.push_back(widget);
            }
        }
        return visible.empty() ? nullptr : visible[Below(visible.size())];
    }

    void TypeNumber()
    {
        SelectSomeGenerator();
        if (CNumberSpinBox* spin = SomeVisible<CNumberSpinBox>())
        {
            // Mostly inside the range, sometimes beyond it, which the bar must clamp.
            const double low = std::max(spin->minimum(), -1000.0);
            const double high = std::min(spin->maximum(), 1000.0);
            const double value = low + (high - low) * (double(Below(1201)) / 1000.0 - 0.1);
            QLineEdit* const line = spin->findChild<QLineEdit*>();
            line->selectAll();
            QTest::keyClicks(line, QString::number(value, 'g', 4));
            QTest::keyClick(line, Qt::Key_Return);
        }
    }

    void ToggleCheckbox()
    {
        SelectSomeGenerator();
        if (QCheckBox* box = SomeVisible<QCheckBox>())
        {
            box->click();
        }
    }

    void AddFromTemplate()
    {
        SelectSomeGenerator(true);
        // The menu of the Geometry menu, from the staged templates, without the entry that asks
        // for a file.
        QMenu menu;
        m_cWindow.findChild<CGenerationEditorDockWidget*>("dockGenerationEditor")
            ->GetGenerationEditor()
            ->BuildTemplateMenu(menu, QString::fromStdString(StagedPath("templates")));
        std::vector<QAction*> entries;
        std::function<void(QMenu&)> collect = [&](QMenu& from)
        {
            for (QAction* action : from.actions())
            {
                if (action->menu() != nullptr)
                {
                    collect(*action->menu());
                }
                else if (action->isEnabled() && !action->isSeparator() &&
                         action->text() != "From file...")
                {
                    entries.push_back(action);
                }
            }
        };
        collect(menu);
        // Keep the tree within what a debug build computes quickly.
        if (!entries.empty() && Model().GetGenerators().size() < 24)
        {
            entries[Below(entries.size())]->trigger();
        }
    }

    void EditorKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        SelectSomeGenerator();
        QTest::keyClick(&EditorView(), key, modifiers);
    }

    void SaveAndReload()
    {
        const std::string path = m_cFolder.Path(m_bSecondFile ? "soak-b.qpm" : "soak-a.qpm");
        m_bSecondFile = !m_bSecondFile;
        ASSERT_TRUE(Tree().Save(path));
        EXPECT_FALSE(Tree().IsModified());
        Settle();
        const bool empty = !Model().GetBoundingBox().IsValid();
        const std::string saved = ReadModelText(path, empty);
        ASSERT_TRUE(WriteRawFile(Model(), m_cFolder.Path("saved.xml")));

        CTreeWindow& before = Tree();
        ASSERT_TRUE(m_cWindow.OpenFile(QString::fromStdString(path)));
        ASSERT_NE(&Tree(), &before);
        Settle();
        ASSERT_TRUE(Tree().Save(m_cFolder.Path("again.qpm")));
        EXPECT_EQ(ReadModelText(m_cFolder.Path("again.qpm"), empty), saved)
            << "The model read back";
        ASSERT_TRUE(WriteRawFile(Model(), m_cFolder.Path("again.xml")));
        EXPECT_EQ(ReadRawGeometry(m_cFolder.Path("again.xml"), empty),
                  ReadRawGeometry(m_cFolder.Path("saved.xml"), empty))
            << "The geometry read back";
        ASSERT_TRUE(Tree().Save(path));

        // The earlier window is saved, so it closes without a question.
        m_cWindow.SlotCloseTab(0);
        ASSERT_EQ(m_cWindow.GetTreeWindows().size(), 1u);
        Settle();
    }

    void Step()
    {
        const std::pair<int, std::function<void()>> steps[] = {
            {6, [&] { TypeNumber(); }},
            {2, [&] { ToggleCheckbox(); }},
            {2, [&] { Trigger(tr("Rando&mize")); }},
            {2, [&] { AddFromTemplate(); }},
            {2, [&] { EditorKey(Qt::Key_Delete, {}); }},
            {1, [&] { EditorKey(Qt::Key_X, Qt::ControlModifier); }},
            {2, [&] { EditorKey(Qt::Key_C, Qt::ControlModifier); }},
            {2, [&] { EditorKey(Qt::Key_V, Qt::ControlModifier); }},
            {5, [&] { Trigger(tr("&Undo")); }},
            {3, [&] { Trigger(tr("&Redo")); }},
            {1, [&] { SaveAndReload(); }},
        };
        int total = 0;
        for (const auto& [weight, step] : steps)
        {
            total += weight;
        }
        int pick = int(Below(size_t(total)));
        for (size_t kind = 0; kind < std::size(steps); ++kind)
        {
            if ((pick -= steps[kind].first) < 0)
            {
                steps[kind].second();
                ++m_aStepCounts[kind];
                break;
            }
        }
        Settle();
        // A typed count can grow a tree of many millions of triangles, whose raw file no reader
        // here takes; a user would take such an edit back, and so does the run.
        if (DrawnFaces() > c_iMostFaces)
        {
            Trigger(tr("&Undo"));
            ++m_iTakenBack;
            Settle();
        }
        m_uiMostGenerators = std::max(m_uiMostGenerators, Model().GetGenerators().size());
    }

    int DrawnFaces()
    {
        int faces = 0;
        for (const SFaceCount& pass : Model().GetStatistics().m_aPasses)
        {
            faces += pass.m_nFaces;
        }
        return faces;
    }

    /// What the run did, so that a long one shows that it reached every command.
    void PrintSummary() const
    {
        std::cout << "steps of each kind:";
        for (const int count : m_aStepCounts)
        {
            std::cout << " " << count;
        }
        std::cout << "; at most " << m_uiMostGenerators << " generators; " << m_iTakenBack
                  << " edits taken back as too large" << std::endl;
    }

    static QString tr(const char* text) { return MainWindow::tr(text); }

    CStagedMainWindow m_cWindow;
    CTempFolder m_cFolder;
    const unsigned m_uiSeed = FromEnvironment("ARBOLIX_SOAK_SEED", 1);
    std::mt19937 m_cRandom{m_uiSeed};
    bool m_bSecondFile = false;
    std::array<int, 11> m_aStepCounts{};
    size_t m_uiMostGenerators = 0;
    int m_iTakenBack = 0;
    /// Well above what the samples and templates grow, well below what fills a raw file of 1 GB.
    static constexpr int c_iMostFaces = 3000000;
};

TEST_F(Soak, RandomEditsUndosSavesAndReloadsLoseNothing)
{
    const unsigned steps = FromEnvironment("ARBOLIX_SOAK_STEPS", 200);
    std::cout << "soak seed " << m_uiSeed << ", " << steps << " steps" << std::endl;
    for (unsigned step = 0; step < steps && !HasFailure(); ++step)
    {
        SCOPED_TRACE("seed " + std::to_string(m_uiSeed) + ", step " + std::to_string(step));
        ASSERT_EQ(m_cWindow.GetTreeWindows().size(), 1u);
        Step();
        if ((step + 1) % 1000 == 0)
        {
            std::cout << step + 1 << " steps" << std::endl;
        }
    }
    // And the last state too survives a save.
    SaveAndReload();
    PrintSummary();
}

} // namespace
