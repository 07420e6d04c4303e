#pragma once

#include "wind/WindWizardAnswers.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;

/// Asks what kind of plant the model is, so that the wind can be fitted to it.
class CWindWizardDialog : public QDialog
{
    Q_OBJECT

public:
    /// `answers` gives the first choices, and a row for each leaf generator.
    CWindWizardDialog(QWidget* parent, const SWindWizardAnswers& answers);

    SWindWizardAnswers GetAnswers() const;

private:
    SWindWizardAnswers m_sAnswers;
    QComboBox* m_pwPlant;
    QComboBox* m_pwConditions;
    QComboBox* m_pwLeaves;
    QCheckBox* m_pwIndividualLeaves;
    QCheckBox* m_pwSetWeights;
    std::vector<QComboBox*> m_vRoles;
};
