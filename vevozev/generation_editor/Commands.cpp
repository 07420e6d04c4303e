// The editor's commands and the popup menus that offer them.

#include "generation_editor/GenerationEditor.h"

#include "generation_editor/Descendants.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/DocumentApp.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/HandDrawing.h"
#include "model/ModelHost.h"
#include "model/PropertyPaste.h"
#include "model/TreeModel.h"
#include "model/Visibility.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/PropertyRecord.h"
#include "scene/KivDisplayObject.h"
#include "tree_window/TreeWindow.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

namespace
{

/// What the menus show for a template file: its name without underscores and extension.
QString TemplateTitle(const QString& fileName)
{
    // For display only: "Oak_Leaf.qtt" shows as "OakLeaf", while the menu action carries the
    // file's full path in its data.
    QString title = fileName;
    title.remove('_');
    title.remove(QRegularExpression(".qtt", QRegularExpression::CaseInsensitiveOption));
    return title;
}

/// A picture of the program's data folder, as a menu icon.
QIcon DataIcon(const std::string& file)
{
    return QIcon(
        QString::fromStdString(KivSysApp::Get().GetApplicationFolder() + "/../app_data/" + file));
}

} // namespace

// Returns the active document only if it holds the very model that this editor shows. Slots that
// act through the document therefore do nothing while another document is active, instead of
// changing the wrong tree.
CTreeDocument* CGenerationEditor::GetDocument() const
{
    auto* app = dynamic_cast<CDocumentApp*>(&KivSysApp::Get());
    CTreeDocument* document = app != nullptr ? app->GetActiveDocument() : nullptr;
    if (document == nullptr || m_pTreeModel == nullptr || &document->GetModel() != m_pTreeModel)
    {
        return nullptr;
    }
    return document;
}

// Returns a list of its own, in the model's order, so callers can change the selection while they
// walk through it. Without a model it is empty.
std::vector<CGenerator*> CGenerationEditor::SelectedGenerators() const
{
    std::vector<CGenerator*> selected;
    if (m_pTreeModel != nullptr)
    {
        std::ranges::copy_if(m_pTreeModel->GetGenerators(), std::back_inserter(selected),
                             [](const CGenerator* generator) { return generator->IsSelected(); });
    }
    return selected;
}

// Returns false without a model or when no link could be created, and then leaves undo and flags
// alone. The undo step takes the finished link, so it is recorded after the creation. Only the
// target is invalidated, not the source.
bool CGenerationEditor::LinkGenerators(CGenerator* source, CGenerator* target)
{
    if (m_pTreeModel == nullptr)
    {
        return false;
    }
    CLink* link = CreateLink(m_pTreeModel, source, target);
    if (link == nullptr)
    {
        return false;
    }
    KivSysApp::Get().AddUndoStep(link, "link creation", true);
    UpdateDescendantFlags();
    m_pTreeModel->InvalidateGenerators(target);
    return true;
}

// ---- Menus

void CGenerationEditor::ShowContextMenu()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    if (SelectedGenerators().empty())
    {
        ShowAddGeometryMenu();
    }
    else
    {
        ShowGeneratorMenu();
    }
}

// Needs a model. Counting starts at 1, which leaves out template 0; AddDefault refuses that number
// as well. The action carries the template's number, which SlotAddDefault reads back.
void CGenerationEditor::AddDefaultEntries(QMenu& menu)
{
    for (unsigned nodeClass = 1; nodeClass < m_pTreeModel->GetNodeTemplateCount(); ++nodeClass)
    {
        const std::string name = m_pTreeModel->GetNodeTemplate(nodeClass)->GetTypeName();
        QAction* action = menu.addAction(QString::fromStdString("Add default " + name), this,
                                         &CGenerationEditor::SlotAddDefault);
        action->setData(static_cast<int>(nodeClass));
    }
    menu.addSeparator();
}

void CGenerationEditor::AddHandDrawingMenu(QMenu& menu, bool enabled)
{
    QMenu* drawing = menu.addMenu("Hand drawing");
    // Qt shows what follows the tab as the shortcut column of the entry. It is text only and binds
    // no key.
    drawing
        ->addAction(DataIcon("Generation ToolBar/target.png"), "Draw into selected\tT", this,
                    &CGenerationEditor::SlotTarget)
        ->setEnabled(enabled);
    drawing
        ->addAction(DataIcon("Generation ToolBar/lock.png"), "Toggle lock on selected\tL", this,
                    &CGenerationEditor::SlotToggleLock)
        ->setEnabled(enabled);
    drawing->addSeparator();
    drawing->addAction("Convert to hand drawn", this, &CGenerationEditor::SlotConvertToHandDrawn);
}

void CGenerationEditor::ShowGeneratorMenu()
{
    QMenu menu;
    BuildGeneratorMenu(menu);
    // The call returns once the menu has closed, so a menu on the stack lives long enough for its
    // slots to read the chosen action. Building is kept apart from showing.
    menu.exec(QCursor::pos());
}

