// CSkin in model documents: one Base64 array for each field of the vertices.

#include "math/Saturate.h"
#include "nodes/Skin.h"
#include "xml/KivXMLInterface.h"

#include <algorithm>
#include <bit>
#include <functional>

static_assert(std::endian::native == std::endian::little,
              "Arrays are stored as they lie in memory");

namespace
{

// The names shared by saving and loading. They are part of the document format, so a changed name
// no longer finds the arrays of existing documents.
constexpr const char* c_strVertexCount = "m_uiNumVertices";
constexpr const char* c_strPositions = "Positions";
constexpr const char* c_strOcclusion = "AmbientOcclusion";
constexpr const char* c_strCompressedOcclusion = "CompressedAO";

// The element names of an index count and of its array, which are written and read as a pair.
struct SIndexListNames
{
    const char* m_strCount;
    const char* m_strIndices;
};

constexpr SIndexListNames c_sPlainIndices = {"m_uiNumIndices", "m_pIndices"};
// Used only when saving with blending. Loading tries both pairs and joins them in one list.
constexpr SIndexListNames c_sBlendedIndices = {"m_uiNumBlendedIndices", "m_pBlendedIndices"};

std::string ElementName(const std::string& prefix)
{
    return prefix + "Skin";
}

/// `field` is a member or a function that picks the value from a record.
template <typename TRecord, typename TField>
void WriteField(KivXMLInterface& xml, const char* name, std::span<const TRecord> records,
                TField field)
{
    using Value = std::decay_t<std::invoke_result_t<TField, const TRecord&>>;
    // A field is scattered over the records, so its values are first collected into one contiguous
    // array.
    std::vector<Value> values(records.size());
    std::ranges::transform(records, values.begin(), field);
    xml.WriteBinary(name, values.data(), values.size() * sizeof(Value));
}

template <typename T>
bool HoldsArray(const KivXMLInterface& xml, const char* name, int count)
{
    // Testing for a positive count first keeps a negative one from turning into a huge size.
    // Dividing the capacity, rather than multiplying the count, cannot overflow: 100 bytes hold at
    // most 8 values of 12 bytes.
    return count > 0 && static_cast<size_t>(count) <= xml.GetBinaryCapacity(name) / sizeof(T);
}

/// Empty unless the element holds that many values.
template <typename T>
std::vector<T> ReadArray(const KivXMLInterface& xml, const char* name, int count)
{
    // The size is checked before memory is taken, so a damaged count cannot cause a large
    // allocation.
    std::vector<T> values(HoldsArray<T>(xml, name, count) ? count : 0);
    if (!values.empty() && !xml.ReadBinary(name, values.data(), values.size() * sizeof(T)))
    {
        // A failed read leaves no partial data: callers get either all `count` values or none.
        values.clear();
    }
    return values;
}

/// An array that is missing or short gives zeros, and false.
template <typename TRecord, typename TValue>
bool ReadField(const KivXMLInterface& xml, const char* name, std::span<TRecord> records,
               TValue TRecord::*field)
{
    const auto values = ReadArray<TValue>(xml, name, static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        // This also replaces a default that the record had before, so a missing array does not
        // leave it standing.
        records[i].*field = values.empty() ? TValue() : values[i];
    }
    return !values.empty();
}

/// The weights of the two branch levels are packed as thousandths in front of the point.
KivVec4 GetStoredWind(const SSkinVertex& vertex)
{
    const KivVec4& wind = vertex.m_vWindBranch;
    // Truncating removes the part behind the point: 250.75 is stored as 0.25. The components y and
    // w go out as they are.
    return {std::trunc(wind.x) / 1000.0f, wind.y, std::trunc(wind.z) / 1000.0f, wind.w};
}

void WriteVertices(KivXMLInterface& xml, const CSkin& skin, const SSkinXmlOptions& options)
{
    // Documents hold positions in model space, so the anchor is added back for a relative skin.
    // The level of detail positions need the same shift.
    const KivVec3 origin = skin.IsRelative() ? skin.GetAnchor() : KivVec3();
    const auto write = [&](const char* name, auto field)
    { WriteField(xml, name, skin.GetVertices(), field); };

    write(c_strPositions, [&](const SSkinVertex& vertex) { return vertex.m_vPosition + origin; });
    write("Normals", &SSkinVertex::m_vNormal);
    write("Binormals", &SSkinVertex::m_vBinormal);
    write("Tangents", &SSkinVertex::m_vTangent);
    write("BaseTexCoords", &SSkinVertex::m_vTexcoord);
    write("LodPositions",
          [&](const SSkinVertex& vertex) { return vertex.m_vLodPosition + origin; });
    // Whole occlusion samples, direction included, in contrast to the single byte that
    // SaveOcclusionXml keeps.
    WriteField(xml, c_strOcclusion, skin.GetExtras(), &SSkinVertexExtra::m_sOcclusion);
    WriteField(xml, "BoneIDs", skin.GetExtras(), &SSkinVertexExtra::m_iBoneId);
    write("WindData", GetStoredWind);

    if (options.m_bWithDetail)
    {
        write("DetailTexCoords", &SSkinVertex::m_vDetailTexcoord);
    }
    if (options.m_bWithBlend)
    {
        write("BlendTexCoords", &SSkinVertex::m_vBranchBlendTexcoord);
        write("BlendDetailTexCoords", &SSkinVertex::m_vBranchBlendDetailTexcoord);
    }
    if (options.m_bWithWindExtra)
    {
        write("WindExtra",
              [](const SSkinVertex& vertex)
              {
                  return KivVec3(vertex.m_vWindNonBranch.x, vertex.m_vWindNonBranch.y,
                                 vertex.m_fWindNonBranchZ);
              });
    }
}

// The count is written even when it is 0, but the array only when it has something in it.
void WriteIndices(KivXMLInterface& xml, const SIndexListNames& names, std::span<const int> indices)
{
    xml.WriteInt(names.m_strCount, static_cast<int>(indices.size()));
    if (!indices.empty())
    {
        xml.WriteBinary(names.m_strIndices, indices.data(), indices.size_bytes());
    }
}

// One blended corner puts the whole triangle in the blended list. If only vertex 4 is blended, (0,
// 1, 2) is plain and (2, 3, 4) is blended. The order within each list is kept, but loading puts
// the plain triangles first, so the overall order can change.
void WriteIndicesByBlending(KivXMLInterface& xml, const CSkin& skin)
{
    std::vector<int> plain;
    std::vector<int> blended;
    for (int triangle = 0; triangle < skin.GetTriangleCount(); ++triangle)
    {
        const std::span<const int> corners = skin.GetIndices().subspan(3 * triangle, 3);
        const bool isBlended =
            std::ranges::any_of(corners, [&](int i) { return skin.GetVertex(i).IsBlended(); });
        std::ranges::copy(corners, std::back_inserter(isBlended ? blended : plain));
    }

    // An empty list is left out here together with its count.
    if (!plain.empty())
    {
        WriteIndices(xml, c_sPlainIndices, plain);
    }
    if (!blended.empty())
    {
        WriteIndices(xml, c_sBlendedIndices, blended);
    }
}

// Prefers the full samples and falls back on the bytes, of which 255 becomes 1.0 and 51 becomes
// 0.2. Those samples have no direction. The result is empty if neither array has `count` values.
std::vector<SSkinOcclusion> ReadOcclusion(const KivXMLInterface& xml, int count)
{
    auto samples = ReadArray<SSkinOcclusion>(xml, c_strOcclusion, count);
    if (samples.empty())
    {
        for (const uint8_t level : ReadArray<uint8_t>(xml, c_strCompressedOcclusion, count))
        {
            samples.push_back({{}, level / 255.0f});
        }
    }
    return samples;
}

/// False when the positions are not all there.
bool ReadVertices(const KivXMLInterface& xml, CSkin& skin)
{
    const auto read = [&](const char* name, auto field)
    { return ReadField(xml, name, skin.GetVertices(), field); };

    // Must come before the reads. The blend coordinates and the non-branch wind are not read in
    // this function, so they keep the values set here.
    std::ranges::for_each(skin.GetVertices(), &SSkinVertex::ResetAll);
    read("Normals", &SSkinVertex::m_vNormal);
    read("Binormals", &SSkinVertex::m_vBinormal);
    read("Tangents", &SSkinVertex::m_vTangent);
    read("BaseTexCoords", &SSkinVertex::m_vTexcoord);
    read("DetailTexCoords", &SSkinVertex::m_vDetailTexcoord);
    read("LodPositions", &SSkinVertex::m_vLodPosition);
    read("WindData", &SSkinVertex::m_vWindBranch);
    ReadField(xml, "BoneIDs", skin.GetExtras(), &SSkinVertexExtra::m_iBoneId);
    // Positions alone decide the result; the other arrays may be missing and then give zeros.
    return read(c_strPositions, &SSkinVertex::m_vPosition);
}

bool ReadNonBranchWind(const KivXMLInterface& xml, std::span<SSkinVertex> vertices)
{
    const auto winds = ReadArray<KivVec3>(xml, "WindExtra", static_cast<int>(vertices.size()));
    // The array is either complete or empty, so the index stays within the vertices, and without
    // it they are unchanged.
    for (size_t i = 0; i < winds.size(); ++i)
    {
        vertices[i].m_vWindNonBranch = DropZ(winds[i]);
        vertices[i].m_fWindNonBranchZ = winds[i].z;
    }
    return !winds.empty();
}

/// False when the list is damaged. One that is absent is no fault.
bool AppendTriangles(const KivXMLInterface& xml, const SIndexListNames& names, int vertexCount,
                     std::vector<int>& indices)
{
    const int count = xml.ReadInt(names.m_strCount);
    const auto stored = ReadArray<int>(xml, names.m_strIndices, count);
    indices.insert(indices.end(), stored.begin(), stored.end());
    // A count of 0 passes with nothing appended. A negative count fails, because the empty array
    // does not match it, and 7 fails as no multiple of 3. The range check matters because the
    // indices are later used to look up vertices directly. The values are appended even when this
    // fails, so the caller has to clear the list.
    return std::ssize(stored) == count && count % 3 == 0 &&
           std::ranges::all_of(stored, [=](int i) { return i >= 0 && i < vertexCount; });
}

} // namespace

