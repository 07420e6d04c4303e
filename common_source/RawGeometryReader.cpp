/*
 * Reads the geometries, bones, spines, collision objects and billboards of a raw file from its XML
 * nodes. Vertex data comes as columns, one text list per field, which ReadColumns spreads over an
 * array of records; ReadFaces then keeps the faces that fit those vertices, so the vertices are
 * read first. SettleCount decides how much to read by weighing the claimed count against the data.
 * Defects in columns, faces and material IDs are noted in a record per part and appended to the
 * shared one in file order, which lets geometries be parsed in parallel without locks.
 */
#include "common_source/RawColumns.h"
#include "common_source/RawData.h"
#include "common_source/RawValues.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace
{
constexpr std::pair<std::string_view, EGeometryType> c_aTypeNames[] = {
    {"Branch", EGeometryType::Branch}, {"Frond", EGeometryType::Frond},
    {"Cap", EGeometryType::Cap},       {"FacingLeaf", EGeometryType::FacingLeaf},
    {"Leaf", EGeometryType::Leaf},     {"Mesh", EGeometryType::Mesh},
};

// Offsets into a std::array of two floats, the record type that ReadCutout gives to ReadColumns: X
// at byte 0 and Y right after it.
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

/// Where a part lies in the file, and what was found wrong with it. Parts are read in parallel,
/// each into its own record, which are gathered in the file's order afterwards.
struct SPartReading
{
    std::string m_strPlace; ///< Such as `Lod 0, Geometry 4 (Branch)`.
    CRawDefects m_cDefects;

    void Note(ERawDefect kind, const std::string& what)
    {
        m_cDefects.Note(kind, m_strPlace + ": " + what);
    }
};

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

/// An ID that no material has gives the blank material.
int FindMaterialIndex(const MaterialIdMap& materialIds, int id, SPartReading& reading)
{
    auto found = materialIds.find(id);
    if (found == materialIds.end())
    {
        // A part without a MaterialID comes here with the blank ID, which is ordinary and not
        // worth a note even when the map lacks it.
        if (id != c_iBlankMaterialId)
        {
            reading.Note(ERawDefect::UnknownMaterial,
                         "MaterialID=" + Quoted(std::to_string(id)) +
                             " names no material of the file, so the part has the blank one");
        }
        found = materialIds.find(c_iBlankMaterialId);
    }
    // Index 0 is returned even when the map is empty. ReadDocument makes up for that after the
    // levels are read, by adding a material to an empty list.
    return found != materialIds.end() ? found->second : 0;
}

/// Reads what geometries and spines have in common.
template <typename TPart>
void ReadOrigin(TPart& part, pugi::xml_node element, const MaterialIdMap& materialIds,
                SPartReading& reading)
{
    ReadStringAttribute(part.generator, element, "Generator");
    ReadStringAttribute(part.node, element, "Node");
    ReadIntAttribute(part.materialId, element, "MaterialID");
    // A missing attribute leads to the blank material whatever default materialId holds. An
    // unknown ID, by contrast, stays in materialId as the file gave it, and just materialIndex
    // falls back.
    if (element.attribute("MaterialID").empty())
    {
        part.materialIndex = FindMaterialIndex(materialIds, c_iBlankMaterialId, reading);
        return;
    }
    part.materialIndex = FindMaterialIndex(materialIds, part.materialId, reading);
}

/// The number of records to read: the element's "Count", none when it is absent or negative, as
/// the format says. A count beyond the longest of the lists sizes nothing that they do not fill:
/// it is cut to that list, and noted, since the data is read all the same. Lists of another
/// length than the count are noted where they are read.
size_t SettleCount(pugi::xml_node element, std::span<const size_t> lengths, const char* records,
                   SPartReading& reading)
{
    const SClaimedNumber claim = ReadClaimedNumber(element, "Count");
    const std::string name = element.name();
    const size_t longest = lengths.empty() ? 0 : std::ranges::max(lengths);
    if (!claim.m_bPresent || claim.m_iValue <= 0)
    {
        if (!claim.m_bPresent && longest > 0)
        {
            reading.Note(ERawDefect::CountMismatch,
                         name + " has no Count, so none of its " + records + " were read");
        }
        else if (claim.m_iValue < 0)
        {
            reading.Note(ERawDefect::ImpossibleCount, name + " Count=" + Quoted(claim.m_strText) +
                                                          " is no possible count, so none of its " +
                                                          records + " were read");
        }
        return 0;
    }
    if (longest == 0)
    {
        reading.Note(ERawDefect::CountMismatch,
                     name + " Count=" + Quoted(claim.m_strText) + " has no values to go with it");
        return 0;
    }
    // The claim is positive here, so the cast cannot wrap. With columns of 8 and 10 values,
    // Count="10" gives 10 records and ReadColumns notes the short column, while Count="12" falls
    // through and is cut to 10.
    if (static_cast<uint64_t>(claim.m_iValue) <= longest)
    {
        return static_cast<size_t>(claim.m_iValue);
    }

    const std::string read = std::to_string(longest) + " " + records + " were read";
    // Both branches lead to the same number of records; the largest signed 32-bit value merely
    // decides which kind of defect is noted.
    if (claim.m_iValue > INT32_MAX)
    {
        reading.Note(ERawDefect::ImpossibleCount,
                     name + " Count=" + Quoted(claim.m_strText) + " is no possible count; " + read);
    }
    else
    {
        reading.Note(ERawDefect::CountMismatch, name + " Count=" + Quoted(claim.m_strText) +
                                                    " disagrees with its data; " + read);
    }
    return longest;
}

void NoteUnreadable(const SUnreadableValues& unreadable, const std::string& list,
                    SPartReading& reading)
{
    // One note covers the whole list, however many of its values were bad, so CountCases counts
    // lists for this kind and not values.
    if (unreadable.m_uiCount > 0)
    {
        reading.Note(ERawDefect::NotANumber,
                     list + " holds " + Quoted(unreadable.m_strFirst) +
                         ", which is no finite number; " + std::to_string(unreadable.m_uiCount) +
                         " such values there were read as numbers as far as they go");
    }
}

/// The text of each column; none for one that is missing.
template <size_t ColumnCount>
std::array<std::optional<std::string_view>, ColumnCount>
FindColumns(pugi::xml_node element, const SRawColumn (&columns)[ColumnCount])
{
    std::array<std::optional<std::string_view>, ColumnCount> texts;
    pugi::xml_node expected = element.first_child();
    for (size_t i = 0; i < ColumnCount; ++i)
    {
        // Columns nearly always come in the table's order, which saves the search.
        const bool inOrder = std::strcmp(expected.name(), columns[i].name) == 0;
        const pugi::xml_node column = inOrder ? expected : element.child(columns[i].name);
        if (column)
        {
            // The view points into the document's text and holds as long as the document does. An
            // empty element still counts as present, with a text of no values, while a missing one
            // stays nullopt.
            texts[i] = column.text().get();
        }
        // After a missing column this is a null node, whose empty name matches nothing, so the
        // next column is searched by name. If the table has A, B, C and the file A, C, then B is
        // not found, C is found by the search, and the walk goes on behind C.
        expected = column.next_sibling();
    }
    return texts;
}

/// Reads as many records as the columns bear out; a column that holds fewer values leaves the
/// rest at their defaults.
template <typename TRecord, size_t ColumnCount>
std::vector<TRecord> ReadColumns(pugi::xml_node element, const SRawColumn (&columns)[ColumnCount],
                                 SPartReading& reading)
{
    const auto texts = FindColumns(element, columns);
    std::array<size_t, ColumnCount> lengths{};
    size_t present = 0;
    for (size_t i = 0; i < ColumnCount; ++i)
    {
        if (texts[i])
        {
            lengths[present++] = CountListValues(*texts[i]);
        }
    }
    // The records are value-initialised, so the fields of missing or short columns keep the
    // record's defaults; for the float pairs of a cutout that is zero.
    std::vector<TRecord> records(
        SettleCount(element, std::span(lengths).first(present), "records", reading));

    for (size_t i = 0; i < ColumnCount && !records.empty(); ++i)
    {
        if (!texts[i])
        {
            continue;
        }
        // A column is written across the array with the record size as its stride, so the offset
        // must lead to an int or float field that agrees with isInteger. For a cutout, with
        // records of 8 bytes, the third InterpolateY lands at byte 2 * 8 + 4 = 20.
        void* const field = reinterpret_cast<std::byte*>(records.data()) + columns[i].offset;
        SUnreadableValues unreadable;
        const size_t length = CountListValues(*texts[i]);
        if (columns[i].isInteger)
        {
            ParseIntList(*texts[i], static_cast<int*>(field), sizeof(TRecord), records.size(),
                         &unreadable);
        }
        else
        {
            ParseFloatList(*texts[i], static_cast<float*>(field), sizeof(TRecord), records.size(),
                           &unreadable);
        }
        const std::string column = std::string("the column ") + columns[i].name;
        NoteUnreadable(unreadable, column, reading);
        // With 3 records, a column of 2 values leaves the third record at its default, and a
        // column of 5 loses its last two.
        if (length != records.size())
        {
            reading.Note(ERawDefect::ColumnLength,
                         column + " holds " + std::to_string(length) + " values for " +
                             std::to_string(records.size()) +
                             (length < records.size() ? " records; the rest keep their defaults"
                                                      : " records; the rest were left out"));
        }
    }
    return records;
}

/// The faces of an index list that are whole and name existing vertices.
std::vector<int> ReadFaces(pugi::xml_node element, size_t cornersPerFace, size_t vertexCount,
                           SPartReading& reading)
{
    if (!element)
    {
        return {};
    }
    const std::string_view text = element.text().get();
    const size_t length = CountListValues(text);
    const size_t lengths[] = {length};
    std::vector<int> indices(SettleCount(element, lengths, "indices", reading));
    SUnreadableValues unreadable;
    const size_t count =
        ParseIntList(text, indices.data(), sizeof(int), indices.size(), &unreadable);
    const std::string name = element.name();
    NoteUnreadable(unreadable, name, reading);
    // With 7 indices and 3 corners per face, 7 % 3 = 1 index is left over, and the bound of the
    // loop below stops it after the first 6.
    if (count % cornersPerFace != 0)
    {
        reading.Note(ERawDefect::BrokenFace, name + " ends inside a face, whose " +
                                                 std::to_string(count % cornersPerFace) +
                                                 " indices were left out");
    }

    // A negative index turns into a huge unsigned value, so this one comparison rejects it along
    // with those past the end. When there are no vertices, no index passes.
    const auto exists = [&](int index) { return static_cast<size_t>(index) < vertexCount; };
    size_t kept = 0;
    for (size_t first = 0; first + cornersPerFace <= count; first += cornersPerFace)
    {
        const std::span face(&indices[first], cornersPerFace);
        if (const auto missing = std::ranges::find_if_not(face, exists); missing != face.end())
        {
            reading.Note(ERawDefect::BrokenFace, name + " name vertex " + std::to_string(*missing) +
                                                     " of " + std::to_string(vertexCount) +
                                                     ", so its face was left out");
            continue;
        }
        // Faces that stay are moved down in place; kept never passes first, so nothing unread is
        // overwritten. With 5 vertices, the faces 0 1 2, 2 3 9 and 2 3 4 lose the middle one: the
        // last moves from position 6 to 3, and kept ends at 6.
        for (const int index : face)
        {
            indices[kept++] = index;
        }
    }
    indices.resize(kept);
    return indices;
}

// Both index lists are checked against the vertices actually read and not against their claimed
// count, so the vertices must come first. An element without Vertices has none, and its faces are
// then left out and noted as broken.
void ReadSurface(SGeometry& geometry, pugi::xml_node element, SPartReading& reading)
{
    const pugi::xml_node vertices = element.child("Vertices");
    if (vertices)
    {
        geometry.vertices = ReadColumns<SRawVertex>(vertices, c_aVertexColumns, reading);
    }

    const pugi::xml_node triangles = element.child("Indices");
    geometry.indices = ReadFaces(triangles, 3, geometry.vertices.size(), reading);
    ReadIntAttribute(geometry.maxIndex, triangles, "Max");

    const pugi::xml_node quads = element.child("QuadIndices");
    geometry.quadIndices = ReadFaces(quads, 4, geometry.vertices.size(), reading);
    ReadIntAttribute(geometry.maxIndex, quads, "Max");
}

void ReadBillboardTexcoords(BillboardTexcoords& corners, pugi::xml_node element)
{
    // Each list holds one coordinate for up to four corners. The stride of one corner puts the U
    // values into [0][0], [1][0], [2][0] and [3][0], and the V values into the second slot of
    // each. Unreadable values are not noted here.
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

void ReadCutout(SBillboards& billboards, pugi::xml_node element, CRawDefects& defects)
{
    if (!element)
    {
        return;
    }
    SPartReading reading{.m_strPlace = "Billboards, Cutout"};
    std::vector<std::array<float, 2>> vertices;
    if (const pugi::xml_node list = element.child("Vertices"))
    {
        vertices = ReadColumns<std::array<float, 2>>(list, c_aCutoutColumns, reading);
    }
    billboards.cutoutIndices = ReadFaces(element.child("Indices"), 3, vertices.size(), reading);
    defects.Append(reading.m_cDefects);
    ReadIntAttribute(billboards.cutoutMaxIndex, element.child("Indices"), "Max");
    // Vertices are of use only to a face, so a cutout whose faces were all left out keeps none.
    // Until here they stay in a local list, which ReadFaces needs for its size.
    if (!billboards.cutoutIndices.empty())
    {
        billboards.cutoutVertices = std::move(vertices);
    }
}
} // namespace

void SRawData::ReadGeometries(pugi::xml_node element, SLod& lod, const SLodReading& reading)
{
    // A tree holds tens of thousands of geometries, read while the whole document is in memory:
    // each slot is kept small, and the place that a report names is made only for a defect.
    struct SSlot
    {
        pugi::xml_node m_cElement;
        // Geometries of one type share a list, so a slot finds its own by index. No list gains an
        // element once the parallel loop runs, which keeps the pointer and the index valid.
        std::vector<SGeometry>* m_pList;
        size_t m_uiIndex;
        int m_iNumber;
        std::unique_ptr<CRawDefects> m_pDefects;
    };

    const auto geometries = element.child("Geometries").children("Geometry");
    // Counted first, so that no list grows past what it holds.
    std::array<size_t, c_aGeometryTypes.size() + 1> counts{};
    size_t known = 0;
    for (const pugi::xml_node child : geometries)
    {
        if (const auto type = FindType(child.attribute("Type").value()))
        {
            ++counts[static_cast<size_t>(*type)];
            ++known;
        }
    }
    for (const EGeometryType type : c_aGeometryTypes)
    {
        std::vector<SGeometry>& list = lod.GetGeometries(type);
        // The present size is added because two Lod elements with the same Level fill the same
        // SLod, the second behind the first.
        list.reserve(list.size() + counts[static_cast<size_t>(type)]);
    }

    // Every geometry gets its place first, so that the numbers can be parsed in parallel.
    std::vector<SSlot> slots;
    slots.reserve(known);
    int number = 0;
    for (const pugi::xml_node child : geometries)
    {
        // Counted before the type is looked up, so a report gives the position in the file,
        // starting at 1: after a Branch and an element of unknown type, a Leaf is Geometry 3.
        ++number;
        if (const auto type = FindType(child.attribute("Type").value()))
        {
            std::vector<SGeometry>& list = lod.GetGeometries(*type);
            // The slot is made before the push_back below, while list.size() is still the index of
            // the coming element.
            slots.push_back({child, &list, list.size(), number, nullptr});
            list.push_back({.type = *type});
        }
    }

#pragma omp parallel for schedule(dynamic, 8)
    for (SSlot& slot : slots)
    {
        // Iterations share nothing that they write: each has its own geometry, its own part record
        // and its own slot, while the material map is just read. Handing out slots 8 at a time as
        // threads come free evens out geometries of different size.
        SGeometry& geometry = (*slot.m_pList)[slot.m_uiIndex];
        SPartReading part{.m_strPlace = "Lod " + std::to_string(reading.m_iLevel) + ", Geometry " +
                                        std::to_string(slot.m_iNumber) + " (" +
                                        slot.m_cElement.attribute("Type").value() + ")"};
        ReadOrigin(geometry, slot.m_cElement, reading.m_rMaterialIds, part);
        ReadSurface(geometry, slot.m_cElement, part);
        if (!part.m_cDefects.IsEmpty())
        {
            slot.m_pDefects = std::make_unique<CRawDefects>(std::move(part.m_cDefects));
        }
    }
    // The slots are in the file's order, so gathering them after the loop makes the first case
    // that a report quotes independent of the threads' timing.
    for (const SSlot& slot : slots)
    {
        if (slot.m_pDefects)
        {
            reading.m_rDefects.Append(*slot.m_pDefects);
        }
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

void SRawData::ReadSpines(pugi::xml_node element, SLod& lod, const SLodReading& reading)
{
    int number = 0;
    for (const pugi::xml_node child : element.child("Spines").children("Spine"))
    {
        // Spines are read one after another, so their defects can go into the shared record as
        // soon as each spine is done.
        SPartReading part{.m_strPlace = "Lod " + std::to_string(reading.m_iLevel) + ", Spine " +
                                        std::to_string(++number)};
        SSpine& spine = lod.spines.emplace_back();
        ReadIntAttribute(spine.id, child, "ID");
        ReadIntAttribute(spine.parentId, child, "ParentID");
        ReadOrigin(spine, child, reading.m_rMaterialIds, part);
        if (const pugi::xml_node vertices = child.child("Vertices"))
        {
            spine.vertices = ReadColumns<SSpineVertex>(vertices, c_aSpineColumns, part);
        }
        reading.m_rDefects.Append(part.m_cDefects);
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
        // Set before the type is looked at, so a sphere has two equal ends, and so has a capsule
        // without a Position2. A Type other than Capsule leaves a sphere.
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
    // An ID that the map lacks gives index 0, the first material.
    billboards.materialIndex = material != materialIds.end() ? material->second : 0;
    ReadCutout(billboards, element.child("Cutout"), defects);
}
