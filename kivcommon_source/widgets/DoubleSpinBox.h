#pragma once

#include "widgets/OverrideCursor.h"

#include <QDoubleSpinBox>

#include <optional>
#include <utility>

/// Which program's fields the box serves. The modeler's offer no context menu, drag ten times as
/// fast with Shift held, hide the pointer all over the program while dragging and bring a typed
/// value into range when Return is pressed or the focus leaves; the exporters' keep Qt's context
/// menu, drag at one speed, hold the mouse with a blank pointer and bring it into range at every
/// key.
enum class ESpinBoxHost
{
    Modeler,
    Exporter,
};

/// A spin box that is also changed by pressing on its arrows and dragging up or down.
///
/// Anything can be typed. The box keeps its range itself: the base class is given the widest
/// range, so that it never stands in the way of typing or dragging, and the value is brought back
/// into the kept range whenever the box reads it after a press, a drag or a finished edit. The
/// modeler's box takes the range over when it is set; the exporters' at its first read, so that a
/// value set before then is clamped by the base class. A focus
/// change that changed nothing sends no signal; one that finished an edit sends `editingFinished`
/// once.
class CDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr, ESpinBoxHost host = ESpinBoxHost::Modeler);

    /// These replace the base class's, which the kept range would otherwise not follow.
    void setRange(double minimum, double maximum);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    double minimum() const;
    double maximum() const;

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
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ZeroIfEmpty();

    /// Takes over the base class's range, which is widened; once until the range is set again.
    void KeepRange();

    /// Reads the value and brings it into the kept range.
    void ReadAndClamp();

    ESpinBoxHost m_eHost;
    bool m_bDragging = false;
    QPoint m_cPressPosition;
    double m_dLastValue = 0.0; ///< As last read.
    double m_dDragValue = 0.0; ///< Not clamped: an overshoot has to be dragged back.
    std::optional<COverrideCursor> m_cDragCursor;

    /// The range that the base class had before it was widened; none until then.
    std::optional<std::pair<double, double>> m_oKeptRange;
};