// Needs a model. Entries that work through the document are greyed out or left out while
// GetDocument returns null, because their slots would do nothing then. The default entries appear
// only while Shift is held as the menu is built.
void CGenerationEditor::BuildGeneratorMenu(QMenu& menu)
{
    const std::vector<CGenerator*> selected = SelectedGenerators();
    // One suitable generator in the selection is enough, which matches AddDefaultUnderSelection,
    // where the first that can be a parent is taken.
    const bool canParent =
        std::ranges::any_of(selected, [](const CGenerator* generator)
                            { return generator->GetTemplate()->CanParentGenerators(); });
    const bool document = GetDocument() != nullptr;
    if (canParent && document)
    {
        QMenu* add = menu.addMenu("Add geometry to selected");
        BuildTemplateMenu(*add, GetTemplateFolder());
    }
    menu.addAction("Save selected as template...", this, &CGenerationEditor::SlotSaveAsTemplate)
        ->setEnabled(document && !selected.empty());
    menu.addSeparator();
    if (canParent && document && KivSysApp::Get().IsShiftDown())
    {
        AddDefaultEntries(menu);
    }
    AddOrganizeMenu(menu);
    menu.addSeparator();
    const bool handDrawn = std::ranges::any_of(selected, [](const CGenerator* generator)
                                               { return generator->IsHandDrawn(); });
    AddHandDrawingMenu(menu, document && handDrawn);
    menu.addSeparator();
    menu.addAction("Toggle visibility\tH", this, &CGenerationEditor::SlotToggleVisibility);
    menu.addSeparator();
    menu.addAction("Clear node edits", this, &CGenerationEditor::SlotClearNodeEdits);
    menu.addAction("Select nodes with edits", this, &CGenerationEditor::SlotSelectNodesWithEdits);
    menu.addAction("Select and reveal hidden nodes", this,
                   &CGenerationEditor::SlotSelectAndRevealHiddenNodes);
    menu.addSeparator();
    menu.addAction("Randomize selected", this, &CGenerationEditor::SlotRandomize);
    menu.addSeparator();
    QMenu* select = menu.addMenu("Select");
    select->addAction("All like selected", this, &CGenerationEditor::SlotSelectAllLike)
        ->setEnabled(selected.size() == 1);
    select
        ->addAction("All like selected at this level", this,
                    &CGenerationEditor::SlotSelectAllLikeLevel)
        ->setEnabled(selected.size() == 1);
    menu.addSeparator();
    menu.addAction("Cut\tCtrl+X", this, &CGenerationEditor::SlotCut);
    menu.addAction("Copy\tCtrl+C", this, &CGenerationEditor::SlotCopy);
    menu.addAction("Paste\tCtrl+V", this, &CGenerationEditor::SlotPaste)
        ->setEnabled(document && CTreeDocument::CanPaste());
    menu.addAction("Paste into\tCtrl+Shift+V", this, &CGenerationEditor::SlotPasteInto)
        ->setEnabled(document && !selected.empty() && CTreeDocument::CanPasteInto());
    const std::string& copied = SPropertyClipboard::Get().m_strTitle;
    if (!copied.empty())
    {
        // The title comes from the shared property clipboard. Whether the entry is enabled follows
        // from the result of the same call that SlotPasteProperties makes, here with its last
        // argument true.
        menu.addAction(QString::fromStdString("Paste '" + copied + "'"), this,
                       &CGenerationEditor::SlotPasteProperties)
            ->setEnabled(PasteProperties(*m_pTreeModel, {}, nullptr, true));
    }
    menu.addAction("Duplicate\tCtrl+D", this, &CGenerationEditor::SlotDuplicate);
    menu.addSeparator();
    menu.addAction("Rename\tF2", this, &CGenerationEditor::SlotRename)
        ->setEnabled(document && !selected.empty());
    menu.addAction("Delete\tDel", this, &CGenerationEditor::SlotDelete)
        ->setEnabled(document && !selected.empty());
}

void CGenerationEditor::ShowAddGeometryMenu()
{
    QMenu menu;
    BuildAddGeometryMenu(menu);
    menu.exec(QCursor::pos());
}

void CGenerationEditor::BuildAddGeometryMenu(QMenu& menu)
{
    const bool document = GetDocument() != nullptr;
    QMenu* add = menu.addMenu("Add geometry");
    BuildTemplateMenu(*add, GetTemplateFolder());
    menu.addSeparator();
    if (KivSysApp::Get().IsShiftDown())
    {
        AddDefaultEntries(menu);
    }
    AddOrganizeMenu(menu);
    menu.addSeparator();
    menu.addAction("Randomize", this, &CGenerationEditor::SlotRandomize);
    menu.addAction("Paste\tCtrl+V", this, &CGenerationEditor::SlotPaste)
        ->setEnabled(document && CTreeDocument::CanPaste());
}

void CGenerationEditor::AddOrganizeMenu(QMenu& menu)
{
    QMenu* organize = menu.addMenu("Organize");
    organize->addAction("Arrange generators", this, &CGenerationEditor::SlotArrangeGenerators);
    organize->addSeparator();
    const char* const names[] = {"Portrait", "Landscape", "Automatic"};
    // Automatic wins over the stored orientation, so with both flags set the third entry is
    // checked. The numbers are places in the list of names and also travel as the actions' data,
    // so the order of the names has to stay in step with them.
    const int checked = m_bAutoLandscape ? 2 : (m_bLandscape ? 1 : 0);
    for (int index = 0; index < 3; ++index)
    {
        QAction* action = organize->addAction(names[index], this, &CGenerationEditor::SlotOrganize);
        action->setCheckable(true);
        action->setChecked(index == checked);
        action->setData(index);
    }
    menu.addAction("Zoom all\tA", this, &CGenerationEditor::SlotZoomAll);
}

void CGenerationEditor::ShowTemplateMenu()
{
    QMenu menu;
    BuildTemplateMenu(menu, GetTemplateFolder());
    menu.exec(QCursor::pos());
}

