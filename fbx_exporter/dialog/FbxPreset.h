#pragma once

#include <QString>

#include <vector>

class QSettings;
class QWidget;

/// The "Options" and "Textures" settings that suit one target application. Numbers are entries of
/// the dialog's lists, and the defaults are what the built-in presets have in common.
struct SFbxPreset
{
    QString name = "Custom preset";
    int textureFormat = 0;
    int coordSys = 0;
    int units = 1;
    int vertexColor = 3;
    int heightMap = 0;
    bool flipV = false;
    bool copyTextures = true;
    bool separateAlpha = true;
    bool invertAlpha = false;
    bool transToEmissive = false;
    bool allowDetail = true;
    bool allowBranchBlending = true;
    bool invertNormalGreen = false;

    /// Reads the current group of the settings; a missing key leaves its field as it is.
    void Read(const QSettings& settings);
    void Write(QSettings& settings) const;

    /// These find the dialog's controls by their settings keys.
    void Capture(const QWidget& dialog);
    void Apply(QWidget& dialog) const;
};

inline constexpr int c_iBuiltInPresetCount = 6;

/// The built-in presets, whatever the settings say of them, and then the user's.
std::vector<SFbxPreset> LoadPresets();
void StorePresets(const std::vector<SFbxPreset>& presets);
