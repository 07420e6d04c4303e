#pragma once

#include "assets/CutoutOutline.h"
#include "gl/KivTexture.h"

#include <QOpenGLWidget>

/// The picture of the Generate Mesh dialog with the outline over it. Dragging with the left button
/// moves the pivot, which stays on the picture.
class COptimalMeshWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit COptimalMeshWidget(QWidget* parent = nullptr);
    ~COptimalMeshWidget() override;

    /// Points in [-1, 1] across the picture.
    void SetOutline(const SCutoutOutline& outline);

    /// The picture is loaded when the widget next paints; its size counts at once.
    void SetTexture(const std::string& fileName, int width, int height);

    /// In [-1, 1] across the picture.
    const KivVector2& GetPivot() const { return m_vPivot; }

signals:
    void PivotMoved();

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void MovePivot(const QPointF& position);

    KivTexture m_cTexture;
    std::string m_strTextureFile;
    bool m_bTextureDirty = false;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    SCutoutOutline m_sOutline;
    KivVector2 m_vPivot;
};
