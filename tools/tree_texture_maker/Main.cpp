// Paints the bark and foliage of the sample trees into a folder.

#include "tools/tree_texture_maker/Maps.h"

#include <QDir>

#include <cstdio>

namespace
{
// The name becomes the file stem: "OakBark" gives OakBark.png and OakBark_Normal.png.
struct SRecipe
{
    const char* m_pName;
    SMaps (*m_pfnMake)();
};

constexpr SRecipe c_aRecipes[] = {
    {"OakBark", MakeOakBark},     {"PineBark", MakePineBark},     {"PalmBark", MakePalmBark},
    {"OakLeaves", MakeOakLeaves}, {"BushLeaves", MakeBushLeaves}, {"PineNeedles", MakePineNeedles},
    {"PalmFrond", MakePalmFrond},
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: tree_texture_maker FOLDER\n", stderr);
        return 1;
    }

    const QDir folder(argv[1]);
    // Creates the folder itself, along with missing parents; an existing one is fine.
    folder.mkpath(".");
    for (const SRecipe& recipe : c_aRecipes)
    {
        const SMaps maps = recipe.m_pfnMake();
        const QString stem = folder.filePath(recipe.m_pName);
        // The first failed write ends the run with 1. Pictures saved before it stay in the folder,
        // and later recipes are not made.
        if (!maps.m_cColor.save(stem + ".png") || !maps.m_cNormal.save(stem + "_Normal.png"))
        {
            std::fprintf(stderr, "Cannot write %s.png or its normal map\n", qPrintable(stem));
            return 1;
        }
    }
    return 0;
}
