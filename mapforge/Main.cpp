#include "mapforge/Options.h"
#include "mapforge/Run.h"

#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const SOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.m_strRefusal.empty())
    {
        std::fprintf(stderr, "MapForge: %s\n", options.m_strRefusal.c_str());
        return EXIT_FAILURE;
    }
    // The exporters start it and read no output; its options are in the README.
    if (options.m_strSource.empty())
    {
        return EXIT_SUCCESS;
    }

    FreeImage_Initialise(FALSE);
    const bool succeeded = ConvertTexture(options);
    FreeImage_DeInitialise();
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
