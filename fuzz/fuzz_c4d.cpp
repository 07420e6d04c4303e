/*
 * Feeds each input to the scene reader from memory, without a file on disk, and reads a document
 * only when the open succeeds.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    c4d::FilePath path;
    path.SetMemoryReadMode(c4d::ByteView(data, size));
    c4d::HyperFile file;
    if (file.Open(c4d::c_iDocumentIdent, path, c4d::OpenMode::Read))
    {
        c4d::BaseDocument document;
        document.ReadDocument(file);
    }
    return 0;
}
