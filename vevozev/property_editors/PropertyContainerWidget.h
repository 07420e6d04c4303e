#pragma once

#include "property_editors/PropertyPage.h"

#include <QWidget>

class CScrollableToolbox;
class KivPlugin;

/// A toolbox of the properties of a list of objects, for panes that embed one.
class CPropertyContainerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertyContainerWidget(QWidget* parent);

    /// Rebuilds when the list changed, or when forced.
    void SetPlugins(const std::vector<KivPlugin*>& plugins, bool force);
    void Rebuild();
    /// For values changed elsewhere.
    void Relayout();

    CScrollableToolbox& GetToolbox() { return *m_pwToolbox; }

private:
    CScrollableToolbox* m_pwToolbox;
    CPropertyPage m_cPage;
    std::vector<KivPlugin*> m_vSelectedPlugins;
};
