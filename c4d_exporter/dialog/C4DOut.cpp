/*
 * Builds the Cinema 4D export dialog and turns the state of its controls into the options for
 * `WriteC4dFile`. The constructor lays out the rows, `LoadSettings` prepares the raw data and the
 * output path, and `ExportFile` reads the controls and writes. List choices travel as plain
 * indices, so the order of entries in the row tables is tied to the enums and codes they are cast
 * to. The "Extra data" choice also decides which wind rows are enabled and whether joints count as
 * objects.
 */
#include "c4d_exporter/dialog/C4DOut.h"

#include "c4d_exporter/exporter/C4DExport.h"
#include "c4d_exporter/exporter/C4DMaterialComparator.h"
#include "common_source/RawData.h"
#include "common_source/dialog/ExporterMain.h"
#include "common_source/dialog/WarningDialog.h"
#include "widgets/DoubleSpinBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMessageBox>

#include <array>

namespace
{
constexpr int c_iSpacing = 6;

/// The unit codes of the document, in the order of the "Units" list.
constexpr std::array c_aUnitCodes = {10, 9, 8, 7, 4, 3, 2, 1};

constexpr SCheckRow c_sAllowDetailRow = {
    .key = "AllowDetail",
    .label = "Include detail layers",
    .toolTip = "Include detail layers",
    .shown = true,
};

constexpr SCheckRow c_sAllowNormalRow = {
    .key = "AllowNormal",
    .label = "Include normal maps",
    .toolTip = "Include normal map layers",
};

// `GetOptions` casts the chosen index straight to `EC4DAmbientOcclusion`, so entries must stay in
// the order of that enum.
const SChoiceRow c_sAmbientOcclusionRow = {
    .key = "AO",
    .label = "Ambient occlusion",
    .toolTip = "Include ambient occlusion, either Arbolix\nper-vertex AO or computed within "
               "Cinema 4D",
    .entries = {"None", "Arbolix", "C4D Effect"},
};

// The index is cast to `EC4DExtra` in three places: `GetOptions`, `CountExtraObjects` and
// `ExtraChanged`. A new or moved entry needs the same change in the enum.
const SChoiceRow c_sExtraRow = {
    .key = "Extra",
    .label = "Include",
    .toolTip = "Extra data to include in the export, like wind or bones",
    .entries = {"None", "Wind", "Wind+bones", "Bones"},
};

// The order follows `EC4DWindFormat`, to which the index is cast.
const SChoiceRow c_sWindFormatRow = {
    .key = "WindFormat",
    .label = "Format",
    .toolTip = "Format of the wind point cache.\nKeyframes are stored within the c4d file.\nMDD "
               "must be imported separately.",
    .entries = {"Keyframes", "MDD"},
};

// Each entry pairs the key of a row, such as "AO" in `c_sAmbientOcclusionRow`, with the object
// name for its control and, where a third string is given, for its label.
constexpr SFormName c_aFormNames[] = {
    {"LOD", "m_pwLod", "m_pwLodLabel"},
    {"Units", "m_pwUnits"},
    {"AllowDetail", "m_pwAllowDetail"},
    {"AllowNormal", "m_pwAllowNormalMaps"},
    {"AllowBranchBlending", "m_pwBranchBlending"},
    {"AO", "m_pwAO"},
    {"Extra", "m_pwExtra"},
    {"WindFormat", "m_pwWindFormat", "m_pwWindFormatLabel"},
    {"WindLength", "m_pwWindLength", "m_pwWindLengthLabel"},
    {"WindFPS", "m_pwWindFPS", "m_pwWindFPSLabel"},
    {"WindPreroll", "m_pwWindPreroll", "m_pwWindPrerollLabel"},
    {"WindStrength", "m_pwWindStrength", "m_pwWindStrengthLabel"},
    {"WindGusting", "m_pwWindGusting", "m_pwWindGustingLabel"},
};

// The group takes ownership of `layout`. It has no parent itself yet; it gets one when the layout
// it is added to becomes part of the dialog's own.
QGroupBox* MakeGroup(const char* title, const char* name, QLayout* layout)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(name);
    group->setLayout(layout);
    return group;
}
} // namespace

