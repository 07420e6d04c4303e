/*
 * Adds a submenu to the View menu whose entries drive one property bar: a switch for the variance
 * mode, a search by name and the preferences. The search entry holds a reference to the bar, and
 * the switch is brought in line with the global flag each time the menu is about to open.
 */
#include "shell/main_window/PropertyBarMenu.h"

#include "property_editors/PropertyBar.h"
#include "property_editors/ToolboxMetrics.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

void AddPropertyBarMenu(QMenu& view, CPropertyBar& bar)
{
    QMenu* menu = view.addMenu(QObject::tr("&Property bar"));

    QAction* variances = menu->addAction(QObject::tr("&Variances"));
    variances->setToolTip(QObject::tr("Show and edit the variance of each value"));
    variances->setCheckable(true);
    QObject::connect(variances, &QAction::toggled, &bar, &CPropertyBar::VarianceMode);

    QAction* find = menu->addAction(QObject::tr("&Find a property..."));
    find->setToolTip(QObject::tr("Show only the properties whose names match"));
    QObject::connect(find, &QAction::triggered, &bar,
                     [&bar]
                     {
                         // An empty text is a valid answer that shows all properties again, so
                         // this flag, and not the text, tells a cancelled dialog from a confirmed
                         // one.
                         bool accepted = false;
                         const QString filter = QInputDialog::getText(
                             &bar, QObject::tr("Find a Property"),
                             QObject::tr("Names that match (empty shows all):"), QLineEdit::Normal,
                             QString::fromStdString(bar.GetFilter()), &accepted);
                         if (accepted)
                         {
                             bar.FilterChange(filter.trimmed());
                         }
                     });

    menu->addSeparator();
    QAction* preferences = menu->addAction(QObject::tr("P&references..."));
    QObject::connect(preferences, &QAction::triggered, &bar, &CPropertyBar::Prefs);

    // The switch shows the state that the bar's own button may have changed.
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [variances]
                     {
                         // Without the blocker, setChecked would emit toggled and so call
                         // VarianceMode merely because the menu opened.
                         const QSignalBlocker quiet(variances);
                         variances->setChecked(g_bVarianceMode);
                     });
}
