#include "generation/Generator.h"
#include "generation_editor/GenerationEditor.h"
#include "generation_editor/GenerationEditorDock.h"
#include "model/TreeModel.h"
#include "shell/ExportCommand.h"
#include "shell/main_window/MainWindow.h"
#include "tests/exporter_support/ExporterAnswerer.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"

#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>

namespace
{

using namespace std::chrono_literals;

class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
};

/// The export of the main window, to a file that the user names with the OBJ extension.
class CTargetedExport : public CExportCommand
{
public:
    CTargetedExport(QWidget* parent, const std::string& exporters, QString target)
        : CExportCommand(parent, exporters), m_strTarget(std::move(target))
    {
    }

protected:
    QString AskTarget(const QString&, const QString&, QString&) override { return m_strTarget; }

private:
    QString m_strTarget;
};

/// A tree made as a new user makes one: File > New, then geometry from the generation editor's
/// template menus on the generators clicked in its view, exported through the OBJ exporter.
class NewTreeExport : public CShellTest
{
protected:
    NewTreeExport()
    {
        m_cWindow.resize(1400, 900);
        m_cWindow.show();
        for (QDockWidget* dock : m_cWindow.GetDocks())
        {
            if (auto* editorDock = qobject_cast<CGenerationEditorDockWidget*>(dock))
            {
                editorDock->show();
                m_pEditor = editorDock->GetGenerationEditor();
            }
        }
    }

    /// Runs events until the active tree owes no computation, however long a loaded machine takes.
    void Idle()
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (int tick = 0; tick < 10 || (Owing() && std::chrono::steady_clock::now() < deadline);
             ++tick)
        {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(5ms);
        }
    }

    bool Owing()
    {
        const CTreeWindow* window = m_cWindow.GetActiveTreeWindow();
        return window && (window->GetModel().NeedsCompute() || window->GetModel().IsComputing());
    }

    CTreeModel& Model() { return m_cWindow.GetActiveTreeWindow()->GetModel(); }

    /// The editor was made before this window could name the staged folder.
    static QString TemplateFolder() { return QString::fromStdString(StagedPath("templates")); }

    CGenerator* Find(const std::string& name)
    {
        for (CGenerator* generator : Model().GetGenerators())
        {
            if (generator->GetName() == name)
            {
                return generator;
            }
        }
        return nullptr;
    }

    /// Clicks the generator's box in the editor's view.
    void Click(const CGenerator& generator)
    {
        QWidget* view = m_pEditor->GetHostWidget();
        const KivVector2 shown = m_pEditor->ToView(generator.GetEditorPosition());
        const KivRect& area = m_pEditor->GetGrid().GetView();
        const float unitsPerPixel = m_pEditor->GetGrid().GetUnitsPerPixel();
        const QPointF point((shown.x - area.x0) / unitsPerPixel,
                            view->height() - (shown.y - area.y0) / unitsPerPixel);
        for (const QEvent::Type type :
             {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, point, view->mapToGlobal(point),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
        Idle();
    }

    /// Chooses an entry of the template menu, by the titles of its sub-menu and of the entry.
    void AddTemplate(const QString& folder, const QString& entry)
    {
        QMenu menu;
        m_pEditor->BuildTemplateMenu(menu, TemplateFolder());
        for (const QAction* sub : menu.actions())
        {
            if (sub->menu() && sub->text() == folder)
            {
                for (QAction* action : sub->menu()->actions())
                {
                    if (action->text() == entry)
                    {
                        action->trigger();
                        Idle();
                        return;
                    }
                }
            }
        }
        ADD_FAILURE() << "No template " << folder.toStdString() << " > " << entry.toStdString();
    }

    /// Exports the active tree through the OBJ exporter, and counts the faces of the file.
    int ExportFaces(const std::string& name)
    {
        const std::string target = m_cOutput.Path(name);
        CTargetedExport exporting(&m_cWindow, StagedPath("exporters"),
                                  QString::fromStdString(target));
        {
            const CExporterAnswerer answerer;
            exporting.Run(*m_cWindow.GetActiveTreeWindow(), {});
        }
        std::ifstream file(target);
        EXPECT_TRUE(file) << target;
        int faces = 0;
        for (std::string line; std::getline(file, line);)
        {
            faces += line.starts_with("f ");
        }
        return faces;
    }

    std::vector<std::string> ParentsOf(const CGenerator& generator)
    {
        CTreeModel::Generators parents;
        Model().GetLinkSources(&generator, parents);
        std::vector<std::string> names;
        for (const CGenerator* parent : parents)
        {
            names.push_back(parent->GetName());
        }
        return names;
    }

    CStagedMainWindow m_cWindow;
    CGenerationEditor* m_pEditor = nullptr;
    CTempFolder m_cOutput;
};

TEST_F(NewTreeExport, BranchesAndLeavesFromTheTemplatesReachTheObjFile)
{
    ASSERT_NE(m_pEditor, nullptr);
    // New generators draw their seeds at random, and one trunk in five breaks at a random spot,
    // taking the branches above the break with it. This seed grows an unbroken trunk.
    CGenerator::SetSeedSource(1);
    m_cWindow.fileNew();
    Idle();
    CGenerator* trunk = Find("Trunk");
    ASSERT_NE(trunk, nullptr);
    const int trunkFaces = ExportFaces("trunk.obj");

    Click(*trunk);
    ASSERT_TRUE(trunk->IsSelected());
    AddTemplate("Branches", "Branches");
    CGenerator* branches = Find("Branches");
    ASSERT_NE(branches, nullptr);
    EXPECT_THAT(ParentsOf(*branches), testing::ElementsAre("Trunk"));

    Click(*branches);
    AddTemplate("Foliage", "Leaves");
    CGenerator* leaves = Find("Leaves");
    ASSERT_NE(leaves, nullptr);
    EXPECT_THAT(ParentsOf(*leaves), testing::ElementsAre("Branches"));
    EXPECT_EQ(leaves->GetLevel(), 3);

    // The subdivision templates are offered beside the others.
    QMenu menu;
    m_pEditor->BuildTemplateMenu(menu, {});
    QStringList entries;
    for (const QAction* action : menu.actions())
    {
        entries << action->text();
    }
    EXPECT_EQ(entries.join(",").toStdString(),
              "Branches,Foliage,Meshes,Subdivision,Hand Drawn,From file...");

    const int treeFaces = ExportFaces("tree.obj");
    ASSERT_GT(branches->GetNodeCount(), 0);
    ASSERT_GT(leaves->GetNodeCount(), 0);
    EXPECT_GE(treeFaces, trunkFaces + 2 * (branches->GetNodeCount() + leaves->GetNodeCount()))
        << "every branch and every leaf has triangles of its own";
}

TEST_F(NewTreeExport, TheTreeWindowsToolBarOffersTheTemplates)
{
    m_cWindow.fileNew();
    Idle();
    QToolButton* button = nullptr;
    for (QToolButton* candidate : m_cWindow.findChildren<QToolButton*>())
    {
        button = candidate->text() == "Add geometry" ? candidate : button;
    }
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    emit button->menu()->aboutToShow();
    QStringList entries;
    for (const QAction* action : button->menu()->actions())
    {
        entries << action->text();
    }
    EXPECT_TRUE(entries.contains("Branches")) << entries.join(",").toStdString();
    EXPECT_TRUE(entries.contains("Subdivision")) << entries.join(",").toStdString();
}

} // namespace
