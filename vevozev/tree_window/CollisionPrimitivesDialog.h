#pragma once

#include "model/ModelSettings.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;

/// "Generate Collision Primitives": how many capsules go along the largest branches, and how many
/// spheres enclose the foliage, for the model's collision settings.
class CCollisionPrimitivesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCollisionPrimitivesDialog(QWidget* parent);

    void Load(const SCollisionSettings& settings);
    SCollisionSettings Store() const;

    QCheckBox* m_pwClearExisting;
    QGroupBox* m_pwCapsules;
    QSpinBox* m_pwBranchCapsules;
    QDoubleSpinBox* m_pwEncompass;
    QGroupBox* m_pwSpheres;
    QCheckBox* m_pwSphereLeaves;
    QCheckBox* m_pwSphereForces;
    QCheckBox* m_pwSphereZones;
    QSpinBox* m_pwLeafSpheres;
    QDoubleSpinBox* m_pwLeafEncompass;
};
