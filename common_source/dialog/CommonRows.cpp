/*
 * Describes the setting rows that several dialogs have in common as constant data, and turns the
 * five wind rows into controls and back into numbers. `SWindRows::Add` hands the wind constants to
 * `CSettingRows` and keeps the control pointers that come back. `SetEnabled` and `GetAnimation`
 * use those pointers without a null test, so `Add` must have run before either.
 */
#include "common_source/dialog/CommonRows.h"

#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>

// The order of the entries is fixed by `ToCoordinateSystem`, which reads the index and not the
// text.
const SChoiceRow c_sCoordinateSystemRow = {
    .key = "CoordSys",
    .label = "  Coordinate system",
    .toolTip = "Coordinate system in which to export",
    .entries = {"Z-up right-handed", "Y-up right-handed"},
    .minimumWidth = c_iWideChoice,
};

// Both `initial` and `shown` count from the start of `entries`: 1 is "Feet" and 0 is "Inches".
// Putting a unit in front would shift what both mean.
const SChoiceRow c_sUnitsRow = {
    .key = "Units",
    .label = "Units",
    .toolTip = "Units embedded in the file. This does not change\n"
               "the size of anything in the tree. It just reports the\n"
               "geometry as being in these units.",
    .entries = {"Inches", "Feet", "Yards", "Miles", "Millimeters", "Centimeters", "Meters",
                "Kilometers"},
    .initial = 1,
    .minimumWidth = c_iWideChoice,
    .shown = 0,
};

// The key names the saved setting, so renaming it would lose what users have stored.
const SCheckRow c_sFlipVRow = {
    .key = "FlipV",
    .label = "Flip V texcoord",
    .toolTip = "Flip the V texcoord for any applications that need it",
};

const SCheckRow c_sBranchBlendingRow = {
    .key = "AllowBranchBlending",
    .label = "Include branch blending",
    .toolTip = "Include branch seam blending layers",
};

// Sets its starting state itself, unlike the other texture check rows here, which leave `initial`
// at its default.
const SCheckRow c_sCopyTexturesRow = {
    .key = "CopyTextures",
    .label = "Copy textures",
    .toolTip = "Copy textures next to the output mesh.\nThis is wanted/needed in most situations",
    .initial = true,
};

const SCheckRow c_sSeparateAlphaRow = {
    .key = "SeparateAlpha",
    .label = "Separate alpha textures",
    .toolTip = "Pull out the alpha channel of each texture into a separate map.\n"
               "This is useful for applications that don't handle RGBA images well",
};

const SCheckRow c_sInvertAlphaRow = {
    .key = "InvertAlpha",
    .label = "Invert alpha textures",
    .toolTip = "Invert the alpha images",
};

const SCheckRow c_sInvertNormalGreenRow = {
    .key = "InvertNormalGreen",
    .label = "Invert normal green",
    .toolTip = "Invert the green channel in any outputted normal maps",
};

// A new format must take the same place here as in the enumeration that the index is cast to.
const SChoiceRow c_sTextureFormatRow = {
    .key = "TextureFormat",
    .label = "Texture format",
    .toolTip = "Convert all textures to this format",
    .entries = {"Original", "BMP", "EXR", "JPG", "PNG", "TGA", "TIF"},
};

namespace
{
// The minimum keeps the length above zero. With the initial frame rate, the initial 5 seconds span
// 5 * 30 = 150 frames; at both maxima it would be 600 * 1000 = 600000.
constexpr SValueRow c_sWindLengthRow = {
    .key = "WindLength",
    .label = "Length (sec)",
    .toolTip = "Length of the exported wind animation",
    .minimum = 0.1,
    .maximum = 600.0,
    .initial = 5.0,
};

constexpr SValueRow c_sWindFpsRow = {
    .key = "WindFPS",
    .label = "Frame rate (fps)",
    .toolTip = "Frame rate of the exported wind animation",
    .minimum = 1.0,
    .maximum = 1000.0,
    .initial = 30.0,
};

// The range starts at 0.1, so the control cannot give a pre-roll of zero.
constexpr SValueRow c_sWindPrerollRow = {
    .key = "WindPreroll",
    .label = "Pre-roll (sec)",
    .toolTip = "Time to run the wind animation before recording.\n"
               "This is to avoid the initial startup motion, and the\n"
               "wind will be much more regular",
    .minimum = 0.1,
    .maximum = 600.0,
    .initial = 4.0,
    .shown = 2.0,
};

// The step of 0.001 is the smallest change that three decimals can hold; with fewer decimals it
// would be rounded away.
constexpr SValueRow c_sWindStrengthRow = {
    .key = "WindStrength",
    .label = "Wind strength",
    .toolTip = "Wind strength to use when computing the wind animation",
    .decimals = 3,
    .step = 0.001,
    .initial = 0.3,
    .stored = false,
};

constexpr SCheckRow c_sWindGustingRow = {
    .key = "WindGusting",
    .label = "Allow gusting",
    .toolTip = "Allow gusting when recording wind motion.\n"
               "If a looping or ping-ponging wind animation\n"
               "is to be attempted, gusting should be disabled\n"
               "to avoid random wind strength changes",
    .initial = true,
    .shown = false,
};
} // namespace

// Any index but 1 gives Z-up, including the -1 of a combo box without a selection.
ECoordinateSystem ToCoordinateSystem(int entry)
{
    return entry == 1 ? ECoordinateSystem::YUpRightHanded : ECoordinateSystem::ZUpRightHanded;
}

void SWindRows::Add(CSettingRows& rows, QFormLayout* form)
{
    m_pwWindLength = rows.Add(form, c_sWindLengthRow);
    m_pwWindFPS = rows.Add(form, c_sWindFpsRow);
    m_pwWindPreroll = rows.Add(form, c_sWindPrerollRow);
    m_pwWindStrength = rows.Add(form, c_sWindStrengthRow);
    m_pwWindGusting = rows.Add(form, c_sWindGustingRow);
    m_pwWindGusting->setMinimumHeight(20);
}

void SWindRows::SetEnabled(bool enabled) const
{
    // The element type is spelled out because the list mixes spin boxes with a check box, from
    // which no common type can be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_pwWindLength, m_pwWindFPS, m_pwWindPreroll, m_pwWindStrength, m_pwWindGusting})
    {
        SetRowEnabled(control, enabled);
    }
}

SWindAnimation SWindRows::GetAnimation() const
{
    // The casts are needed since braces refuse to narrow a double to a float. The named fields
    // must stay in the order in which `SWindAnimation` declares them.
    return {
        .strength = static_cast<float>(m_pwWindStrength->value()),
        .gusting = m_pwWindGusting->isChecked(),
        .length = static_cast<float>(m_pwWindLength->value()),
        .fps = static_cast<float>(m_pwWindFPS->value()),
        .preRoll = static_cast<float>(m_pwWindPreroll->value()),
    };
}
