/*
 * Stacks a tool bar, a ribbon and a framed OpenGL view, and passes the display system on to that
 * view, which then owns it. The widgets belong to their Qt parents, so the pointers that the
 * getters hand out end with this widget.
 */
#include "tree_window/DisplaySystemGroupWidget.h"

#include "scene/KivDisplaySystem.h"
#include "widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QToolBar>

namespace
{

constexpr int c_iToolBarIconSize = 19;
constexpr int c_iMargin = 4;

} // namespace

CDisplaySystemGroupWidget::CDisplaySystemGroupWidget(
    std::unique_ptr<KivDisplaySystem> displaySystem, CDisplaySystemWidget::EViewKind kind,
    QWidget* parent)
    : QWidget(parent), m_pToolBar(new QToolBar(this)), m_pRibbon(new QWidget(this)),
      m_pDisplayWidget(nullptr)
{
    m_pToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pToolBar->setIconSize({c_iToolBarIconSize, c_iToolBarIconSize});
    m_pToolBar->layout()->setSpacing(1);

    m_pRibbon->setObjectName("Ribbon");
    auto* ribbonLayout = new CFlowLayout(m_pRibbon);
    ribbonLayout->setContentsMargins(c_iMargin, c_iMargin, c_iMargin, c_iMargin);
    m_pRibbon->setContentsMargins(c_iMargin, 0, c_iMargin, 0);
    // A fixed height policy on both bars leaves the spare height to the view, whose policy is
    // expanding.
    m_pRibbon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(c_iMargin, c_iMargin, c_iMargin, c_iMargin);
    // Created here and not in the initialiser list because its parent, the frame, does not exist
    // earlier.
    m_pDisplayWidget = new CDisplaySystemWidget(kind, frame);
    m_pDisplayWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // No GL context is needed yet: the view sets up the display system's GL objects in
    // initializeGL, before its first paint.
    m_pDisplayWidget->SetDisplaySystem(std::move(displaySystem));
    frameLayout->addWidget(m_pDisplayWidget);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, c_iMargin, 0, c_iMargin);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pRibbon);
    layout->addWidget(frame);
}

void CDisplaySystemGroupWidget::closeEvent(QCloseEvent* event)
{
    // The owner removes the view; the user cannot close it alone.
    event->ignore();
}
