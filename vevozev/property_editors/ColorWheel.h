/*
 * Holds one colour, which the owner sets silently through SetColor and the mouse changes through
 * Apply, which emits colorChanged.
 */
#pragma once

#include <QColor>
#include <QWidget>

/// A hue ring around a saturation and value square, turned to the hue.
class CColorWheel : public QWidget
{
    Q_OBJECT

public:
    explicit CColorWheel(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_cColor; }

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The part held since the last left press.
    enum class EDrag
    {
        None = 0,
        Ring = 1,
        Square = 2,
    };

    void Apply(QPoint position);

    QColor m_cColor;
    EDrag m_eDrag = EDrag::None;
    // Set by a press on the outer band and cleared by the next Apply.
    bool m_bPureHue = false;
};
