#include "c4d_exporter/dialog/C4DOut.h"
#include "common_source/dialog/ExporterMain.h"

int main(int argc, char** argv)
{
    return RunExporter(argc, argv, [](const std::string&) { return std::make_unique<CC4DOut>(); });
}
