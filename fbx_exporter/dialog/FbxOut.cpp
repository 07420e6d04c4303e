/*
 * Lays out the controls of the export dialog, enables or greys dependent rows as choices change,
 * and turns the state of the controls into SFbxOptions. The constructor makes the groups, which
 * fill the control pointers, then the preset bar, and only then connects the signals that need
 * both. LoadSettings prepares the model and the scene path, so it has to run before ExportFile,
 * which stores the presets and hands model, path and options to WriteFbxFile. Many lists are read
 * by position, which ties the order of their entries to the matching enums.
 */
#include "fbx_exporter/dialog/FbxOut.h"

#include "common_source/RawData.h"
#include "common_source/dialog/WarningDialog.h"
#include "fbx_exporter/FbxExport.h"
#include "fbx_exporter/FbxMaterialComparator.h"
#include "fbx_exporter/dialog/FbxRows.h"
#include "fbx_exporter/dialog/PresetBar.h"
#include "widgets/DoubleSpinBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMessageBox>

namespace
{
constexpr int c_iSpacing = 6;
constexpr int c_iLabelSpacing = 9;
constexpr int c_iTightRowSpacing = 4;

// Works only while the entries of the list stand in the order of the enum's values, counted from 0
// without gaps.
template <typename TEnum>
TEnum Choice(const QComboBox* list)
{
    return static_cast<TEnum>(list->currentIndex());
}

// Takes the row by value, so the shared row constant keeps its own label.
template <typename TRow>
TRow Relabelled(TRow row, const char* label)
{
    row.label = label;
    return row;
}

// The control names recur in the tables of FbxPreset.cpp, which look the controls up by object
// name, so a name has to change in both places.
constexpr SFormName c_aFormNames[] = {
    {"LOD", "m_pwLod", "m_pwLodLabel"},
    {"Extra", "m_pwExtra"},
    {"CacheFormat", "m_pwCacheFormat", "m_pwCacheFormatLabel"},
    {"WindFiles", "m_pwWindFiles", "m_pwWindFilesLabel"},
    {"WindLength", "m_pwWindLength", "m_pwWindLengthLabel"},
    {"WindFPS", "m_pwWindFPS", "m_pwWindFPSLabel"},
    {"WindPreroll", "m_pwWindPreroll", "m_pwWindPrerollLabel"},
    {"WindStrength", "m_pwWindStrength", "m_pwWindStrengthLabel"},
    {"WindGusting", "m_pwWindGusting", "m_pwWindGustingLabel"},
    {"CurrentPreset", "m_pwPreset"},
    {"AddPreset", "m_pwAddPreset"},
    {"DeletePreset", "m_pwDeletePreset"},
    {"Units", "m_pwUnits"},
    {"CoordSys", "m_pwCoordSys"},
    {"VertexColor", "m_pwVertexColor"},
    {"AllowDetail", "m_pwAllowDetail"},
    {"AllowBranchBlending", "m_pwAllowBranchBlending"},
    {"TransToEmissive", "m_pwTransToEmissive"},
    {"FlipV", "m_pwFlipV"},
    {"CopyTextures", "m_pwCopyTextures", "m_pwCopyLabel"},
    {"SeparateAlpha", "m_pwSeparateAlpha", "m_pwSeparateAlphaLabel"},
    {"InvertAlpha", "m_pwInvertAlpha", "m_pwInvertAlphaLabel"},
    {"InvertNormalGreen", "m_pwInvertNormalGreen", "m_pwInvertNormalGreenLabel"},
    {"HeightMap", "m_pwHeightMap"},
    {"TextureFormat", "m_pwTextureFormat", "m_pwTextureFormatLabel"},
};

QGroupBox* MakeGroup(const char* title, QFormLayout* form, const char* name = nullptr)
{
    auto* group = new QGroupBox(title);
    if (name != nullptr)
    {
        group->setObjectName(name);
    }
    // Installing the layout makes the form's controls children of the group, which is how
    // WatchPresetControls finds them.
    group->setLayout(form);
    return group;
}

QLayout* MakeGroupRow(QWidget* left, QWidget* growing)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(c_iSpacing);
    row->addWidget(left);
    row->addWidget(growing, 1);
    return row;
}
} // namespace

