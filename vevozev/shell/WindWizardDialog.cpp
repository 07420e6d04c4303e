#include "shell/WindWizardDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

QComboBox* MakeChoice(QWidget* parent, const QStringList& entries, int current)
{
    auto* box = new QComboBox(parent);
    box->addItems(entries);
    box->setCurrentIndex(current);
    return box;
}

template <typename TEnum>
TEnum ChoiceOf(const QComboBox* box)
{
    return static_cast<TEnum>(box->currentIndex());
}

} // namespace

CWindWizardDialog::CWindWizardDialog(QWidget* parent, const SWindWizardAnswers& answers)
    : QDialog(parent), m_sAnswers(answers)
{
    setWindowTitle(tr("Wind Wizard"));
    m_pwPlant = MakeChoice(this,
                           {tr("Shade tree"), tr("Tall pine"), tr("Ornamental"), tr("Palm"),
                            tr("Bush"), tr("Grass"), tr("Fern")},
                           static_cast<int>(answers.m_ePlant));
    m_pwConditions =
        MakeChoice(this,
                   {tr("Breezy"), tr("Calm, occasional gusts"), tr("Calm, occasional breezes"),
                    tr("Calm"), tr("Stormy"), tr("Leave as they are")},
                   static_cast<int>(answers.m_eConditions));
    m_pwLeaves = MakeChoice(this,
                            {tr("Small and rustly"), tr("Large and floppy"), tr("Needles"),
                             tr("Wide fronds"), tr("Long and narrow")},
                            static_cast<int>(answers.m_eLeaves));
    m_pwIndividualLeaves = new QCheckBox(tr("Leaves move on their own"), this);
    m_pwIndividualLeaves->setChecked(answers.m_bIndividualLeaves);
    m_pwSetWeights = new QCheckBox(tr("Set the generators' weights and levels"), this);
    m_pwSetWeights->setChecked(answers.m_bSetWeightsAndLevels);

    auto* form = new QFormLayout;
    form->addRow(tr("The plant is"), m_pwPlant);
    form->addRow(tr("The weather is"), m_pwConditions);
    form->addRow(tr("Its leaves are"), m_pwLeaves);
    form->addRow(m_pwIndividualLeaves);
    form->addRow(m_pwSetWeights);

    auto* roles = new QGroupBox(tr("What each leaf generator makes"), this);
    auto* rolesForm = new QFormLayout(roles);
    for (const SLeafGeneratorRole& role : answers.m_vRoles)
    {
        QComboBox* box =
            MakeChoice(roles, {tr("Leaves"), tr("Fruit"), tr("Flowers"), tr("Nothing that moves")},
                       static_cast<int>(role.m_eRole));
        rolesForm->addRow(QString::fromStdString(role.m_strName), box);
        m_vRoles.push_back(box);
    }
    roles->setVisible(!answers.m_vRoles.empty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(roles);
    layout->addWidget(buttons);
}

SWindWizardAnswers CWindWizardDialog::GetAnswers() const
{
    SWindWizardAnswers answers = m_sAnswers;
    answers.m_ePlant = ChoiceOf<EPlantType>(m_pwPlant);
    answers.m_eConditions = ChoiceOf<EGustConditions>(m_pwConditions);
    answers.m_eLeaves = ChoiceOf<ELeafDescription>(m_pwLeaves);
    answers.m_bIndividualLeaves = m_pwIndividualLeaves->isChecked();
    answers.m_bSetWeightsAndLevels = m_pwSetWeights->isChecked();
    for (size_t index = 0; index < m_vRoles.size(); ++index)
    {
        answers.m_vRoles[index].m_eRole = ChoiceOf<ELeafRole>(m_vRoles[index]);
    }
    return answers;
}
