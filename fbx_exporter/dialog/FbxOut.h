#pragma once

#include "common_source/dialog/CommonRows.h"
#include "common_source/dialog/ExporterDialog.h"
#include "fbx_exporter/FbxOptions.h"

class CPresetBar;
class QGroupBox;

/// The settings dialog of `FbxOut`, which is the same for all six of its file formats.
class CFbxOut final : public CExporterDialog
{
    Q_OBJECT

public:
    explicit CFbxOut(ESceneFormat format, QWidget* parent = nullptr);

    void LoadSettings(SRawData* rawData, const std::string& rawPath) override;

    /// What the controls say now.
    SFbxOptions GetOptions() const;

    /// A failed export from the dialog leaves the later files of the batch unwritten.
    bool FailureInDialogEndsBatch() const override { return true; }

private:
    bool ExportFile() override;
    int CountExtraObjects(const SLod& lod) const override;
    void ShowWriteFailure(const std::string& path, const QString& detail) override;
    /// The program's name, without the " (x64)" of the window.
    QString WriteFailureTitle() const override { return "Autodesk FBX Exporter"; }

    QGroupBox* MakeGeometryGroup();
    QGroupBox* MakeExtraGroup();
    QGroupBox* MakeOptionsGroup();
    QGroupBox* MakeTexturesGroup();
    void WatchPresetControls(const QWidget* group);

    /// The compiler has prepared the textures itself, and writes no spines.
    void RestrictToCompilerChoices();

    void ExtraChanged();
    void HandleAlphaChange();

    ESceneFormat m_eFormat;
    std::string m_strScenePath;

    QComboBox* m_pwExtra = nullptr;
    QComboBox* m_pwCacheFormat = nullptr;
    QComboBox* m_pwWindFiles = nullptr;
    SWindRows m_sWindRows;

    CPresetBar* m_pwPresets = nullptr;

    QComboBox* m_pwUnits = nullptr;
    QComboBox* m_pwCoordSys = nullptr;
    QComboBox* m_pwVertexColor = nullptr;
    QCheckBox* m_pwAllowDetail = nullptr;
    QCheckBox* m_pwAllowBranchBlending = nullptr;
    QCheckBox* m_pwTransToEmissive = nullptr;
    QCheckBox* m_pwFlipV = nullptr;

    QCheckBox* m_pwCopyTextures = nullptr;
    QCheckBox* m_pwSeparateAlpha = nullptr;
    QCheckBox* m_pwInvertAlpha = nullptr;
    QCheckBox* m_pwInvertNormalGreen = nullptr;
    QComboBox* m_pwHeightMap = nullptr;
    QComboBox* m_pwTextureFormat = nullptr;
};
