#include "shell/tools/OcclusionDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

/// The engine keeps one occlusion query per sample point and view, so the views stay few.
constexpr int c_iMaxSamples = 1000;

QDoubleSpinBox* MakeValueBox(QWidget* parent, double minimum, double maximum, double step,
                             const QString& tip)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setDecimals(3);
    box->setToolTip(tip);
    return box;
}

} // namespace

COcclusionDialog::COcclusionDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Ambient Occlusion"));
    setObjectName("OcclusionDialog");

    m_pwSamples = new QSpinBox(this);
    m_pwSamples->setRange(1, c_iMaxSamples);
    m_pwSamples->setToolTip(tr("How many directions the tree is seen from"));
    m_pwBlur =
        MakeValueBox(this, 0.0, 1.0, 0.005,
                     tr("Smoothing radius, as a share of the tree's size; 0 smooths nothing"));
    m_pwOffset = MakeValueBox(this, -1.0, 1.0, 0.05, tr("Added to every result"));
    m_pwSkyInfluence = MakeValueBox(this, 0.0, 2.0, 0.05,
                                    tr("How high above the ground the sky's centre lies, as a "
                                       "share of the tree's size"));
    m_pwGroundEffect = MakeValueBox(this, 0.0, 10.0, 0.05, tr("How fast the ground's shade fades"));
    m_pwGroundHeight = MakeValueBox(
        this, 0.0, 1.0, 0.025,
        tr("Height of the ground's shade, as a share of the tree's height; 0 has none"));
    m_pwComputeOnLoad = new QCheckBox(tr("Compute when the model is loaded"), this);

    auto* form = new QFormLayout;
    form->addRow(tr("Samples:"), m_pwSamples);
    form->addRow(tr("Blur:"), m_pwBlur);
    form->addRow(tr("Global offset:"), m_pwOffset);
    form->addRow(tr("Sky influence:"), m_pwSkyInfluence);
    form->addRow(tr("Ground effect:"), m_pwGroundEffect);
    form->addRow(tr("Ground height:"), m_pwGroundHeight);
    form->addRow(m_pwComputeOnLoad);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* compute = buttons->addButton(tr("Compute"), QDialogButtonBox::AcceptRole);
    QPushButton* clear = buttons->addButton(tr("Clear"), QDialogButtonBox::DestructiveRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    compute->setDefault(true);
    connect(compute, &QPushButton::clicked, this, [this] { Finish(EOcclusionChoice::Compute); });
    connect(clear, &QPushButton::clicked, this, [this] { Finish(EOcclusionChoice::Clear); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void COcclusionDialog::Load(const SAoSettings& settings, bool computeOnLoad,
                            bool computeOnLoadAllowed)
{
    m_pwSamples->setValue(settings.m_nSamples);
    m_pwBlur->setValue(settings.m_fBlurPercentage);
    m_pwOffset->setValue(settings.m_fGlobalOffset);
    m_pwSkyInfluence->setValue(settings.m_fSkyInfluence);
    m_pwGroundEffect->setValue(settings.m_fGroundEffect);
    m_pwGroundHeight->setValue(settings.m_fGroundHeight);
    m_pwComputeOnLoad->setChecked(computeOnLoad);
    m_pwComputeOnLoad->setEnabled(computeOnLoadAllowed);
    if (!computeOnLoadAllowed)
    {
        m_pwComputeOnLoad->setToolTip(
            tr("The model stores its geometry, and with it the occlusion; switch off "
               "\"File:Embed geometry\" of the tree generator to bake on loading instead"));
    }
}

SAoSettings COcclusionDialog::Store() const
{
    return {.m_nSamples = m_pwSamples->value(),
            .m_fBlurPercentage = static_cast<float>(m_pwBlur->value()),
            .m_fGlobalOffset = static_cast<float>(m_pwOffset->value()),
            .m_fSkyInfluence = static_cast<float>(m_pwSkyInfluence->value()),
            .m_fGroundEffect = static_cast<float>(m_pwGroundEffect->value()),
            .m_fGroundHeight = static_cast<float>(m_pwGroundHeight->value())};
}

bool COcclusionDialog::GetComputeOnLoad() const
{
    return m_pwComputeOnLoad->isChecked();
}

void COcclusionDialog::Finish(EOcclusionChoice choice)
{
    m_eChoice = choice;
    accept();
}
