#pragma once

#include "model/AssetKinds.h"

#include <string>

/// The words by which a kind of asset is shown and its edits are recorded.
struct SAssetKindTexts
{
    const char* m_szTitle;      ///< Of the dock and of the add/remove dialog.
    const char* m_szWord;       ///< The base of the names that the dialog makes.
    const char* m_szEmptyList;  ///< What the name combo says when there is no asset.
    const char* m_szListUndo;   ///< For the add/remove dialog.
    const char* m_szPasteUndo;  ///< For all three pastes.
    const char* m_szAddUndo;    ///< For the quick-add button.
    const char* m_szMenu[4];    ///< Copy, paste over, paste into, paste to new.
    const char* m_szDragFormat; ///< The mime type of a drag.
};

const SAssetKindTexts& GetAssetKindTexts(EAssetKind kind);

/// The entries of the copy/paste menu, which are also the data of its actions.
enum class ECopyPaste : int
{
    Copy,
    PasteOver,
    PasteInto,
    PasteToNew
};
