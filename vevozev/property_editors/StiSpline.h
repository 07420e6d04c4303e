#pragma once

#include "property_editors/ScrollableToolboxItem.h"

class CNumberSpinBox;
class CSplineButton;
class CSplineProperty;
class CThumbWheel;
class QCheckBox;
class QComboBox;
class QSlider;

/// The row of a curve property: a switch, a slider or wheel, a spin box for the value (or, in
/// variance mode, the variance), a variance button, and thumbnails of its two curves that open
/// the curve editor.
class CStiSpline : public CStiProperty
{
    Q_OBJECT

public:
    CStiSpline() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;
    void PaintLabel(QPainter& painter) override;

    /// The variance button's text for a variance.
    static QString VarianceText(float variance);

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void ValueChanged(double value);
    void EditingFinished();
    void StartSpin();
    void EndSpin();
    void ValueVariance();
    void ParentCurve();
    void ProfileCurve();
    void Enable(bool on);
    void NameClick();
    void SlotSliderMoved(int position);
    void SlotThumbWheelMoved(int delta);
    void SlotEnabledComboChanged(int index);

private:
    struct SMixed
    {
        bool m_bValue = false;
        bool m_bVariance = false;
        bool m_bParent = false;
        bool m_bProfile = false;
    };

    CSplineProperty* GetSplineProperty() const;
    std::vector<CSplineProperty*> GetSplineProperties() const;
    void CreateWidgets();
    void PlaceWidgets();
    void RefreshValues();
    SMixed FindMixed() const;
    /// Whether the spin box shows the variance.
    bool EditsVariance() const;
    void OpenCurveEditor(bool profile, QWidget& button);

    bool m_bSpinning = false;
    CNumberSpinBox* m_pwSpin = nullptr;
    QPushButton* m_pwVariance = nullptr;
    CSplineButton* m_pwParentCurve = nullptr;
    CSplineButton* m_pwProfileCurve = nullptr;
    QCheckBox* m_pwEnable = nullptr;
    QPushButton* m_pwName = nullptr;
    QSlider* m_pwSlider = nullptr;
    CThumbWheel* m_pwWheel = nullptr;
    QComboBox* m_pwEnableCombo = nullptr;
    bool m_bCreated = false;
    bool m_bFocusRequest = false;
};

/// Whether two curves are alike within 0.001 over all their points.
bool CurvesAlike(const class KivBezierSpline& first, const class KivBezierSpline& second);
