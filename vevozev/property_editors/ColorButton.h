#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPushButton>

#include <cstdint>

/// A push button that shows a colour patch, takes dropped colours, and copies and pastes colours
/// through one clipboard shared by every colour button.
class CColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CColorButton(QWidget* parent, const QColor& color = QColor(128, 128, 128));

    /// Neither setter emits anything.
    void SetColor(const QColor& color);
    /// 0xAABBGGRR: red in the lowest byte.
    void SetPackedColor(uint32_t packed);
    QColor GetColor() const { return m_cColor; }
    uint32_t GetPackedColor() const;

    void CopyColor() const;
    void PasteColor();
    static bool HasCopiedColor();

signals:
    /// A colour was dropped on the button.
    void colorChanged(const QColor& color);
    /// "Paste color" was chosen.
    void pasteColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QColor m_cColor;
};

QColor UnpackColor(uint32_t packed);
uint32_t PackColor(const QColor& color);
/// The rounded outline of a colour patch, to which its painting is clipped.
QPainterPath PatchOutline(const QRect& patch);
