/*
 * Implements a progress dialog and a document area that paints a centred picture and opens
 * something on a double click. The picture and the colour behind it both come from the area's
 * background brush, so setting that brush is enough to change them.
 */
#include "shell/ShellWidgets.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// These window hints ask for a title bar without a close button.
CProgressDialog::CProgressDialog(QWidget* parent, int maximum, bool cancellable)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_pwBar(new QProgressBar(this)), m_pwLabel(new QLabel(this)), m_bNoBar(maximum < 1)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(250, cancellable ? 110 : 75);

    m_pwLabel->setAlignment(Qt::AlignCenter);
    m_pwBar->setTextVisible(false);
    // A range of 0 to 0 is the busy indicator.
    m_pwBar->setRange(0, std::max(maximum, 0));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pwLabel);
    layout->addWidget(m_pwBar);
    if (cancellable)
    {
        auto* cancel = new QPushButton(tr("Cancel"), this);
        connect(cancel, &QPushButton::clicked, this, &CProgressDialog::Cancel);
        layout->addWidget(cancel);
    }
}

void CProgressDialog::SetProgress(int value, const QString& text)
{
    // With a maximum below 1 the bar stays a busy indicator, and only the text changes.
    if (!m_bNoBar)
    {
        m_pwBar->setValue(value);
    }
    m_pwLabel->setText(text);
}

void CMdiAreaWithImage::paintEvent(QPaintEvent* event)
{
    // A scroll area's contents are painted on its viewport, not on the widget itself.
    QPainter painter(viewport());
    const QBrush brush = background();
    for (const QRect& rect : event->region())
    {
        painter.fillRect(rect, brush.color());
    }
    const QPixmap image = brush.texture();
    if (image.isNull())
    {
        return;
    }
    // A picture larger than the area gets a negative offset and is cropped evenly: (400 - 600) / 2
    // = -100.
    const int x = static_cast<int>(std::lround((width() - image.width()) / 2.0));
    const int y = static_cast<int>(std::lround((height() - image.height()) / 2.0));
    painter.drawPixmap(x, y, image);
}

void CMdiAreaWithImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        event->ignore();
        return;
    }
    // The callback is optional; the double click is accepted without one too.
    if (m_fnOpen)
    {
        m_fnOpen();
    }
    event->accept();
}
