#include "fuzz/FuzzInput.h"
#include "gl/DdsPixels.h"
#include "gl/DdsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Flipping walks the blocks of every level in another order, so both ways are tried.
    for (const bool flip : {false, true})
    {
        const std::optional<SDdsImage> image = KivLoadDDSFromMemory(AsText(data, size), flip);
        // The picture decoder reads the levels as they are stored.
        if (image && !flip)
        {
            DecodeDdsPixels(*image);
        }
    }
    return 0;
}
