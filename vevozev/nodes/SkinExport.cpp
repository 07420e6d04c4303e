// CSkin in raw files and in the frames of a growth sequence.

#include "core/KivNumberText.h"
#include "core/KivSysApp.h"
#include "nodes/RawBinaryFile.h"
#include "nodes/Skin.h"
#include "xml/KivXMLInterface.h"

#include <algorithm>

namespace
{

/// Of the cross product of two edges.
constexpr float c_fMinSquaredArea = 1e-20f;

/// A skin with more vertices has each of its columns formatted by a thread of its own.
constexpr size_t c_uiLargeSkin = 2000;
// An estimate only: multiplied by the number of values, it gives the size passed with a deferred
// part, and the tags are not counted in it.
constexpr size_t c_uiBytesPerNumber = 8;

/// The faces that have an area, and their vertices in the order of first use.
struct SCompactedSkin
{
    // Entry i is the index in the skin of the vertex that gets index i in the file, so this list
    // drives the gathering of the records.
    std::vector<int> m_vSourceVertices;
    // Holds new indices, not those of the skin, as does the quad list.
    std::vector<int> m_vTriangles;
    std::vector<int> m_vQuads;
};

// Vertices that no kept face uses are left out, and the rest are renumbered as the faces meet
// them. Triangles (5, 2, 7) and (2, 5, 9) become (0, 1, 2) and (1, 0, 3), with 5, 2, 7, 9 as the
// source vertices. Triangles go first, and quads continue the same numbering, so a vertex shared
// by both is stored once.
SCompactedSkin Compact(const CSkin& skin)
{
    SCompactedSkin result;
    // The counts of the skin are upper bounds, because faces and vertices are dropped here but
    // none are added.
    result.m_vSourceVertices.reserve(skin.GetVertexCount());
    result.m_vTriangles.reserve(skin.GetIndexCount());
    result.m_vQuads.reserve(skin.GetQuadIndexCount());
    // Maps an index of the skin to its new one; -1 marks a vertex that no kept face has used yet.
    std::vector<int> newIndices(skin.GetVertexCount(), -1);

    const auto hasArea = [&](int a, int b, int c)
    {
        const KivVec3& corner = skin.GetVertex(a).m_vPosition;
        // The length of the cross product is twice the area, so the limit of 1e-20 on its square
        // drops triangles of about 5e-11 or less. A position that is not a number fails the
        // comparison too, and its face is dropped.
        return Cross(corner - skin.GetVertex(b).m_vPosition, corner - skin.GetVertex(c).m_vPosition)
                   .LengthSquared() > c_fMinSquaredArea;
    };
    const auto keep = [&](std::span<const int> face, std::vector<int>& faces)
    {
        for (const int index : face)
        {
            if (newIndices[index] < 0)
            {
                // The new index is the size of the list before the push, so the two statements
                // must stay in this order.
                newIndices[index] = static_cast<int>(result.m_vSourceVertices.size());
                result.m_vSourceVertices.push_back(index);
            }
            faces.push_back(newIndices[index]);
        }
    };

    // Indices left over after the last full group of three are ignored.
    for (int first = 0; first + 3 <= skin.GetIndexCount(); first += 3)
    {
        const auto face = skin.GetIndices().subspan(first, 3);
        if (hasArea(face[0], face[1], face[2]))
        {
            keep(face, result.m_vTriangles);
        }
    }
    for (int first = 0; first + 4 <= skin.GetQuadIndexCount(); first += 4)
    {
        const auto face = skin.GetQuadIndices().subspan(first, 4);
        // Three triangles around corner 0 are enough. If all of them are flat, the other corners
        // lie on one line through corner 0, and the quad has no area. A quad with two equal
        // corners still passes if the remaining triangle has an area.
        if (hasArea(face[0], face[1], face[2]) || hasArea(face[0], face[1], face[3]) ||
            hasArea(face[0], face[2], face[3]))
        {
            keep(face, result.m_vQuads);
        }
    }
    return result;
}

/// One vertex of a growth frame, as it lies in the file.
struct SFrameVertex
{
    KivVec3 m_vAnchor;
    KivVec3 m_vOffset;
    KivVec3 m_vLodOffset;
    KivVec3 m_vNormal;
    KivVec3 m_vTangent;
    KivVec3 m_vBinormal;
    KivVector2 m_vTexcoord;
    KivVector2 m_vDetailTexcoord;
    KivVec4 m_vWindBranch;
    KivVec3 m_vWindNonBranch;
    int32_t m_iBoneId;
    float m_fShade;
    KivVec3 m_vBlendTexcoord;
    KivVector2 m_vBlendDetailTexcoord;
    // Holds four bytes of the layout, so that the growth vector begins at byte 148. No text column
    // refers to it.
    int32_t m_iUnused = 0;
    KivVec3 m_vGrowthVector;
};

// Forty values of four bytes: a change that adds a field or padding stops the build here.
static_assert(sizeof(SFrameVertex) == 160);

/// The offsets are measured from `origin`.
std::vector<SFrameVertex> GatherVertices(const CSkin& skin, std::span<const int> sources,
                                         const KivVec3& origin, const SSkinExportOptions& options)
{
    std::vector<SFrameVertex> records;
    records.reserve(sources.size());
    for (const int source : sources)
    {
        const SSkinVertex& vertex = skin.GetVertex(source);
        const SSkinVertexExtra& extra = skin.GetExtra(source);
        // The list in the options counts only if it has one entry for each vertex of the skin.
        // With any other length, an empty list for a skin with vertices included, the vertex keeps
        // its own bone.
        const bool ownBone =
            options.m_vBoneIds.size() != static_cast<size_t>(skin.GetVertexCount());
        // The records follow `sources`, while the bone list is indexed by the source vertex,
        // because it is as long as the uncompacted skin.
        records.push_back(
            {.m_vAnchor = skin.GetAnchor(),
             .m_vOffset = vertex.m_vPosition - origin,
             .m_vLodOffset = vertex.m_vLodPosition - origin,
             .m_vNormal = vertex.m_vNormal,
             .m_vTangent = vertex.m_vTangent,
             .m_vBinormal = vertex.m_vBinormal,
             .m_vTexcoord = vertex.m_vTexcoord,
             .m_vDetailTexcoord = vertex.m_vDetailTexcoord,
             .m_vWindBranch = vertex.m_vWindBranch,
             .m_vWindNonBranch = {vertex.m_vWindNonBranch.x, vertex.m_vWindNonBranch.y,
                                  vertex.m_fWindNonBranchZ},
             .m_iBoneId = ownBone ? extra.m_iBoneId : options.m_vBoneIds[source],
             .m_fShade = skin.IsUnshaded()
                             ? 1.0f
                             : options.m_sOcclusion.Shade(extra.m_sOcclusion.m_fVisibility),
             .m_vBlendTexcoord = vertex.m_vBranchBlendTexcoord,
             .m_vBlendDetailTexcoord = vertex.m_vBranchBlendDetailTexcoord,
             .m_vGrowthVector = extra.m_vGrowthVector});
    }
    return records;
}

// Selects how a column is formatted: plain numbers, numbers less the origin, or integers that are
// shifted by one.
enum class EColumnKind
{
    Number,
    Position, ///< Written as its offset from the origin.
    Bone
};

/// The columns of one field: `m_strName` followed by each letter of `m_strComponents`, if any.
struct SColumnGroup
{
    const char* m_strName;
    std::string_view m_strComponents;
    // In bytes from the start of SFrameVertex; the components follow it as consecutive floats.
    size_t m_uiOffset;
    EColumnKind m_eKind = EColumnKind::Number;
};

// The order here is the order of the elements in the file. The two blend groups must stay at the
// end, since their 3 + 2 columns are cut off as a block when blending is not wanted.
constexpr SColumnGroup c_aColumnGroups[] = {
    {"Anchor", "XYZ", offsetof(SFrameVertex, m_vAnchor)},
    {"Offset", "XYZ", offsetof(SFrameVertex, m_vOffset), EColumnKind::Position},
    {"LodOffset", "XYZ", offsetof(SFrameVertex, m_vLodOffset), EColumnKind::Position},
    {"Normal", "XYZ", offsetof(SFrameVertex, m_vNormal)},
    {"Tangent", "XYZ", offsetof(SFrameVertex, m_vTangent)},
    {"Binormal", "XYZ", offsetof(SFrameVertex, m_vBinormal)},
    {"Texcoord", "UV", offsetof(SFrameVertex, m_vTexcoord)},
    {"DetailTexcoord", "UV", offsetof(SFrameVertex, m_vDetailTexcoord)},
    {"WindBranch", "XYZW", offsetof(SFrameVertex, m_vWindBranch)},
    {"WindNonBranch", "XYZ", offsetof(SFrameVertex, m_vWindNonBranch)},
    {"AmbientOcclusion", "", offsetof(SFrameVertex, m_fShade)},
    {"BoneID", "", offsetof(SFrameVertex, m_iBoneId), EColumnKind::Bone},
    {"BranchBlendTexCoord", "UVW", offsetof(SFrameVertex, m_vBlendTexcoord)},
    {"BranchBlendDetailTexCoord", "UV", offsetof(SFrameVertex, m_vBlendDetailTexcoord)},
};

/// The last ones.
constexpr size_t c_uiBlendColumnCount = 5;

// A group expanded to a single component, with its tags built beforehand so that formatting only
// appends them.
struct SColumn
{
    std::string m_strStartTag;
    std::string m_strEndTag;
    std::string m_strEmptyTag;
    size_t m_uiOffset;
    // Picks the coordinate of the origin that is subtracted from a position column.
    int m_iComponent;
    EColumnKind m_eKind;
};

// The list is built on the first call and lives until the program ends, so deferred parts can hold
// spans into it. The table gives 36 columns, of which 31 remain without blending.
std::span<const SColumn> GetColumns(bool withBlend)
{
    static const std::vector<SColumn> columns = []
    {
        std::vector<SColumn> all;
        for (const SColumnGroup& group : c_aColumnGroups)
        {
            // A group without letters still makes one column, named as the group itself: the
            // substring of an empty view at 0 is empty.
            for (size_t i = 0; i < std::max<size_t>(group.m_strComponents.size(), 1); ++i)
            {
                const std::string name =
                    group.m_strName + std::string(group.m_strComponents.substr(i, 1));
                all.push_back({"<" + name + ">", "</" + name + ">", "<" + name + " />",
                               group.m_uiOffset + i * sizeof(float), static_cast<int>(i),
                               group.m_eKind});
            }
        }
        return all;
    }();
    return std::span(columns).first(columns.size() - (withBlend ? 0 : c_uiBlendColumnCount));
}

/// A copy of all that a raw file shows of a skin, kept until the file is saved.
struct SRawSkin
{
    /// Positions are as stored, for the origin to be subtracted in double precision.
    std::vector<SFrameVertex> m_vVertices;
    // Zero for a relative skin, whose positions are written as stored.
    KivVec3 m_vOrigin;
    std::vector<int> m_vTriangles;
    std::vector<int> m_vQuads;
};

void AppendNumbers(std::string& markup, const SRawSkin& skin, const SColumn& column)
{
    const double origin =
        column.m_eKind == EColumnKind::Position ? skin.m_vOrigin[column.m_iComponent] : 0.0;

    // Most columns repeat their values, and copying a number is faster than formatting it.
    float previous = NAN;
    // Where the text of the last formatted number lies in `markup`, its trailing space included.
    // These are indices rather than pointers, so they stay good when the string grows and moves.
    size_t start = 0;
    size_t length = 0;
    for (const SFrameVertex& vertex : skin.m_vVertices)
    {
        // The offset counts bytes, hence the step through a char pointer before the value is read
        // as a float.
        const float value = *reinterpret_cast<const float*>(reinterpret_cast<const char*>(&vertex) +
                                                            column.m_uiOffset);
        // Stored values are compared before the origin is subtracted. The origin is the same for
        // the whole column, so equal values have equal text. The initial NAN equals nothing, which
        // makes the first vertex go through formatting.
        if (value == previous)
        {
            // For the values 1, 1, 1 the text "1 " is formatted once and then copied twice from
            // the same place. A string may append a part of itself.
            markup.append(markup, start, length);
            continue;
        }
        previous = value;
        start = markup.size();
        AppendGcvt(markup, value - origin);
        markup += ' ';
        length = markup.size() - start;
    }
}

// The markup of a part takes the place of one line of the document, so its elements are separated
// by line ends, as the document's own elements are, and the last one has none.

void AppendColumns(std::string& markup, const SRawSkin& skin, std::span<const SColumn> columns)
{
    for (const SColumn& column : columns)
    {
        if (&column != &columns.front())
        {
            markup += '\n';
        }
        // A skin without vertices still gets each of its elements, in the short form.
        if (skin.m_vVertices.empty())
        {
            markup += column.m_strEmptyTag;
            continue;
        }
        markup += column.m_strStartTag;
        if (column.m_eKind == EColumnKind::Bone)
        {
            for (const SFrameVertex& vertex : skin.m_vVertices)
            {
                // Bone 0 means none and is written as -1, and bone 1 as 0. The wider type keeps
                // the subtraction from overflowing at the smallest int. The binary file has the
                // ids without this shift.
                AppendInt(markup, int64_t{vertex.m_iBoneId} - 1);
                markup += ' ';
            }
        }
        else
        {
            AppendNumbers(markup, skin, column);
        }
        markup += column.m_strEndTag;
    }
}

void AppendFaces(std::string& markup, std::string_view name, std::span<const int> indices)
{
    // This also guards the search for the maximum below, which needs at least one index.
    if (indices.empty())
    {
        return;
    }

    markup.append("<").append(name).append(" Count=\"");
    // Counts indices and not faces: two triangles give 6.
    AppendInt(markup, std::ssize(indices));
    markup += "\" Max=\"";
    AppendInt(markup, std::ranges::max(indices));
    markup += "\">";
    for (const int index : indices)
    {
        AppendInt(markup, index);
        markup += ' ';
    }
    markup.append("</").append(name).append(">");
}

// Formatting is only queued here. The queued functions share ownership of the copied skin, so they
// do not depend on the CSkin or on this call.
void WriteVertices(KivXMLInterface& xml, const std::shared_ptr<const SRawSkin>& skin,
                   bool withBlend)
{
    const size_t vertexCount = skin->m_vVertices.size();
    const std::span<const SColumn> columns = GetColumns(withBlend);
    // The limit itself is still a small skin: 2000 vertices make one part with all columns, 2001
    // make one part for each column.
    const size_t runLength = vertexCount > c_uiLargeSkin ? 1 : columns.size();

    xml.BeginChild("Vertices");
    xml.SetIntAttribute("Count", static_cast<int>(vertexCount));
    for (size_t first = 0; first < columns.size(); first += runLength)
    {
        // For 3000 vertices a part holds one column and is announced as 3000 * 1 * 8 = 24000
        // bytes.
        xml.WriteDeferred(vertexCount * runLength * c_uiBytesPerNumber,
                          [skin, run = columns.subspan(first, runLength)](std::string& markup)
                          { AppendColumns(markup, *skin, run); });
    }
    xml.Parent();
}

void WriteFaces(KivXMLInterface& xml, const std::shared_ptr<const SRawSkin>& skin)
{
    // A deferred part stands for a line of the document, so none is started when there is nothing
    // to put in it.
    if (skin->m_vTriangles.empty() && skin->m_vQuads.empty())
    {
        return;
    }
    xml.WriteDeferred((skin->m_vTriangles.size() + skin->m_vQuads.size()) * c_uiBytesPerNumber,
                      [skin](std::string& markup)
                      {
                          AppendFaces(markup, "Indices", skin->m_vTriangles);
                          // The line end belongs between the two elements, so it is added only
                          // when both are written.
                          if (!skin->m_vTriangles.empty() && !skin->m_vQuads.empty())
                          {
                              markup += '\n';
                          }
                          AppendFaces(markup, "QuadIndices", skin->m_vQuads);
                      });
}

} // namespace

