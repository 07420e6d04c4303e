/*
 * Declares the Cinema 4D exporter's entry point and its dialog, whose private overrides supply the
 * base dialog's steps for exporting, reporting failed writes and counting extra objects.
 */
#pragma once

#include "c4d_exporter/exporter/C4DOptions.h"
#include "common_source/dialog/CommonRows.h"
#include "common_source/dialog/ExporterDialog.h"

/// The whole of `C4DOut`'s `main`.
int RunC4DOut(int argc, char** argv);

/// The settings dialog of `C4DOut`.
class CC4DOut final : public CExporterDialog
{
    Q_OBJECT

public:
    explicit CC4DOut(QWidget* parent = nullptr);

    void LoadSettings(SRawData* rawData, const std::string& rawPath) override;

    /// What the controls say now.
    SC4DOptions GetOptions() const;

    bool FailureInDialogEndsBatch() const override { return true; }

private:
    bool ExportFile() override;
    void ShowWriteFailure(const std::string& path, const QString& detail) override;
    int CountExtraObjects(const SLod& lod) const override;
    void ExtraChanged();

    // Empty until `LoadSettings` derives it from the path of the raw file.
    std::string m_strOutputPath;

    // The constructor creates these controls and places them in the dialog's layouts; before that
    // they are null, and `GetOptions` reads them without a check.
    QComboBox* m_pwUnits = nullptr;
    QCheckBox* m_pwAllowDetail = nullptr;
    QCheckBox* m_pwAllowNormalMaps = nullptr;
    QCheckBox* m_pwBranchBlending = nullptr;
    QComboBox* m_pwAO = nullptr;
    QComboBox* m_pwExtra = nullptr;
    QComboBox* m_pwWindFormat = nullptr;
    SWindRows m_sWindRows;
};
