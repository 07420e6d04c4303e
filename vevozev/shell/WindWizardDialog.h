#pragma once

#include "wind/WindWizardAnswers.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QSlider;

/// Asks what kind of plant the model is, so that the wind can be fitted to it. The general answers
/// are remembered in the settings from one run to the next; what each leaf generator makes is
/// guessed afresh from its name every time.
class CWindWizardDialog : public QDialog
{
    Q_OBJECT

public:
    /// `answers` gives a row for each leaf generator; `pictureFolder` holds the plants' pictures.
    CWindWizardDialog(QWidget* parent, const SWindWizardAnswers& answers,
                      const std::string& pictureFolder);

    SWindWizardAnswers GetAnswers() const;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    /// Remembers the answers and closes the dialog.
    void SlotAccepted();
    void SlotRejected();

    /// Preselects the kind of leaves that such a plant usually has.
    void SlotModelChanged(int model);

private:
    void BuildGeneral(const std::string& pictureFolder);
    void BuildLeaves(const SWindWizardAnswers& answers);
    void RestoreSettings();
    void SaveSettings() const;

    SWindWizardAnswers m_sAnswers;
    QGroupBox* m_pwGeneralGroup = nullptr;
    QComboBox* m_pwModelCombo = nullptr;
    QComboBox* m_pwWeightsAndLevels = nullptr;
    QComboBox* m_pwConditions = nullptr;
    QLabel* m_pwFavorLabel = nullptr;
    QLabel* m_pwSpeedLabel = nullptr;
    QSlider* m_pwFavorSlider = nullptr;
    QLabel* m_pwQuality = nullptr;
    QGroupBox* m_pwLeavesGroup = nullptr;
    QFormLayout* m_pwLeavesLayout = nullptr;
    QComboBox* m_pwLeafDescriptionCombo = nullptr;
    QCheckBox* m_pwIndividualLeaves = nullptr;
    std::vector<QComboBox*> m_vRoles;
};
