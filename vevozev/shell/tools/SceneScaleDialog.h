#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

/// "Scene Scale": a factor for the whole scene, typed in or worked out from a change of units.
class CSceneScaleDialog : public QDialog
{
    Q_OBJECT

public:
    /// A factor of one closes the dialog as Cancel would.
    void accept() override;

    explicit CSceneScaleDialog(QWidget* parent);

    float GetFactor() const;

    QDoubleSpinBox* m_pwFactor;
    QComboBox* m_pwFromUnit;
    QComboBox* m_pwToUnit;

private:
    void ApplyUnits();
};
