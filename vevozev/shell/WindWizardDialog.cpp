/*
 * Asks about the plant, the wind conditions and the leaves, and hands the replies back as a
 * changed copy of the answers it was given. The constructor fills the widgets from those answers,
 * then lets the values stored in QSettings override the general ones; the roles of the leaf
 * generators are not stored. Choosing another plant preselects a leaf description, so the order of
 * building, connecting and restoring matters. OK stores the general answers before closing, Cancel
 * stores nothing, and GetAnswers reads the widgets at the time it is called.
 */
#include "shell/WindWizardDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <array>

namespace
{

// One choice of plant: the text is translated when the box is filled, and the picture is a file
// name that gets appended to the picture folder.
struct SPlantEntry
{
    const char* m_szText;
    const char* m_szPicture;
};

// The order has to follow the values of EPlantType, because the index in the box is cast to that
// type and back. A plant inserted in the middle would also shift the meaning of indexes already
// stored in the settings.
constexpr std::array c_aPlants = {
    SPlantEntry{"Stately shade tree", "shade_tree.png"},
    SPlantEntry{"Tall pine tree", "tall_pine.png"},
    SPlantEntry{"Ornamental, cultivated tree", "ornamental.png"},
    SPlantEntry{"Palm tree", "palm.png"},
    SPlantEntry{"Bush", "bush.png"},
    SPlantEntry{"Grass", "grass.png"},
    SPlantEntry{"Fern", "fern.png"},
};

constexpr int c_iPictureSize = 64;
constexpr int c_iMaxFavor = 3;
// Used by RestoreSettings when no favor value has been stored yet.
constexpr int c_iDefaultFavor = 2;

// The answers are remembered under these keys.
constexpr const char* c_szModelKey = "WindWizard/m_pModelCombo";
// The key strings are data shared with earlier runs: after a change to one, the answer stored
// under the old key is no longer found.
constexpr const char* c_szWeightsKey = "WindWizard/m_pwWeightsAndLevels";
constexpr const char* c_szConditionsKey = "WindWizard/m_pwConditions";
constexpr const char* c_szLeavesKey = "WindWizard/m_pwLeafDescriptionCombo";
constexpr const char* c_szIndividualKey = "WindWizard/m_pwIndividualLeaves";
constexpr const char* c_szFavorKey = "WindWizard/m_pwFavorSlider";

/// The entry of the "Generator wind weights and levels" choice that lets the wizard set them.
constexpr int c_iSetWeights = 0;

// The first entry added to an empty box becomes the current one, so a new choice starts at index 0
// until a caller sets another. The parent owns the box.
QComboBox* MakeChoice(QWidget* parent, const char* objectName, const QStringList& entries)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(entries);
    return box;
}

// Fits only boxes whose entries stand in the order of the values of TEnum, counted from 0.
template <typename TEnum>
TEnum ChoiceOf(const QComboBox* box)
{
    return static_cast<TEnum>(box->currentIndex());
}

// Without a stored value the box keeps the index it got from the answers passed to the
// constructor.
void RestoreIndex(const QSettings& settings, const char* key, QComboBox* box)
{
    if (settings.contains(key))
    {
        box->setCurrentIndex(settings.value(key).toInt());
    }
}

} // namespace

// The copy in m_sAnswers supplies the starting values for BuildGeneral and later the base that
// GetAnswers fills in. BuildGeneral and BuildLeaves must run before the connections and the
// layout, which use the widgets they create.
CWindWizardDialog::CWindWizardDialog(QWidget* parent, const SWindWizardAnswers& answers,
                                     const std::string& pictureFolder)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_sAnswers(answers)
{
    setObjectName("WindWizardDialog");
    setWindowTitle(tr("Wind Wizard"));
    resize(489, 470);

    BuildGeneral(pictureFolder);
    BuildLeaves(answers);

    auto* note = new QLabel(
        tr("NOTE:  The Wind Wizard makes assumptions about the structure of your model and may "
           "not always produce the desired result.  Please see the Wind Wizard section of the "
           "documentation for information about fine tuning wind behavior."),
        this);
    note->setWordWrap(true);
    note->setFrameShape(QFrame::NoFrame);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("m_pwButtonBox");
    buttons->setCenterButtons(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CWindWizardDialog::SlotAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWindWizardDialog::SlotRejected);
    // Connected after both builders, so setting the initial plant does not replace the leaf
    // description given in the answers, and the slot finds its leaf box already created.
    connect(m_pwModelCombo, &QComboBox::currentIndexChanged, this,
            &CWindWizardDialog::SlotModelChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pwGeneralGroup);
    layout->addWidget(m_pwLeavesGroup);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(note);
    layout->addWidget(buttons);

    m_pwFavorSlider->setValue(c_iMaxFavor);
    // Runs with the plant signal connected, so a restored plant that differs from the current one
    // preselects its leaves just as a click would.
    RestoreSettings();

    // The balance of speed and quality is kept, but not offered.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pwFavorLabel, m_pwSpeedLabel,
                                                           m_pwFavorSlider, m_pwQuality})
    {
        // A hidden slider still holds its value, so SaveSettings writes back what RestoreSettings
        // read.
        widget->hide();
    }
}

