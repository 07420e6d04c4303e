/*
 * Turns clipboard and selection commands into menu actions that work on whatever editor and tree
 * window exist at the moment of use. The constructor builds each action through Make, AddTo places
 * them in a menu, and Update greys them out each time that menu opens. Nothing about the editor or
 * window is cached: the stored callbacks are asked again on each trigger and each update. After a
 * command the changed callback runs, so that the owner can refresh its views.
 */
#include "shell/main_window/EditCommands.h"

#include "generation_editor/GenerationEditor.h"
#include "tree_window/TreeWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

CEditCommands::CEditCommands(QObject* parent, std::function<CGenerationEditor*()> editor,
                             std::function<CTreeWindow*()> window, std::function<void()> changed)
    : QObject(parent), m_fnEditor(std::move(editor)), m_fnWindow(std::move(window)),
      m_fnChanged(std::move(changed))
{
    // Wraps an editor slot as a command that can be stored. The inner lambda captures the slot by
    // value, because it is called long after the constructor has returned.
    const auto onEditor = [this](void (CGenerationEditor::*slot)())
    {
        return [this, slot]
        {
            // Both are looked up at the time of the trigger. With no editor or no tree window the
            // command does nothing.
            if (CGenerationEditor* const editor = m_fnEditor(); editor && m_fnWindow())
            {
                (editor->*slot)();
            }
        };
    };
    m_pCut = Make(tr("Cu&t"),
                  tr("Move the selected generators to the clipboard, with copies of the selected "
                     "forces and collision objects"),
                  QKeySequence::Cut, onEditor(&CGenerationEditor::SlotCut));
    m_pCopy = Make(tr("&Copy"), tr("Copy the selected generators, forces and collision objects"),
                   QKeySequence::Copy, onEditor(&CGenerationEditor::SlotCopy));
    m_pPaste = Make(tr("&Paste"), tr("Add the generators of the clipboard"), QKeySequence::Paste,
                    [paste = onEditor(&CGenerationEditor::SlotPaste)]
                    {
                        // An empty clipboard would still clear the selection.
                        if (CTreeDocument::CanPaste())
                        {
                            paste();
                        }
                    });
    m_pPasteInto =
        Make(tr("Paste &into"), tr("Give the selected generators the copied generator's settings"),
             QKeySequence(tr("Ctrl+Shift+V")), onEditor(&CGenerationEditor::SlotPasteInto));
    m_pDuplicate = Make(tr("&Duplicate"), tr("Copy the selected generators in place"),
                        QKeySequence(tr("Ctrl+D")), onEditor(&CGenerationEditor::SlotDuplicate));
    m_pUndoSelection = Make(tr("Undo se&lection"), tr("Select what was selected before"),
                            QKeySequence(tr("Ctrl+Alt+Z")),
                            [this]
                            {
                                // Selection history belongs to the tree window, so these two
                                // commands go there directly and need no generation editor.
                                if (CTreeWindow* const window = m_fnWindow())
                                {
                                    window->UndoSelection();
                                }
                            });
    m_pRedoSelection = Make(tr("Redo selec&tion"), tr("Select again what was undone"),
                            QKeySequence(tr("Ctrl+Alt+Y")),
                            [this]
                            {
                                if (CTreeWindow* const window = m_fnWindow())
                                {
                                    window->RedoSelection();
                                }
                            });
}

// The action is owned by this object. A shortcut can trigger it without the menu having been
// opened, so the commands check their own preconditions. The changed callback follows the command
// even when that found nothing to do, and so must tolerate an unchanged model.
QAction* CEditCommands::Make(const QString& text, const QString& tip, const QKeySequence& keys,
                             const std::function<void()>& command)
{
    auto* action = new QAction(text, this);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this,
            [this, command]
            {
                command();
                m_fnChanged();
            });
    return action;
}

// Call this once per menu: a second call would add the separators and the connection again.
void CEditCommands::AddTo(QMenu& menu)
{
    menu.addSeparator();
    menu.addActions({m_pCut, m_pCopy, m_pPaste, m_pPasteInto, m_pDuplicate});
    menu.addSeparator();
    menu.addActions({m_pUndoSelection, m_pRedoSelection});
    connect(&menu, &QMenu::aboutToShow, this, &CEditCommands::Update);
}

void CEditCommands::Update()
{
    const CTreeWindow* const window = m_fnWindow();
    const bool model = window != nullptr;
    for (QAction* action : {m_pCut, m_pCopy, m_pDuplicate})
    {
        action->setEnabled(model);
    }
    m_pPaste->setEnabled(model && CTreeDocument::CanPaste());
    m_pPasteInto->setEnabled(model && CTreeDocument::CanPasteInto());
    // The test of model comes first, as it keeps a null window from being dereferenced.
    m_pUndoSelection->setEnabled(model && window->CanUndoSelection());
    m_pRedoSelection->setEnabled(model && window->CanRedoSelection());
}
