#include "fuzz/FuzzInput.h"
#include "gl/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Flipping walks the blocks of every level in another order, so both ways are tried.
    for (const bool flip : {false, true})
    {
        KivLoadDDSFromMemory(AsText(data, size), flip);
    }
    return 0;
}