// Fills a menu from a folder and calls itself for each subfolder, which becomes a submenu. An
// empty folder argument stands for the template folder, and a folder that does not exist adds
// nothing at all. Symbolic links are left out of the listing, so the recursion cannot run in
// circles through them.
void CGenerationEditor::BuildTemplateMenu(QMenu& menu, const QString& folder)
{
    const QString path = folder.isEmpty() ? GetTemplateFolder() : folder;
    const QDir directory(path);
    if (!directory.exists())
    {
        return;
    }
    // Sorted by name, since the file system's order differs from system to system.
    const QFileInfoList entries = directory.entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot,
        QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& entry : entries)
    {
        if (entry.isDir())
        {
            QString title = entry.fileName();
            // Leading underscores affect the sorting but are not shown: a folder named "_Trees"
            // takes its place by that name and appears as "Trees".
            while (title.startsWith('_'))
            {
                title.remove(0, 1);
            }
            BuildTemplateMenu(*menu.addMenu(title), entry.absoluteFilePath());
        }
        else if (entry.suffix().toUpper() == "QTT")
        {
            QAction* action = menu.addAction(TemplateTitle(entry.fileName()), this,
                                             &CGenerationEditor::SlotAddTemplate);
            action->setData(entry.absoluteFilePath());
        }
    }
    // True only for the topmost folder, so the entry appears once and not in each submenu.
    // Comparing QDir objects instead of strings lets differently written paths to the same folder
    // match.
    if (QDir(path) == QDir(GetTemplateFolder()))
    {
        menu.addAction("From file...", this, &CGenerationEditor::SlotAddTemplateFromFile);
    }
}

// Lists the forces that are not mesh forces; BuildMeshForceMenu lists the others. The separators,
// "Select all" and the visibility entry depend on how many were listed, not on how many forces the
// model has.
void CGenerationEditor::ShowForceMenu()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    QMenu menu;
    int listed = 0;
    const auto& forces = m_pTreeModel->GetForces();
    for (size_t index = 0; index < forces.size(); ++index)
    {
        if (forces[index]->IsMeshForce())
        {
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(forces[index]->GetName()), this,
                                         &CGenerationEditor::SlotSelectForce);
        action->setCheckable(true);
        action->setChecked(forces[index]->IsSelected());
        CTreeWindow::GetForceIcon(*action, forces[index]->GetForceType());
        // Forces are named by their place in the list, never by their address.
        action->setData(static_cast<int>(index) + 2);
        ++listed;
    }
    if (listed > 1)
    {
        menu.addSeparator();
        // Code 0 stands for all ordinary forces and 1 for all mesh forces, which is why the codes
        // of single forces start at 2.
        menu.addAction("Select all", this, &CGenerationEditor::SlotSelectForce)->setData(0);
    }
    if (listed > 0)
    {
        menu.addSeparator();
    }
    QMenu* add = menu.addMenu("Add");
    for (int type = 0; type < c_iForceTypeCount; ++type)
    {
        if (type != FT_MESH)
        {
            QAction* action =
                add->addAction(GetForceTypeName(type), this, &CGenerationEditor::SlotAddForce);
            action->setData(type);
            CTreeWindow::GetForceIcon(*action, type);
        }
    }
    if (listed > 0)
    {
        menu.addSeparator();
        menu.addAction("Toggle visibility", this, &CGenerationEditor::SlotToggleForceVisibility);
    }
    menu.exec(QCursor::pos());
}

void CGenerationEditor::ShowMeshForceMenu()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    QMenu menu;
    BuildMeshForceMenu(menu);
    menu.exec(QCursor::pos());
}

// Needs a model. The code of an entry is the force's place in the whole list plus 2, not its place
// among the mesh forces, so that SlotSelectForce can serve both menus.
void CGenerationEditor::BuildMeshForceMenu(QMenu& menu)
{
    int listed = 0;
    const auto& forces = m_pTreeModel->GetForces();
    for (size_t index = 0; index < forces.size(); ++index)
    {
        if (!forces[index]->IsMeshForce())
        {
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(forces[index]->GetName()), this,
                                         &CGenerationEditor::SlotSelectForce);
        action->setCheckable(true);
        action->setChecked(forces[index]->IsSelected());
        CTreeWindow::GetForceIcon(*action, FT_MESH);
        action->setData(static_cast<int>(index) + 2);
        ++listed;
    }
    if (listed > 1)
    {
        menu.addSeparator();
        menu.addAction("Select all", this, &CGenerationEditor::SlotSelectForce)->setData(1);
    }
    if (listed > 0)
    {
        menu.addSeparator();
    }
    QMenu* add = menu.addMenu("Add");
    CTreeWindow::GetForceIcon(*add->menuAction(), FT_MESH);
    // The plain mesh type and the mesh codes below end up in the same AddForce call, which has to
    // tell them apart by value alone.
    add->addAction("No specified mesh", this, &CGenerationEditor::SlotAddMeshForce)
        ->setData(FT_MESH);
    const AssetNames meshes = m_pTreeModel->GetAssets().GetMeshNames();
    if (!meshes.empty())
    {
        add->addSeparator();
    }
    for (size_t index = 0; index < meshes.size(); ++index)
    {
        // The document takes a mesh force's mesh as the first mesh code plus its place.
        add->addAction(QString::fromStdString(meshes[index].m_strName), this,
                       &CGenerationEditor::SlotAddMeshForce)
            ->setData(CModelHost::c_iFirstMeshForceCode + static_cast<int>(index));
    }
    if (listed > 0)
    {
        menu.addSeparator();
        menu.addAction("Toggle visibility", this,
                       &CGenerationEditor::SlotToggleMeshForceVisibility);
    }
}