CC4DOut::CC4DOut(QWidget* parent) : CExporterDialog("C4DOut", "Cinema 4D Exporter", parent)
{
    QFormLayout* types = MakeForm(9, c_iSpacing);
    AddTypeRows(types, "Zones/Forces");
    QFormLayout* choices = MakeForm(9, c_iSpacing);
    AddLodRow(choices, true);
    AddGroupRow(choices);
    m_pwUnits = m_cRows.Add(choices, c_sUnitsRow);
    auto* geometryRow = new QHBoxLayout;
    // The stretch factors share spare width one to two between the type boxes and the choices.
    geometryRow->addLayout(types, 1);
    geometryRow->addLayout(choices, 2);

    QFormLayout* options = MakeForm(9, c_iSpacing);
    m_pwAllowDetail = m_cRows.Add(options, c_sAllowDetailRow);
    m_pwAllowNormalMaps = m_cRows.Add(options, c_sAllowNormalRow);
    m_pwBranchBlending = m_cRows.Add(options, c_sBranchBlendingRow);
    m_pwAO = m_cRows.Add(options, c_sAmbientOcclusionRow);

    QFormLayout* extra = MakeForm(9, 4);
    m_pwExtra = m_cRows.Add(extra, c_sExtraRow);
    m_pwWindFormat = m_cRows.Add(extra, c_sWindFormatRow);
    // Adds the length, rate, preroll, strength and gusting rows below the two lists, in the same
    // form.
    m_sWindRows.Add(m_cRows, extra);

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(MakeGroup("Options", "groupBox", options));
    groupRow->addWidget(MakeGroup("Extra data", "m_pwWind", extra), 1);

    // Passing `this` installs the layout on the dialog, so the groups added below become the
    // dialog's children and are deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(c_iSpacing);
    layout->setContentsMargins(c_iSpacing, c_iSpacing, c_iSpacing, c_iSpacing);
    layout->addWidget(MakeGroup("Geometry", "groupBox_2", geometryRow));
    layout->addLayout(groupRow);
    layout->addStretch();
    layout->addLayout(MakeButtonRow("C4D"));
    setObjectName("CC4DOutClass");
    NameControls(c_aFormNames);

    connect(m_pwExtra, &QComboBox::currentIndexChanged, this, &CC4DOut::RecomputeObjectCount);
    connect(m_pwExtra, &QComboBox::currentIndexChanged, this, &CC4DOut::ExtraChanged);
    // The signal comes only when the index changes, so this call brings the wind rows in line with
    // the choice the dialog starts with.
    ExtraChanged();
}

// Changes the caller's raw data: equivalent materials are merged in place. That has to come before
// the base class loads the data, or its counts would be those of the unmerged materials.
void CC4DOut::LoadSettings(SRawData* rawData, const std::string& rawPath)
{
    // Grouping by material counts the merged ones.
    MergeEquivalentMaterials(*rawData, CC4DMaterialComparator(), true);
    CExporterDialog::LoadSettings(rawData, rawPath);
    // Kept for the export itself and for `ShowWriteFailure`, which recognises the document by this
    // path.
    m_strOutputPath = MakeC4dPath(rawPath);
    m_sWindRows.m_pwWindStrength->setValue(rawData->wind.vevozevStrength);
}

// Reads the controls afresh on each call and keeps nothing between calls.
SC4DOptions CC4DOut::GetOptions() const
{
    SC4DOptions options = {.geometry = GetGeometryOptions()};
    options.extra = static_cast<EC4DExtra>(m_pwExtra->currentIndex());
    options.ambientOcclusion = static_cast<EC4DAmbientOcclusion>(m_pwAO->currentIndex());
    options.allowDetail = m_pwAllowDetail->isChecked();
    options.allowNormalMaps = m_pwAllowNormalMaps->isChecked();
    options.allowBranchBlending = m_pwBranchBlending->isChecked();
    // The third unit entry, index 2, gives code 8. Without a selection the index is -1, which
    // turns into a huge `size_t`, and `at` throws instead of reading outside the array.
    options.unitCode = c_aUnitCodes.at(static_cast<size_t>(m_pwUnits->currentIndex()));
    options.windFormat = static_cast<EC4DWindFormat>(m_pwWindFormat->currentIndex());
    options.wind = m_sWindRows.GetAnimation();
    return options;
}

// Needs `LoadSettings` to have run, which supplies both the data and the output path.
bool CC4DOut::ExportFile()
{
    return WriteC4dFile(*m_pRawData, m_strOutputPath, GetOptions(), *this);
}

// Tells the two kinds of output apart by path alone: the document's failure goes to the base class
// with its detail, any other gets the message about wind caches, without `detail`.
void CC4DOut::ShowWriteFailure(const std::string& path, const QString& detail)
{
    if (path == m_strOutputPath)
    {
        CExporterDialog::ShowWriteFailure(path, detail);
        return;
    }
    // Besides the document, only the wind caches are written.
    QMessageBox box(QMessageBox::Warning, "Error",
                    "There was an error saving the wind animation to a vertex cache.",
                    QMessageBox::Ok, this);
    RunMessageBox(box);
}

// Joints become objects of their own only when bones are exported. With "Wind" alone the answer is
// 0, whatever skeleton the level of detail has.
int CC4DOut::CountExtraObjects(const SLod& lod) const
{
    const auto extra = static_cast<EC4DExtra>(m_pwExtra->currentIndex());
    const bool bones = extra == EC4DExtra::WindAndBones || extra == EC4DExtra::Bones;
    return bones ? CountJoints(lod) : 0;
}

// Wind rows are enabled for "Wind" and "Wind+bones" and disabled for "None" and "Bones". Disabled
// rows keep their values, and `GetOptions` still reads them.
void CC4DOut::ExtraChanged()
{
    const auto extra = static_cast<EC4DExtra>(m_pwExtra->currentIndex());
    const bool wind = extra == EC4DExtra::Wind || extra == EC4DExtra::WindAndBones;
    SetRowEnabled(m_pwWindFormat, wind);
    m_sWindRows.SetEnabled(wind);
}

// The factory ignores its string argument and makes a dialog without a parent.
int RunC4DOut(int argc, char** argv)
{
    // Unlike the other exporters, this one leaves the thread count to OpenMP.
    return RunExporter(
        argc, argv, [](const std::string&) { return std::make_unique<CC4DOut>(); }, {},
        EThreadCount::OpenMpChoice);
}