void CWindWizardDialog::BuildGeneral(const std::string& pictureFolder)
{
    m_pwGeneralGroup = new QGroupBox(tr("General"), this);
    auto* form = new QFormLayout(m_pwGeneralGroup);

    m_pwModelCombo = new QComboBox(m_pwGeneralGroup);
    m_pwModelCombo->setObjectName("m_pwModelCombo");
    m_pwModelCombo->setIconSize(QSize(c_iPictureSize, c_iPictureSize));
    // Folder and file name are joined without a separator, so the folder has to end with one:
    // "plants/" and "palm.png" give "plants/palm.png".
    for (const SPlantEntry& plant : c_aPlants)
    {
        // A missing picture leaves its entry without one.
        m_pwModelCombo->addItem(QIcon(QString::fromStdString(pictureFolder) + plant.m_szPicture),
                                tr(plant.m_szText));
    }
    m_pwModelCombo->setCurrentIndex(static_cast<int>(m_sAnswers.m_ePlant));

    m_pwWeightsAndLevels = MakeChoice(m_pwGeneralGroup, "m_pwWeightsAndLevels",
                                      {tr("Set them for me"), tr("Do nothing, mine are fine")});
    // The flag maps to two entries: true selects index 0, false index 1. GetAnswers turns index 0
    // back into true.
    m_pwWeightsAndLevels->setCurrentIndex(m_sAnswers.m_bSetWeightsAndLevels ? c_iSetWeights : 1);

    // The entries follow the order of EGustConditions. Leaving the conditions alone is itself one
    // of its values, the last entry, and not a separate flag.
    m_pwConditions =
        MakeChoice(m_pwGeneralGroup, "m_pwConditions",
                   {tr("Breezy"), tr("Calm, occasional gusts"), tr("Calm, occasional breezes"),
                    tr("Calm"), tr("Stormy"), tr("Do nothing (my conditions are fine)")});
    m_pwConditions->setCurrentIndex(static_cast<int>(m_sAnswers.m_eConditions));

    m_pwFavorLabel = new QLabel(tr("Favor"), m_pwGeneralGroup);
    m_pwSpeedLabel = new QLabel(tr("speed"), m_pwGeneralGroup);
    m_pwFavorSlider = new QSlider(Qt::Horizontal, m_pwGeneralGroup);
    m_pwFavorSlider->setObjectName("m_pwFavorSlider");
    // The slider limits what it is given to this range, so a stored 7 would become 3.
    m_pwFavorSlider->setRange(0, c_iMaxFavor);
    m_pwFavorSlider->setPageStep(1);
    m_pwFavorSlider->setTickPosition(QSlider::NoTicks);
    m_pwQuality = new QLabel(tr("quality"), m_pwGeneralGroup);
    auto* favor = new QHBoxLayout;
    favor->addWidget(m_pwSpeedLabel);
    favor->addWidget(m_pwFavorSlider);
    favor->addWidget(m_pwQuality);

    form->addRow(tr("This model most closely resembles a"), m_pwModelCombo);
    form->addRow(tr("Generator wind weights and levels"), m_pwWeightsAndLevels);
    form->addRow(tr("Conditions"), m_pwConditions);
    // The row label is passed as a widget of its own, so that the constructor can hide it together
    // with the slider.
    form->addRow(m_pwFavorLabel, favor);
}

void CWindWizardDialog::BuildLeaves(const SWindWizardAnswers& answers)
{
    m_pwLeavesGroup = new QGroupBox(tr("Leaves/Needles"), this);
    m_pwLeavesGroup->setObjectName("m_pwLeavesGroup");
    m_pwLeavesLayout = new QFormLayout(m_pwLeavesGroup);

    m_pwLeafDescriptionCombo =
        MakeChoice(m_pwLeavesGroup, "m_pwLeafDescriptionCombo",
                   {tr("Small, rustly leaves (e.g., oak leaves)"),
                    tr("Large, floppy leaves (e.g., magnolia leaves)"), tr("Pine needles"),
                    tr("Wide, flat fronds (e.g., banana tree)"),
                    tr("Long, narrow leaves (e.g., coconut palm)")});
    // The entries above follow the order of ELeafDescription, which SlotModelChanged relies on as
    // well when it casts a value to an index.
    m_pwLeafDescriptionCombo->setCurrentIndex(static_cast<int>(answers.m_eLeaves));
    m_pwIndividualLeaves = new QCheckBox(m_pwLeavesGroup);
    m_pwIndividualLeaves->setObjectName("m_pwIndividualLeaves");
    m_pwIndividualLeaves->setChecked(answers.m_bIndividualLeaves);

    m_pwLeavesLayout->addRow(tr("The leaves/fronds of this model are most like"),
                             m_pwLeafDescriptionCombo);
    m_pwLeavesLayout->addRow(tr("Individually modeled leaves/needles"), m_pwIndividualLeaves);
    m_pwLeavesLayout->addItem(new QSpacerItem(0, 8));
    m_pwLeavesLayout->addRow(
        new QLabel(tr("Please identify what each of the following leaf generators represent:"),
                   m_pwLeavesGroup));

    // Adds one box for each role, in the order of the answers. GetAnswers pairs boxes and roles by
    // index, so no role may be skipped or reordered here. With no generators there are no rows.
    for (const SLeafGeneratorRole& role : answers.m_vRoles)
    {
        QComboBox* box =
            MakeChoice(m_pwLeavesGroup, "m_pwRole",
                       {tr("Leaves/Needles"), tr("Fruit"), tr("Flowers"), tr("Stationary object")});
        box->setCurrentIndex(static_cast<int>(role.m_eRole));
        m_pwLeavesLayout->addRow(QString::fromStdString(role.m_strName), box);
        m_vRoles.push_back(box);
    }
}

