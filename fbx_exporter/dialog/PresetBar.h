#pragma once

#include "fbx_exporter/dialog/FbxPreset.h"

#include <QWidget>

class QComboBox;
class QToolButton;

/// The row of the dialog in which presets are chosen, added and deleted.
///
/// The list shows "<Custom>" whenever the dialog's controls may differ from every preset.
class CPresetBar : public QWidget
{
    Q_OBJECT

public:
    /// The presets act on the controls of `dialog`, which becomes the parent.
    explicit CPresetBar(QWidget* dialog);

    /// Lists the stored presets and applies the one that was in use last.
    void LoadSettings();
    void StoreSettings() const;

    /// To be called when a control that presets cover has changed.
    void SetToCustomPreset();

private:
    /// Stores the presets and lists them, with "<Custom>" chosen.
    void FillPresetList(std::vector<SFbxPreset> presets);
    void PresetChanged(int entry);
    void AddPreset();
    void DeletePreset();

    QWidget* m_pwDialog;
    QComboBox* m_pwPreset;
    QToolButton* m_pwAddPreset;
    QToolButton* m_pwDeletePreset;
    std::vector<SFbxPreset> m_vPresets; ///< The entries of the list behind "<Custom>".
    bool m_bChangingPreset = false;     ///< The controls change because of a preset.
};
