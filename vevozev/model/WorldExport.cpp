/*
 * Writes a text list of where a model's proxy meshes stand, repeated on a square grid of tiles
 * around the model. The root node fills a collection of instances by name; its bounds then give
 * the tile size, and the writer turns each instance into one line per tile. Under each name comes
 * a count that has to match the lines that follow it. Nothing is written when the collection is
 * empty or the counts would pass an int, and the file is committed only after its last block.
 */
#include "model/WorldExport.h"

#include "core/KivAtomicFile.h"
#include "core/KivNumberText.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "document/DocumentPaths.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

#include <climits>
#include <cmath>

namespace
{

/// The square of copies, which is centred on the model.
struct STiling
{
    // The middle tile and its reach on both sides make the side: a reach of 2 gives 5 tiles a side
    // and 25 in all. In 64 bits the largest reach that the export lets through still fits.
    int64_t CountTiles() const { return (2 * m_iReach + 1) * (2 * m_iReach + 1); }

    int64_t m_iReach = 0; ///< How many tiles lie to each side of the middle one.
    KivVec3 m_vecTileSize{};
};

std::string FormatBox(const KivBox& box)
{
    return "{ min:" + FormatVec3(box.m_vecMin) + "\n  max:" + FormatVec3(box.m_vecMax) + " }\n";
}

void AppendColumns(std::string& line, std::initializer_list<double> values)
{
    for (const double value : values)
    {
        // The space depends on what the line holds already, so a second call carries on the same
        // line with no gap missing or doubled.
        line += line.empty() ? "" : " ";
        AppendGeneral(line, value);
    }
}

std::string FormatInstance(const SMeshInstance& instance, float offsetX, float offsetY,
                           EWorldFormat format)
{
    const KivVec3& position = instance.m_vecPosition;
    const KivVec3& right = instance.m_matOrientation[0];
    const KivVec3& up = instance.m_matOrientation[2];

    std::string line;
    AppendColumns(line, {position.x + offsetX, position.y + offsetY, position.z});
    if (format == EWorldFormat::Qtf)
    {
        // A turn about the vertical alone, of the first row; computed in double, as printed.
        const double angle = -std::atan2(static_cast<double>(right.y), right.x);
        AppendColumns(line, {angle, instance.m_fScale});
    }
    else
    {
        AppendColumns(line, {up.x, up.y, up.z, right.x, right.y, right.z, instance.m_fScale});
    }
    return line + "\n";
}

void WriteCopies(KivAtomicFile& file, const SMeshInstance& instance, const STiling& tiling,
                 EWorldFormat format)
{
    // A copy lies its distance from the corner tile, less the reach, from the model.
    const KivVec3& size = tiling.m_vecTileSize;
    // With a reach of 2, tile 0 lies two tile sizes below the model, tile 2 exactly on it and tile
    // 4 two above.
    const auto offset = [&](int64_t tile, float tileSize) {
        return static_cast<float>(tile) * tileSize - static_cast<float>(tiling.m_iReach) * tileSize;
    };
    const int64_t side = 2 * tiling.m_iReach + 1;
    // The check once a column ends a failed write early, as a wide square can mean a vast number
    // of lines.
    for (int64_t column = 0; column < side && file.IsGood(); ++column)
    {
        for (int64_t row = 0; row < side; ++row)
        {
            file.Write(
                FormatInstance(instance, offset(column, size.x), offset(row, size.y), format));
        }
    }
}

/// Readers take the counts for ints.
bool IsTooLarge(const SMeshInstances& instances, const STiling& tiling)
{
    int64_t records = 0;
    for (const auto& [name, list] : instances.m_mapInstances)
    {
        records += std::ssize(list);
    }
    // Dividing the limit keeps the test itself from overflowing. For 25 tiles up to 85899345
    // records pass. Past this test, the counts and the total in `WriteWorld` fit an int.
    return records > INT_MAX / tiling.CountTiles();
}

/// Answers how many instances the file holds; 0 when there is no file.
int WriteWorld(const std::string& path, const SMeshInstances& instances, const STiling& tiling,
               EWorldFormat format)
{
    if (instances.m_mapInstances.empty())
    {
        KivPrintf("<warning> No world building data available.\n");
        return 0;
    }
    if (IsTooLarge(instances, tiling))
    {
        KivPrintf("<error> Too many instances for [%s]. Use fewer tiles.\n", path.c_str());
        return 0;
    }

    KivAtomicFile file(path);
    if (!file.IsGood())
    {
        KivPrintf("<error> Could not open [%s] for writing.\n", path.c_str());
        return 0;
    }

    int total = 0;
    for (const auto& [name, list] : instances.m_mapInstances)
    {
        const int count = static_cast<int>(tiling.CountTiles() * std::ssize(list));
        const std::string shortName = FileNameOfPath(name);
        // One format gets the bare file name, the other the whole name in quotes.
        file.Write(format == EWorldFormat::Qtf ? shortName : '"' + name + '"');
        file.Write("\n" + std::to_string(count) + "\n");
        for (const SMeshInstance& instance : list)
        {
            WriteCopies(file, instance, tiling, format);
        }
        file.Write("\n");

        KivPrintf("%d\t%s\n", count, shortName.c_str());
        total += count;
    }

    if (!file.Commit())
    {
        KivPrintf("<error> Could not write [%s]: %s\n", path.c_str(), file.GetError().c_str());
        return 0;
    }
    return total;
}

} // namespace

bool ExportWorldBuilding(const CTreeModel& model, const std::string& path,
                         EInstanceNameSource nameSource, int tileCount, EWorldFormat format)
{
    if (!model.GetRootNode())
    {
        return false;
    }
    KivPrintf("Exporting [%s]...\n\n", path.c_str());

    SMeshInstances instances{.m_eNameSource = nameSource, .m_strFolder = AbsoluteFolderOf(path)};
    model.GetRootNode()->CollectMeshInstances(instances);

    // Anything near the upper bound is refused anyway, and beyond it the count would overflow.
    const KivBox& bounds = instances.m_cZoneBounds;
    const STiling tiling{.m_iReach = std::clamp(tileCount, 1, 1 << 20) - 1,
                         .m_vecTileSize = bounds.IsValid() ? bounds.GetSize() : KivVec3()};
    KivPrintf("tile: %g %g\n\n", tiling.m_vecTileSize.x, tiling.m_vecTileSize.y);
    KivPrintf("extents: %s\n\n", FormatBox(bounds).c_str());

    const int total = WriteWorld(path, instances, tiling, format);
    KivPrintf("\ndone [exported %d trees].\n", total);
    return total > 0;
}
