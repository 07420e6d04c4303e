#pragma once

#include "model/ModelSettings.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

/// What the user chose in the ambient-occlusion dialog.
enum class EOcclusionChoice
{
    Cancel,
    Compute,
    Clear
};

/// "Ambient Occlusion": the settings of the bake, and whether a loaded model bakes it at once.
/// The dialog only holds values; the command that shows it applies them.
class COcclusionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COcclusionDialog(QWidget* parent);

    /// `computeOnLoadAllowed` is false while the model stores its geometry, which keeps the bake.
    void Load(const SAoSettings& settings, bool computeOnLoad, bool computeOnLoadAllowed);
    SAoSettings Store() const;
    bool GetComputeOnLoad() const;

    /// Cancel until a button other than Cancel closes the dialog.
    EOcclusionChoice GetChoice() const { return m_eChoice; }

    QSpinBox* m_pwSamples;
    QDoubleSpinBox* m_pwBlur;
    QDoubleSpinBox* m_pwOffset;
    QDoubleSpinBox* m_pwSkyInfluence;
    QDoubleSpinBox* m_pwGroundEffect;
    QDoubleSpinBox* m_pwGroundHeight;
    QCheckBox* m_pwComputeOnLoad;

private:
    void Finish(EOcclusionChoice choice);

    EOcclusionChoice m_eChoice = EOcclusionChoice::Cancel;
};