void CSkin::SaveXml(KivXMLInterface& xml, const std::string& prefix,
                    const SSkinXmlOptions& options) const
{
    if (!options.m_bFull)
    {
        // The short form uses the same element name and vertex count as the full one, so LoadXml
        // can take the occlusion from either.
        SaveOcclusionXml(xml, prefix);
        return;
    }

    xml.BeginChild(ElementName(prefix));
    xml.WriteInt("Material", options.m_iMaterial);
    xml.WriteFloat("AnchorX", m_vAnchor.x);
    xml.WriteFloat("AnchorY", m_vAnchor.y);
    xml.WriteFloat("AnchorZ", m_vAnchor.z);
    xml.WriteInt(c_strVertexCount, GetVertexCount());
    if (HasVertices())
    {
        WriteVertices(xml, *this, options);
    }

    // Split lists are written only together with the blend coordinates, in the branch where the
    // triangles can be told apart by them.
    if (options.m_bWithBlend)
    {
        WriteIndicesByBlending(xml, *this);
    }
    else
    {
        WriteIndices(xml, c_sPlainIndices, m_vIndices);
    }
    xml.Parent();
}

void CSkin::SaveOcclusionXml(KivXMLInterface& xml, const std::string& prefix) const
{
    xml.BeginChild(ElementName(prefix));
    xml.WriteInt(c_strVertexCount, GetVertexCount());
    if (HasVertices())
    {
        WriteField(xml, c_strCompressedOcclusion, GetExtras(),
                   [](const SSkinVertexExtra& extra)
                   { return SaturateToInt<uint8_t>(extra.m_sOcclusion.m_fVisibility * 255.0f); });
    }
    xml.Parent();
}