// ---- Slots

void CGenerationEditor::SlotSelectForce()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    if (action == nullptr || m_pTreeModel == nullptr)
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    const int code = action->data().toInt();
    const auto& forces = m_pTreeModel->GetForces();
    CForceObject* chosen = nullptr;
    if (code >= 2 && static_cast<size_t>(code - 2) < forces.size())
    {
        chosen = forces[static_cast<size_t>(code - 2)];
    }
    m_pTreeModel->SetAllSelected(false, true);
    if (code == 0 || code == 1)
    {
        for (CForceObject* force : forces)
        {
            // Compares two truths: code 1 picks the forces that are mesh forces, and code 0 those
            // that are not.
            if (force->IsMeshForce() == (code == 1))
            {
                force->SetSelected(true);
            }
        }
    }
    else if (chosen != nullptr)
    {
        chosen->SetSelected(true);
    }
    app.SelectionChanged();
}

void CGenerationEditor::SlotAddForce()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    CTreeDocument* document = GetDocument();
    if (action == nullptr || document == nullptr)
    {
        return;
    }
    document->AddForce(action->data().toInt());
    KivSysApp::Get().RequestRedrawAll(true);
}

void CGenerationEditor::SlotAddMeshForce()
{
    // A direct call keeps the sender of the running slot, so SlotAddForce still finds the action
    // of the mesh menu.
    SlotAddForce();
}

void CGenerationEditor::SlotToggleForceVisibility()
{
    if (m_pTreeModel != nullptr)
    {
        ToggleForceVisibility(*m_pTreeModel);
    }
}

void CGenerationEditor::SlotToggleMeshForceVisibility()
{
    if (m_pTreeModel != nullptr)
    {
        ToggleMeshForceVisibility(*m_pTreeModel);
    }
}

// Loads the template whose path the chosen action carries. The model pointer needs no test of its
// own, because GetDocument returns null without one.
void CGenerationEditor::SlotAddTemplate()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    CTreeDocument* document = GetDocument();
    if (action == nullptr || document == nullptr)
    {
        return;
    }
    // With nothing selected, the tree's own generator is selected, so that loading always starts
    // from a selection.
    if (SelectedGenerators().empty())
    {
        m_pTreeModel->GetTreeGenerator()->SetSelected(true);
    }
    document->LoadTemplate(action->data().toString().toStdString());
    // A hand-drawn template's generators take the next stroke.
    ToggleDrawTarget(*m_pTreeModel);
    Rebuild();
    Zoom(EZoom::All);
}

void CGenerationEditor::SlotAddTemplateFromFile()
{
    CTreeDocument* document = GetDocument();
    if (document == nullptr)
    {
        return;
    }
    const std::string path =
        KivSysApp::Get().AskOpenFileName("Open Template", "Templates (*.qtt);;All files (*.*)");
    if (!path.empty())
    {
        document->LoadTemplate(path);
        Rebuild();
    }
}

void CGenerationEditor::SlotSaveAsTemplate()
{
    CTreeDocument* document = GetDocument();
    if (document == nullptr)
    {
        return;
    }
    std::string path =
        KivSysApp::Get().AskSaveFileName("Save Template", "Templates (*.qtt);;All files (*.*)", "");
    // An empty path means that the dialog was cancelled, and must be caught before the suffix is
    // added, or ".qtt" would become the file name.
    if (path.empty())
    {
        return;
    }
    // As the system's own dialog would, a name typed without a suffix takes the templates' one;
    // the toolkit's dialog adds none.
    if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty())
    {
        // "oak" becomes "oak.qtt", while "oak.v2" already has a suffix and stays as typed.
        path += ".qtt";
    }
    document->SaveAsTemplate(path);
}

void CGenerationEditor::SlotAddDefault()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    if (action != nullptr)
    {
        // Data that is not a number reads as 0, which AddDefault turns down.
        AddDefault(action->data().toInt());
    }
}

// Adds a generator made from a numbered node template. With a selection the work goes to
// AddDefaultUnderSelection, which also links it; otherwise the generator stands unlinked at the
// drag level, and a drag level below 1 adds nothing. The range test comes before the number is
// used to fetch a template.
void CGenerationEditor::AddDefault(int nodeClass)
{
    if (m_pTreeModel == nullptr || nodeClass <= 0 ||
        static_cast<unsigned>(nodeClass) >= m_pTreeModel->GetNodeTemplateCount())
    {
        return;
    }
    if (!SelectedGenerators().empty())
    {
        AddDefaultUnderSelection(nodeClass);
        return;
    }
    if (m_nDragLevel < 1)
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    CGenerator* generator = CreateGenerator(
        m_pTreeModel, m_pTreeModel->GetNodeTemplate(static_cast<unsigned>(nodeClass)));
    generator->SetLevel(m_nDragLevel);
    app.AddUndoStep(generator, "generator creation", true);
    m_pTreeModel->SetAllSelected(false, false);
    generator->SetSelected(true);
    m_pTreeModel->RequestBatchRebuild();
    app.SelectionChanged();
    app.RequestRedraw();
    Rebuild();
    EnsureSelectionVisible();
}

