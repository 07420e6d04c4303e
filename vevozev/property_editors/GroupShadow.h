#pragma once

#include <QWidget>

/// The fading shadow under the headers stacked at the top of a toolbox, or over those at the
/// bottom (`reversed`). It lets the mouse through.
class CGroupShadow : public QWidget
{
    Q_OBJECT

public:
    CGroupShadow(QWidget* parent, bool reversed);

    /// 0 to 255; set before each show.
    void SetStrength(int strength) { m_iStrength = strength; }
    int GetStrength() const { return m_iStrength; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_iStrength = 0;
    const bool m_bReversed;
};
