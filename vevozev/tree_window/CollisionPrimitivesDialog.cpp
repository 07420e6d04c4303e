/*
 * Builds the form for generating collision primitives and carries its values between an
 * SCollisionSettings and the widgets. A caller runs Load before showing the dialog and Store after
 * it was accepted; the dialog keeps no settings itself and changes no model. Load and Store have
 * to cover the same fields, so a new setting needs a widget, a line in both and a row in the form.
 */
#include "tree_window/CollisionPrimitivesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

constexpr int c_iMaxPrimitives = 1000;

/// Wide enough for the title bar to show the whole title.
constexpr int c_iMinimumWidth = 360;

// The box holds a plain factor from zero to `maximum`, which may exceed 1. Two decimals mean that
// a loaded 0.333 is rounded and stored back as 0.33.
QDoubleSpinBox* MakeShareBox(QWidget* parent, double maximum)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.0, maximum);
    box->setSingleStep(0.05);
    box->setDecimals(2);
    return box;
}

} // namespace

CCollisionPrimitivesDialog::CCollisionPrimitivesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Generate Collision Primitives"));
    setObjectName("CollisionPrimitivesDialog");
    setMinimumWidth(c_iMinimumWidth);

    m_pwClearExisting = new QCheckBox(tr("Delete the existing collision objects"), this);

    m_pwCapsules = new QGroupBox(tr("Capsules along the largest branches"), this);
    // Unticking a checkable group disables the widgets inside it but keeps their values, so the
    // numbers are still there when it is ticked again.
    m_pwCapsules->setCheckable(true);
    // The group is the parent, which is what makes the box follow the group's tick.
    m_pwBranchCapsules = new QSpinBox(m_pwCapsules);
    m_pwBranchCapsules->setRange(0, c_iMaxPrimitives);
    m_pwEncompass = MakeShareBox(m_pwCapsules, 1.0);
    auto* capsules = new QFormLayout(m_pwCapsules);
    capsules->addRow(tr("Number of capsules:"), m_pwBranchCapsules);
    capsules->addRow(tr("Share of a branch covered:"), m_pwEncompass);

    m_pwSpheres = new QGroupBox(tr("Spheres around the foliage"), this);
    m_pwSpheres->setCheckable(true);
    m_pwSphereLeaves = new QCheckBox(tr("Leaves and leaf-style fronds"), m_pwSpheres);
    m_pwSphereForces = new QCheckBox(tr("Meshes of mesh forces in the model"), m_pwSpheres);
    m_pwSphereZones = new QCheckBox(tr("Mesh zones"), m_pwSpheres);
    m_pwLeafSpheres = new QSpinBox(m_pwSpheres);
    // The lowest count is 1 here but 0 for capsules: having no spheres is expressed by unticking
    // the group.
    m_pwLeafSpheres->setRange(1, c_iMaxPrimitives);
    m_pwLeafEncompass = MakeShareBox(m_pwSpheres, 10.0);
    auto* spheres = new QFormLayout(m_pwSpheres);
    spheres->addRow(m_pwSphereLeaves);
    spheres->addRow(m_pwSphereForces);
    spheres->addRow(m_pwSphereZones);
    spheres->addRow(tr("Number of spheres:"), m_pwLeafSpheres);
    spheres->addRow(tr("Radius scale:"), m_pwLeafEncompass);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the caption changes. The button keeps its accept role and still triggers the accepted
    // signal connected below.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Generate"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pwClearExisting);
    layout->addWidget(m_pwCapsules);
    layout->addWidget(m_pwSpheres);
    layout->addWidget(buttons);
}

// Spin boxes clamp what they are given, so Store can differ from the settings just loaded: 0 leaf
// spheres becomes 1, and a count of 5000 becomes 1000.
void CCollisionPrimitivesDialog::Load(const SCollisionSettings& settings)
{
    m_pwClearExisting->setChecked(settings.m_bClearExisting);
    m_pwCapsules->setChecked(settings.m_bCapsules);
    m_pwBranchCapsules->setValue(settings.m_nBranchCapsules);
    // Passed on as it is, despite the field's name: 0.75 means three quarters, and 75 would be
    // clamped to 1.
    m_pwEncompass->setValue(settings.m_fEncompassPercentage);
    m_pwSpheres->setChecked(settings.m_bSpheres);
    m_pwSphereLeaves->setChecked(settings.m_bSphereLeaves);
    m_pwSphereForces->setChecked(settings.m_bSphereForces);
    m_pwSphereZones->setChecked(settings.m_bSphereZones);
    m_pwLeafSpheres->setValue(settings.m_nLeafSpheres);
    m_pwLeafEncompass->setValue(settings.m_fLeafEncompassPercentage);
}

SCollisionSettings CCollisionPrimitivesDialog::Store() const
{
    // The initialisers have to stay in the order in which the struct declares its members, or the
    // code does not compile. Values inside an unticked group are returned too, so a reader must
    // look at m_bCapsules and m_bSpheres first.
    return {.m_bClearExisting = m_pwClearExisting->isChecked(),
            .m_bCapsules = m_pwCapsules->isChecked(),
            .m_nBranchCapsules = m_pwBranchCapsules->value(),
            .m_fEncompassPercentage = static_cast<float>(m_pwEncompass->value()),
            .m_bSpheres = m_pwSpheres->isChecked(),
            .m_bSphereLeaves = m_pwSphereLeaves->isChecked(),
            .m_bSphereForces = m_pwSphereForces->isChecked(),
            .m_bSphereZones = m_pwSphereZones->isChecked(),
            .m_nLeafSpheres = m_pwLeafSpheres->value(),
            .m_fLeafEncompassPercentage = static_cast<float>(m_pwLeafEncompass->value())};
}
