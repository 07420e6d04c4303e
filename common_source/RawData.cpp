/*
 * Fills an SRawData from an XML file and marks which of its materials the chosen levels of detail
 * use. Read resets the object, has ReadDocument parse the file and run the section readers in
 * turn, and resets it again on failure, because those readers write straight into the members.
 * Contradictions in the data go to defects and do not stop the reading. MarkMaterialUsage is a
 * later step that relies on the level and material indices settled here.
 */
#include "common_source/RawData.h"

#include "common_source/FileBuffer.h"
#include "common_source/RawValues.h"

#include <algorithm>
#include <cfloat>

namespace
{
/// Far more than any tree has, and few enough to allocate without a thought.
constexpr int64_t c_iMaxLodCount = 1000;

/// Text kept in its element rather than in a node of its own halves the size of the document's
/// tree, which matters when there are many small leaves.
constexpr unsigned c_uiParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

bool NeedsMaterial(const SLod& lod)
{
    return !lod.spines.empty() || !lod.ListGeometries().empty();
}
} // namespace

bool SRawData::Read(const std::string& path)
{
    Clear();
    defects.SetFile(path);
    loaded = ReadDocument(path);
    if (!loaded)
    {
        // Clear replaces the whole object, readError included, so the message is moved out first
        // and put back afterwards. Whatever was noted in defects goes with the reset.
        std::string error = std::move(readError);
        Clear();
        readError = std::move(error);
    }
    return loaded;
}

void SRawData::Clear()
{
    *this = SRawData();
    // The member declarations give the bounds no such start. A minimum above the maximum on each
    // axis marks bounds that the file did not give, so this has to run before ReadHeader.
    boundsMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    boundsMax = -boundsMin;
}

// The old flags are dropped first, so a second call with other levels does not add to the first.
// The levels must be valid indices of lods, as they are not checked here. Geometries decide the
// result; spines do not count.
void SRawData::MarkMaterialUsage(std::span<const int> levels)
{
    for (SRawMaterial& material : materials)
    {
        material.used = false;
        material.usedBy = {};
    }

    for (const int level : levels)
    {
        for (const SGeometry* geometry : lods[level].ListGeometries())
        {
            SRawMaterial& material = materials[geometry->materialIndex];
            material.used = true;
            material.usedBy.Set(geometry->type);
            if (geometry->type == EGeometryType::FacingLeaf)
            {
                material.usedBy.Set(EGeometryType::Leaf);
            }
        }
    }
}

bool SRawData::ReadDocument(const std::string& path)
{
    // The XML is parsed in place and its nodes point into this buffer, which is declared before
    // the document so that it is destroyed after it.
    const CFileBuffer file(path);
    if (!file.GetError().empty())
    {
        readError = file.GetError();
        return false;
    }

    pugi::xml_document document;
    const std::span<char> text = file.GetBytes();
    const auto result = document.load_buffer_inplace(text.data(), text.size(), c_uiParseOptions);
    if (!result)
    {
        readError = result.description();
        return false;
    }

    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "ArbolixRaw")
    {
        readError = "It is not an Arbolix raw file";
        return false;
    }

    // ReadLods and ReadBillboards turn IDs into indices through this map, so ReadMaterials has to
    // come before them.
    MaterialIdMap materialIds;
    ReadHeader(root);
    ReadMaterials(root, materialIds);
    ReadLods(root, materialIds);
    // A part whose material is not found gets index 0, which would lie outside an empty list.
    // Whether there is such a part is known only once the levels are read.
    if (materials.empty() && std::ranges::any_of(lods, NeedsMaterial))
    {
        AddBlankMaterial();
    }
    ReadCollisionObjects(root);
    ReadBillboards(root, materialIds);
    ReadWind(root);
    return true;
}

void SRawData::ReadHeader(pugi::xml_node root)
{
    fromCompiler = std::string_view(root.attribute("Exporter").value()) == "Compiler";
    ReadBoolAttribute(usedAsGrass, root, "UsedAsGrass");

    ReadVec3Element(boundsMin, root.child("Bounds"), "Min");
    ReadVec3Element(boundsMax, root.child("Bounds"), "Max");
    ReadVec3Element(cameraPos, root.child("Camera"), "Pos");
    ReadVec3Element(cameraDir, root.child("Camera"), "Dir");

    for (size_t i = 0; i < userData.size(); ++i)
    {
        const std::string name = "Data" + std::to_string(i);
        ReadStringAttribute(userData[i], root.child("UserData"), name.c_str());
    }
}

void SRawData::ReadLods(pugi::xml_node root, const MaterialIdMap& materialIds)
{
    const pugi::xml_node list = root.child("Lods");
    ReadBoolAttribute(lodEnabled, list, "LodEnabled");
    ReadBoolAttribute(lodEnabled, list, "Enabled");
    ReadFloatAttribute(lodNear, list, "Near");
    ReadFloatAttribute(lodFar, list, "Far");

    // A count beyond the limit is left to the "Lod" elements, which give a level each.
    const SClaimedNumber count = ReadClaimedNumber(list, "Count");
    if (count.m_iValue < 0 || count.m_iValue > c_iMaxLodCount)
    {
        defects.Note(ERawDefect::ImpossibleCount,
                     "Lods Count=\"" + std::string(count.m_strText) +
                         "\" is no possible number of levels; those of the Lod elements were read");
    }
    else
    {
        lods.resize(static_cast<size_t>(count.m_iValue));
    }

    for (const pugi::xml_node element : list.children("Lod"))
    {
        const SClaimedNumber level = ReadClaimedNumber(element, "Level");
        if (level.m_iValue < 0 || level.m_iValue >= c_iMaxLodCount)
        {
            defects.Note(ERawDefect::LevelOutOfRange,
                         "Lod Level=\"" + std::string(level.m_strText) +
                             "\" lies outside 0 to 999, so that level was left out");
            continue;
        }
        const auto index = static_cast<size_t>(level.m_iValue);
        // Levels may come in any order or lie past Count, so the list grows but never shrinks.
        // With Count="2" and Level="4" it gets max(2, 5) = 5 entries, and those that no element
        // describes stay empty.
        lods.resize(std::max(lods.size(), index + 1));
        const SLodReading reading{.m_iLevel = static_cast<int>(index),
                                  .m_rMaterialIds = materialIds,
                                  .m_rDefects = defects};
        ReadGeometries(element, lods[index], reading);
        ReadBones(element, lods[index]);
        ReadSpines(element, lods[index], reading);
    }
}
