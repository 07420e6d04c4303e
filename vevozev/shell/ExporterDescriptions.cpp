/*
 * Reads which exporters are installed and works out the filters, file names and arguments of an
 * export. The sorted list drives the rest: its order is that of the dialog's filters and decides
 * which exporter wins when several fit a file name. Apart from reading the descriptions, the
 * functions only compute on text and keep no state. `VariationTarget` builds on `RawExportPath`,
 * so the numbering of both stays the same.
 */
#include "shell/ExporterDescriptions.h"

#include "xml/KivMasterXMLInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace
{

std::optional<SExporterDescription> ReadDescription(const std::string& path)
{
    KivMasterXMLInterface xml;
    if (!xml.Load(path) || xml.GetRootName() != "ArbolixMeshExporter")
    {
        return std::nullopt;
    }
    SExporterDescription exporter{
        .Rank = xml.ReadInt("Rank", 0),
        .Name = xml.ReadString("Name"),
        .Executable = xml.ReadString("Executable"),
        .FileFilter = xml.ReadString("FileFilter"),
        .ExtraArguments = xml.ReadString("ExtraArguments"),
    };
    // These three are needed to list and start an exporter. A missing rank counts as 0, and the
    // extra arguments may be empty.
    if (exporter.Name.empty() || exporter.Executable.empty() || exporter.FileFilter.empty())
    {
        return std::nullopt;
    }
    return exporter;
}

/// Whether the file name matches one of the patterns in the parentheses of a filter.
bool FilterFits(const QString& filter, const QString& fileName)
{
    // The last pair of parentheses counts, so "Mesh (binary) (*.fbx)" gives "*.fbx". Without a
    // pair, or with an empty one, nothing fits.
    const qsizetype open = filter.lastIndexOf('(');
    const qsizetype close = filter.lastIndexOf(')');
    if (open < 0 || close < open)
    {
        return false;
    }
    const QStringList patterns =
        filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
    // `QDir::match` ignores case, so "OAK.FBX" fits "*.fbx".
    return std::ranges::any_of(patterns, [&fileName](const QString& pattern)
                               { return QDir::match(pattern, fileName); });
}

} // namespace

std::vector<SExporterDescription> ReadExporterDescriptions(const std::string& folder)
{
    std::vector<SExporterDescription> exporters;
    const QDir directory(QString::fromStdString(folder));
    const QFileInfoList files = directory.entryInfoList({"*.qme"}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
    {
        if (auto exporter = ReadDescription(file.absoluteFilePath().toStdString()))
        {
            exporters.push_back(std::move(*exporter));
        }
    }
    // Higher ranks come first, then names in order. Exporters equal in both keep the order of
    // their file names, as the sort is stable.
    std::ranges::stable_sort(exporters, [](const auto& a, const auto& b)
                             { return a.Rank != b.Rank ? a.Rank > b.Rank : a.Name < b.Name; });
    return exporters;
}

QString BuildExportFilterList(const std::vector<SExporterDescription>& exporters)
{
    QString filters;
    for (const SExporterDescription& exporter : exporters)
    {
        filters += QString::fromStdString(exporter.FileFilter) + ";;";
    }
    // The raw filter closes the list and is the only entry when there are no exporters.
    return filters + c_szRawExportFilter;
}

QString DefaultExportName(const std::string& documentPath, const std::string& documentName)
{
    QString name = QFileInfo(QString::fromStdString(documentPath)).fileName();
    // A path saved with backslashes is one long file name to Qt here: "C:\trees\oak.x" has to be
    // cut again to get "oak.x", and then "oak".
    name.replace('\\', '/');
    name = name.mid(name.lastIndexOf('/') + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
    {
        name.truncate(dot);
    }
    if (name.isEmpty())
    {
        // The name is the window's title, which marks a modified model.
        name = QString::fromStdString(documentName);
        while (name.endsWith('*'))
        {
            name.chop(1);
        }
    }
    return name + ".fbx";
}

std::string RawExportPath(const std::string& target, int index)
{
    // Only the file name loses its extension: a dot in a folder's name is no extension.
    const size_t nameStart = target.find_last_of("/\\") + 1;
    // Without a slash, `find_last_of` gives npos, and adding 1 wraps round to 0, the start of the
    // text. In "/out.d/oak" the dot at 4 lies before the name at 7, so nothing is cut.
    const size_t dot = target.rfind('.');
    std::string path =
        dot != std::string::npos && dot >= nameStart ? target.substr(0, dot) : target;
    // The first file has no number and the second gets 2: "oak.fbx" gives "oak.xml", then
    // "oak_2.xml".
    if (index >= 1)
    {
        path += "_" + std::to_string(index + 1);
    }
    return path + ".xml";
}

std::string VariationTarget(const QString& target, int index)
{
    const std::string raw = RawExportPath(target.toStdString(), index);
    const QString suffix = QFileInfo(target).suffix();
    // The 4 is the length of the ".xml" that `RawExportPath` appends; the two must change
    // together. "oak_2.xml" becomes "oak_2" and then "oak_2.fbx".
    return raw.substr(0, raw.size() - 4) + (suffix.isEmpty() ? "" : "." + suffix.toStdString());
}

QStringList ExporterArguments(const SExporterDescription& exporter,
                              const std::vector<std::string>& rawPaths)
{
    // Only the extra arguments are split at spaces, with quotes respected. The paths are added
    // afterwards one by one, so a path with spaces stays a single argument.
    QStringList arguments = QProcess::splitCommand(QString::fromStdString(exporter.ExtraArguments));
    for (const std::string& path : rawPaths)
    {
        arguments << QString::fromStdString(path);
    }
    return arguments;
}

// The suffix is appended to a path, so a separator or a ".." anywhere in it is refused, even in a
// name like "a..b". An empty suffix passes.
bool IsSafeFileSuffix(const std::string& suffix)
{
    return suffix.find_first_of("/\\") == std::string::npos &&
           suffix.find("..") == std::string::npos;
}

// The chosen filter wins if it fits the name, then the first exporter that fits, then the raw
// filter. With "*.fbx" chosen and "oak.obj" typed, an exporter for "*.obj" is taken. If nothing
// fits, the choice stands.
QString ResolveExportFilter(const std::vector<SExporterDescription>& exporters,
                            const QString& chosen, const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    if (FilterFits(chosen, fileName))
    {
        return chosen;
    }
    for (const SExporterDescription& exporter : exporters)
    {
        QString filter = QString::fromStdString(exporter.FileFilter);
        if (FilterFits(filter, fileName))
        {
            return filter;
        }
    }
    return FilterFits(c_szRawExportFilter, fileName) ? QString(c_szRawExportFilter) : chosen;
}
