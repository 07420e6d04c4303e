#pragma once

#include "property_editors/ScrollableToolboxItem.h"

#include <optional>

class CNoWheelComboBox;
class CNumberSpinBox;
class CThumbWheel;
class QSlider;

/// The row of an Integer or Real property: a spin box with a slider (closed range), a thumb
/// wheel (open range) or a randomize button (a seed); a combo box for a list of choices.
class CStiNumber : public CStiProperty
{
    Q_OBJECT

public:
    static constexpr int c_iSliderSteps = 1000;

    CStiNumber() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;
    void DoubleClicked() override;
    /// A mask row's clickable name stands in the label's place.
    void PaintLabel(QPainter& painter) override;

    // Shared with the curve row

    static bool UsesSlider(const KivProperty& property);
    static void SyncSlider(const KivProperty& property, QSlider& slider);
    /// Stores the slider's position as the value; 0, and no change, when it has no range.
    static float SliderToValue(KivProperty& property, const QSlider& slider);
    /// The width of the spin box in a value column that spans `width` pixels.
    static int SpinWidth(int width);

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void ValueChanged(double value);
    void EditingFinished();
    void StartSpin();
    void EndSpin();
    void ComboChange(int index);
    void Randomize();
    void NameClick();
    void SlotSliderMoved(int position);
    void SlotThumbWheelMoved(int delta);

private:
    void CreateWidgets();
    void PlaceWidgets();
    void RefreshValues();
    void FillCombo();
    /// Shows the property's value again, as stored.
    void ShowValue(const KivProperty& property);
    /// The chosen import's new asset, or nothing when it added none.
    std::optional<int> ImportAsset(int choice);

    bool m_bSpinning = false;
    CNumberSpinBox* m_pwSpin = nullptr;
    CNoWheelComboBox* m_pwCombo = nullptr;
    QPushButton* m_pwRandomize = nullptr;
    QPushButton* m_pwMaskLabel = nullptr;
    CThumbWheel* m_pwWheel = nullptr;
    QSlider* m_pwSlider = nullptr;
};
