/*
 * Lets the user edit the settings of an unwrapped mesh export in a modal form. The constructor
 * builds the widgets, Load fills them from a settings struct and Store writes them back, so a
 * caller loads before showing the dialog and stores once it was accepted. Modes and sizes travel
 * as combo box indexes, while favor and margin are fractions shown as whole percentages. OK checks
 * the name suffix first, and a refused suffix keeps the dialog open.
 */
#include "shell/UnwrapDialog.h"

#include "shell/ExporterDescriptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace
{

// The size at index i is 1 << (8 + i), so index 0 means 256 and index 5 means 8192. Both constants
// have to agree with the size entries that the constructor adds.
constexpr int c_iSmallestSizePower = 8;
constexpr int c_iSizeCount = 6;

// The order of the entries has to follow the values of EUnwrapMode, because ModeIndex and ModeOf
// cast between index and enum without a table.
QComboBox* MakeModeBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems({QObject::tr("Don't unwrap"), QObject::tr("Stacked"), QObject::tr("Unwrapped")});
    return box;
}

int ModeIndex(EUnwrapMode mode)
{
    return static_cast<int>(mode);
}

// A box without a selection has index -1, which the clamp turns into 0, so the cast gets a value
// from 0 to 2.
EUnwrapMode ModeOf(const QComboBox* box)
{
    return static_cast<EUnwrapMode>(std::clamp(box->currentIndex(), 0, 2));
}

} // namespace

CUnwrapDialog::CUnwrapDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Export Unwrapped Mesh"));
    setModal(true);

    m_pwBranches = MakeModeBox(this);
    m_pwFronds = MakeModeBox(this);
    m_pwCaps = MakeModeBox(this);
    m_pwFacingLeaves = MakeModeBox(this);
    m_pwNonFacingLeaves = MakeModeBox(this);
    m_pwForces = MakeModeBox(this);
    m_pwSize = new QComboBox(this);
    m_pwSize->addItems({"256", "512", "1024", "2048", "4096", "8192"});
    m_pwFavor = new QSlider(Qt::Horizontal, this);
    m_pwFavor->setRange(0, 100);
    m_pwNameSuffix = new QLineEdit(this);
    m_pwMargin = new QSpinBox(this);
    m_pwMargin->setRange(0, 25);
    m_pwDetail = new QCheckBox(tr("Include detail"), this);
    m_pwBranchBlending = new QCheckBox(tr("Include branch blending"), this);
    m_pwAO = new QCheckBox(tr("Include AO"), this);
    m_pwMaintainUV = new QCheckBox(tr("Maintain UV directions"), this);

    auto* favor = new QHBoxLayout;
    favor->addWidget(new QLabel(tr("surface"), this));
    favor->addWidget(m_pwFavor);
    favor->addWidget(new QLabel(tr("texture"), this));

    auto* form = new QFormLayout;
    form->addRow(tr("Branches"), m_pwBranches);
    form->addRow(tr("Fronds"), m_pwFronds);
    form->addRow(tr("Caps"), m_pwCaps);
    form->addRow(tr("Facing leaves"), m_pwFacingLeaves);
    form->addRow(tr("Non-facing leaves"), m_pwNonFacingLeaves);
    form->addRow(tr("Zones/Forces"), m_pwForces);
    form->addRow(tr("Texture size"), m_pwSize);
    form->addRow(tr("Favor"), favor);
    form->addRow(tr("Margin"), m_pwMargin);
    form->addRow(tr("Name suffix"), m_pwNameSuffix);
    form->addRow(m_pwDetail);
    form->addRow(m_pwBranchBlending);
    form->addRow(m_pwAO);
    form->addRow(m_pwMaintainUV);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CUnwrapDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CUnwrapDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Tries the sizes upwards and leaves the last one as the catch-all. 1000 passes 256 and 512 and
// stops at 1024, index 2; anything above 4096 gets index 5, even a size beyond 8192.
int CUnwrapDialog::SizeIndexFor(unsigned textureSize)
{
    for (int index = 0; index < c_iSizeCount - 1; ++index)
    {
        if ((1u << (c_iSmallestSizePower + index)) >= textureSize)
        {
            return index;
        }
    }
    return c_iSizeCount - 1;
}

void CUnwrapDialog::Load(const SUnwrapSettings& settings)
{
    m_pwBranches->setCurrentIndex(ModeIndex(settings.Branches));
    m_pwFronds->setCurrentIndex(ModeIndex(settings.Fronds));
    m_pwCaps->setCurrentIndex(ModeIndex(settings.Caps));
    m_pwFacingLeaves->setCurrentIndex(ModeIndex(settings.FacingLeaves));
    m_pwNonFacingLeaves->setCurrentIndex(ModeIndex(settings.NonFacingLeaves));
    // The row labelled "Zones/Forces" edits the setting called Meshes, here and in Store.
    m_pwForces->setCurrentIndex(ModeIndex(settings.Meshes));
    // Rounded, since a cast alone would cut a product just below a whole number down by one. 0.126
    // shows as 13 and is stored as 0.13.
    m_pwFavor->setValue(static_cast<int>(std::lround(settings.Favor * 100.0f)));
    m_pwSize->setCurrentIndex(SizeIndexFor(settings.TextureSize));
    // The spin box limits the value to its range: a margin of 0.4 becomes 40, shows as 25 and is
    // stored as 0.25.
    m_pwMargin->setValue(static_cast<int>(std::lround(settings.Margin * 100.0f)));
    m_pwDetail->setChecked(settings.UseDetail);
    m_pwBranchBlending->setChecked(settings.UseBranchBlending);
    m_pwAO->setChecked(settings.UseAO);
    m_pwMaintainUV->setChecked(settings.MaintainUV);
    m_pwNameSuffix->setText(QString::fromStdString(settings.Suffix));
}

void CUnwrapDialog::Store(SUnwrapSettings& settings) const
{
    settings.Branches = ModeOf(m_pwBranches);
    settings.Fronds = ModeOf(m_pwFronds);
    settings.Caps = ModeOf(m_pwCaps);
    settings.FacingLeaves = ModeOf(m_pwFacingLeaves);
    settings.NonFacingLeaves = ModeOf(m_pwNonFacingLeaves);
    settings.Meshes = ModeOf(m_pwForces);
    settings.Favor = static_cast<float>(m_pwFavor->value()) / 100.0f;
    // Reverses SizeIndexFor: index 2 gives 1u << 10, which is 1024. A loaded size of 1000
    // therefore comes back as 1024.
    settings.TextureSize = 1u << (m_pwSize->currentIndex() + c_iSmallestSizePower);
    settings.UseDetail = m_pwDetail->isChecked();
    settings.UseBranchBlending = m_pwBranchBlending->isChecked();
    settings.UseAO = m_pwAO->isChecked();
    settings.MaintainUV = m_pwMaintainUV->isChecked();
    settings.Suffix = m_pwNameSuffix->text().toStdString();
    settings.Margin = static_cast<float>(m_pwMargin->value()) / 100.0f;
}

void CUnwrapDialog::accept()
{
    if (!IsSafeFileSuffix(m_pwNameSuffix->text().toStdString()))
    {
        QMessageBox::warning(this, windowTitle(),
                             tr("The name suffix may not hold a folder separator or \"..\"."));
        // Without the call to the base class the dialog stays open and keeps what was entered.
        return;
    }
    QDialog::accept();
}
