/*
 * Reads each input as a raw XML file and ignores the result.
 */
#include "common_source/RawData.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SRawData raw;
    static_cast<void>(raw.Read(WriteFuzzFile(data, size, "tree.xml")));
    return 0;
}