// Links the new generator to the first selected one that can have children, and does nothing if
// there is none. The linking is left to AttachHoverToSelection, which works from the selection and
// the hover, so both are set up for that call and changed back or replaced afterwards.
void CGenerationEditor::AddDefaultUnderSelection(int nodeClass)
{
    const std::vector<CGenerator*> selected = SelectedGenerators();
    const auto parent =
        std::ranges::find_if(selected, [](const CGenerator* generator)
                             { return generator->GetTemplate()->CanParentGenerators(); });
    if (parent == selected.end())
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    CGenerator* generator = CreateGenerator(
        m_pTreeModel, m_pTreeModel->GetNodeTemplate(static_cast<unsigned>(nodeClass)));
    // AttachHoverToSelection skips sources that are not below their target's level, so the level
    // has to be set before the link is made.
    generator->SetLevel((*parent)->GetLevel() + 1);
    app.AddUndoStep(generator, "generator creation", true);

    // The hover is only borrowed here. It has to be put back after the call, or the editor would
    // treat the new generator as the one under the pointer.
    CGenerator* const hover = m_pHoverGenerator;
    // Clearing the selection first leaves the parent as the sole source. With others still
    // selected, each would take the link over from the one before.
    m_pTreeModel->SetAllSelected(false, true);
    (*parent)->SetSelected(true);
    m_pHoverGenerator = generator;
    AttachHoverToSelection(true);
    m_pHoverGenerator = hover;
    (*parent)->SetSelected(false);
    generator->SetSelected(true);

    m_pTreeModel->RequestBatchRebuild();
    app.SelectionChanged();
    app.RequestDrawPass();
    Rebuild();
    EnsureSelectionVisible();
}

// Links the selected generators to the hovered one. Without force it acts only on a single
// selected source, and a target that is itself selected is refused, which also rules out a link to
// itself. Each link made replaces the target's earlier ones, so of several sources the last that
// succeeds stays as the parent.
void CGenerationEditor::AttachHoverToSelection(bool force)
{
    CGenerator* const target = m_pHoverGenerator;
    const std::vector<CGenerator*> selected = SelectedGenerators();
    if (target == nullptr || target->IsSelected() || (!force && selected.size() != 1))
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    for (CGenerator* source : selected)
    {
        // Links run from a lower level to a higher one: a source at level 2 can take a target at
        // level 3, but not one at level 2.
        if (source->GetLevel() >= target->GetLevel())
        {
            continue;
        }
        // The target takes its new parent in the place of the old ones.
        CTreeModel::Objects oldLinks;
        for (CLink* old : m_pTreeModel->GetLinks())
        {
            if (old->GetTarget() == target)
            {
                // The old links are recorded for undo while they still exist, and collected in a
                // list first, because deleting them during the loop would change the list being
                // walked. If the deletion fails, this source gets no link.
                app.AddUndoStep(old, "link creation", false);
                oldLinks.push_back(old);
            }
        }
        if (!oldLinks.empty() && !m_pTreeModel->DeleteObjects(oldLinks, true))
        {
            continue;
        }
        CLink* link = CreateLink(m_pTreeModel, source, target);
        if (link == nullptr)
        {
            continue;
        }
        app.AddUndoStep(link, "link creation", true);
        target->m_bEverBeenLinked = true;
    }
    UpdateDescendantFlags();
}

// Deletes the selected generators and links together in one call, apart from the tree's own
// generator, which only brings a warning. The editor's flags, boxes and animation are refreshed
// even when nothing was left to delete.
void CGenerationEditor::SlotDelete()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    CTreeModel::Objects doomed;
    for (CGenerator* generator : SelectedGenerators())
    {
        if (generator->IsRoot())
        {
            KivPrintf("<warning>The 'Tree Generator' cannot be deleted.\n");
            continue;
        }
        // A collapsed generator that goes would leave its descendants hidden, with no box
        // left to open them.
        if (generator->m_bCollapsed)
        {
            generator->ToggleCollapsed(1.0f);
        }
        doomed.push_back(generator);
    }
    for (CLink* link : m_pTreeModel->GetLinks())
    {
        if (link->IsSelected())
        {
            doomed.push_back(link);
        }
    }
    if (!doomed.empty())
    {
        m_pTreeModel->DeleteObjects(doomed, true);
    }
    // The hover and a move in progress let go of what went, and only of that.
    ForgetVanishedGenerators();
    UpdateDescendantFlags();
    Rebuild();
    StartAnimation();
    KivSysApp::Get().RequestRedrawAll(true);
}

void CGenerationEditor::SlotCut()
{
    if (CTreeDocument* document = GetDocument())
    {
        // Copying reads the selection, so it has to come before the deletion.
        document->Copy();
        SlotDelete();
    }
}

void CGenerationEditor::SlotCopy()
{
    if (CTreeDocument* document = GetDocument())
    {
        document->Copy();
    }
}

void CGenerationEditor::SlotPaste()
{
    if (CTreeDocument* document = GetDocument())
    {
        document->Paste();
        Rebuild();
    }
}

void CGenerationEditor::SlotPasteInto()
{
    if (CTreeDocument* document = GetDocument())
    {
        document->PasteInto();
    }
}

// The descendants of a collapsed generator are hidden in the editor and easily missed, so they are
// added to the selection and duplicated along with it. A descendant found through two collapsed
// generators is simply selected twice, without effect.
void CGenerationEditor::SlotDuplicate()
{
    CTreeDocument* document = GetDocument();
    if (document == nullptr)
    {
        return;
    }
    std::vector<CGenerator*> below;
    for (CGenerator* generator : SelectedGenerators())
    {
        if (generator->m_bCollapsed)
        {
            std::ranges::copy(CollectDescendants(*m_pTreeModel, generator),
                              std::back_inserter(below));
        }
    }
    for (CGenerator* generator : below)
    {
        generator->SetSelected(true);
    }
    document->Duplicate();
    Rebuild();
}

