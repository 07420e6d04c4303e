/*
 * Loads each input as a document file into a new document of the shared application.
 */
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHeadlessApp& app = FuzzApp();
    app.NewDocument();
    app.GetDocument().Load(WriteFuzzFile(data, size, "tree.qpm"));
    app.TakeMessages();
    return 0;
}
