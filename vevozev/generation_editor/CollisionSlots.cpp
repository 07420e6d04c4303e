// The slots through which other windows reach the collision objects; the editor has no menu
// of them.

#include "generation_editor/GenerationEditor.h"

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "model/TreeModel.h"
#include "model/Visibility.h"
#include "tree_window/TreeWindow.h"

#include <QAction>
#include <QApplication>

namespace
{

/// The action data that selects every collision object; an object is its place in the list + 1.
constexpr int c_iAllCollisionObjects = 0;

} // namespace

void CGenerationEditor::SlotSelectCollisionObject()
{
    const auto* action = qobject_cast<const QAction*>(sender());
    if (action == nullptr || m_pTreeModel == nullptr)
    {
        return;
    }
    const int code = action->data().toInt();
    const auto& objects = m_pTreeModel->GetCollisionObjects();
    if (code == c_iAllCollisionObjects)
    {
        m_pTreeModel->SetAllSelected(false, true);
        for (CCollisionObject* object : objects)
        {
            object->SetSelected(true);
        }
    }
    else if (code > 0 && static_cast<size_t>(code) <= objects.size())
    {
        // Choosing the selected object again leaves nothing selected.
        CCollisionObject* const chosen = objects[static_cast<size_t>(code - 1)];
        const bool wasSelected = chosen->IsSelected();
        m_pTreeModel->SetAllSelected(false, true);
        chosen->SetSelected(!wasSelected);
    }
    KivSysApp::Get().SelectionChanged();
    KivSysApp::Get().RequestRedrawAll(true);
}

void CGenerationEditor::SlotAddCollisionSphere()
{
    if (auto* window = dynamic_cast<CTreeWindow*>(GetDocument()))
    {
        window->SlotAddCollisionSphere();
    }
}

void CGenerationEditor::SlotAddCollisionCapsule()
{
    if (auto* window = dynamic_cast<CTreeWindow*>(GetDocument()))
    {
        window->SlotAddCollisionCapsule();
    }
}

void CGenerationEditor::SlotToggleCollisionObjectVisibility()
{
    if (m_pTreeModel != nullptr)
    {
        ToggleCollisionObjectVisibility(*m_pTreeModel);
        KivSysApp::Get().RequestRedrawAll(true);
    }
}

void CGenerationEditor::SlotGenerateCollisionPrimitives()
{
    if (auto* window = dynamic_cast<CTreeWindow*>(GetDocument()))
    {
        window->GenerateCollisionPrimitives(QApplication::activeWindow());
    }
}
