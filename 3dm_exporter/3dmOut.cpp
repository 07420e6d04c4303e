/*
 * Builds the settings dialog of the 3DM exporter and turns the state of its controls into the
 * options of one export. The constructor fills two forms with rows, keeps pointers to three of the
 * controls and then names them. ExportFile reads the controls back and hands the raw data, its
 * path and the options to Write3dm, with the dialog itself as the host that hears of a failure.
 */
#include "3dm_exporter/3dmOut.h"

#include "3dm_exporter/3dmWriter.h"
#include "common_source/dialog/CommonRows.h"

#include <QCheckBox>
#include <QComboBox>

namespace
{
constexpr SGroupingChoice c_aGroupings[] = {
    {"All", EGrouping::All},
    {"Material", EGrouping::Material},
    {"None", EGrouping::None},
};

constexpr SCheckRow c_sEmbedRow = {.key = "EmbedTextures",
                                   .label = "Embed textures",
                                   .toolTip = "Embed all texture data into the 3dm file",
                                   .initial = true};

constexpr SFormName c_aFormNames[] = {
    {"LOD", "m_pwLod"},
    {"CoordSys", "m_pwCoordinateSystem"},
    {"TextureFormat", "m_pwTextureFormat", "m_pwTextureFormatLabel"},
    {"EmbedTextures", "m_pwEmbed"},
};
} // namespace

C3dmOut::C3dmOut(QWidget* parent) : CExporterDialog("3DMOut", "openNURBS 3DM Exporter", parent)
{
    QFormLayout* geometry = MakeForm(4, 6);
    AddTypeRows(geometry, "Forces/Zones");

    QFormLayout* options = MakeForm(4, 6);
    AddLodRow(options, false);
    AddGroupRow(options, c_aGroupings);
    m_pwCoordinateSystem = m_cRows.Add(options, c_sCoordinateSystemRow);
    m_pwTextureFormat = m_cRows.Add(options, c_sTextureFormatRow);
    m_pwEmbed = m_cRows.Add(options, c_sEmbedRow);
    // Off while the file is read; with nothing stored, loading the settings turns it on.
    m_pwEmbed->setChecked(false);
    SetTwoFormLayout(geometry, options);
    setObjectName("C3dmOutClass");
    NameControls(c_aFormNames);
    // Of the form's boxes only this one has a text, a no-break space; the row label names it.
    findChild<QCheckBox*>("m_pwMeshes")->setText(QString(QChar(0x00A0)));
}

bool C3dmOut::ExportFile()
{
    S3dmOptions options = {.geometry = GetGeometryOptions()};
    // The coordinate system is set after the shared geometry options, so this dialog's own box
    // decides it.
    options.geometry.coordinateSystem = ToCoordinateSystem(m_pwCoordinateSystem->currentIndex());
    // The index is cast as it stands, so the entries of the row must keep the order and values of
    // ETextureFormat.
    options.textureFormat = static_cast<ETextureFormat>(m_pwTextureFormat->currentIndex());
    options.embedTextures = m_pwEmbed->isChecked();
    return Write3dm(*m_pRawData, m_strRawPath, options, *this);
}
