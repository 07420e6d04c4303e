#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzInput.h"
#include "pictures/PictureCodec.h"
#include "pictures/checks/PictureClaim.h"

#include <array>

// The first byte picks the name, since both the choice of decoder and the header checks go by the
// extension where a format has no signature.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::array c_aszNames = {"p.png", "p.jpg", "p.bmp", "p.gif",
                                       "p.tif", "p.dds", "p.tga", "p.webp"};
    if (size == 0)
    {
        return 0;
    }
    CHeadlessApp& app = FuzzApp();

    // A picture at the program's limit takes 1 GiB, and its conversions as much again: a smaller
    // limit keeps a sound picture under the fuzzer's memory limit, and the checks are the same.
    SetPicturePixelLimit(uint64_t{1} << 22, "");
    const std::string path =
        WriteFuzzFile(data + 1, size - 1, c_aszNames[data[0] % c_aszNames.size()]);
    DecodePicture(path, data[0] >= c_aszNames.size());
    app.TakeMessages();
    return 0;
}
