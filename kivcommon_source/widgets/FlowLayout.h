#pragma once

#include <QLayout>

#include <vector>

/// Places its widgets left to right and wraps them into further rows when the width runs out.
class CFlowLayout : public QLayout
{
public:
    /// A spacing of -1 takes the style's.
    explicit CFlowLayout(QWidget* parent, int margin = -1, int horizontalSpacing = -1,
                         int verticalSpacing = -1);
    explicit CFlowLayout(int margin = -1, int horizontalSpacing = -1, int verticalSpacing = -1);
    ~CFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    /// The height that the items take in `rect`; places them unless `measureOnly`.
    int DoLayout(const QRect& rect, bool measureOnly) const;
    int Spacing(QLayoutItem& item, Qt::Orientation orientation) const;

    std::vector<QLayoutItem*> m_vItems;
    int m_iHorizontalSpacing;
    int m_iVerticalSpacing;
};
