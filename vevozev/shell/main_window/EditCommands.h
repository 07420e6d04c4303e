#pragma once

#include <QObject>

#include <functional>

class CGenerationEditor;
class CTreeWindow;
class QAction;
class QMenu;

/// The Edit menu's clipboard and selection commands: cut, copy, paste, paste into and duplicate
/// act on the selected generators, as the generation editor's own commands do, and the selection
/// has an undo history of its own.
class CEditCommands : public QObject
{
public:
    /// `editor` gives the generation editor, `window` the active tree window (or null), and
    /// `changed` is called after a command that changed the model or the selection.
    CEditCommands(QObject* parent, std::function<CGenerationEditor*()> editor,
                  std::function<CTreeWindow*()> window, std::function<void()> changed);

    /// Appends the commands, which the menu enables as it opens.
    void AddTo(QMenu& menu);

    /// Enables what the active window and the clipboard allow.
    void Update();

private:
    QAction* Make(const QString& text, const QString& tip, const QKeySequence& keys,
                  const std::function<void()>& command);

    std::function<CGenerationEditor*()> m_fnEditor;
    std::function<CTreeWindow*()> m_fnWindow;
    std::function<void()> m_fnChanged;

    QAction* m_pCut = nullptr;
    QAction* m_pCopy = nullptr;
    QAction* m_pPaste = nullptr;
    QAction* m_pPasteInto = nullptr;
    QAction* m_pDuplicate = nullptr;
    QAction* m_pUndoSelection = nullptr;
    QAction* m_pRedoSelection = nullptr;
};
