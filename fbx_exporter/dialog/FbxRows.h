#pragma once

// The rows that only the FBX dialog has. List entries are in the order of the enums in
// FbxOptions.h.

#include "common_source/dialog/SettingRows.h"

extern const SChoiceRow c_sExtraRow;
extern const SChoiceRow c_sCacheFormatRow;
extern const SChoiceRow c_sWindFilesRow;
extern const SChoiceRow c_sVertexColorRow;
extern const SChoiceRow c_sHeightMapRow;
extern const SCheckRow c_sAllowDetailRow;
extern const SCheckRow c_sTransToEmissiveRow;

enum EHeightMapEntry
{
    HeightMapNone,
    HeightMapIfMissing,
    HeightMapAlways,
};

enum EWindFilesEntry
{
    WindFilesOne,
    WindFilesPerFrame,
};
