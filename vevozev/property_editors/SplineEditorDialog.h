#pragma once

#include <QWidget>

#include <vector>

class CBezierSplineEditor;
class CDoubleSpinBox;
class CNoWheelComboBox;
class CSplineProperty;
class QLabel;

/// The floating panel that edits the curve of one or more curve properties at once: the editor
/// widget shows the first property's curve, and every change of it is copied to the others. It
/// closes when it loses activation, like a pop-up.
class CSplineEditorDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CSplineEditorDialog(QWidget* parent);

    /// `mode` 1 edits the parent curves, 2 the profiles, any other keeps the mode. The X field
    /// spans `minimumX` to `maximumX`.
    void SetProperties(const std::vector<CSplineProperty*>& properties, int mode, QPoint position,
                       float minimumX, float maximumX);
    const std::vector<CSplineProperty*>& GetProperties() const { return m_vProperties; }
    bool IsProfileMode() const { return m_bProfileMode; }

    /// Empties the panel and hides it.
    void Dismiss();

    // Called by the editor widget

    void ShowPointValues(bool xEnabled, float x, bool yEnabled, float y);
    void AddUndoSteps();
    void PropagateEdit(bool withParentLevel);

    CBezierSplineEditor& GetEditor() { return *m_pwEditor; }
    CDoubleSpinBox& GetYBox() { return *m_pwY; }
    CNoWheelComboBox& GetPresetBox() { return *m_pwPresets; }

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void XYEditingFinished();
    void XYStartScroll();
    void XYValueChanged(double value);
    void CascadeEditingFinished();
    void CascadeStartScroll();
    void CascadeValueChanged(double value);
    void EndScroll();
    void Preset(int index);
    void Parent(int index);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void ConnectSignals();
    void SetControlsEnabled(bool enabled);
    void ShowTitle();
    void FillParentLevels();
    /// Hands the typed point to the editor widget, x mapped into [0, 1].
    void MoveSelectedPoint(bool limitX);
    void ApplyCascade();
    void RefreshModel() const;

    float m_fMinimumX = 0.0f;
    float m_fMaximumX = 1.0f;
    bool m_bProfileMode = false;
    bool m_bUpdating = true;
    bool m_bSpinning = false;
    std::vector<CSplineProperty*> m_vProperties;

    QLabel* m_pwParentLabel = nullptr;
    CNoWheelComboBox* m_pwParent = nullptr;
    QLabel* m_pwCascadeLabel = nullptr;
    CDoubleSpinBox* m_pwCascade = nullptr;
    CNoWheelComboBox* m_pwPresets = nullptr;
    CDoubleSpinBox* m_pwX = nullptr;
    CDoubleSpinBox* m_pwY = nullptr;
    CBezierSplineEditor* m_pwEditor = nullptr;
};
