#include "mapforge/Options.h"
#include "mapforge/Run.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
constexpr const char* c_szUsage =
    "Usage: MapForge [OPTIONS] SOURCE DESTINATION\n"
    "Converts a texture to the format that DESTINATION's extension names.\n"
    "\n"
    "  -flip_green              invert the green channel\n"
    "  -color_adj COLOR WEIGHT  mix in red + 256 * green + 65536 * blue, by 0 to 1\n"
    "  -separate_alpha          also write the alpha channel as NAME_Alpha\n"
    "  -invert_alpha            invert that image\n"
    "  -is_normal               the source is a normal map, which allows:\n"
    "  -create_height           write NAME_Alpha if there is alpha, else NAME_Height\n"
    "  -force_height            always compute NAME_Height\n"
    "  -max_pixels COUNT        read sources of up to COUNT pixels (default 268435456)\n";
} // namespace

int main(int argc, char** argv)
{
    const SOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.m_strRefusal.empty())
    {
        std::fprintf(stderr, "MapForge: %s\n", options.m_strRefusal.c_str());
        return EXIT_FAILURE;
    }
    if (options.m_strSource.empty())
    {
        std::fputs(c_szUsage, stderr);
        return EXIT_SUCCESS;
    }

    FreeImage_Initialise(FALSE);
    const bool succeeded = ConvertTexture(options);
    FreeImage_DeInitialise();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
