#include "asset_panes/AssetWidgets.h"

#include "core/KivPaths.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace
{

class CWheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus())
        {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void IgnoreWheelUnlessFocused(QComboBox& combo)
{
    combo.setFocusPolicy(Qt::StrongFocus);
    combo.installEventFilter(new CWheelGuard(&combo));
}

QColor UnpackAssetColor(uint32_t packed)
{
    return QColor(static_cast<int>(packed & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                  static_cast<int>((packed >> 16) & 0xFF), static_cast<int>(packed >> 24));
}

uint32_t PackAssetColor(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16 | static_cast<uint32_t>(color.alpha()) << 24;
}

CColorSwatch::CColorSwatch(QWidget* parent) : QPushButton(parent)
{
    setAcceptDrops(true);
    setMinimumSize(40, 20);
}

void CColorSwatch::SetColor(const QColor& color)
{
    m_cColor = color;
    update();
}

void CColorSwatch::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    const QRect patch = rect().adjusted(4, 4, -4, -4);
    painter.fillRect(patch, isEnabled() ? m_cColor : m_cColor.darker(150));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(patch.adjusted(0, 0, -1, -1));
}

void CColorSwatch::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasColor())
    {
        event->acceptProposedAction();
    }
}

void CColorSwatch::dropEvent(QDropEvent* event)
{
    const QColor color = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (color.isValid())
    {
        SetColor(color);
        emit colorDropped(color);
        event->acceptProposedAction();
    }
}

QColorDialog* OpenColorSelector(QPushButton& button, const QString& title,
                                std::function<void(const QColor&)> onColor)
{
    auto* swatch = qobject_cast<CColorSwatch*>(&button);
    auto* selector = new QColorDialog(swatch ? swatch->GetColor() : QColor(Qt::gray), &button);
    selector->setAttribute(Qt::WA_DeleteOnClose);
    selector->setOption(QColorDialog::NoButtons);
    selector->setOption(QColorDialog::DontUseNativeDialog);
    selector->setWindowTitle(title);
    QObject::connect(selector, &QColorDialog::currentColorChanged, &button, std::move(onColor));
    selector->move(button.mapToGlobal(button.rect().bottomLeft()));
    selector->show();
    return selector;
}

bool AreFilesOfFilter(const QList<QUrl>& urls, const std::string& filter)
{
    return !urls.isEmpty() &&
           std::ranges::all_of(urls,
                               [&](const QUrl& url)
                               {
                                   const QString extension = QString::fromStdString(
                                       SuffixAfterLast(url.toLocalFile().toStdString(), '.'));
                                   return filter.find("*." + extension.toLower().toStdString()) !=
                                          std::string::npos;
                               });
}
