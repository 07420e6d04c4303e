#pragma once

#include "shell/Preferences.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

/// Edits a copy of the preferences; the caller applies them when it is accepted.
class CPreferencesDialog : public QDialog
{
public:
    CPreferencesDialog(QWidget* parent, const SPreferences& preferences);

    SPreferences GetPreferences() const;

private:
    QComboBox* m_pwControlScheme;
    QCheckBox* m_pwReversePanning;
    QCheckBox* m_pwReverseRotating;
    QCheckBox* m_pwReverseZooming;
    QCheckBox* m_pwMultithreading;
    QDoubleSpinBox* m_pwSizeIndicator;
    QComboBox* m_pwShadowQuality;
    QCheckBox* m_pwWarnAboutNodeEditLosses;
    QCheckBox* m_pwHighlightSelectedGeneratorsNodes;
    QComboBox* m_pwFanVisibility;
    QCheckBox* m_pwMultisampling;
    QSpinBox* m_pwAutosaveMinutes;
    QLineEdit* m_pwDocumentationAddress;
    QLineEdit* m_pwStoreAddress;
    QLineEdit* m_pwVideoAddress;
    QCheckBox* m_pwGroupStacking;
    QCheckBox* m_pwSmoothScrolling;
    QComboBox* m_pwGroupClick;
    QComboBox* m_pwColorTheme;
    QLineEdit* m_pwDocumentAreaPicture;
    SPreferences m_sPreferences; ///< What the dialog does not show is kept as it was.
};
