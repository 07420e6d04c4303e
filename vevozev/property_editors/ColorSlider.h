#pragma once

#include <QColor>
#include <QSlider>

#include <vector>

/// A slider drawn as the gradient of colours that its positions stand for.
class CColorSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CColorSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    /// Evenly spaced along the slider.
    void SetStops(std::vector<QColor> stops);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetFromPosition(QPoint position);

    std::vector<QColor> m_vStops;
};
