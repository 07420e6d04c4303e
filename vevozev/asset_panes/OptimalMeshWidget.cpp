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
        m_bTextureDirty = false;
        m_cTexture.Unload();
        if (!m_strTextureFile.empty())
        {
            m_cTexture.Load(m_strTextureFile);
        }
    }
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
    const KivVector2 span = GetCutoutViewSpan(m_iTextureWidth, m_iTextureHeight, width(), height());
    const float x = (2.0f * static_cast<float>(position.x()) / static_cast<float>(width()) - 1.0f);
    const float y = (1.0f - 2.0f * static_cast<float>(position.y()) / static_cast<float>(height()));
    m_vPivot = {std::clamp(x * span.x, -1.0f, 1.0f), std::clamp(y * span.y, -1.0f, 1.0f)};
    update();
    emit PivotMoved();
}
