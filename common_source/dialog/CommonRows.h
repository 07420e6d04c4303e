#pragma once

// Rows that more than one exporter shows. A dialog that words one differently copies it first.

#include "common_source/CoordinateSystem.h"
#include "common_source/WindBake.h"
#include "common_source/dialog/SettingRows.h"

inline constexpr int c_iWideChoice = 120;

extern const SChoiceRow c_sCoordinateSystemRow;
extern const SChoiceRow c_sUnitsRow;
extern const SCheckRow c_sFlipVRow;
extern const SCheckRow c_sBranchBlendingRow;

extern const SCheckRow c_sCopyTexturesRow;
extern const SCheckRow c_sSeparateAlphaRow;
extern const SCheckRow c_sInvertAlphaRow;
extern const SCheckRow c_sInvertNormalGreenRow;
extern const SChoiceRow c_sTextureFormatRow; ///< Its index is an `ETextureFormat`.

/// What an entry of `c_sCoordinateSystemRow` stands for.
ECoordinateSystem ToCoordinateSystem(int entry);

/// The five rows that set up a wind animation. The strength is not stored: each raw file brings
/// its own.
struct SWindRows
{
    CDoubleSpinBox* m_pwWindLength = nullptr;
    CDoubleSpinBox* m_pwWindFPS = nullptr;
    CDoubleSpinBox* m_pwWindPreroll = nullptr;
    CDoubleSpinBox* m_pwWindStrength = nullptr;
    QCheckBox* m_pwWindGusting = nullptr;

    void Add(CSettingRows& rows, QFormLayout* form);
    void SetEnabled(bool enabled) const;

    /// What the rows say; the up axis is left to the caller.
    SWindAnimation GetAnimation() const;
};