void CSkin::WriteRawExport(KivXMLInterface& xml, const SSkinExportOptions& options) const
{
    // Nothing is written in this mode, not even empty elements.
    if (KivSysApp::Get().IsExportingGrowthSequence())
    {
        return;
    }

    SCompactedSkin compacted = Compact(*this);
    // The gathered records get a zero origin, which leaves the positions as stored; AppendNumbers
    // subtracts m_vOrigin later. The index lists are moved, since `compacted` is not needed
    // afterwards.
    const auto skin = std::make_shared<const SRawSkin>(
        SRawSkin{.m_vVertices = GatherVertices(*this, compacted.m_vSourceVertices, {}, options),
                 .m_vOrigin = options.m_bRelative ? KivVec3() : m_vAnchor,
                 .m_vTriangles = std::move(compacted.m_vTriangles),
                 .m_vQuads = std::move(compacted.m_vQuads)});
    WriteVertices(xml, skin, options.m_bWithBlend);
    WriteFaces(xml, skin);
}

// Unlike the text export, this subtracts the origin while gathering, and the records contain the
// blend fields whatever m_bWithBlend says.
void CSkin::WriteRawBinary(SRawBinaryFile& file, const SSkinExportOptions& options) const
{
    const SCompactedSkin compacted = Compact(*this);
    const KivVec3 origin = options.m_bRelative ? KivVec3() : m_vAnchor;
    // The lists go out as vertices, triangles, quads. Whatever reads the file depends on that
    // order.
    file.WriteList(GatherVertices(*this, compacted.m_vSourceVertices, origin, options));
    file.WriteList(compacted.m_vTriangles);
    file.WriteList(compacted.m_vQuads);
}
