#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CExporterDialog;

/// How many threads the kernel's parallel loops get.
enum class EThreadCount
{
    AllProcessors, ///< One for each processor, whatever OpenMP would choose.
    OpenMpChoice,  ///< As OpenMP chooses, from its environment.
};

/// Makes the dialog for one raw file, given the format option in force for it.
using ExporterDialogFactory =
    std::function<std::unique_ptr<CExporterDialog>(const std::string& formatOption)>;

/// The whole of an exporter's `main`.
///
/// Each argument is a raw file, or one of `formatOptions`, which holds for the files behind it;
/// the first option is the default. The first readable file gets the dialog, and unless that is
/// cancelled the others are exported with the same settings. A file that fails does not stop the
/// rest, unless it is the one of the dialog and the dialog says so. What a file holds that cannot
/// be right is a warning, once for each kind of fault. The exit code is 1 if any file failed or
/// none was given, else 0.
int RunExporter(int argc, char** argv, const ExporterDialogFactory& makeDialog,
                const std::vector<std::string>& formatOptions = {},
                EThreadCount threads = EThreadCount::AllProcessors);
