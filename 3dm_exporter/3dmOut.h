/*
 * Declares a dialog that adds three controls to the shared exporter dialog and overrides its
 * export step.
 */
#pragma once

#include "common_source/dialog/ExporterDialog.h"

/// The settings dialog of the 3DM exporter.
class C3dmOut : public CExporterDialog
{
    Q_OBJECT

public:
    explicit C3dmOut(QWidget* parent = nullptr);

protected:
    bool ExportFile() override;

private:
    QComboBox* m_pwCoordinateSystem = nullptr;
    QComboBox* m_pwTextureFormat = nullptr;
    QCheckBox* m_pwEmbed = nullptr;
};
