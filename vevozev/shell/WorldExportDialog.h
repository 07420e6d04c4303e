#pragma once

#include "model/WorldExport.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QSpinBox;

/// What the world-building export asks for, kept in the settings between runs.
struct SWorldExportChoice
{
    int m_iTiles = 1;
    EInstanceNameSource m_eNameSource = EInstanceNameSource::MeshFilename;
    EWorldFormat m_eFormat = EWorldFormat::Qwa;

    static constexpr int c_iMaxTiles = 100000;

    /// From "WorldExport_Tile", "WorldExport_NameSource" and "WorldExport_Format"; values out of
    /// range fall back to the defaults.
    static SWorldExportChoice Load();
    void Store() const;
};

/// The file filter of a format, such as "QWA (ascii v6.0) (*.qwa)".
QString WorldExportFilter(EWorldFormat format);

/// The extension of a format's files, without the dot.
QString WorldExportExtension(EWorldFormat format);

/// "Export World Building": the tile count, what the instances are named after, and the format.
class CWorldExportDialog : public QDialog
{
public:
    explicit CWorldExportDialog(QWidget* parent);

    void Load(const SWorldExportChoice& choice);
    SWorldExportChoice GetChoice() const;

    QSpinBox* m_pwTiles;
    QComboBox* m_pwNameSource;
    QComboBox* m_pwFormat;
};