void CGenerationEditor::SlotPasteProperties()
{
    if (m_pTreeModel != nullptr)
    {
        PasteProperties(*m_pTreeModel, {}, nullptr, false);
    }
}

// Flips the hidden flag of the selected generators, collision objects and forces. Batches are
// rebuilt only if a generator was among them; for the other objects a redraw is enough.
void CGenerationEditor::SlotToggleVisibility()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    bool flipped = false;
    bool changed = false;
    for (CGenerator* generator : SelectedGenerators())
    {
        // What lies below a collapsed generator follows it. Those descendants are set to its new
        // state instead of being flipped, so a mixed group ends up all hidden or all shown.
        const std::vector<CGenerator*> below = generator->m_bCollapsed
                                                   ? CollectDescendants(*m_pTreeModel, generator)
                                                   : std::vector<CGenerator*>{};
        generator->ToggleHidden();
        for (CGenerator* descendant : below)
        {
            descendant->SetHidden(generator->IsHiddenSelf());
        }
        if (!generator->IsHiddenSelf())
        {
            // Only a generator that comes back into view asks for a new computation; hiding one
            // leaves its nodes as they are.
            generator->MarkNodesChildrenDirty();
            m_pTreeModel->RequestCompute();
        }
        flipped = true;
    }
    const auto flip = [&](KivDisplayObject* object)
    {
        if (object->IsSelected())
        {
            app.RequestRedraw();
            object->ToggleHidden();
            changed = true;
        }
    };
    std::ranges::for_each(m_pTreeModel->GetCollisionObjects(), flip);
    std::ranges::for_each(m_pTreeModel->GetForces(), flip);
    if (flipped)
    {
        m_pTreeModel->RequestBatchRebuild();
        app.RequestRedrawAll(true);
    }
    // Hidden flags are saved, but a toggle takes no undo step.
    if (flipped || changed)
    {
        m_pTreeModel->GetHost().MarkModified();
    }
}

void CGenerationEditor::SlotConvertToHandDrawn()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    for (CGenerator* generator : SelectedGenerators())
    {
        ToggleHandDrawn(*m_pTreeModel, generator);
    }
    KivSysApp::Get().RequestRedraw();
}

void CGenerationEditor::SlotClearNodeEdits()
{
    if (m_pTreeModel != nullptr)
    {
        m_pTreeModel->ResetNodeEdits();
    }
}

// Switches to node editing and returns the generators that were selected, without the tree's own.
// They are collected first, because the selection is cleared on the way. Needs a model, which both
// callers test for.
std::vector<CGenerator*> CGenerationEditor::EnterNodeEditingWithSelection()
{
    std::vector<CGenerator*> chosen;
    std::ranges::copy_if(SelectedGenerators(), std::back_inserter(chosen),
                         [](const CGenerator* generator) { return !generator->IsRoot(); });
    KivSysApp::Get().SelectAll(false);
    // The model offers only a toggle, so without this test a second call would leave node editing
    // again.
    if (!m_pTreeModel->IsNodeEditing())
    {
        m_pTreeModel->ToggleNodeEditing();
    }
    return chosen;
}

void CGenerationEditor::SlotSelectNodesWithEdits()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    for (CGenerator* generator : EnterNodeEditingWithSelection())
    {
        generator->SelectNodesWithEdits();
    }
    KivSysApp::Get().SelectionChanged();
}

void CGenerationEditor::SlotSelectAndRevealHiddenNodes()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    for (CGenerator* generator : EnterNodeEditingWithSelection())
    {
        generator->RevealAndSelectHiddenNodes();
    }
    KivSysApp::Get().SelectionChanged();
    KivSysApp::Get().RequestRedraw();
}

// Extends the selection to generators whose template has the same type name as the last selected
// one, on its level only if asked. Nothing is deselected. The test for an empty selection also
// covers a missing model, since SelectedGenerators is empty then.
void CGenerationEditor::SelectAllLike(bool sameLevel)
{
    const std::vector<CGenerator*> selected = SelectedGenerators();
    if (selected.empty())
    {
        return;
    }
    const CGenerator* model = selected.back();
    const std::string kind = model->GetTemplate()->GetTypeName();
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (generator->GetTemplate()->GetTypeName() == kind &&
            (!sameLevel || generator->GetLevel() == model->GetLevel()))
        {
            generator->SetSelected(true);
        }
    }
    KivSysApp::Get().SelectionChanged();
}

void CGenerationEditor::SlotSelectAllLike()
{
    SelectAllLike(false);
}

void CGenerationEditor::SlotSelectAllLikeLevel()
{
    SelectAllLike(true);
}

// ---- Level and place changes for other windows. They neither rebuild nor record undo.

