#pragma once

#include <QIcon>
#include <QString>

/// A picture of the "Asset Bars" folder of the application's data.
QIcon AssetBarIcon(const QString& fileName);
QString AssetBarImagePath(const QString& fileName);

/// The cursor that an asset drag shows.
QString AssetDragCursorPath();
