// Writes the seeds that only the modeler can make into a folder: the document and template of a new
// model, its raw file, its wind and the journal of an export that moved a file aside.

#include "core/KivFiles.h"
#include "document/HeadlessApp.h"
#include "document/ObjectWriter.h"
#include "document/RawFile.h"
#include "model/TreeModel.h"
#include "shell/ExportJournal.h"
#include "wind/Fan.h"
#include "xml/KivMasterXMLInterface.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    const std::string folder = argv[1];
    CHeadlessApp app(std::filesystem::temp_directory_path().string());
    app.Settle();

    const SExportJournal journal = {
        .m_vFolders = {"/home/user/trees"},
        .m_vMoved = {{"/home/user/trees/Oak.xml", MakeAsidePath("/home/user/trees/Oak.xml", 1)},
                     {"/home/user/trees/Oak_2.xml",
                      MakeAsidePath("/home/user/trees/Oak_2.xml", 2)}},
    };

    KivMasterXMLInterface wind;
    wind.New("ArbolixWind_v6");
    WriteObject(*app.GetModel().GetFan(), wind);

    const bool written =
        app.GetDocument().Save(folder + "/new.qpm") &&
        app.GetDocument().SaveAsTemplate(folder + "/new.qtt") &&
        WriteRawFile(app.GetModel(), folder + "/new.xml") &&
        wind.Save(folder + "/new.qwd", false) &&
        WriteWholeFile(folder + "/new.journal", FormatExportJournal(journal).toStdString());
    for (const std::string& message : app.TakeMessages())
    {
        std::fprintf(stderr, "%s", message.c_str());
    }
    return written ? 0 : 1;
}
