#pragma once

#include "model/UnwrapSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;

/// "Export Unwrapped Mesh": the settings of an unwrapped export.
class CUnwrapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CUnwrapDialog(QWidget* parent);

    void Load(const SUnwrapSettings& settings);

    /// Everything but the atlas path, which belongs to the export.
    void Store(SUnwrapSettings& settings) const;

    /// The index of the smallest atlas size entry that holds `textureSize`.
    static int SizeIndexFor(unsigned textureSize);

    QComboBox* m_pwBranches;
    QComboBox* m_pwFronds;
    QComboBox* m_pwCaps;
    QComboBox* m_pwFacingLeaves;
    QComboBox* m_pwNonFacingLeaves;
    QComboBox* m_pwForces;
    QComboBox* m_pwSize;
    QSlider* m_pwFavor;
    QLineEdit* m_pwNameSuffix;
    QSpinBox* m_pwMargin;
    QCheckBox* m_pwDetail;
    QCheckBox* m_pwBranchBlending;
    QCheckBox* m_pwAO;
    QCheckBox* m_pwMaintainUV;

private:
    void accept() override;
};
