/*
 * Adds marker vertices to the line and point buffers, closes what was filled, and draws it with
 * one indexed call for each buffer that holds something. Markers go in first, then `Finish`
 * prepares the buffers, then `Draw` may run. Both marker kinds share one vertex routine, so they
 * carry the same layers.
 */
#include "nodes/ImmediateBufferSet.h"

namespace
{

constexpr int c_iTangentLayer = 1;
constexpr int c_iBinormalLayer = 2;
constexpr int c_iWindLayer = 6;

void AddMarkerVertex(KivImmediateModeBuffer& buffer, const KivVec3& position, float alpha,
                     const KivVec4& wind)
{
    // A shader would read an absent layer as (0, 0, 0, 1).
    for (const int layer : {0, 3, 4, 5, 7})
    {
        buffer.TexCoord4v(layer, {});
    }
    buffer.TexCoord3v(c_iTangentLayer, c_vecUnitX);
    buffer.TexCoord3v(c_iBinormalLayer, c_vecUnitY);
    buffer.TexCoord4v(c_iWindLayer, wind);
    buffer.Normal3v(c_vecUnitZ);
    buffer.Color4(1.0f, 1.0f, 1.0f, alpha);

    // The count before the vertex is added is the index that it will get, 0 for the first, so this
    // has to come before `Vertex3v`.
    buffer.AddIndex(buffer.GetNumVertices());
    buffer.Vertex3v(position);
}

} // namespace

void SImmediateBufferSet::Finish()
{
    for (KivImmediateModeBuffer* buffer : {&m_cSurfaces, &m_cLines, &m_cPoints})
    {
        if (buffer->IsEmpty())
        {
            buffer->Reset();
        }
        else
        {
            buffer->FinishVertices();
            buffer->FinishIndices();
        }
    }
}

void SImmediateBufferSet::Reset()
{
    m_cSurfaces.Reset();
    m_cLines.Reset();
    m_cPoints.Reset();
}

void SImmediateBufferSet::Draw(bool quads)
{
    const auto draw = [](KivImmediateModeBuffer& buffer, KivPrimitive primitive)
    {
        if (!buffer.IsEmpty())
        {
            buffer.DrawIndexed(primitive);
        }
    };
    // The flag must match how the faces were indexed: four indices make a quad, three a triangle.
    draw(m_cSurfaces, quads ? KivPrimitive::Quads : KivPrimitive::Triangles);
    draw(m_cLines, KivPrimitive::Lines);
    draw(m_cPoints, KivPrimitive::Points);
}

void SImmediateBufferSet::AddMarkerLine(const KivVec3& start, const KivVec3& end, float alpha,
                                        const KivVec4& startWind, const KivVec4& endWind)
{
    // Lines are drawn from separate pairs of indices, so both ends are added even where two lines
    // meet.
    AddMarkerVertex(m_cLines, start, alpha, startWind);
    AddMarkerVertex(m_cLines, end, alpha, endWind);
}

void SImmediateBufferSet::AddMarkerPoint(const KivVec3& position, float alpha, const KivVec4& wind)
{
    AddMarkerVertex(m_cPoints, position, alpha, wind);
}
