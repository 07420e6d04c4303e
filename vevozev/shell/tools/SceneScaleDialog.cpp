#include "shell/tools/SceneScaleDialog.h"

#include "shell/tools/SceneUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

constexpr double c_dMinFactor = 0.0001;
constexpr double c_dMaxFactor = 10000.0;

QComboBox* MakeUnitBox(QWidget* parent, ESceneUnit unit)
{
    auto* box = new QComboBox(parent);
    for (const SSceneUnit& entry : c_aSceneUnits)
    {
        box->addItem(QObject::tr(entry.m_szName), static_cast<int>(entry.m_eUnit));
    }
    box->setCurrentIndex(static_cast<int>(unit));
    return box;
}

} // namespace

CSceneScaleDialog::CSceneScaleDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Scene Scale"));
    setObjectName("SceneScaleDialog");

    m_pwFactor = new QDoubleSpinBox(this);
    m_pwFactor->setRange(c_dMinFactor, c_dMaxFactor);
    m_pwFactor->setDecimals(4);
    m_pwFactor->setSingleStep(0.1);
    m_pwFactor->setValue(1.0);
    m_pwFactor->setToolTip(tr("Sizes, distances and positions are multiplied by this"));

    auto* units = new QGroupBox(tr("Convert units"), this);
    m_pwFromUnit = MakeUnitBox(units, ESceneUnit::Meters);
    m_pwToUnit = MakeUnitBox(units, ESceneUnit::Meters);
    auto* unitRow = new QHBoxLayout(units);
    unitRow->addWidget(new QLabel(tr("From"), units));
    unitRow->addWidget(m_pwFromUnit);
    unitRow->addWidget(new QLabel(tr("to"), units));
    unitRow->addWidget(m_pwToUnit);
    connect(m_pwFromUnit, &QComboBox::activated, this, &CSceneScaleDialog::ApplyUnits);
    connect(m_pwToUnit, &QComboBox::activated, this, &CSceneScaleDialog::ApplyUnits);

    auto* form = new QFormLayout;
    form->addRow(tr("Scale factor:"), m_pwFactor);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Scale"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSceneScaleDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(units);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

float CSceneScaleDialog::GetFactor() const
{
    return static_cast<float>(m_pwFactor->value());
}

void CSceneScaleDialog::ApplyUnits()
{
    const auto from = static_cast<ESceneUnit>(m_pwFromUnit->currentData().toInt());
    const auto to = static_cast<ESceneUnit>(m_pwToUnit->currentData().toInt());
    m_pwFactor->setValue(SceneUnitFactor(from, to));
}

void CSceneScaleDialog::accept()
{
    // A factor of one would only record an empty step.
    if (m_pwFactor->value() == 1.0)
    {
        reject();
        return;
    }
    QDialog::accept();
}
