#pragma once

#include <QImage>
#include <QPushButton>

#include <vector>

class CSplineProperty;
class KivProperty;

/// A thumbnail of one curve of a set of curve properties, with Copy and Paste on a right click.
/// A left click is a plain click; the owner decides what it opens.
class CSplineButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CSplineButton(QWidget* parent);

    /// Keeps the curve properties among `properties`, and draws the thumbnail again.
    void SetProperties(const std::vector<KivProperty*>& properties, bool profile, bool mixed);
    const std::vector<CSplineProperty*>& GetProperties() const { return m_vProperties; }
    bool IsProfile() const { return m_bProfile; }

    /// The colour that the curve is drawn in.
    QColor GetLineColor() const;

    void Copy();
    void Paste();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor GetBackgroundColor() const;
    void RenderThumbnail(QSize inner, const QColor& background);

    std::vector<CSplineProperty*> m_vProperties;
    QImage m_cThumbnail;
    bool m_bProfile = true;
    bool m_bMixed = false;
};
