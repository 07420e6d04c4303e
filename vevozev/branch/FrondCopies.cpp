/*
 * Makes the second and later fronds of a part by turning the first about the path, slice by slice,
 * and repeating its faces with shifted indices. It relies on a skin that already has room for
 * every frond's vertices, and on the first frond's faces being the only ones in the lists. Each
 * copy fills its own block of vertices, in the order of the first.
 */
#include "branch/FrondBuilder.h"

#include <climits>

namespace
{
/// Which of the fronds of a part is being made.
struct SFrondCopy
{
    int m_iFirstVertex = 0;
    bool m_bMirrorsU = false;
    bool m_bCollapses = false; ///< The next level does not have it.
};

void CopySlice(CSkin& skin, const SSpinePoint& point, const SFrondCopy& copy, float degrees)
{
    KivMatrix3 rotation = KivMatrix3::Rotation(point.m_mFrame[AXIS_OUT], LimitTurn(degrees));
    rotation.Orthonormalize();

    for (int i = 0; i < point.m_iFrondRingCount; ++i)
    {
        const int source = point.m_iFrondRingStart + i;
        SSkinVertex& vertex = skin.GetVertex(copy.m_iFirstVertex + source);
        vertex = skin.GetVertex(source);
        vertex.m_vPosition =
            point.m_vPosition + (vertex.m_vPosition - point.m_vPosition) * rotation;
        // A frond that the next level lacks shrinks onto the path.
        vertex.m_vLodPosition = copy.m_bCollapses ? point.m_vPosition : vertex.m_vPosition;
        vertex.m_vNormal = vertex.m_vNormal * rotation;
        vertex.m_vBinormal = vertex.m_vBinormal * rotation;
        vertex.m_vTangent = vertex.m_vTangent * rotation;
        if (copy.m_bMirrorsU)
        {
            vertex.m_vTexcoord.x = 1.0f - vertex.m_vTexcoord.x;
        }

        SSkinVertexExtra& extra = skin.GetExtra(copy.m_iFirstVertex + source);
        extra = skin.GetExtra(source);
        // Growth has to point the same way relative to the turned frond as it did on the first.
        extra.m_vGrowthVector = extra.m_vGrowthVector * rotation;
    }
}

/// Appends the faces that lead both lists, moved on by `offset` vertices.
void RepeatFaces(CSkin& skin, int triangleIndices, int quadIndices, int offset)
{
    // The counts were taken before anything was appended, so the loop reads the first frond's
    // faces and not its own output.
    for (int i = 0; i < triangleIndices; i += 3)
    {
        skin.AddTriangle(skin.GetIndex(i) + offset, skin.GetIndex(i + 1) + offset,
                         skin.GetIndex(i + 2) + offset);
    }
    for (int i = 0; i < quadIndices; i += 4)
    {
        skin.AddQuad(skin.GetQuadIndex(i) + offset, skin.GetQuadIndex(i + 1) + offset,
                     skin.GetQuadIndex(i + 2) + offset, skin.GetQuadIndex(i + 3) + offset);
    }
}
} // namespace

void CopyFrondInstances(const SFrondBuild& build)
{
    const CSpineNode& node = build.m_cNode;
    const SSpinePart& part = build.GetBearer();
    CSkin& skin = build.GetStrips();
    // The vertex count covers all fronds: 120 vertices for 3 fronds make 40 each, and copy 2
    // starts at 80.
    const int frondVertices = skin.GetVertexCount() / part.m_iFrondCount;
    // Has to be read before the first copy adds its quads.
    const int quadIndices = skin.GetQuadIndexCount();

    // Going by the finest level keeps the copies in their places when a coarser one has fewer.
    const SNodePropertyValue spacing = node.Value(SSpineSlot::FrondSpacing);
    const int finestCount = node.GetLods().front().m_vParts[build.m_iPart].m_iFrondCount;
    // With 4 fronds at the finest level and a spacing of 1, the step is 45 degrees. A coarser
    // level with 2 fronds keeps those at 0 and 45 degrees, where the curve is 1.
    const float step = spacing.GetFloat() * 180.0f / static_cast<float>(finestCount);
    // Without a next level, no copy shrinks on account of its number. With a next count of 2,
    // copies 2 and 3 do.
    const int nextCount =
        build.m_pNextLod ? build.m_pNextLod->m_vParts[build.m_iPart].m_iFrondCount : INT_MAX;
    const bool alternates = node.GetChoice<EFrondFlip>(SSpineSlot::FrondFlip) != EFrondFlip::None;

    const std::span<const SSpinePoint> path = build.GetFrondPath();
    const float startPercent = path.front().m_fCumulativePercent;
    const float span = path.back().m_fCumulativePercent - startPercent;

    for (int number = 1; number < part.m_iFrondCount; ++number)
    {
        const SFrondCopy copy{.m_iFirstVertex = frondVertices * number,
                              .m_bMirrorsU = alternates && number % 2 == 1,
                              .m_bCollapses =
                                  build.DoesNextLevelDropFronds() || number >= nextCount};
        for (const SSpinePoint& point : path)
        {
            // The spacing curve runs over the frond range and not the whole path, so its start is
            // taken off first.
            const float along = SafeRatio(point.m_fCumulativePercent - startPercent, span);
            CopySlice(skin, point, copy, spacing.GetCurveValue(along) * step * number);
        }
        RepeatFaces(skin, part.m_iFrondIndexCount, quadIndices, copy.m_iFirstVertex);
    }
}
