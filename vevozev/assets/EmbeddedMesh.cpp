/*
 * Stores a mesh level as raw memory blocks under a child element and reads it back, from the
 * current element or the older one with shorter vertices. Reading clears the geometry first and
 * marks it loaded only after counts, indices and positions have passed their checks. As blocks are
 * plain copies, the layouts of the vertex and the box are part of the file format.
 */
#include "assets/EmbeddedMesh.h"

#include "assets/MeshProcessing.h"
#include "xml/KivXMLInterface.h"

#include <bit>
#include <span>

static_assert(std::endian::native == std::endian::little,
              "Blocks are copied as they lie in memory");

namespace
{

/// The vertex of "EmbeddedData", which older documents hold.
struct SShortVertex
{
    KivVec3 m_vecPosition;
    KivVec3 m_vecNormal;
    KivVec3 m_vecTangent;
    KivVec3 m_vecBinormal;
    KivVector2 m_vecTexCoord;
};

// Padding or a changed member would shift every value read from a stored block.
static_assert(sizeof(SShortVertex) == 56 && sizeof(KivBox) == 24);

template <typename T>
bool ReadBlock(const KivXMLInterface& xml, const char* name, int count, std::vector<T>& values)
{
    // The count comes from the document, so it is held against the stored data before anything is
    // allocated. Zero and negative counts fail too.
    if (count <= 0 || static_cast<size_t>(count) > xml.GetBinaryCapacity(name) / sizeof(T))
    {
        return false;
    }
    values.resize(count);
    return xml.ReadBinary(name, values.data(), values.size() * sizeof(T));
}

bool ReadShortVertices(const KivXMLInterface& xml, int count, std::vector<SMeshVertex>& vertices)
{
    std::vector<SShortVertex> stored;
    if (!ReadBlock(xml, "Vertices", count, stored))
    {
        return false;
    }
    for (const auto& [position, normal, tangent, binormal, texCoord] : stored)
    {
        vertices.push_back({position, normal, tangent, binormal, texCoord});
    }
    return true;
}

bool IsSound(const SMeshGeometry& geometry)
{
    const auto namesVertex = [&](int index)
    { return index >= 0 && index < std::ssize(geometry.Vertices); };
    // Positions must be finite, but normals, tangents and texture coordinates are not looked at.
    return geometry.Indices.size() % 3 == 0 && std::ranges::all_of(geometry.Indices, namesVertex) &&
           std::ranges::all_of(geometry.Vertices, &KivVec3::IsFinite, &SMeshVertex::Position);
}

KivBox ReadBox(const KivXMLInterface& xml, const char* name, const KivBox& fallback)
{
    KivBox box;
    // Besides inverted and infinite boxes, this turns down one with a lowest corner at FLT_MAX or
    // a highest at -FLT_MAX, as such limits are not real bounds.
    const bool isUsable = xml.ReadBinary(name, &box, sizeof(box)) && box.IsValid() &&
                          box.GetSize().IsFinite() &&
                          std::max({box.m_vecMin.x, box.m_vecMin.y, box.m_vecMin.z, -box.m_vecMax.x,
                                    -box.m_vecMax.y, -box.m_vecMax.z}) < FLT_MAX;
    return isUsable ? box : fallback;
}

void ReadContents(const KivXMLInterface& xml, bool hasShortVertices, SMeshGeometry& geometry)
{
    const int vertexCount = xml.ReadIntAttribute("NumVertices");
    const bool hasVertices = hasShortVertices
                                 ? ReadShortVertices(xml, vertexCount, geometry.Vertices)
                                 : ReadBlock(xml, "Vertices", vertexCount, geometry.Vertices);
    if (!hasVertices ||
        !ReadBlock(xml, "Indices", xml.ReadIntAttribute("NumIndices"), geometry.Indices) ||
        !IsSound(geometry))
    {
        // The vertices may already be filled when the indices fail, so the half-read level is
        // emptied.
        ClearGeometry(geometry);
        return;
    }

    // Worked out from the positions, to stand in for either box if it is absent or unusable.
    KivBox bounds;
    for (const SMeshVertex& vertex : geometry.Vertices)
    {
        bounds.Extend(vertex.Position);
    }
    geometry.Extents = ReadBox(xml, "Extents", bounds);
    geometry.OrigExtents = ReadBox(xml, "OrigExtents", bounds);
    geometry.OrigScale = xml.ReadFloat("OrigScale", 1.0f);
    geometry.Loaded = true;
}

} // namespace

void WriteEmbeddedMesh(KivXMLInterface& xml, const SMeshGeometry& geometry)
{
    if (geometry.Vertices.empty() || geometry.Indices.empty())
    {
        return;
    }
    xml.BeginChild("EmbeddedData_v6");
    xml.SetIntAttribute("NumVertices", static_cast<int>(geometry.Vertices.size()));
    xml.SetIntAttribute("NumIndices", static_cast<int>(geometry.Indices.size()));
    xml.WriteBinary("Vertices", geometry.Vertices.data(),
                    std::span(geometry.Vertices).size_bytes());
    xml.WriteBinary("Indices", geometry.Indices.data(), std::span(geometry.Indices).size_bytes());
    xml.WriteBinary("Extents", &geometry.Extents, sizeof(KivBox));
    xml.WriteBinary("OrigExtents", &geometry.OrigExtents, sizeof(KivBox));
    xml.WriteFloat("OrigScale", geometry.OrigScale);
    xml.Parent();
}

void ReadEmbeddedMesh(KivXMLInterface& xml, SMeshGeometry& geometry)
{
    ClearGeometry(geometry);
    const bool isCurrent = xml.FindChild("EmbeddedData_v6");
    // The older element is tried only when the current one is absent, not when that one is
    // damaged.
    if (!isCurrent && !xml.FindChild("EmbeddedData"))
    {
        return;
    }
    ReadContents(xml, !isCurrent, geometry);
    // Brings the cursor back to the caller's element, whether or not the contents were accepted.
    xml.Parent();
}
