/*
 * Keeps one fixed row of display, undo and drag texts for each kind of asset and finds it by the
 * kind's number. The texts are plain literals; the pane passes titles, words and menu entries
 * through tr() when it shows them.
 */
#include "asset_panes/AssetKind.h"

namespace
{

// The rows must stand in the numeric order of EAssetKind, since the lookup goes by position.
// Within a row, m_szMenu must follow ECopyPaste, whose values index it.
constexpr SAssetKindTexts c_asKinds[] = {
    {.m_szTitle = "Color Sets",
     .m_szWord = "Color set",
     .m_szEmptyList = "No color sets",
     .m_szListUndo = "color sets change",
     .m_szPasteUndo = "paste color set",
     .m_szAddUndo = "add color set",
     .m_szMenu = {"Copy color set", "Paste over this color set", "Paste into this color set",
                  "Paste to new color set"},
     .m_szDragFormat = "AX_ColorSet"},
    {.m_szTitle = "Materials",
     .m_szWord = "Material",
     .m_szEmptyList = "No materials",
     .m_szListUndo = "materials change",
     .m_szPasteUndo = "paste material",
     .m_szAddUndo = "add material",
     .m_szMenu = {"Copy material", "Paste over this material", "Paste into this material",
                  "Paste to new material"},
     .m_szDragFormat = "AX_Material"},
    {.m_szTitle = "Meshes",
     .m_szWord = "Mesh",
     .m_szEmptyList = "No meshes",
     .m_szListUndo = "meshes change",
     .m_szPasteUndo = "paste mesh",
     .m_szAddUndo = "add mesh",
     .m_szMenu = {"Copy mesh", "Paste over this mesh", "Paste into this mesh", "Paste to new mesh"},
     .m_szDragFormat = "AX_Mesh"},
    {.m_szTitle = "Displacements",
     .m_szWord = "Displacement",
     .m_szEmptyList = "No displacements",
     .m_szListUndo = "displacements change",
     .m_szPasteUndo = "paste displacement",
     .m_szAddUndo = "add displacement",
     .m_szMenu = {"Copy displacement", "Paste over this displacement",
                  "Paste into this displacement", "Paste to new displacement"},
     .m_szDragFormat = "AX_Roughness"},
    {.m_szTitle = "Masks",
     .m_szWord = "Mask",
     .m_szEmptyList = "No masks",
     .m_szListUndo = "masks change",
     .m_szPasteUndo = "paste mask",
     .m_szAddUndo = "add mask",
     .m_szMenu = {"Copy mask", "Paste over this mask", "Paste into this mask", "Paste to new mask"},
     .m_szDragFormat = "AX_Mask"},
};

} // namespace

const SAssetKindTexts& GetAssetKindTexts(EAssetKind kind)
{
    // Kinds count from 1 and rows from 0, so kind 3 gives row 2, "Meshes". The value isn't checked
    // here and must be from 1 to 5.
    return c_asKinds[static_cast<int>(kind) - 1];
}
