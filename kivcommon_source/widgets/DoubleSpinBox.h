#pragma once

#include "widgets/OverrideCursor.h"

#include <QDoubleSpinBox>

#include <optional>

/// A spin box that is also changed by pressing on its arrows and dragging up or down.
///
/// Anything can be typed. The value stays within the range all the while, and the text follows it
/// when the entry is complete.
class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

signals:
    /// Enclose a drag, so that listeners can treat it as one edit.
    void StartSpin();
    void EndSpin();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ZeroIfEmpty();

    QPoint m_cPressPosition;
    double m_dLastValue = 0.0; ///< As of the last finished edit.
    double m_dDragValue = 0.0; ///< Not clamped: an overshoot has to be dragged back.
    std::optional<COverrideCursor> m_cDragCursor;
};
