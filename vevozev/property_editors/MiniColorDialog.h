#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CColorButton;
class CColorSlider;
class CColorWheel;
class CDoubleSpinBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

/// The small floating colour picker: a wheel, gradient sliders or numbers, a drag handle, a reset
/// to the colour it opened with and a pipette. Every change goes to the one requester that opened
/// it, until it loses activation.
class CMiniColorDialog : public QWidget
{
    Q_OBJECT

public:
    enum EPage
    {
        Wheel = 0,
        Bars = 1,
        Numbers = 2,
    };

    explicit CMiniColorDialog(QWidget* parent);
    ~CMiniColorDialog() override;

    void Open(const QString& title, const QColor& color, QObject* context,
              std::function<void(const QColor&)> receiver, QPoint position);
    /// Stops sending changes to the requester and hides.
    void Close();

    QColor GetColor() const { return m_cColor; }
    int GetPage() const;
    void ShowPage(int page);

    // The controls, for tests
    CColorSlider& GetSlider(int index) { return *m_apwSliders[index]; }
    QLineEdit& GetHexField() { return *m_pwInteger; }
    CColorButton& GetResetButton() { return *m_pwLast; }

    /// Where sliders sit in `GetSlider`.
    enum ESlider
    {
        Red,
        Green,
        Blue,
        Hue,
        Saturation,
        Value,
        Alpha,
        Luminance,
        AlphaBar,
        LuminanceBar,
        SliderCount
    };

signals:
    void colorChanged(const QColor& color);
    void doneEditing();

public slots:
    void SetColor(const QColor& color);
    void SetRed(int red);
    void SetGreen(int green);
    void SetBlue(int blue);
    void SetHue(int hue);
    void SetSaturation(int saturation);
    void SetValue(int value);
    void SetAlpha(int alpha);
    void SetLuminance(int level);
    void SetRedF(double red);
    void SetGreenF(double green);
    void SetBlueF(double blue);
    void SetHueF(double hue);
    void SetSaturationF(double saturation);
    void SetValueF(double value);
    void SetAlphaF(double alpha);
    void IntegerEditingFinished();
    void Drag();
    void EyeDropper();
    void SlotTypeChange();
    void LastClicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BuildForm();
    void UpdateFromColor();
    void StopPicking();

    QColor m_cColor;
    bool m_bUpdating = false;
    bool m_bPicking = false;
    QMetaObject::Connection m_cReceiver;

    CColorButton* m_pwMiniDrag = nullptr;
    CColorButton* m_pwLast = nullptr;
    QToolButton* m_pwEyedropper = nullptr;
    QToolButton* m_pwType = nullptr;
    QStackedWidget* m_pwStack = nullptr;
    CColorWheel* m_pwWheel = nullptr;
    CColorSlider* m_apwSliders[SliderCount] = {};
    CDoubleSpinBox* m_apwSpins[7] = {};
    QLineEdit* m_pwInteger = nullptr;
};

/// The colour that hexadecimal text stands for: eight digits alpha first, fewer red first with
/// alpha 255; any other character counts as 0.
QColor ParseHexColor(const QString& text);
