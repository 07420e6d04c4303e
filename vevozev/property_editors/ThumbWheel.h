#pragma once

#include <QPixmap>
#include <QWidget>

/// A small cylinder that turns horizontal drags into relative changes: each move reports its
/// pixel delta, and counts whole 20-pixel steps of steady motion in one direction.
class CThumbWheel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int c_iStepPixels = 20;

    explicit CThumbWheel(QWidget* parent);

    /// Whole steps of the last move; negative to the left.
    int GetWholeSteps() const { return m_iWholeSteps; }

signals:
    void SignalStartSpin();
    void SignalEndSpin();
    /// The pixel delta of one move, ten times as much with Shift.
    void SignalValueChanged(int delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AccumulateSteps(int delta);

    int m_iTotalOffset = 0; ///< Drives the grooves' phase.
    int m_iLastDelta = 0;
    int m_iLastX = 0;
    int m_iAccumulator = 0;
    int m_iWholeSteps = 0;
    bool m_bCacheDirty = true;
    QPixmap m_cBackground;
};
