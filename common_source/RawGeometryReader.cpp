#include "common_source/RawColumns.h"
#include "common_source/RawData.h"
#include "common_source/RawValues.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
constexpr std::pair<std::string_view, EGeometryType> c_aTypeNames[] = {
    {"Branch", EGeometryType::Branch}, {"Frond", EGeometryType::Frond},
    {"Cap", EGeometryType::Cap},       {"FacingLeaf", EGeometryType::FacingLeaf},
    {"Leaf", EGeometryType::Leaf},     {"Mesh", EGeometryType::Mesh},
};

constexpr SRawColumn c_aCutoutColumns[] = {{"InterpolateX", 0}, {"InterpolateY", sizeof(float)}};

std::optional<EGeometryType> FindType(std::string_view name)
{
    for (const auto& [typeName, type] : c_aTypeNames)
    {
        if (name == typeName)
        {
            return type;
        }
    }
    return std::nullopt;
}

/// An ID that no material has gives the blank material.
int FindMaterialIndex(const MaterialIdMap& materialIds, int id)
{
    auto found = materialIds.find(id);
    if (found == materialIds.end())
    {
        found = materialIds.find(c_iBlankMaterialId);
    }
    return found != materialIds.end() ? found->second : 0;
}

/// Reads what geometries and spines have in common.
template <typename TPart>
void ReadOrigin(TPart& part, pugi::xml_node element, const MaterialIdMap& materialIds)
{
    ReadStringAttribute(part.generator, element, "Generator");
    ReadStringAttribute(part.node, element, "Node");
    ReadIntAttribute(part.materialId, element, "MaterialID");
    part.materialIndex = FindMaterialIndex(materialIds, part.materialId);
}

/// The most numbers that a list can hold: each takes a digit and a blank.
size_t GetCapacity(std::string_view list)
{
    return (list.size() + 1) / 2;
}

/// The text of each column; empty for one that is missing.
template <size_t ColumnCount>
std::array<std::string_view, ColumnCount> FindColumns(pugi::xml_node element,
                                                      const SRawColumn (&columns)[ColumnCount])
{
    std::array<std::string_view, ColumnCount> texts;
    pugi::xml_node expected = element.first_child();
    for (size_t i = 0; i < ColumnCount; ++i)
    {
        // Columns nearly always come in the table's order, which saves the search.
        const bool inOrder = std::strcmp(expected.name(), columns[i].name) == 0;
        const pugi::xml_node column = inOrder ? expected : element.child(columns[i].name);
        texts[i] = column.text().get();
        expected = column.next_sibling();
    }
    return texts;
}

template <typename TRecord, size_t ColumnCount>
std::vector<TRecord> ReadColumns(pugi::xml_node element, const SRawColumn (&columns)[ColumnCount])
{
    const auto texts = FindColumns(element, columns);
    const std::string_view longest = std::ranges::max(texts, {}, &std::string_view::size);
    std::vector<TRecord> records(std::min(ReadCount(element), GetCapacity(longest)));

    for (size_t i = 0; i < ColumnCount && !records.empty(); ++i)
    {
        void* const field = reinterpret_cast<std::byte*>(records.data()) + columns[i].offset;
        if (columns[i].isInteger)
        {
            ParseIntList(texts[i], static_cast<int*>(field), sizeof(TRecord), records.size());
        }
        else
        {
            ParseFloatList(texts[i], static_cast<float*>(field), sizeof(TRecord), records.size());
        }
    }
    return records;
}

/// The faces of an index list that are whole and name existing vertices.
std::vector<int> ReadFaces(pugi::xml_node element, size_t cornersPerFace, size_t vertexCount)
{
    const std::string_view text = element.text().get();
    std::vector<int> indices(std::min(ReadCount(element), GetCapacity(text)));
    const size_t count = ParseIntList(text, indices.data(), sizeof(int), indices.size());

    const auto exists = [&](int index) { return static_cast<size_t>(index) < vertexCount; };
    size_t kept = 0;
    for (size_t first = 0; first + cornersPerFace <= count; first += cornersPerFace)
    {
        const std::span face(&indices[first], cornersPerFace);
        if (std::ranges::all_of(face, exists))
        {
            for (const int index : face)
            {
                indices[kept++] = index;
            }
        }
    }
    indices.resize(kept);
    return indices;
}

void ReadSurface(SGeometry& geometry, pugi::xml_node element)
{
    geometry.vertices = ReadColumns<SRawVertex>(element.child("Vertices"), c_aVertexColumns);

    const pugi::xml_node triangles = element.child("Indices");
    geometry.indices = ReadFaces(triangles, 3, geometry.vertices.size());
    ReadIntAttribute(geometry.maxIndex, triangles, "Max");

    const pugi::xml_node quads = element.child("QuadIndices");
    geometry.quadIndices = ReadFaces(quads, 4, geometry.vertices.size());
    ReadIntAttribute(geometry.maxIndex, quads, "Max");
}

void ReadBillboardTexcoords(BillboardTexcoords& corners, pugi::xml_node element)
{
    ParseFloatList(element.child("TexcoordU").text().get(), &corners[0][0], sizeof(corners[0]), 4);
    ParseFloatList(element.child("TexcoordV").text().get(), &corners[0][1], sizeof(corners[0]), 4);
}