void CSkin::LoadXml(KivXMLInterface& xml, const std::string& prefix, const std::string& olderPrefix,
                    bool withGeometry)
{
    // The older name is tried only if one is given and the current name is not found. With neither
    // present, the skin stays as it was.
    if (!xml.FindChild(ElementName(prefix)) &&
        (olderPrefix.empty() || !xml.FindChild(ElementName(olderPrefix))))
    {
        return;
    }

    const int vertexCount = xml.ReadInt(c_strVertexCount);
    // Read whether or not the geometry is wanted, so a document with occlusion alone can supply
    // it.
    m_vOcclusion = ReadOcclusion(xml, vertexCount);
    if (withGeometry)
    {
        LoadGeometry(xml, vertexCount);
    }
    // Matches the child entered by FindChild, so the caller's place in the document is restored.
    xml.Parent();
}

// Replaces the geometry completely or, if positions or triangles are damaged, leaves the skin
// cleared.
void CSkin::LoadGeometry(const KivXMLInterface& xml, int vertexCount)
{
    Clear();
    DropDerivedData();
    // ReadVertices sizes its arrays by the vertices of the skin, so this has to run first. If the
    // document does not hold enough positions for the count, no vertices are made, the read of the
    // positions fails, and the skin is cleared.
    ReserveVertices(HoldsArray<KivVec3>(xml, c_strPositions, vertexCount) ? vertexCount : 0);

    if (!ReadVertices(xml, *this) ||
        !AppendTriangles(xml, c_sPlainIndices, vertexCount, m_vIndices) ||
        !AppendTriangles(xml, c_sBlendedIndices, vertexCount, m_vIndices))
    {
        // Also removes triangles that an earlier successful or partly valid list has already
        // added.
        Clear();
    }
    // Comes after ReadVertices, whose reset would otherwise overwrite these values.
    m_bNonBranchWind = ReadNonBranchWind(xml, m_vVertices);
    ApplyVertexRecords(false, false);
}
