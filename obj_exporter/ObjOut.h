/*
 * Declares a dialog that fits the OBJ export into the shared exporter dialog by overriding how
 * settings are loaded and how the file is written.
 */
#pragma once

#include "common_source/dialog/ExporterDialog.h"

/// The settings dialog of the Wavefront OBJ exporter.
class CObjOut : public CExporterDialog
{
    Q_OBJECT

public:
    explicit CObjOut(QWidget* parent = nullptr);

    void LoadSettings(SRawData* rawData, const std::string& rawPath) override;

protected:
    bool ExportFile() override;

private:
    void HandleAlphaChange();
    void FixTextureRows();
    void DisableTextureRows();

    // The control pointers are null only until the constructor has added the rows; the other
    // methods use them unchecked.
    QComboBox* m_pwCoordinateSystem = nullptr;
    QCheckBox* m_pwFlipV = nullptr;
    QCheckBox* m_pwCopyTextures = nullptr;
    QCheckBox* m_pwSeparateAlpha = nullptr;
    QCheckBox* m_pwInvertAlpha = nullptr;
    QCheckBox* m_pwInvertNormalGreen = nullptr;
    QComboBox* m_pwTextureFormat = nullptr;
};
