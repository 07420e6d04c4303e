/*
 * Embeds a scrollable toolbox in a pane and fills it through a property page keyed by property
 * name. A new list of objects goes from SetPlugins to Rebuild, which builds the rows and then lays
 * them out.
 */
#include "property_editors/PropertyContainerWidget.h"

#include "property_editors/ScrollableToolbox.h"

#include <QFrame>
#include <QVBoxLayout>

// The page binds a reference to the toolbox, so m_pwToolbox must stay declared ahead of m_cPage.
CPropertyContainerWidget::CPropertyContainerWidget(QWidget* parent)
    : QWidget(parent), m_pwToolbox(new CScrollableToolbox(this)),
      m_cPage(*m_pwToolbox, EPageKey::Name)
{
    setFocusPolicy(static_cast<Qt::FocusPolicy>(Qt::TabFocus | Qt::ClickFocus));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pwToolbox);
    m_pwToolbox->setFrameShape(QFrame::NoFrame);
    m_pwToolbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pwToolbox->SetGroupStacking(false);
    setMaximumWidth(1000);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CPropertyContainerWidget::SetPlugins(const std::vector<KivPlugin*>& plugins, bool force)
{
    if (plugins.empty())
    {
        m_vSelectedPlugins.clear();
        m_pwToolbox->Clear();
        Rebuild();
        return;
    }
    // Compares pointers in order, so an unchanged selection whose objects gained or lost
    // properties needs `force`.
    if (plugins != m_vSelectedPlugins || force)
    {
        m_vSelectedPlugins = plugins;
        Rebuild();
    }
}

void CPropertyContainerWidget::Rebuild()
{
    m_cPage.Build(m_vSelectedPlugins, {});
    m_pwToolbox->Relayout();
}

void CPropertyContainerWidget::Relayout()
{
    m_pwToolbox->Relayout();
}
