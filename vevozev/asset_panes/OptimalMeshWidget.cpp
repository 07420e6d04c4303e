/*
 * Shows a picture with an outline over it and lets the user drag a pivot across it. The setters
 * only store their input and ask for a repaint; paintGL does the texture loading and drawing,
 * because the GL context is current there. Mouse moves go through MovePivot, which turns widget
 * coordinates into picture coordinates, repaints and emits PivotMoved.
 */
#include "asset_panes/OptimalMeshWidget.h"

#include "asset_panes/PreviewDrawing.h"
#include "tree_window/ViewGl.h"

#include <QMouseEvent>

#include <algorithm>

COptimalMeshWidget::COptimalMeshWidget(QWidget* parent) : QOpenGLWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("Click and drag to move pivot point"));
    setMinimumSize(50, 50);
}

COptimalMeshWidget::~COptimalMeshWidget()
{
    // A widget that was never shown has no context and so no GL texture. Otherwise the context
    // must be current while the texture is unloaded.
    if (context() != nullptr)
    {
        makeCurrent();
        m_cTexture.Unload();
        doneCurrent();
    }
}

void COptimalMeshWidget::SetOutline(const SCutoutOutline& outline)
{
    m_sOutline = outline;
    update();
}

void COptimalMeshWidget::SetTexture(const std::string& fileName, int width, int height)
{
    m_strTextureFile = fileName;
    m_iTextureWidth = width;
    m_iTextureHeight = height;
    m_bTextureDirty = true;
    update();
}

void COptimalMeshWidget::initializeGL()
{
    InitializeViewEntryPoints();
}

void COptimalMeshWidget::paintGL()
{
    if (m_bTextureDirty)
    {
        // Cleared before the load, so a file that fails to load is not tried again on every
        // repaint.
        m_bTextureDirty = false;
        m_cTexture.Unload();
        if (!m_strTextureFile.empty())
        {
            m_cTexture.Load(m_strTextureFile);
        }
    }
    // Qt gives the size in logical units, but the viewport needs device pixels.
    const double ratio = devicePixelRatioF();
    DrawCutoutPreview(m_cTexture, m_sOutline, m_vPivot, static_cast<int>(width() * ratio),
                      static_cast<int>(height() * ratio));
}

void COptimalMeshWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void COptimalMeshWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
    {
        MovePivot(event->position());
        event->accept();
    }
}

void COptimalMeshWidget::MovePivot(const QPointF& position)
{
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    float x = 2.0f * static_cast<float>(position.x()) / w - 1.0f;
    float y = 1.0f - 2.0f * static_cast<float>(position.y()) / h;

    // Into the picture's own span, by the exact fit; only the drawing rounds its size to pixels.
    if (m_iTextureWidth > 0 && m_iTextureHeight > 0)
    {
        const auto tw = static_cast<float>(m_iTextureWidth);
        const auto th = static_cast<float>(m_iTextureHeight);
        // The axis with space beside the picture is stretched. A 100x100 picture in a 200x100
        // widget doubles x, so the mouse at 150 gives 0.5, then 1, the picture's right edge.
        if (h / th > w / tw)
        {
            y *= (tw * h) / (th * w);
        }
        else
        {
            x *= (th * w) / (tw * h);
        }
    }
    m_vPivot = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
    update();
    emit PivotMoved();
}
