#pragma once

#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class CDoubleSpinBox;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QSettings;
class QWidget;

// A row's `key` is its settings key and, until the dialog names it otherwise, its control's
// object name. `initial` is the value taken when the settings hold none; `shown`, where given, is
// what the form shows before any settings are read.

struct SCheckRow
{
    const char* key;
    const char* label;
    const char* toolTip;
    bool initial = false;
    std::optional<bool> shown = std::nullopt;
};

struct SChoiceRow
{
    const char* key;
    const char* label;
    const char* toolTip;
    QStringList entries;
    int initial = 0;
    int minimumWidth = 0;
    bool stored = true;
    std::optional<int> shown = std::nullopt;
};

struct SValueRow
{
    const char* key;
    const char* label;
    const char* toolTip;
    int decimals = 1;
    double minimum = 0.0;
    double maximum = 1.0;
    double step = 0.1;
    double initial = 0.0;
    bool stored = true;
    std::optional<double> shown = std::nullopt;
};

/// Makes the labelled rows of an exporter's forms and keeps their values in the settings.
class CSettingRows
{
public:
    /// Each appends a row to the form, which owns its widgets.
    QCheckBox* Add(QFormLayout* form, const SCheckRow& row);
    QComboBox* Add(QFormLayout* form, const SChoiceRow& row);
    CDoubleSpinBox* Add(QFormLayout* form, const SValueRow& row);

    /// A key that is missing, or names no entry of its list, gives the row's initial value.
    void Load(const QSettings& settings);
    void Store(QSettings& settings) const;

private:
    struct SBinding
    {
        QWidget* m_pwControl;
        QString m_strKey;
        QVariant m_cInitial;
    };

    std::vector<SBinding> m_vBindings;
};

/// An empty form with right-aligned labels and growing fields.
QFormLayout* MakeForm(int horizontalSpacing, int verticalSpacing);

/// Enables or disables the control of a row together with its label. The form must be in its
/// window by then.
void SetRowEnabled(QWidget* control, bool enabled);
