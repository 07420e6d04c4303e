#pragma once

#include <QLayout>
#include <QStyle>

#include <vector>

/// Lays its widgets out in rows, left to right, starting a new row wherever the next one would
/// not fit. Its height follows its width.
class CFlowLayout final : public QLayout
{
public:
    /// A negative spacing takes the style's.
    explicit CFlowLayout(QWidget* parent = nullptr, int margin = -1, int horizontalSpacing = -1,
                         int verticalSpacing = -1);
    ~CFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_vItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

    int HorizontalSpacing() const;
    int VerticalSpacing() const;

private:
    /// Places the items within `rect` when `place`, and answers the height they take.
    int Arrange(const QRect& rect, bool place) const;
    int StyleSpacing(QStyle::PixelMetric metric) const;

    std::vector<QLayoutItem*> m_vItems; ///< Owned.
    int m_iHorizontalSpacing;
    int m_iVerticalSpacing;
};
