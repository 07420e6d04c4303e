/*
 * A push button that shows a colour as a rounded patch and lets it be copied and pasted from a
 * right-click menu or replaced by a dropped colour. SetColor only stores and repaints; the two
 * user actions that change the colour go through it and then emit, pasteColor for a paste and
 * colorChanged for a drop. The copied colour is shared by the buttons of the process and does not
 * touch the system clipboard.
 */
#include "property_editors/ColorButton.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{
/// The colour that the last "Copy color" took, in any window.
std::optional<QColor>& CopiedColor()
{
    // Empty until the first copy, which keeps "nothing copied" apart from a real colour.
    static std::optional<QColor> color;
    return color;
}
} // namespace

// Red sits in the lowest byte and alpha in the highest: 0x80FF0000 is blue at 255 with an alpha of
// 128.
QColor UnpackColor(uint32_t packed)
{
    return QColor(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 24) & 0xFF));
}

// The casts come before the shifts, since an alpha of 255 shifted by 24 does not fit a signed int.
uint32_t PackColor(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16 | static_cast<uint32_t>(color.alpha()) << 24;
}

QPainterPath PatchOutline(const QRect& patch)
{
    // A roundness of twice the height, in percent of the sides, kept circular: the shorter side
    // takes it whole, the longer one in proportion.
    const int width = patch.width();
    const int height = patch.height();
    // A patch of 100 by 20 gives 40, cut to 8 for x, and both radii come out as 4 below.
    const int roundness = 2 * height;
    int roundnessX = roundness;
    int roundnessY = roundness;
    if (width > height)
    {
        roundnessX = roundness * height / std::max(width, 1);
    }
    else
    {
        roundnessY = roundness * width / std::max(height, 1);
    }
    roundnessX = std::min(roundnessX, 99);
    roundnessY = std::min(roundnessY, 99);
    QPainterPath outline;
    // Integer division can reach 0 on a long flat patch, such as 20 * 10 / 1000, and the corners
    // are then square.
    if (roundnessX <= 0 || roundnessY <= 0)
    {
        outline.addRect(patch);
        return outline;
    }
    outline.addRoundedRect(patch, width * roundnessX / 200.0, height * roundnessY / 200.0);
    return outline;
}

CColorButton::CColorButton(QWidget* parent, const QColor& color)
    : QPushButton(parent), m_cColor(color)
{
    setAcceptDrops(true);
}

void CColorButton::SetColor(const QColor& color)
{
    m_cColor = color;
    update();
}

void CColorButton::SetPackedColor(uint32_t packed)
{
    SetColor(UnpackColor(packed));
}

uint32_t CColorButton::GetPackedColor() const
{
    return PackColor(m_cColor);
}

bool CColorButton::HasCopiedColor()
{
    return CopiedColor().has_value();
}

void CColorButton::CopyColor() const
{
    CopiedColor() = m_cColor;
}

void CColorButton::PasteColor()
{
    if (!HasCopiedColor())
    {
        return;
    }
    SetColor(*CopiedColor());
    emit pasteColor(m_cColor);
}

void CColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect patch = rect().adjusted(2, 3, -2, -2);
    painter.setClipPath(PatchOutline(patch));

    if (m_cColor.alpha() < 255)
    {
        painter.fillRect(patch, Qt::lightGray);
        // Squares of half the height, the dark ones alternating between top and bottom; at least
        // 1, or the loop would not end on a patch 1 pixel high.
        const int side = std::max(1, patch.height() / 2);
        for (int column = 0; patch.left() + column * side <= patch.right(); ++column)
        {
            const int x = patch.left() + column * side;
            const int y = column % 2 == 0 ? patch.top() : patch.top() + side;
            painter.fillRect(QRect(x, y, std::min(side, patch.right() - x + 1), side),
                             Qt::darkGray);
        }
    }
    painter.fillRect(patch, m_cColor);
    if (!icon().isNull())
    {
        icon().paint(&painter, patch);
    }
}

void CColorButton::mousePressEvent(QMouseEvent* event)
{
    // A right click stays out of the base class, so it does not press the button.
    if (event->button() != Qt::RightButton)
    {
        QPushButton::mousePressEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction("Copy color");
    QAction* paste = menu.addAction("Paste color");
    paste->setEnabled(HasCopiedColor());
    // A dismissed menu returns null, which matches neither action.
    const QAction* chosen = menu.exec(event->globalPosition().toPoint());
    if (chosen == copy)
    {
        CopyColor();
    }
    else if (chosen == paste)
    {
        PasteColor();
    }
    event->accept();
}

void CColorButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasColor())
    {
        event->acceptProposedAction();
    }
    else
    {
        event->ignore();
    }
}

void CColorButton::dropEvent(QDropEvent* event)
{
    const QVariant data = event->mimeData()->colorData();
    // Stored before the signal, so that a slot reading the button sees the new colour.
    SetColor(data.canConvert<QColor>() ? data.value<QColor>() : QColor());
    event->acceptProposedAction();
    emit colorChanged(m_cColor);
}
