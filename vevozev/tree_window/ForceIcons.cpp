#include "tree_window/TreeWindow.h"

#include "core/KivSysApp.h"
#include "generation/ForceTypes.h"

#include <QAction>
#include <QIcon>

void CTreeWindow::GetForceIcon(QAction& action, int forceType)
{
    // One picture a type, named after it: "Season light" lies in force-season-light.png.
    QString name = QString::fromLatin1(GetForceTypeName(forceType)).toLower();
    if (name.isEmpty())
    {
        return;
    }
    name.replace(' ', '-');
    const std::string folder = KivSysApp::Get().GetApplicationFolder();
    action.setIcon(QIcon(QString::fromStdString(folder) +
                         "/../app_data/Tree Window ToolBar/force-" + name + ".png"));
}
