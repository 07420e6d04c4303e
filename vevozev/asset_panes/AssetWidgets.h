#pragma once

#include <QPushButton>

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QUrl;

/// Whether every file of a drag is of a type that the filter names: its extension, in lower case
/// and after "*.", occurs in the filter.
bool AreFilesOfFilter(const QList<QUrl>& urls, const std::string& filter);

/// Leaves the wheel to the scrolling pane unless the combo has the focus, so that scrolling past
/// it changes nothing.
void IgnoreWheelUnlessFocused(QComboBox& combo);

/// Assets pack colours as 0xAABBGGRR, red in the low byte.
QColor UnpackAssetColor(uint32_t packed);
uint32_t PackAssetColor(const QColor& color);

/// A selector that reports every colour it passes through, placed below the button and closed
/// with its owner. It deletes itself when closed.
class QColorDialog* OpenColorSelector(QPushButton& button, const QString& title,
                                      std::function<void(const QColor&)> onColor);

/// A button that shows a colour, and takes one dropped on it.
class CColorSwatch : public QPushButton
{
    Q_OBJECT

public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    /// Emits nothing.
    void SetColor(const QColor& color);
    QColor GetColor() const { return m_cColor; }

signals:
    void colorDropped(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor m_cColor = Qt::gray;
};