CFbxOut::CFbxOut(ESceneFormat format, QWidget* parent)
    : CExporterDialog("FBXOut", "Autodesk FBX Exporter (x64)", parent), m_eFormat(format)
{
    QGroupBox* geometry = MakeGeometryGroup();
    QGroupBox* extra = MakeExtraGroup();
    QGroupBox* options = MakeOptionsGroup();
    QGroupBox* textures = MakeTexturesGroup();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(c_iSpacing);
    layout->setContentsMargins(c_iSpacing, c_iSpacing, c_iSpacing, c_iSpacing);
    layout->addLayout(MakeGroupRow(geometry, extra));
    layout->addSpacing(10);
    m_pwPresets = new CPresetBar(this);
    layout->addWidget(m_pwPresets);
    layout->addLayout(MakeGroupRow(options, textures));
    layout->addStretch();
    layout->addLayout(MakeButtonRow("FBX"));
    setObjectName("CFbxOutClass");
    NameControls(c_aFormNames);

    connect(m_pwExtra, &QComboBox::currentIndexChanged, this, &CFbxOut::RecomputeObjectCount);
    connect(m_pwExtra, &QComboBox::currentIndexChanged, this, &CFbxOut::ExtraChanged);
    // The format matters as well, because the row for wind files applies to MC alone.
    connect(m_pwCacheFormat, &QComboBox::currentIndexChanged, this, &CFbxOut::ExtraChanged);
    connect(m_pwCopyTextures, &QCheckBox::toggled, this, &CFbxOut::HandleAlphaChange);
    connect(m_pwSeparateAlpha, &QCheckBox::toggled, this, &CFbxOut::HandleAlphaChange);
    // Just these two groups hold values of a preset; changes to geometry or extra data are not
    // reported to the preset bar here.
    WatchPresetControls(options);
    WatchPresetControls(textures);
    // Brings the wind rows into line with the initial choice, for which no signal has reached the
    // dialog.
    ExtraChanged();
}

QGroupBox* CFbxOut::MakeGeometryGroup()
{
    QFormLayout* form = MakeForm(c_iLabelSpacing, c_iSpacing);
    AddLodRow(form, true);
    AddGroupRow(form);
    AddTypeRows(form, "Zones/Forces");
    return MakeGroup("Geometry", form);
}

QGroupBox* CFbxOut::MakeExtraGroup()
{
    QFormLayout* form = MakeForm(c_iLabelSpacing, c_iTightRowSpacing);
    m_pwExtra = m_cRows.Add(form, c_sExtraRow);
    m_pwCacheFormat = m_cRows.Add(form, c_sCacheFormatRow);
    m_pwWindFiles = m_cRows.Add(form, c_sWindFilesRow);
    m_sWindRows.Add(m_cRows, form);
    return MakeGroup("Extra data", form, "m_pwWind");
}

QGroupBox* CFbxOut::MakeOptionsGroup()
{
    // A control added here or to the textures is watched at once, but is saved with a preset only
    // after it gets an entry in the tables of FbxPreset.cpp.
    QFormLayout* form = MakeForm(c_iLabelSpacing, c_iTightRowSpacing);
    m_pwUnits = m_cRows.Add(form, c_sUnitsRow);
    m_pwCoordSys = m_cRows.Add(form, Relabelled(c_sCoordinateSystemRow, "Coord system"));
    m_pwVertexColor = m_cRows.Add(form, c_sVertexColorRow);
    m_pwAllowDetail = m_cRows.Add(form, c_sAllowDetailRow);
    m_pwAllowBranchBlending = m_cRows.Add(form, c_sBranchBlendingRow);
    m_pwTransToEmissive = m_cRows.Add(form, c_sTransToEmissiveRow);
    m_pwFlipV = m_cRows.Add(form, c_sFlipVRow);
    return MakeGroup("Options", form);
}