void CWindWizardDialog::RestoreSettings()
{
    // The stored leaves come after the plant, whose change preselects others.
    const QSettings settings;
    // Example: the box shows a shade tree and a tall pine is stored. This line triggers
    // SlotModelChanged, which selects needles, and the stored leaf index then replaces that. If no
    // leaf index is stored, the needles stay.
    RestoreIndex(settings, c_szModelKey, m_pwModelCombo);
    RestoreIndex(settings, c_szWeightsKey, m_pwWeightsAndLevels);
    RestoreIndex(settings, c_szConditionsKey, m_pwConditions);
    RestoreIndex(settings, c_szLeavesKey, m_pwLeafDescriptionCombo);
    if (settings.contains(c_szIndividualKey))
    {
        // The number is a Qt::CheckState, as SaveSettings writes it: 0 for unchecked and 2 for
        // checked, not 0 and 1.
        m_pwIndividualLeaves->setCheckState(
            static_cast<Qt::CheckState>(settings.value(c_szIndividualKey).toInt()));
    }
    m_pwFavorSlider->setValue(settings.value(c_szFavorKey, c_iDefaultFavor).toInt());
}

// Writes the same six keys that RestoreSettings reads. The leaf generator roles are left out,
// because they belong to one model.
void CWindWizardDialog::SaveSettings() const
{
    QSettings settings;
    settings.setValue(c_szModelKey, m_pwModelCombo->currentIndex());
    settings.setValue(c_szWeightsKey, m_pwWeightsAndLevels->currentIndex());
    settings.setValue(c_szConditionsKey, m_pwConditions->currentIndex());
    settings.setValue(c_szLeavesKey, m_pwLeafDescriptionCombo->currentIndex());
    settings.setValue(c_szIndividualKey, static_cast<int>(m_pwIndividualLeaves->checkState()));
    settings.setValue(c_szFavorKey, m_pwFavorSlider->value());
}

// The answers are stored while closing with OK, whatever the caller does with them afterwards.
void CWindWizardDialog::SlotAccepted()
{
    SaveSettings();
    setResult(QDialog::Accepted);
    accept();
}

void CWindWizardDialog::SlotRejected()
{
    setResult(QDialog::Rejected);
    reject();
}

// Overwrites the current leaf description, even one the user picked by hand. Qt sends the signal
// only when the index really changes, so choosing the same plant again leaves the leaves alone.
void CWindWizardDialog::SlotModelChanged(int model)
{
    switch (static_cast<EPlantType>(model))
    {
    case EPlantType::ShadeTree:
    case EPlantType::Ornamental:
    case EPlantType::Grass:
        m_pwLeafDescriptionCombo->setCurrentIndex(
            static_cast<int>(ELeafDescription::SmallAndRustly));
        break;
    case EPlantType::TallPine:
        m_pwLeafDescriptionCombo->setCurrentIndex(static_cast<int>(ELeafDescription::Needles));
        break;
    case EPlantType::Palm:
    case EPlantType::Bush:
        m_pwLeafDescriptionCombo->setCurrentIndex(static_cast<int>(ELeafDescription::WideFronds));
        break;
    // Plants without a case of their own keep the current leaf description.
    default:
        // A fern's fronds can be like anything.
        break;
    }
}

SWindWizardAnswers CWindWizardDialog::GetAnswers() const
{
    // Starting from the copy keeps what the dialog does not edit, such as the generator names.
    SWindWizardAnswers answers = m_sAnswers;
    answers.m_ePlant = ChoiceOf<EPlantType>(m_pwModelCombo);
    answers.m_bSetWeightsAndLevels = m_pwWeightsAndLevels->currentIndex() == c_iSetWeights;
    answers.m_eConditions = ChoiceOf<EGustConditions>(m_pwConditions);
    answers.m_eLeaves = ChoiceOf<ELeafDescription>(m_pwLeafDescriptionCombo);
    answers.m_bIndividualLeaves = m_pwIndividualLeaves->isChecked();
    // Box and role share an index, since BuildLeaves made the boxes from the same list that
    // m_sAnswers copied.
    for (size_t index = 0; index < m_vRoles.size(); ++index)
    {
        answers.m_vRoles[index].m_eRole = ChoiceOf<ELeafRole>(m_vRoles[index]);
    }
    return answers;
}
