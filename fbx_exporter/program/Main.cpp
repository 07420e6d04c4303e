/*
 * Starts the exporter with a table that ties each command line option to a scene format. main
 * passes the option names and MakeDialog to RunExporter, and MakeDialog turns an option back into
 * its format.
 */
#include "common_source/dialog/ExporterMain.h"
#include "fbx_exporter/dialog/FbxOut.h"

#include <algorithm>

namespace
{
struct SFormatOption
{
    const char* m_szOption;
    ESceneFormat m_eFormat;
};

/// The first is the default.
constexpr SFormatOption c_aFormatOptions[] = {
    {"-binary", ESceneFormat::FbxBinary},   {"-ascii", ESceneFormat::FbxText},
    {"-binary6", ESceneFormat::Fbx6Binary}, {"-ascii6", ESceneFormat::Fbx6Text},
    {"-3ds", ESceneFormat::ThreeDs},        {"-collada", ESceneFormat::Collada},
};

std::unique_ptr<CExporterDialog> MakeDialog(const std::string& option)
{
    // Compares text, not pointers, since option is a std::string. It must be one of the table's
    // options, as the result is used without a check for the end.
    const auto* found = std::ranges::find(c_aFormatOptions, option, &SFormatOption::m_szOption);
    return std::make_unique<CFbxOut>(found->m_eFormat);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> options;
    for (const SFormatOption& format : c_aFormatOptions)
    {
        options.emplace_back(format.m_szOption);
    }
    return RunExporter(argc, argv, MakeDialog, options);
}
