// CSkin: handing the geometry to render batches, to buffers and straight to OpenGL.

#include "gl/GlGuards.h"
#include "gl/KivImmediateModeBuffer.h"
#include "math/KivMatrix4.h"
#include "nodes/Skin.h"

#include <cassert>

namespace
{

/// The texture units on which the shaders expect the parts of a vertex.
enum ELayer : int
{
    // Units count from 0 in this order, which puts DetailLayer on 3 and AnchorLayer on 7. An entry
    // added in the middle would move those after it to other units.
    BaseLayer,
    TangentLayer,
    BinormalLayer,
    DetailLayer,
    LodLayer,
    BlendLayer,
    WindLayer,
    AnchorLayer
};

// Packs two pairs into one coordinate set, the first in xy and the second in zw, so that both take
// a single unit.
KivVec4 Join(const KivVector2& first, const KivVector2& second)
{
    return {first.x, first.y, second.x, second.y};
}

void DrawFrameLine(const KivVec3& base, const KivVec3& reach, const KivVec3& color)
{
    GlColor(color);
    GlVertex(base);
    GlVertex(base + reach);
}

} // namespace

void CSkin::FillBatch(KivImmediateModeBuffer* buffer) const
{
    if (!buffer || !HasSurface())
    {
        return;
    }

    // Read before any vertex is added, because the skin's indices count from its own first vertex.
    // If the buffer already holds 100, index 3 goes in as 103.
    const int firstVertex = buffer->GetNumVertices();
    for (const SSkinVertex& vertex : m_vVertices)
    {
        SubmitVertex(*buffer, vertex);
    }
    // May be quads or triangles, so the buffer must be drawn with the primitive that fits.
    for (const int index : GetFaceIndices())
    {
        buffer->AddIndex(firstVertex + index);
    }
}

void CSkin::SubmitVertex(KivImmediateModeBuffer& buffer, const SSkinVertex& vertex) const
{
    buffer.Color4(1.0f, 1.0f, 1.0f, 1.0f);
    buffer.Normal3v(vertex.m_vNormal);
    buffer.TexCoord4v(BaseLayer, Join(vertex.m_vTexcoord, vertex.m_vWindNonBranch));
    buffer.TexCoord3v(TangentLayer, vertex.m_vTangent);
    buffer.TexCoord3v(BinormalLayer, vertex.m_vBinormal);
    buffer.TexCoord3v(BlendLayer, vertex.m_vBranchBlendTexcoord);
    buffer.TexCoord4v(DetailLayer,
                      Join(vertex.m_vDetailTexcoord, vertex.m_vBranchBlendDetailTexcoord));
    buffer.TexCoord4v(WindLayer, vertex.m_vWindBranch);
    // The fourth component carries the z of the non-branch wind, whose x and y travel in the base
    // layer.
    buffer.TexCoord4v(AnchorLayer, {m_vAnchor, vertex.m_fWindNonBranchZ});
    buffer.TexCoord3v(LodLayer, vertex.m_vLodPosition);
    buffer.Vertex3v(m_bBatchRelative ? vertex.m_vPosition - m_vAnchor : vertex.m_vPosition);
}

void CSkin::DrawImmediate(bool withSurface, bool withAnchor) const
{
    const KivVec3 origin = GetOrigin();
    for (const int index : GetFaceIndices())
    {
        const SSkinVertex& vertex = m_vVertices[index];
        if (withSurface || withAnchor)
        {
            GlNormal(vertex.m_vNormal);
            glMultiTexCoord4fv(GL_TEXTURE0 + BaseLayer,
                               Join(vertex.m_vTexcoord, vertex.m_vWindNonBranch).Data());
        }
        if (withAnchor)
        {
            glMultiTexCoord3fv(GL_TEXTURE0 + AnchorLayer, m_vAnchor.Data());
        }
        glMultiTexCoord4fv(GL_TEXTURE0 + WindLayer, vertex.m_vWindBranch.Data());
        glMultiTexCoord3fv(GL_TEXTURE0 + LodLayer, (vertex.m_vLodPosition + origin).Data());
        // In OpenGL the position emits the vertex with the attributes current at that moment, so
        // it must come last.
        GlVertex(vertex.m_vPosition + origin);
    }
}

// With `withAnchor` the anchor is added even if the skin is not relative. The transform acts on
// the stored position before that.
void CSkin::DrawVertexFrames(float size, bool withAnchor, const KivMatrix4* transform) const
{
    constexpr KivVec3 red = c_vecUnitX;
    constexpr KivVec3 green = c_vecUnitY;
    constexpr KivVec3 blue = c_vecUnitZ;

    const KivVec3 origin = withAnchor ? m_vAnchor : GetOrigin();
    for (const SSkinVertex& vertex : m_vVertices)
    {
        const KivGlPrimitiveGuard lines(GL_LINES);
        const KivVec3 base = origin + (transform ? transform->TransformPoint(vertex.m_vPosition)
                                                 : vertex.m_vPosition);
        DrawFrameLine(base, vertex.m_vNormal * (size / 2.0f), blue);
        DrawFrameLine(base, vertex.m_vTangent * (size / 4.0f), red);
        DrawFrameLine(base, vertex.m_vBinormal * (size / 4.0f), green);
    }
}

// Writes anchor and shade back into the skin's own vertices, so a later call with `keepStored`
// reuses them.
void CSkin::CopyToBatch(std::span<SSkinVertex> destination, KivBox& bounds, bool keepStored)
{
    assert(destination.size() >= m_vVertices.size());

    // Either switch is enough to turn shading off; the shade is then 1.
    const bool shaded = !m_bUnshaded && !m_bNoOcclusion;
    for (size_t i = 0; i < m_vVertices.size(); ++i)
    {
        SSkinVertex& vertex = m_vVertices[i];
        if (!keepStored)
        {
            vertex.m_vAnchor = m_vAnchor;
            vertex.m_fAmbientOcclusion =
                shaded ? m_sOcclusionParams.Shade(m_vExtras[i].m_sOcclusion.m_fVisibility) : 1.0f;
        }
        destination[i] = vertex;
        if (m_bBatchRelative)
        {
            // Subtracted from the copy alone; on the stored vertex the shift would add up with
            // each call.
            destination[i].m_vPosition -= m_vAnchor;
        }
    }

    if (m_cBounds.IsValid())
    {
        bounds.Extend(m_cBounds);
    }
}
