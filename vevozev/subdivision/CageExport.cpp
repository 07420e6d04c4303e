/*
 * Names and writes the OBJ file that holds a model's welded cages. The vertices of all cages share
 * one numbering in the file, so the writer carries a running offset from cage to cage. The text
 * goes to a temporary file that replaces the target at the end.
 */
#include "subdivision/CageExport.h"

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "subdivision/CageNode.h"

#include <filesystem>
#include <fstream>

// Keeps the folder and drops only the last extension: "out/tree.v2.fbx" gives
// "out/tree.v2_cage.obj".
std::string MakeCageFilePath(const std::string& exportPath)
{
    std::filesystem::path path(exportPath);
    path.replace_filename(path.stem().string() + "_cage.obj");
    return path.string();
}

bool WriteCageObj(std::span<CGenerator* const> generators, const std::string& path)
{
    // Written aside and moved over the old file only when complete.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::trunc);
        // Nine significant digits are enough to read a float back unchanged.
        file.precision(9);
        int firstVertex = 1;
        int number = 0;
        for (const CGenerator* generator : generators)
        {
            if (!generator->GetTemplate()->IsCageNode())
            {
                continue;
            }
            for (const CNode* node : generator->GetNodes())
            {
                const SWeldedCage& cage = static_cast<const CCageNode&>(*node).GetWeldedCage();
                file << "o Cage_" << number++ << '\n';
                for (const KivVec3& position : cage.m_vPositions)
                {
                    file << "v " << position.x << ' ' << position.y << ' ' << position.z << '\n';
                }
                for (size_t corner = 0; corner + 3 < cage.m_vCorners.size(); corner += 4)
                {
                    file << 'f';
                    for (int k = 0; k < 4; ++k)
                    {
                        // OBJ counts vertices from 1 through the whole file: after a first cage of
                        // 8 vertices, corner 0 of the second is written as 9.
                        file << ' ' << firstVertex + cage.m_vCorners[corner + k];
                    }
                    file << '\n';
                }
                firstVertex += static_cast<int>(cage.m_vPositions.size());
            }
        }
        // A failed open or write leaves the stream in a failed state, so this one test catches
        // both. The enclosing block closes the file before the rename.
        if (!file.flush())
        {
            KivPrintf("<error>Could not write the cage file '%s'.\n", path.c_str());
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error)
    {
        KivPrintf("<error>Could not write the cage file '%s': %s.\n", path.c_str(),
                  error.message().c_str());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}
