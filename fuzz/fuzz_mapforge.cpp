#include "fuzz/FuzzInput.h"
#include "mapforge/Options.h"
#include "mapforge/Run.h"

#include <array>
#include <filesystem>

// The first byte picks the source's name and the options: formats without a signature are known by
// the extension, and the alpha image and the height map read the pixels each in their own way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::array c_aszNames = {"in.png", "in.tga", "in.dds", "in.bmp",
                                       "in.tif", "in.psd", "in.exr", "in.gif"};
    if (size == 0)
    {
        return 0;
    }
    const uint8_t choice = data[0];
    const std::string source =
        WriteFuzzFile(data + 1, size - 1, c_aszNames[choice % c_aszNames.size()]);
    const std::string destination =
        (std::filesystem::path(source).parent_path() / "out_Normal.tga").string();

    // A smaller limit than the program's keeps each run short; the checks are the same.
    std::vector<std::string> arguments = {source, destination, "-max_pixels", "1048576"};
    if ((choice & 0x08) != 0)
    {
        arguments.emplace_back("-separate_alpha");
    }
    if ((choice & 0x10) != 0)
    {
        arguments.insert(arguments.end(), {"-is_normal", "-force_height"});
    }
    ConvertTexture(ParseOptions(arguments));
    return 0;
}
