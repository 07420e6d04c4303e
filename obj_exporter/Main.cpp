/*
 * Hands the command line to RunExporter with a factory for the OBJ dialog.
 */
#include "common_source/dialog/ExporterMain.h"
#include "obj_exporter/ObjOut.h"

int main(int argc, char** argv)
{
    return RunExporter(argc, argv, [](const std::string&) { return std::make_unique<CObjOut>(); });
}
