#include "widgets/DoubleSpinBox.h"

#include "core/KivNumberText.h"

#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
/// The base class's range once the box keeps its own.
constexpr double c_dWidestValue = FLT_MAX;

/// A move of ten pixels is one step; the change grows with the square of the distance.
constexpr double c_dStepsPerSquarePixel = 0.01;
constexpr double c_dShiftFactor = 10.0;
} // namespace

CDoubleSpinBox::CDoubleSpinBox(QWidget* parent, ESpinBoxHost host)
    : QDoubleSpinBox(parent), m_eHost(host)
{
    setFocusPolicy(static_cast<Qt::FocusPolicy>(Qt::TabFocus | Qt::ClickFocus));
    if (m_eHost == ESpinBoxHost::Modeler)
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    }
    lineEdit()->setValidator(nullptr);
    lineEdit()->installEventFilter(this);
}

void CDoubleSpinBox::setRange(double minimum, double maximum)
{
    m_oKeptRange.reset();
    QDoubleSpinBox::setRange(minimum, maximum);

    // The modeler's box keeps the range from here on, so that the base class clamps nothing typed
    // before the next read. The exporters' takes it over at its first read: until then the base
    // class clamps whatever the program sets, such as a stored setting out of range.
    if (m_eHost == ESpinBoxHost::Modeler)
    {
        KeepRange();
    }
}

void CDoubleSpinBox::setMinimum(double minimum)
{
    setRange(minimum, std::max(minimum, maximum()));
}

void CDoubleSpinBox::setMaximum(double maximum)
{
    setRange(std::min(minimum(), maximum), maximum);
}

double CDoubleSpinBox::minimum() const
{
    return m_oKeptRange ? m_oKeptRange->first : QDoubleSpinBox::minimum();
}

double CDoubleSpinBox::maximum() const
{
    return m_oKeptRange ? m_oKeptRange->second : QDoubleSpinBox::maximum();
}

QValidator::State CDoubleSpinBox::validate(QString& text, int& /*position*/) const
{
    return ParseStrictDouble(text.toStdString()) ? QValidator::Acceptable : QValidator::Invalid;
}

double CDoubleSpinBox::valueFromText(const QString& text) const
{
    return ParseStrictDouble(text.toStdString()).value_or(0.0);
}

QString CDoubleSpinBox::textFromValue(double value) const
{
    const double step = singleStep();
    return QString::number(step > 0.0 ? step * std::floor(value / step + 0.5) : value, 'g', 6);
}

bool CDoubleSpinBox::eventFilter(QObject* object, QEvent* event)
{
    if (object == lineEdit() && event->type() == QEvent::MouseButtonDblClick)
    {
        lineEdit()->selectAll();
        return true;
    }
    return false;
}

void CDoubleSpinBox::mousePressEvent(QMouseEvent* event)
{
    emit StartSpin();

    // Released at once, an arrow steps a single time instead of repeating under the drag.
    QDoubleSpinBox::mousePressEvent(event);
    QDoubleSpinBox::mouseReleaseEvent(event);
    ReadAndClamp();

    if (m_eHost == ESpinBoxHost::Modeler)
    {
        m_cDragCursor.emplace(Qt::BlankCursor);
    }
    else
    {
        grabMouse(Qt::BlankCursor);
    }
    m_bDragging = true;
    m_cPressPosition = event->pos();
    m_dDragValue = m_dLastValue = value();
}

void CDoubleSpinBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
    {
        return;
    }

    const double rise = m_cPressPosition.y() - event->pos().y();
    const bool faster =
        m_eHost == ESpinBoxHost::Modeler && event->modifiers().testFlag(Qt::ShiftModifier);
    const double speed = faster ? c_dShiftFactor : 1.0;
    m_dDragValue += c_dStepsPerSquarePixel * singleStep() * rise * std::abs(rise) * speed;
    setValue(m_dDragValue);
    ReadAndClamp();

    // With the pointer held in place, a drag never runs into the edge of the screen.
    QCursor::setPos(mapToGlobal(m_cPressPosition));
    update();
}

void CDoubleSpinBox::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    if (m_eHost == ESpinBoxHost::Modeler)
    {
        setCursor(Qt::ArrowCursor);
        m_cDragCursor.reset();
    }
    else
    {
        releaseMouse();
    }
    m_bDragging = false;
    ReadAndClamp();
    emit EndSpin();
}

void CDoubleSpinBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void CDoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        ZeroIfEmpty();
        ReadAndClamp();
    }
    QDoubleSpinBox::keyPressEvent(event);
    if (m_eHost == ESpinBoxHost::Exporter)
    {
        ReadAndClamp();
    }
}

void CDoubleSpinBox::keyReleaseEvent(QKeyEvent* event)
{
    QDoubleSpinBox::keyReleaseEvent(event);
    if (m_eHost == ESpinBoxHost::Exporter)
    {
        ReadAndClamp();
    }
}

void CDoubleSpinBox::focusInEvent(QFocusEvent* event)
{
    ReadAndClamp();
    QDoubleSpinBox::focusInEvent(event);
}

void CDoubleSpinBox::focusOutEvent(QFocusEvent* event)
{
    ZeroIfEmpty();
    const bool unchanged = value() == m_dLastValue;
    if (m_eHost == ESpinBoxHost::Modeler)
    {
        ReadAndClamp();
    }

    // Merely passing through the box must not look like an edit. The base class finishes one
    // that changed the value; a second signal would record it twice.
    const QSignalBlocker blocker(unchanged ? this : nullptr);
    QDoubleSpinBox::focusOutEvent(event);
}

void CDoubleSpinBox::KeepRange()
{
    if (!m_oKeptRange)
    {
        m_oKeptRange.emplace(QDoubleSpinBox::minimum(), QDoubleSpinBox::maximum());
        QDoubleSpinBox::setRange(-c_dWidestValue, c_dWidestValue);
    }
}

void CDoubleSpinBox::ReadAndClamp()
{
    KeepRange();

    m_dLastValue = value();
    const auto [minimum, maximum] = *m_oKeptRange;
    if (m_dLastValue < minimum || m_dLastValue > maximum)
    {
        m_dLastValue = std::clamp(m_dLastValue, minimum, maximum);
        setValue(m_dLastValue);
    }
}

void CDoubleSpinBox::ZeroIfEmpty()
{
    if (text().isEmpty())
    {
        setValue(0.0);
    }
}