void ReadVerticalBillboards(SBillboards& billboards, pugi::xml_node list)
{
    for (const pugi::xml_node element : list.children("Billboard"))
    {
        SVerticalBillboard& billboard = billboards.vertical.emplace_back();
        ReadBoolAttribute(billboard.rotated, element, "Rotated");
        ReadBillboardTexcoords(billboard.texcoords, element);
    }
    if (!billboards.vertical.empty())
    {
        ReadFloatAttribute(billboards.verticalWidth, list, "Width");
        ReadFloatAttribute(billboards.verticalHeight, list, "Height");
        ReadFloatAttribute(billboards.verticalBase, list, "Base");
    }
}

void ReadHorizontalBillboard(SBillboards& billboards, pugi::xml_node element)
{
    billboards.hasHorizontal = !element.empty();
    ReadFloatAttribute(billboards.horizontalWidth, element, "Width");
    ReadFloatAttribute(billboards.horizontalZ, element, "Z");
    ReadBoolAttribute(billboards.horizontalRotated, element, "Rotated");
    ReadBillboardTexcoords(billboards.horizontalTexcoords, element);
}

void ReadCutout(SBillboards& billboards, pugi::xml_node element)
{
    auto vertices = ReadColumns<std::array<float, 2>>(element.child("Vertices"), c_aCutoutColumns);
    billboards.cutoutIndices = ReadFaces(element.child("Indices"), 3, vertices.size());
    ReadIntAttribute(billboards.cutoutMaxIndex, element.child("Indices"), "Max");
    if (!billboards.cutoutIndices.empty())
    {
        billboards.cutoutVertices = std::move(vertices);
    }
}
} // namespace

void SRawData::ReadGeometries(pugi::xml_node element, SLod& lod, const MaterialIdMap& materialIds)
{
    struct SSlot
    {
        pugi::xml_node m_cElement;
        std::vector<SGeometry>* m_pList;
        size_t m_uiIndex;
    };

    // Every geometry gets its place first, so that the numbers can be parsed in parallel.
    std::vector<SSlot> slots;
    for (const pugi::xml_node child : element.child("Geometries").children("Geometry"))
    {
        if (const auto type = FindType(child.attribute("Type").value()))
        {
            std::vector<SGeometry>& list = lod.GetGeometries(*type);
            slots.push_back({child, &list, list.size()});
            list.push_back({.type = *type});
        }
    }

#pragma omp parallel for schedule(dynamic, 8)
    for (const SSlot& slot : slots)
    {
        SGeometry& geometry = (*slot.m_pList)[slot.m_uiIndex];
        ReadOrigin(geometry, slot.m_cElement, materialIds);
        ReadSurface(geometry, slot.m_cElement);
    }
}

void SRawData::ReadBones(pugi::xml_node element, SLod& lod)
{
    for (const pugi::xml_node child : element.child("Bones").children("Bone"))
    {
        SBone& bone = lod.bones.emplace_back();
        ReadIntAttribute(bone.id, child, "ID");
        ReadIntAttribute(bone.parentId, child, "ParentID");
        ReadStringAttribute(bone.generator, child, "Generator");
        ReadStringAttribute(bone.node, child, "Node");
        ReadFloatAttribute(bone.radius, child, "Radius");
        ReadFloatAttribute(bone.mass, child, "Mass");
        ReadFloatAttribute(bone.massWithChildren, child, "MassWithChildren");
        ReadBoolAttribute(bone.breakable, child, "Breakable");
        ReadVec3Element(bone.start, child, "Start");
        ReadVec3Element(bone.end, child, "End");
    }
}

void SRawData::ReadSpines(pugi::xml_node element, SLod& lod, const MaterialIdMap& materialIds)
{
    for (const pugi::xml_node child : element.child("Spines").children("Spine"))
    {
        SSpine& spine = lod.spines.emplace_back();
        ReadIntAttribute(spine.id, child, "ID");
        ReadIntAttribute(spine.parentId, child, "ParentID");
        ReadOrigin(spine, child, materialIds);
        spine.vertices = ReadColumns<SSpineVertex>(child.child("Vertices"), c_aSpineColumns);
    }
}

void SRawData::ReadCollisionObjects(pugi::xml_node root)
{
    for (const pugi::xml_node element : root.child("CollisionObjects").children("CollisionObject"))
    {
        SCollisionObject& object = collisionObjects.emplace_back();
        ReadFloatAttribute(object.radius, element, "Radius");
        ReadStringAttribute(object.userData, element, "UserData");
        ReadVec3Element(object.position, element, "Position");
        object.position2 = object.position;
        if (std::string_view(element.attribute("Type").value()) == "Capsule")
        {
            object.shape = ERawCollisionShape::Capsule;
            ReadVec3Element(object.position2, element, "Position2");
        }
    }
}

void SRawData::ReadBillboards(pugi::xml_node root, const MaterialIdMap& materialIds)
{
    const pugi::xml_node element = root.child("Billboards");
    ReadVerticalBillboards(billboards, element.child("Vertical"));
    ReadHorizontalBillboard(billboards, element.child("Horizontal"));
    if (!element || (billboards.vertical.empty() && billboards.hasHorizontal))
    {
        return;
    }

    ReadFloatAttribute(billboardNear, element, "Near");
    ReadFloatAttribute(billboardFar, element, "Far");
    ReadIntAttribute(billboards.materialId, element, "MaterialID");
    const auto material = materialIds.find(billboards.materialId);
    billboards.materialIndex = material != materialIds.end() ? material->second : 0;
    ReadCutout(billboards, element.child("Cutout"));
}
