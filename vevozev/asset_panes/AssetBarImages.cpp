/*
 * Builds paths and icons for picture files on disk, in the app_data folder that lies beside the
 * application's own folder.
 */
#include "asset_panes/AssetBarImages.h"

#include "core/KivSysApp.h"

namespace
{

QString DataFolder()
{
    return QString::fromStdString(KivSysApp::Get().GetApplicationFolder()) + "/../app_data/";
}

} // namespace

QString AssetBarImagePath(const QString& fileName)
{
    return DataFolder() + "Asset Bars/" + fileName;
}

QIcon AssetBarIcon(const QString& fileName)
{
    return QIcon(AssetBarImagePath(fileName));
}

QString AssetDragCursorPath()
{
    return DataFolder() + "Cursors/dragdrop_true.png";
}
