/*
 * Builds the controls that choose the geometry and reads them back as `SGeometryOptions`. A
 * subclass adds the level, grouping and type rows while the dialog is built; `FillLodList` later
 * fits the level list to the loaded tree. A change in these rows runs `RecomputeObjectCount`,
 * which goes through `GetGeometryOptions` as the export settings do. That method uses the level
 * and grouping lists without a null test, so both rows must exist before a file is loaded.
 */
#include "common_source/dialog/ExporterDialog.h"

#include "common_source/RawData.h"
#include "common_source/dialog/CommonRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace
{
// The highest count that still passes: 1000 objects are shown plainly, 1001 in red.
constexpr int c_iExcessiveObjectCount = 1000;

// The order is only that of the list on screen; `GetGeometryOptions` reads the mode attached to an
// entry, not its position.
constexpr SGroupingChoice c_aGroupingChoices[] = {
    {"All", EGrouping::All},           {"Type", EGrouping::Type},
    {"Material", EGrouping::Material}, {"Generator name", EGrouping::Generator},
    {"Node", EGrouping::Node},         {"None", EGrouping::None},
};

// Three levels become "0 (highest)", "1" and "2 (lowest)". A lone level is called the highest,
// since that test comes first.
QString DescribeLod(int level, int levelCount)
{
    if (level == 0)
    {
        return "0 (highest)";
    }
    return QString(level == levelCount - 1 ? "%1 (lowest)" : "%1").arg(level);
}
} // namespace

int CExporterDialog::CountExtraObjects(const SLod& /*lod*/) const
{
    return 0;
}

void CExporterDialog::AddLodRow(QFormLayout* form, bool dimLabel)
{
    m_bDimLodLabel = dimLabel;
    // Holds just "All" until `FillLodList` knows the levels of the tree. The row is not stored
    // because the index of "All" moves with the number of levels; `StoreSettings` saves the level
    // instead.
    m_pwLod = m_cRows.Add(form, SChoiceRow{.key = "LOD",
                                           .label = "Lod",
                                           .toolTip = "Which LOD to export, or all",
                                           .entries = {"All"},
                                           .minimumWidth = c_iWideChoice,
                                           .stored = false});
    connect(m_pwLod, &QComboBox::currentIndexChanged, this, &CExporterDialog::RecomputeObjectCount);
}

void CExporterDialog::AddGroupRow(QFormLayout* form)
{
    AddGroupRow(form, c_aGroupingChoices);
}

void CExporterDialog::AddGroupRow(QFormLayout* form, std::span<const SGroupingChoice> choices)
{
    SChoiceRow row = {.key = "Group",
                      .label = "Group by",
                      .toolTip = "Geometry grouping",
                      .minimumWidth = c_iWideChoice};
    for (const SGroupingChoice& choice : choices)
    {
        row.entries << choice.text;
    }

    m_pwGroup = m_cRows.Add(form, row);
    for (int entry = 0; entry < m_pwGroup->count(); ++entry)
    {
        // Entries were added in the order of `choices`, so the same index fits both. The attached
        // mode stays right when `RemoveModelerGroupings` takes entries out.
        m_pwGroup->setItemData(entry, static_cast<int>(choices[entry].mode));
    }
    connect(m_pwGroup, &QComboBox::currentIndexChanged, this,
            &CExporterDialog::RecomputeObjectCount);
}

void CExporterDialog::AddTypeRows(QFormLayout* form, const char* meshesLabel)
{
    using enum EGeometryType;
    // The fields go by position: key, label, tool tip and starting state. The key "Meshes" stays
    // the same whatever label the caller passes, so the saved setting and `NameControls` do not
    // depend on the wording.
    const std::pair<EGeometryType, SCheckRow> rows[] = {
        {Branch, {"Branches", "Branches", "Export branches", true}},
        {Cap, {"Caps", "Caps", "Export branch caps", true}},
        {Frond, {"Fronds", "Fronds", "Export fronds", true}},
        {FacingLeaf, {"LeafCards", "Facing leaves", "Export camera-facing leaves", true}},
        {Leaf, {"LeafMeshes", "Non-facing leaves", "Export mesh leaves", true}},
        {Mesh, {"Meshes", meshesLabel, "Export other zone and force meshes", true}},
    };

    for (const auto& [type, row] : rows)
    {
        QCheckBox* box = m_cRows.Add(form, row);
        connect(box, &QCheckBox::stateChanged, this, &CExporterDialog::RecomputeObjectCount);
        m_mTypeBoxes[type] = box;
    }
}

// Without a format name no count label is made. `m_pwObjectCount` then stays null, and
// `RecomputeObjectCount` returns at once.
QLayout* CExporterDialog::MakeButtonRow(const QString& countedFormat)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    if (!countedFormat.isEmpty())
    {
        m_strCountedFormat = countedFormat;
        m_pwObjectCount = new QLabel("Object count:0");
        m_pwObjectCount->setObjectName("m_pwObjectCount");
        row->addWidget(m_pwObjectCount);
    }
    row->addStretch();

    auto* exportButton = new QPushButton("OK", this);
    exportButton->setObjectName("pushExport");
    exportButton->setDefault(true);
    // `pressed` fires when the button goes down, not when it is released.
    connect(exportButton, &QPushButton::pressed, this, &CExporterDialog::Export);
    row->addWidget(exportButton);

    auto* cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("pushButton");
    // Rejecting the dialog also ends the batch: `RunExporter` leaves the remaining files alone
    // after a cancel.
    connect(cancelButton, &QPushButton::pressed, this, &QDialog::reject);
    row->addWidget(cancelButton);
    return row;
}