void CGenerationEditor::SlotMoveUp()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    CTreeModel::Generators children;
    for (CGenerator* generator : SelectedGenerators())
    {
        if (generator->IsRoot())
        {
            KivPrintf("<warning>The 'Tree Generator' cannot be moved.\n");
            continue;
        }
        const int level = generator->GetLevel() + 1;
        children.clear();
        m_pTreeModel->GetLinkTargets(generator, children);
        // A child has to stay above its parent: moving from level 2 to 3 is blocked by a child at
        // 3 and allowed with one at 4.
        const auto blocking = std::ranges::find_if(children, [&](const CGenerator* child)
                                                   { return child->GetLevel() <= level; });
        if (blocking != children.end())
        {
            KivPrintf("<warning>'%s' cannot move up a level due to its link to '%s'\n",
                      generator->GetName().c_str(), (*blocking)->GetName().c_str());
            continue;
        }
        generator->SetLevel(level);
    }
}

// The counterpart of SlotMoveUp: here the parents are looked at, and level 1 is the lowest that a
// generator can reach, as level 0 lies below the limit.
void CGenerationEditor::SlotMoveDown()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    CTreeModel::Generators parents;
    for (CGenerator* generator : SelectedGenerators())
    {
        if (generator->IsRoot())
        {
            KivPrintf("<warning>The 'Tree Generator' cannot be moved.\n");
            continue;
        }
        if (generator->GetLevel() <= 1)
        {
            KivPrintf("<warning>'%s' can not go below level 1.\n", generator->GetName().c_str());
            continue;
        }
        const int level = generator->GetLevel() - 1;
        parents.clear();
        m_pTreeModel->GetLinkSources(generator, parents);
        // A parent has to stay below: moving from level 3 to 2 is blocked by a parent at 2 and
        // allowed with one at 1.
        const auto blocking = std::ranges::find_if(parents, [&](const CGenerator* parent)
                                                   { return parent->GetLevel() >= level; });
        if (blocking != parents.end())
        {
            KivPrintf("<warning>'%s' cannot move down a level due to its link from '%s'.\n",
                      generator->GetName().c_str(), (*blocking)->GetName().c_str());
            continue;
        }
        generator->SetLevel(level);
    }
}

// Swaps selected generators with neighbours in the model's order. The direction has to be -1 or 1,
// since it is also the step of both loops. The swaps happen in a local list that is handed to the
// model at the end.
void CGenerationEditor::MoveWithinLevel(int direction)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    CTreeModel::Generators order = m_pTreeModel->GetGenerators();
    int lowest = INT_MAX;
    const auto count = static_cast<int>(order.size());
    // Starts at the end towards which things move. A generator that has been moved then lies
    // behind the loop and is not met a second time.
    for (int index = direction < 0 ? 0 : count - 1; index >= 0 && index < count; index -= direction)
    {
        CGenerator* generator = order[static_cast<size_t>(index)];
        if (!generator->IsSelected())
        {
            continue;
        }
        if (generator->IsRoot())
        {
            KivPrintf("<warning>The 'Tree Generator' cannot be moved.\n");
            continue;
        }
        // The nearest neighbour of the same level on that side.
        for (int other = index + direction; other >= 0 && other < count; other += direction)
        {
            // Generators of other levels are passed over: with levels 0, 1, 2, 1, moving the last
            // one left swaps it with the second.
            if (order[static_cast<size_t>(other)]->GetLevel() == generator->GetLevel())
            {
                std::swap(order[static_cast<size_t>(index)], order[static_cast<size_t>(other)]);
                lowest = std::min(lowest, generator->GetLevel());
                break;
            }
        }
    }
    m_pTreeModel->ReorderGenerators(order);
    // The untouched starting value means that nothing was swapped. Otherwise the level above the
    // lowest one changed is put in order again by its parents.
    if (lowest != INT_MAX)
    {
        ReorderLevelByParents(lowest + 1);
    }
}

void CGenerationEditor::SlotMoveLeft()
{
    MoveWithinLevel(-1);
}

void CGenerationEditor::SlotMoveRight()
{
    MoveWithinLevel(1);
}

void CGenerationEditor::SlotRename()
{
    KivSysApp::Get().RenameSelected();
}

void CGenerationEditor::SlotTarget()
{
    if (m_pTreeModel != nullptr)
    {
        ToggleDrawTarget(*m_pTreeModel);
    }
}

void CGenerationEditor::SlotToggleLock()
{
    if (m_pTreeModel != nullptr)
    {
        ToggleLockSelected(*m_pTreeModel);
    }
}

void CGenerationEditor::SlotRandomize()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    const std::vector<CGenerator*> selected = SelectedGenerators();
    // This holds for an empty selection too, so with nothing selected, or only the tree's own
    // generator, the whole tree is randomized.
    const bool whole = std::ranges::all_of(selected, [](const CGenerator* generator)
                                           { return generator->IsRoot(); });
    m_pTreeModel->Randomize(!whole);
}

// ---- Asset drops on boxes

namespace
{

/// How a dropped asset of one kind reaches a generator's material rows. Only a few constant rows:
/// the fields keep the order of their meaning, not that of the least padding.
struct SDropKind // NOLINT(clang-analyzer-optin.performance.Padding)
{
    int m_iKind;
    const char* m_szSuffix;
    const char* m_szUndo; ///< Null: the assignment records what it needs.
    bool m_bOffersAppend;
    bool m_bRecompute;
};

// The kinds correspond to the cases of the switch in DropOnMaterialRows, where the last one is the
// default. A kind added here without a case of its own would be written as a plain property value.
constexpr SDropKind c_aDropKinds[] = {
    {.m_iKind = 1,
     .m_szSuffix = " material(s)",
     .m_szUndo = nullptr,
     .m_bOffersAppend = false,
     .m_bRecompute = false},
    {.m_iKind = 2,
     .m_szSuffix = " material",
     .m_szUndo = "dropped material",
     .m_bOffersAppend = true,
     .m_bRecompute = true},
    {.m_iKind = 3,
     .m_szSuffix = " mesh",
     .m_szUndo = "dropped mesh",
     .m_bOffersAppend = true,
     .m_bRecompute = true},
    {.m_iKind = 4,
     .m_szSuffix = " displacement source",
     .m_szUndo = "dropped displacement",
     .m_bOffersAppend = false,
     .m_bRecompute = true},
};

} // namespace

