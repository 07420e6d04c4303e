#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

/// One exporter program, as its description file in the exporters folder announces it.
struct SExporterDescription
{
    int Rank = 0;
    std::string Name;
    std::string Executable; ///< Relative to the exporters folder.
    std::string FileFilter;
    std::string ExtraArguments;
};

/// The filter that writes the raw files, keeps them and starts no program.
inline constexpr const char* c_szRawExportFilter = "Arbolix Raw Mesh (*.xml)";

/// The usable descriptions among the "*.qme" files of `folder`, higher ranks first and equal ranks
/// by name. Files that do not load, have another root or lack a name, program or filter are
/// skipped; a missing folder gives none.
std::vector<SExporterDescription> ReadExporterDescriptions(const std::string& folder);

/// Each exporter's filter and then the raw filter, as the save dialog takes them.
QString BuildExportFilterList(const std::vector<SExporterDescription>& exporters);

/// The name the export suggests: the document's file name without its extension, or else its
/// name without the mark of a modified model, with ".fbx". It has no folder, so the save dialog
/// places it in the folder last used for exports.
QString DefaultExportName(const std::string& documentPath, const std::string& documentName);

/// The raw file of variation `index` (from 0) for the chosen target: beside it, named after it.
std::string RawExportPath(const std::string& target, int index);

/// The file that the exporter makes of variation `index`: the raw file's name with the target's
/// extension.
std::string VariationTarget(const QString& target, int index);

/// The program's arguments: the extra arguments split as a shell would, then the raw files.
QStringList ExporterArguments(const SExporterDescription& exporter,
                              const std::vector<std::string>& rawPaths);

/// Whether `suffix` can be appended to a file name without leaving its folder.
bool IsSafeFileSuffix(const std::string& suffix);

/// The filter that an export to `path` goes through: the chosen one when the file's extension fits
/// it, else the first whose patterns fit the extension, as when the user typed "tree.obj" with
/// another filter selected; the chosen one when none fits.
QString ResolveExportFilter(const std::vector<SExporterDescription>& exporters,
                            const QString& chosen, const QString& path);
