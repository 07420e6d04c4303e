#pragma once

#include <QList>

#include <string>

class QUrl;

/// Whether every file of a drag is of a type that the filter names: its extension, in lower case
/// and after "*.", occurs in the filter.
bool AreFilesOfFilter(const QList<QUrl>& urls, const std::string& filter);