namespace
{
/// The controls that choose the geometry, which every exporter's form names alike.
constexpr SFormName c_aGeometryFormNames[] = {
    {"Branches", "m_pwBranches"},     {"Caps", "m_pwCaps"},
    {"Fronds", "m_pwFronds"},         {"LeafCards", "m_pwLeafCards"},
    {"LeafMeshes", "m_pwLeafMeshes"}, {"Meshes", "m_pwMeshes"},
    {"Group", "m_pwGroup"},
};
} // namespace

// Call it once, after the grouping and type rows and those in `names` have been added. A control
// is found by its key, which is its object name until this method replaces it: "Branches" becomes
// "m_pwBranches", and a second search for "Branches" would find nothing.
void CExporterDialog::NameControls(std::span<const SFormName> names)
{
    const QList<QLabel*> labels = findChildren<QLabel*>();
    for (const std::span<const SFormName> table :
         {std::span<const SFormName>(c_aGeometryFormNames), names})
    {
        for (const auto& [key, name, labelName] : table)
        {
            // Each key in both tables must belong to an existing row, since the control is used
            // below without a null test.
            QWidget* control = findChild<QWidget*>(key);
            // A label is matched through its buddy, the control it stands for. It must be looked
            // up by the control, as the label itself does not carry the key.
            const auto label = std::ranges::find(labels, control, &QLabel::buddy);
            if (labelName != nullptr && label != labels.end())
            {
                (*label)->setObjectName(labelName);
            }
            control->setObjectName(name);
        }
    }
}

void CExporterDialog::SetTwoFormLayout(QFormLayout* left, QFormLayout* right)
{
    auto* forms = new QHBoxLayout;
    forms->setSpacing(10);
    forms->addLayout(left);
    forms->addLayout(right, 1);

    // Passing `this` installs the layout on the dialog, which can have only one, so a subclass
    // that calls this must not set another.
    auto* page = new QVBoxLayout(this);
    page->setSpacing(5);
    page->setContentsMargins(5, 5, 5, 5);
    page->addLayout(forms, 1);
    // Called without a format name, so dialogs laid out this way show no object count.
    page->addLayout(MakeButtonRow());
}

void CExporterDialog::RecomputeObjectCount()
{
    // The rows can send signals before a file is loaded, and not every dialog has the label.
    if (m_pRawData == nullptr || m_pwObjectCount == nullptr)
    {
        return;
    }

    const SGeometryOptions options = GetGeometryOptions();
    int count = CountExportObjects(*m_pRawData, options, false);
    // Extra objects are added for each selected level, so with "All" a tree's joints, say, count
    // once per level.
    for (const int level : SelectLods(*m_pRawData, options.lod))
    {
        count += CountExtraObjects(m_pRawData->lods[level]);
    }

    const QString advice =
        QString("The number of total objects being exported into the %1 file is excessive.\n"
                "Many modeling packages will not handle many thousands of objects well.\n"
                "To reduce the number of objects, change the 'Group by' option or disable\n"
                "geometry types.")
            .arg(m_strCountedFormat);
    const bool excessive = count > c_iExcessiveObjectCount;
    m_pwObjectCount->setText(QString("Object count:%1").arg(count));
    m_pwObjectCount->setStyleSheet(excessive ? "color:red;" : "");
    m_pwObjectCount->setToolTip(excessive ? advice : QString());
}

SGeometryOptions CExporterDialog::GetGeometryOptions() const
{
    SGeometryOptions options;
    // "All" is the last entry: with three levels it is index 3 of 4 entries. A list just cleared
    // also reads as "All", since -1 equals 0 - 1; `LoadSettings` recounts once the list is
    // complete.
    const bool allLods = m_pwLod->currentIndex() == m_pwLod->count() - 1;
    options.lod = allLods ? c_iAllLods : m_pwLod->currentIndex();
    options.grouping = static_cast<EGrouping>(m_pwGroup->currentData().toInt());
    // Only types that have a box are set; without `AddTypeRows` the types keep their defaults.
    for (const auto& [type, box] : m_mTypeBoxes)
    {
        options.types.Set(type, box->isChecked());
    }
    return options;
}

// Restores the stored level where this tree has it. A stored level 4 in a tree of three levels
// matches no branch, and the list stays at 0, the highest.
void CExporterDialog::FillLodList(int storedLod)
{
    const int levelCount = static_cast<int>(m_pRawData->lods.size());
    m_pwLod->clear();
    for (int level = 0; level < levelCount; ++level)
    {
        m_pwLod->addItem(DescribeLod(level, levelCount));
    }
    m_pwLod->addItem("All");

    // With a single level the stored choice is ignored and the list stays on that level, disabled.
    // With none, "All" is the only entry.
    if (levelCount < 2)
    {
        m_pwLod->setEnabled(false);
        if (m_bDimLodLabel)
        {
            SetRowEnabled(m_pwLod, false);
        }
    }
    else if (storedLod == c_iAllLods)
    {
        // "All" follows the levels 0 to `levelCount` - 1, so its index is `levelCount`.
        m_pwLod->setCurrentIndex(levelCount);
    }
    else if (storedLod > 0 && storedLod < levelCount)
    {
        m_pwLod->setCurrentIndex(storedLod);
    }
}

void CExporterDialog::RemoveModelerGroupings()
{
    for (const EGrouping mode : {EGrouping::Generator, EGrouping::Node})
    {
        // Looked up by mode because each removal shifts the rest: in the default list, "Node"
        // moves from 4 to 3 once "Generator name" is gone. A mode that the list lacks gives -1,
        // which `removeItem` ignores.
        m_pwGroup->removeItem(m_pwGroup->findData(static_cast<int>(mode)));
    }
}
