/*
 * Decodes each input as a Targa picture straight from memory.
 */
#include "fuzz/FuzzInput.h"
#include "gl/TargaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeTarga(AsText(data, size));
    return 0;
}
