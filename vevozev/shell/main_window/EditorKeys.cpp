/*
 * Decides whether a key press belongs to the focused editor or may go to a menu shortcut. The
 * focused widget's type picks one of two fixed key tables, and the key must match an entry there
 * with exactly its modifiers. A shortcut that an editor is to keep for itself has to be in its
 * table.
 */
#include "shell/main_window/EditorKeys.h"

#include "generation_editor/GenerationEditor.h"
#include "property_editors/BezierSplineEditor.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QKeyEvent>

#include <algorithm>
#include <span>

namespace
{

struct SEditorKey
{
    int m_iKey;
    Qt::KeyboardModifiers m_eModifiers = Qt::NoModifier;
};

constexpr Qt::KeyboardModifiers c_eControl = Qt::ControlModifier;

const SEditorKey c_aGenerationEditorKeys[] = {
    {Qt::Key_A},
    {Qt::Key_H},
    {Qt::Key_I},
    {Qt::Key_L},
    {Qt::Key_T},
    {Qt::Key_F2},
    {Qt::Key_Delete},
    {Qt::Key_Backspace},
    {Qt::Key_Left},
    {Qt::Key_Right},
    {Qt::Key_Up},
    {Qt::Key_Down},
    {Qt::Key_Space},
    {Qt::Key_C, c_eControl},
    {Qt::Key_X, c_eControl},
    {Qt::Key_V, c_eControl},
    {Qt::Key_D, c_eControl},
    {Qt::Key_V, c_eControl | Qt::ShiftModifier},
};

// Ctrl+X and Ctrl+D are not listed, so these stay with the menus while the curve editor has the
// focus.
const SEditorKey c_aCurveEditorKeys[] = {
    {Qt::Key_A, c_eControl},
    {Qt::Key_C, c_eControl},
    {Qt::Key_V, c_eControl},
    {Qt::Key_A},
    {Qt::Key_H},
    {Qt::Key_Z},
    {Qt::Key_Delete},
    {Qt::Key_Backspace},
};

// Modifiers are compared for equality, not inclusion: Shift+A does not match the plain A entry,
// and Ctrl+Shift+V does not match Ctrl+V.
bool Lists(std::span<const SEditorKey> keys, const QKeyEvent& key)
{
    // The keypad's flag does not make another key of an arrow.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return std::ranges::any_of(
        keys, [&](const SEditorKey& listed)
        { return listed.m_iKey == key.key() && listed.m_eModifiers == modifiers; });
}

// The same view widget can show other display systems, so the system behind it is tested too. A
// null focus yields false.
bool IsGenerationEditorView(const QWidget* focus)
{
    const auto* view = dynamic_cast<const CDisplaySystemWidget*>(focus);
    return view != nullptr && dynamic_cast<CGenerationEditor*>(view->GetDisplaySystem()) != nullptr;
}

} // namespace

bool EditorClaimsKey(const QWidget* focus, const QKeyEvent& key)
{
    if (IsGenerationEditorView(focus))
    {
        return Lists(c_aGenerationEditorKeys, key);
    }
    if (dynamic_cast<const CBezierSplineEditor*>(focus) != nullptr)
    {
        return Lists(c_aCurveEditorKeys, key);
    }
    return false;
}