QGroupBox* CFbxOut::MakeTexturesGroup()
{
    QFormLayout* form = MakeForm(c_iLabelSpacing, c_iSpacing);
    m_pwCopyTextures = m_cRows.Add(form, c_sCopyTexturesRow);
    m_pwSeparateAlpha = m_cRows.Add(form, Relabelled(c_sSeparateAlphaRow, "Separate alpha"));
    m_pwInvertAlpha = m_cRows.Add(form, Relabelled(c_sInvertAlphaRow, "Invert alpha"));
    m_pwInvertNormalGreen = m_cRows.Add(form, c_sInvertNormalGreenRow);
    m_pwHeightMap = m_cRows.Add(form, c_sHeightMapRow);
    m_pwTextureFormat = m_cRows.Add(form, Relabelled(c_sTextureFormatRow, "Format"));
    return MakeGroup("Textures", form);
}

void CFbxOut::WatchPresetControls(const QWidget* group)
{
    // These signals also come when code changes a value, so applying a preset can reach
    // SetToCustomPreset too.
    for (const QComboBox* list : group->findChildren<QComboBox*>())
    {
        connect(list, &QComboBox::currentIndexChanged, m_pwPresets, &CPresetBar::SetToCustomPreset);
    }
    for (const QCheckBox* box : group->findChildren<QCheckBox*>())
    {
        connect(box, &QCheckBox::toggled, m_pwPresets, &CPresetBar::SetToCustomPreset);
    }
}

void CFbxOut::LoadSettings(SRawData* rawData, const std::string& rawPath)
{
    // Grouping by material counts the merged ones.
    MergeEquivalentMaterials(*rawData, CFbxMaterialComparator(), true);
    CExporterDialog::LoadSettings(rawData, rawPath);

    m_strScenePath = MakeScenePath(rawPath, m_eFormat);
    // Set after the base class has loaded its settings, so that the model's own strength replaces
    // whatever the control held by then.
    m_sWindRows.m_pwWindStrength->setValue(rawData->wind.vevozevStrength);
    m_pwPresets->LoadSettings();
    // Comes last, so that the presets loaded above cannot override the restrictions.
    if (rawData->fromCompiler)
    {
        RestrictToCompilerChoices();
    }
}

void CFbxOut::RestrictToCompilerChoices()
{
    m_pwCopyTextures->setChecked(true);
    m_pwTextureFormat->setCurrentIndex(static_cast<int>(ETextureFormat::Original));
    for (QCheckBox* box : {m_pwSeparateAlpha, m_pwInvertAlpha, m_pwInvertNormalGreen})
    {
        box->setChecked(false);
    }
    // Greyed only after the boxes are set: toggling the copy or separate alpha box runs
    // HandleAlphaChange, which would enable some of these rows again.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_pwCopyTextures, m_pwSeparateAlpha, m_pwInvertAlpha,
                                         m_pwInvertNormalGreen, m_pwTextureFormat})
    {
        SetRowEnabled(control, false);
    }

    // Removing an entry shifts the later ones up, and Choice reads positions as enum values. The
    // order of these calls thus relies on Spines coming before SpinesAndRings, and the choices
    // that remain keep their meaning only if they come before both.
    m_pwExtra->removeItem(static_cast<int>(EExtraData::SpinesAndRings));
    m_pwExtra->removeItem(static_cast<int>(EExtraData::Spines));
}

void CFbxOut::ExtraChanged()
{
    const bool wind = HasWind(Choice<EExtraData>(m_pwExtra));
    SetRowEnabled(m_pwCacheFormat, wind);
    // Needs both conditions: with wind and PC2 the format row is active but this one is greyed.
    SetRowEnabled(m_pwWindFiles, wind && Choice<ECacheFormat>(m_pwCacheFormat) == ECacheFormat::Mc);
    m_sWindRows.SetEnabled(wind);
}

void CFbxOut::HandleAlphaChange()
{
    const bool converts = m_pwCopyTextures->isChecked();
    SetRowEnabled(m_pwSeparateAlpha, converts);
    // Depends on two boxes: the row is greyed if textures are not copied, even while separate
    // alpha stays ticked.
    SetRowEnabled(m_pwInvertAlpha, converts && m_pwSeparateAlpha->isChecked());
    SetRowEnabled(m_pwInvertNormalGreen, converts);
    SetRowEnabled(m_pwTextureFormat, converts);
}

