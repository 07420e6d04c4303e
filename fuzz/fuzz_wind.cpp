#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzInput.h"
#include "wind/Fan.h"
#include "xml/KivMasterXMLInterface.h"

// Reads as the wind's Import command does, without asking for the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHeadlessApp& app = FuzzApp();
    app.NewDocument();
    KivMasterXMLInterface xml;
    if (xml.Load(WriteFuzzFile(data, size, "wind.qwd")))
    {
        app.GetModel().GetFan()->ReadWindXml(xml);
    }
    app.TakeMessages();
    return 0;
}
