/*
 * Starts the exporter with a factory for its dialog; the factory's string argument goes unused.
 */
#include "3dm_exporter/3dmOut.h"
#include "common_source/dialog/ExporterMain.h"

int main(int argc, char** argv)
{
    return RunExporter(argc, argv, [](const std::string&) { return std::make_unique<C3dmOut>(); });
}
