/*
 * Builds the path of a force type's picture from the type's name and sets that picture on an
 * action.
 */
#include "tree_window/ForceIcons.h"

#include "core/KivSysApp.h"
#include "generation/ForceTypes.h"
#include "tree_window/TreeWindow.h"

#include <QAction>
#include <QIcon>

QString ForceIconFile(int type)
{
    // One picture a type, named after it: "Season light" lies in force-season-light.png.
    QString name = QString::fromLatin1(GetForceTypeName(type)).toLower();
    // Without a name there is no picture; the empty path then tells GetForceIcon to leave the
    // action's icon as it is.
    if (name.isEmpty())
    {
        return {};
    }
    name.replace(' ', '-');
    return "Tree Window ToolBar/force-" + name + ".png";
}

void CTreeWindow::GetForceIcon(QAction& action, int forceType)
{
    const QString file = ForceIconFile(forceType);
    if (!file.isEmpty())
    {
        action.setIcon(QIcon(QString::fromStdString(KivSysApp::Get().GetApplicationFolder()) +
                             "/../app_data/" + file));
    }
}