int CFbxOut::CountExtraObjects(const SLod& lod) const
{
    const auto extra = Choice<EExtraData>(m_pwExtra);
    // Spines take precedence: if the choice has them, joints are not counted.
    if (!HasSpines(extra))
    {
        return HasBones(extra) ? CountJoints(lod) : 0;
    }

    // Three spines of four points count 3, or 3 + 12 = 15 when each point gets a ring.
    size_t count = lod.spines.size();
    for (const SSpine& spine : lod.spines)
    {
        count += extra == EExtraData::SpinesAndRings ? spine.vertices.size() : 0;
    }
    return static_cast<int>(count);
}

SFbxOptions CFbxOut::GetOptions() const
{
    // Greyed rows are read like the others, so invertAlpha can be true while separateAlpha is
    // false.
    SGeometryOptions geometry = GetGeometryOptions();
    geometry.coordinateSystem = ToCoordinateSystem(m_pwCoordSys->currentIndex());
    geometry.flipV = m_pwFlipV->isChecked();

    // The height map list feeds two flags: HeightMapNone clears both, HeightMapAlways sets both,
    // and any other entry sets createHeight alone.
    const STextureOptions textures = {
        .format = Choice<ETextureFormat>(m_pwTextureFormat),
        .separateAlpha = m_pwSeparateAlpha->isChecked(),
        .invertAlpha = m_pwInvertAlpha->isChecked(),
        .allowDetail = m_pwAllowDetail->isChecked(),
        .invertGreen = m_pwInvertNormalGreen->isChecked(),
        .createHeight = m_pwHeightMap->currentIndex() != HeightMapNone,
        .forceHeight = m_pwHeightMap->currentIndex() == HeightMapAlways,
    };

    return {
        .format = m_eFormat,
        .geometry = geometry,
        .units = Choice<EFbxUnits>(m_pwUnits),
        .vertexColor = Choice<EVertexColor>(m_pwVertexColor),
        .allowBranchBlending = m_pwAllowBranchBlending->isChecked(),
        .transToEmissive = m_pwTransToEmissive->isChecked(),
        .copyTextures = m_pwCopyTextures->isChecked(),
        .textures = textures,
        .extra = Choice<EExtraData>(m_pwExtra),
        .wind = m_sWindRows.GetAnimation(),
        .cacheFormat = Choice<ECacheFormat>(m_pwCacheFormat),
        .cacheFilePerFrame = m_pwWindFiles->currentIndex() == WindFilesPerFrame,
    };
}

bool CFbxOut::ExportFile()
{
    // Done before the export, so the presets are handed over for storing even if writing fails.
    m_pwPresets->StoreSettings();
    return WriteFbxFile(*m_pRawData, m_strScenePath, GetOptions(), *this);
}

void CFbxOut::ShowWriteFailure(const std::string& path, const QString& detail)
{
    // The scene file gets the base class's message. Any other path is taken for a wind cache, and
    // the cache format decides the wording.
    if (path == m_strScenePath)
    {
        CExporterDialog::ShowWriteFailure(path, detail);
        return;
    }
    if (Choice<ECacheFormat>(m_pwCacheFormat) == ECacheFormat::Mdd)
    {
        // The kernel's box for its point caches, whichever exporter writes them.
        QMessageBox box(QMessageBox::Warning, "Error",
                        "There was an error saving the wind animation to a vertex cache.",
                        QMessageBox::Ok, this);
        RunMessageBox(box);
        return;
    }

    QMessageBox box(
        QMessageBox::Warning, "Error",
        "There was an error saving the wind animation to a vertex cache.\n\nPlease check "
        "the path for strange characters, and make sure you have write permission.",
        QMessageBox::Close, this);
    box.setDefaultButton(QMessageBox::Close);
    box.setDetailedText(detail);
    RunMessageBox(box);
}
