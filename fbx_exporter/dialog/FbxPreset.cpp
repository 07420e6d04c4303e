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

constexpr std::pair<const char*, int SFbxPreset::*> c_aChoices[] = {
    {"TextureFormat", &SFbxPreset::textureFormat},
    {"CoordSys", &SFbxPreset::coordSys},
    {"Units", &SFbxPreset::units},
    {"VertexColor", &SFbxPreset::vertexColor},
    {"HeightMap", &SFbxPreset::heightMap},
};

constexpr std::pair<const char*, bool SFbxPreset::*> c_aFlags[] = {
    {"FlipV", &SFbxPreset::flipV},
    {"CopyTextures", &SFbxPreset::copyTextures},
    {"SeparateAlpha", &SFbxPreset::separateAlpha},
    {"InvertAlpha", &SFbxPreset::invertAlpha},
    {"TransToEmissive", &SFbxPreset::transToEmissive},
    {"AllowDetail", &SFbxPreset::allowDetail},
    {"AllowBranchBlending", &SFbxPreset::allowBranchBlending},
    {"InvertNormalGreen", &SFbxPreset::invertNormalGreen},
};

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
    for (const auto& [key, field] : c_aChoices)
    {
        this->*field = settings.value(key, this->*field).toInt();
    }
    for (const auto& [key, field] : c_aFlags)
    {
        this->*field = settings.value(key, this->*field).toBool();
    }
}

void SFbxPreset::Write(QSettings& settings) const
{
    settings.setValue(c_szNameKey, name);
    for (const auto& [key, field] : c_aChoices)
    {
        settings.setValue(key, this->*field);
    }
    for (const auto& [key, field] : c_aFlags)
    {
        settings.setValue(key, this->*field);
    }
}

void SFbxPreset::Capture(const QWidget& dialog)
{
    for (const auto& [key, field] : c_aChoices)
    {
        this->*field = dialog.findChild<QComboBox*>(key)->currentIndex();
    }
    for (const auto& [key, field] : c_aFlags)
    {
        this->*field = dialog.findChild<QCheckBox*>(key)->isChecked();
    }
}

void SFbxPreset::Apply(QWidget& dialog) const
{
    for (const auto& [key, field] : c_aChoices)
    {
        QComboBox* list = dialog.findChild<QComboBox*>(key);
        if (const int entry = this->*field; entry >= 0 && entry < list->count())
        {
            list->setCurrentIndex(entry);
        }
    }
    for (const auto& [key, field] : c_aFlags)
    {
        dialog.findChild<QCheckBox*>(key)->setChecked(this->*field);
    }
}

std::vector<SFbxPreset> LoadPresets()
{
    std::vector<SFbxPreset> presets(c_aBuiltInPresets.begin(), c_aBuiltInPresets.end());

    QSettings settings;
    const int count = std::min(settings.beginReadArray(c_szArrayKey), c_iMaxPresetCount);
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
