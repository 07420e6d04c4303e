/*
 * Builds the dialog's two forms and turns the state of their controls into the options that
 * WriteObj takes. Ticking the copy or the separate-alpha box runs HandleAlphaChange, which enables
 * the rows that depend on them. Raw data from the compiler overrides this: LoadSettings fixes the
 * texture rows before the base class loads the settings and disables them once more afterwards.
 */
#include "obj_exporter/ObjOut.h"

#include "common_source/RawData.h"
#include "common_source/dialog/CommonRows.h"
#include "obj_exporter/ObjWriter.h"

#include <QCheckBox>
#include <QComboBox>

namespace
{
// The second string repeats the name of the member that holds the control. The entries with a
// third string, for the label, are the rows that SetRowEnabled switches on and off.
constexpr SFormName c_aFormNames[] = {
    {"LOD", "m_pwLod"},
    {"CoordSys", "m_pwCoordinateSystem"},
    {"FlipV", "m_pwFlipV"},
    {"CopyTextures", "m_pwCopyTextures", "m_pwCopyLabel"},
    {"SeparateAlpha", "m_pwSeparateAlpha", "m_pwSeparateAlphaLabel"},
    {"InvertAlpha", "m_pwInvertAlpha", "m_pwInvertAlphaLabel"},
    {"InvertNormalGreen", "m_pwInvertNormalGreen", "m_pwInvertNormalGreenLabel"},
    {"TextureFormat", "m_pwTextureFormat", "m_pwTextureFormatLabel"},
};
} // namespace

CObjOut::CObjOut(QWidget* parent) : CExporterDialog("OBJOut", "Wavefront OBJ Exporter", parent)
{
    QFormLayout* geometry = MakeForm(4, 6);
    AddLodRow(geometry, false);
    AddGroupRow(geometry);
    AddTypeRows(geometry, "Forces/Zones");

    QFormLayout* options = MakeForm(4, 6);
    m_pwCoordinateSystem = m_cRows.Add(options, c_sCoordinateSystemRow);
    m_pwFlipV = m_cRows.Add(options, c_sFlipVRow);
    m_pwCopyTextures = m_cRows.Add(options, c_sCopyTexturesRow);
    m_pwSeparateAlpha = m_cRows.Add(options, c_sSeparateAlphaRow);
    m_pwInvertAlpha = m_cRows.Add(options, c_sInvertAlphaRow);
    m_pwInvertNormalGreen = m_cRows.Add(options, c_sInvertNormalGreenRow);
    m_pwTextureFormat = m_cRows.Add(options, c_sTextureFormatRow);
    SetTwoFormLayout(geometry, options);
    setObjectName("CObjOutClass");
    NameControls(c_aFormNames);
    // Of the form's boxes only this one has a text, a no-break space; the row label names it.
    findChild<QCheckBox*>("m_pwMeshes")->setText(QString(QChar(0x00A0)));

    // HandleAlphaChange reaches into other rows, so the boxes are connected only after all of them
    // exist. Qt lets the slot leave out the signal's state argument; the handler reads the boxes
    // itself.
    connect(m_pwCopyTextures, &QCheckBox::stateChanged, this, &CObjOut::HandleAlphaChange);
    connect(m_pwSeparateAlpha, &QCheckBox::stateChanged, this, &CObjOut::HandleAlphaChange);
}

void CObjOut::LoadSettings(SRawData* rawData, const std::string& rawPath)
{
    // The stored settings still set the fixed rows, which stay disabled, though setting the two
    // check boxes enables rows again.
    if (rawData->fromCompiler)
    {
        FixTextureRows();
    }
    CExporterDialog::LoadSettings(rawData, rawPath);
    if (rawData->fromCompiler)
    {
        DisableTextureRows();
    }
}

bool CObjOut::ExportFile()
{
    // A disabled box can still be ticked, so separateAlpha may be true while copyTextures is
    // false. PrepareTextures returns before it looks at such leftovers.
    SObjOptions options = {.geometry = GetGeometryOptions()};
    options.geometry.coordinateSystem = ToCoordinateSystem(m_pwCoordinateSystem->currentIndex());
    options.geometry.flipV = m_pwFlipV->isChecked();
    options.copyTextures = m_pwCopyTextures->isChecked();
    // The index is cast straight to the enumeration, so the entries of the box must stand in the
    // order of ETextureFormat. FixTextureRows relies on the same match in the other direction.
    options.textureFormat = static_cast<ETextureFormat>(m_pwTextureFormat->currentIndex());
    options.separateAlpha = m_pwSeparateAlpha->isChecked();
    options.invertAlpha = m_pwInvertAlpha->isChecked();
    options.invertNormalGreen = m_pwInvertNormalGreen->isChecked();
    // The dialog passes itself as the host, so warnings and write failures come back to it.
    return WriteObj(*m_pRawData, m_strRawPath, options, *this);
}

void CObjOut::HandleAlphaChange()
{
    // With copying on and separation off, the separate-alpha and green rows are enabled while the
    // invert-alpha and format rows are not. No box is unticked here, so a choice survives while
    // its row is disabled.
    const bool copies = m_pwCopyTextures->isChecked();
    const bool separates = copies && m_pwSeparateAlpha->isChecked();
    SetRowEnabled(m_pwSeparateAlpha, copies);
    SetRowEnabled(m_pwInvertNormalGreen, copies);
    SetRowEnabled(m_pwInvertAlpha, separates);
    SetRowEnabled(m_pwTextureFormat, separates);
}

/// The compiler has already put the textures beside the raw file, in their final form.
void CObjOut::FixTextureRows()
{
    // Changing either of the first two boxes emits stateChanged and so runs HandleAlphaChange,
    // which may enable rows. DisableTextureRows therefore has to come last.
    m_pwCopyTextures->setChecked(true);
    m_pwSeparateAlpha->setChecked(false);
    m_pwInvertAlpha->setChecked(false);
    m_pwTextureFormat->setCurrentIndex(static_cast<int>(ETextureFormat::Original));
    DisableTextureRows();
}

void CObjOut::DisableTextureRows()
{
    // The element type is spelled out because check boxes and a combo box share the list.
    for (QWidget* control : std::initializer_list<QWidget*>{m_pwCopyTextures, m_pwSeparateAlpha,
                                                            m_pwInvertAlpha, m_pwTextureFormat})
    {
        SetRowEnabled(control, false);
    }
}
