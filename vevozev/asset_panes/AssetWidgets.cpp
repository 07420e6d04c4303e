/*
 * Decides whether a drag can be taken, by looking up each file's extension in a dialog filter
 * string.
 */
#include "asset_panes/AssetWidgets.h"

#include "core/KivPaths.h"

#include <QUrl>

#include <algorithm>

bool AreFilesOfFilter(const QList<QUrl>& urls, const std::string& filter)
{
    // The emptiness test is needed because all_of is true for no files. "Photo.PNG" is looked up
    // as "*.png".
    return !urls.isEmpty() &&
           std::ranges::all_of(urls,
                               [&](const QUrl& url)
                               {
                                   const QString extension = QString::fromStdString(
                                       SuffixAfterLast(url.toLocalFile().toStdString(), '.'));
                                   return filter.find("*." + extension.toLower().toStdString()) !=
                                          std::string::npos;
                               });
}