// Assigns a dropped asset to a material list of the target. The lists that can take this kind are
// gathered from the target's template, a menu asks when there are several, and the choice is
// applied to all rows. An unknown kind, no suitable list or a dismissed menu changes nothing.
// Needs a model and a target.
void CGenerationEditor::DropOnMaterialRows(CGenerator* target, int kind, int id)
{
    const auto found = std::ranges::find(c_aDropKinds, kind, &SDropKind::m_iKind);
    if (found == std::end(c_aDropKinds))
    {
        return;
    }
    const SDropKind& drop = *found;
    struct SCandidate
    {
        std::string m_strName;
        int m_iSlot;
    };
    std::vector<SCandidate> candidates;
    const CNode& node = *target->GetTemplate();
    for (const SPropertyRecord& record : node.GetPropertyRecords())
    {
        // A mesh can only go to a list that has a column for it; the other kinds take any material
        // list.
        if (!record.m_bMaterialChoice || (kind == 3 && !record.m_bGeometryColumn))
        {
            continue;
        }
        // Some kinds take a mesh even while their mesh rows are hidden (a zone without its mesh).
        const bool visible = target->IsPropertyVisibleByIndex(record.m_iSlot);
        if (!visible && !(kind == 3 && node.IsDropTargetForMesh()))
        {
            continue;
        }
        if (kind == 4)
        {
            // The displacement goes to the material list's companion property.
            if (record.m_iLinkedProperty != c_iNoSlot)
            {
                candidates.push_back({record.m_strName, record.m_iLinkedProperty});
            }
            continue;
        }
        candidates.push_back({record.m_strName, record.m_iSlot});
    }
    if (candidates.empty())
    {
        return;
    }
    KivSysApp& app = KivSysApp::Get();
    size_t chosen = 0;
    // The menu offers "Add" while Alt is held; the generator itself also appends for a drop made
    // with Alt, menu or not.
    const bool append = drop.m_bOffersAppend && candidates.size() > 1 && app.IsAltDown();
    if (candidates.size() > 1)
    {
        const std::string prefix =
            kind == 1 ? "Replace color set on " : (append ? "Add " : "Replace ");
        std::vector<std::string> entries;
        for (const SCandidate& candidate : candidates)
        {
            // Keeps what follows the last colon, so "Materials:Front" is offered as "front".
            // Without a colon the search result plus 1 wraps to 0, and the whole name stays.
            std::string name = candidate.m_strName.substr(candidate.m_strName.rfind(':') + 1);
            // The letter is taken as unsigned because tolower is undefined for negative values,
            // which a plain char can have.
            std::ranges::transform(name, name.begin(),
                                   [](unsigned char letter) { return std::tolower(letter); });
            entries.push_back(prefix + name + drop.m_szSuffix);
        }
        const std::optional<size_t> answer = app.ChooseFromMenu(entries);
        if (!answer || *answer >= candidates.size())
        {
            return;
        }
        chosen = *answer;
    }
    std::vector<CGenerator*> targets;
    // A drop on a selected generator goes to the selection as well, but only to those that share
    // its template. The slot was looked up in that template's records and could mean another
    // property elsewhere.
    if (target->IsSelected())
    {
        std::ranges::copy_if(SelectedGenerators(), std::back_inserter(targets),
                             [&](const CGenerator* generator)
                             { return generator->GetTemplate() == target->GetTemplate(); });
    }
    else
    {
        targets.push_back(target);
    }
    const int slot = candidates[chosen].m_iSlot;
    const SAssetDropTarget rows{.m_iSlot = slot, .m_bAllRows = true, .m_bAppend = append};
    for (CGenerator* generator : targets)
    {
        // The undo step is recorded ahead of the assignment, while the generator still has its old
        // values.
        if (drop.m_szUndo != nullptr)
        {
            app.AddUndoStep(generator, drop.m_szUndo);
        }
        switch (kind)
        {
        case 1:
            generator->AssignColorSet(id, slot);
            break;
        case 2:
            generator->AssignMaterial(id, rows);
            break;
        case 3:
            generator->AssignMesh(id, rows);
            break;
        default:
            generator->SetPropertyInt(id, slot);
            break;
        }
    }
    if (drop.m_bRecompute)
    {
        m_pTreeModel->RequestCompute();
        m_pTreeModel->RequestBatchRebuild();
    }
    app.RequestRedraw();
    app.RefreshPropertyBar(true, true);
}

// A mask needs no slot, so a drop on a selected generator reaches the whole selection, whatever
// the templates. A drop on an unselected one changes that one alone and leaves the selection as it
// is.
void CGenerationEditor::DropMask(CGenerator* target, int id)
{
    const std::vector<CGenerator*> targets =
        target->IsSelected() ? SelectedGenerators() : std::vector<CGenerator*>{target};
    for (CGenerator* generator : targets)
    {
        generator->AssignMask(id);
    }
    m_pTreeModel->RequestCompute();
    m_pTreeModel->RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(true, true);
}
