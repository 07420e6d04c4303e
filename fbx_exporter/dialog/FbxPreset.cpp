/*
 * Moves export presets between the settings store, SFbxPreset values and the controls of the
 * dialog. Two tables tie a settings key, a control name and a field together, and reading,
 * writing, capturing and applying all loop over them. LoadPresets puts the built-in presets first
 * and adds stored ones after them. StorePresets writes the whole list it is given, so positions in
 * the store match only while the caller keeps the built-in presets in front.
 */
#include "fbx_exporter/dialog/FbxPreset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>

namespace
{
constexpr const char* c_szArrayKey = "Presets";
constexpr const char* c_szNameKey = "Name";

/// A damaged settings file must not invent millions of presets.
constexpr int c_iMaxPresetCount = 10000;

/// A value of a preset: its key in the settings, the object name of its control, and its field.
template <typename TValue>
struct SPresetValue
{
    const char* key;
    const char* control;
    TValue SFbxPreset::*field;
};

// Stored as positions in the lists, so reordering the entries of a list changes the meaning of
// presets saved earlier.
constexpr SPresetValue<int> c_aChoices[] = {
    {"TextureFormat", "m_pwTextureFormat", &SFbxPreset::textureFormat},
    {"CoordSys", "m_pwCoordSys", &SFbxPreset::coordSys},
    {"Units", "m_pwUnits", &SFbxPreset::units},
    {"VertexColor", "m_pwVertexColor", &SFbxPreset::vertexColor},
    {"HeightMap", "m_pwHeightMap", &SFbxPreset::heightMap},
};

constexpr SPresetValue<bool> c_aFlags[] = {
    {"FlipV", "m_pwFlipV", &SFbxPreset::flipV},
    {"CopyTextures", "m_pwCopyTextures", &SFbxPreset::copyTextures},
    {"SeparateAlpha", "m_pwSeparateAlpha", &SFbxPreset::separateAlpha},
    {"InvertAlpha", "m_pwInvertAlpha", &SFbxPreset::invertAlpha},
    {"TransToEmissive", "m_pwTransToEmissive", &SFbxPreset::transToEmissive},
    {"AllowDetail", "m_pwAllowDetail", &SFbxPreset::allowDetail},
    {"AllowBranchBlending", "m_pwAllowBranchBlending", &SFbxPreset::allowBranchBlending},
    {"InvertNormalGreen", "m_pwInvertNormalGreen", &SFbxPreset::invertNormalGreen},
};

// Names and transToEmissive are all that is set here; the other fields keep the defaults of
// SFbxPreset.
const std::array<SFbxPreset, c_iBuiltInPresetCount> c_aBuiltInPresets = {{
    {.name = "3ds Max"},
    {.name = "3ds Max - Mental Ray (import with 'Arbolix FBX Importers.ms' script)",
     .transToEmissive = true},
    {.name = "3ds Max - VRay (import with 'Arbolix FBX Importers.ms' script)",
     .transToEmissive = true},
    {.name = "Maya"},
    {.name = "Maya - Mental Ray (import with 'Arbolix FBX Importers.py' script)",
     .transToEmissive = true},
    {.name = "Maya - VRay (import with 'Arbolix FBX Importers.py' script)",
     .transToEmissive = true},
}};
} // namespace

void SFbxPreset::Read(const QSettings& settings)
{
    name = settings.value(c_szNameKey, name).toString();
    for (const auto& [key, control, field] : c_aChoices)
    {
        // The present value is the fallback for a missing key, while stored text that is no number
        // reads as 0.
        this->*field = settings.value(key, this->*field).toInt();
    }
    for (const auto& [key, control, field] : c_aFlags)
    {
        this->*field = settings.value(key, this->*field).toBool();
    }
}

void SFbxPreset::Write(QSettings& settings) const
{
    settings.setValue(c_szNameKey, name);
    for (const auto& [key, control, field] : c_aChoices)
    {
        settings.setValue(key, this->*field);
    }
    for (const auto& [key, control, field] : c_aFlags)
    {
        settings.setValue(key, this->*field);
    }
}

// Leaves the name as it is. Each control must exist in the dialog under its table name and with
// the widget type asked for, because the result of findChild is used at once; the same holds for
// Apply.
void SFbxPreset::Capture(const QWidget& dialog)
{
    for (const auto& [key, control, field] : c_aChoices)
    {
        this->*field = dialog.findChild<QComboBox*>(control)->currentIndex();
    }
    for (const auto& [key, control, field] : c_aFlags)
    {
        this->*field = dialog.findChild<QCheckBox*>(control)->isChecked();
    }
}

void SFbxPreset::Apply(QWidget& dialog) const
{
    for (const auto& [key, control, field] : c_aChoices)
    {
        QComboBox* list = dialog.findChild<QComboBox*>(control);
        // An index that the list does not have, such as 5 in a list of four, leaves the control as
        // it was.
        if (const int entry = this->*field; entry >= 0 && entry < list->count())
        {
            list->setCurrentIndex(entry);
        }
    }
    for (const auto& [key, control, field] : c_aFlags)
    {
        dialog.findChild<QCheckBox*>(control)->setChecked(this->*field);
    }
}

std::vector<SFbxPreset> LoadPresets()
{
    std::vector<SFbxPreset> presets(c_aBuiltInPresets.begin(), c_aBuiltInPresets.end());

    QSettings settings;
    const int count = std::min(settings.beginReadArray(c_szArrayKey), c_iMaxPresetCount);
    // Entries below this start are the places of the built-in presets, for which the values in the
    // code win. With six built in and eight stored, entries 6 and 7 are read.
    for (int index = c_iBuiltInPresetCount; index < count; ++index)
    {
        settings.setArrayIndex(index);
        presets.emplace_back().Read(settings);
    }
    settings.endArray();
    return presets;
}

void StorePresets(const std::vector<SFbxPreset>& presets)
{
    QSettings settings;
    // Without this, a list that has become shorter would leave the keys of its former last presets
    // in the store.
    settings.remove(c_szArrayKey);
    settings.beginWriteArray(c_szArrayKey);
    int index = 0;
    for (const SFbxPreset& preset : presets)
    {
        settings.setArrayIndex(index++);
        preset.Write(settings);
    }
    settings.endArray();
}
