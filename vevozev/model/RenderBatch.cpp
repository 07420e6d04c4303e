/*
 * Joins the vertices and face indices of many skins into shared arrays, so that a whole batch is
 * drawn with at most two calls: one for triangles or lines, one for quads. Append and Clear change
 * only the arrays in memory and mark the GL buffers as out of date; the next Draw that wants
 * buffers fills them through Upload. If that fails, Draw reads the same arrays from client memory.
 * DrawFixed feeds the fixed-function pipeline and always reads client memory.
 */
#include "model/RenderBatch.h"

#include "core/KivSysApp.h"
#include "gl/GlGuards.h"
#include "gl/KivGeometryBuffer.h"
#include "math/KivMatrix3.h"
#include "nodes/Skin.h"

#include <algorithm>
#include <cstddef>

namespace
{

struct SAttribute
{
    GLuint m_uiLocation;
    GLint m_nComponents;
    size_t m_uiOffset;
};

/// Those with four components take in the field that follows the named one.
constexpr SAttribute c_asAttributes[] = {
    {0, 4, offsetof(SSkinVertex, m_vPosition)},
    {8, 4, offsetof(SSkinVertex, m_vTexcoord)},
    {9, 3, offsetof(SSkinVertex, m_vTangent)},
    {10, 3, offsetof(SSkinVertex, m_vBinormal)},
    {11, 4, offsetof(SSkinVertex, m_vDetailTexcoord)},
    {12, 3, offsetof(SSkinVertex, m_vLodPosition)},
    {13, 3, offsetof(SSkinVertex, m_vBranchBlendTexcoord)},
    {14, 4, offsetof(SSkinVertex, m_vWindBranch)},
    {15, 4, offsetof(SSkinVertex, m_vAnchor)},
    {2, 3, offsetof(SSkinVertex, m_vNormal)},
};

/// With no vertices the addresses are offsets into the bound buffer.
void BindAttributes(const SSkinVertex* vertices)
{
    for (const SAttribute& attribute : c_asAttributes)
    {
        // The sum is made on integers, so one expression serves both cases: a null base leaves the
        // bare offset, a real one gives the field's address in the first vertex.
        const uintptr_t address = reinterpret_cast<uintptr_t>(vertices) + attribute.m_uiOffset;
        glEnableVertexAttribArray(attribute.m_uiLocation);
        // GL takes an offset into the bound buffer in the guise of a pointer.
        glVertexAttribPointer(
            attribute.m_uiLocation, attribute.m_nComponents, GL_FLOAT, GL_FALSE,
            sizeof(SSkinVertex),
            reinterpret_cast<const void*>(address)); // NOLINT(performance-no-int-to-ptr)
    }
}

/// From the buffer, unless that is 0.
void DrawElements(GLenum primitive, std::span<const uint32_t> indices, GLuint buffer = 0)
{
    if (indices.empty())
    {
        return;
    }

    const auto count = static_cast<GLsizei>(indices.size());
    if (buffer == 0)
    {
        glDrawElements(primitive, count, GL_UNSIGNED_INT, indices.data());
        return;
    }
    // With an element buffer bound, the last argument of the draw is an offset, so null means the
    // first index. The unbinding matters too: the client-memory path above binds nothing itself,
    // and would have its pointer taken for an offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glDrawElements(primitive, count, GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

template <typename T>
bool UploadArray(KivGlObject& buffer, GLenum target, const CBatchArray<T>& array)
{
    // An empty array counts as success and leaves old buffer contents in place; DrawElements goes
    // by the array's size and so never draws them.
    return array.empty() ||
           KivGeometryBuffer::Upload(buffer, target, array.data(), array.size() * sizeof(T));
}

GLenum GetPrimitive(CRenderBatch::EShape shape)
{
    return shape == CRenderBatch::EShape::Lines ? GL_LINES : GL_TRIANGLES;
}

} // namespace

void CRenderBatch::Append(CSkin& skin, bool keepStored)
{
    // Taken before the array grows, as a skin's indices count from its own first vertex. With 100
    // vertices already here, the skin's index 3 becomes 103.
    const size_t firstVertex = m_vVertices.size();
    skin.CopyToBatch(m_vVertices.Grow(skin.GetVertexCount()), m_cBounds, keepStored);

    const std::span<const int> faces = skin.GetFaceIndices();
    const std::span<uint32_t> indices =
        (skin.HasQuads() ? m_vQuads : m_vTriangles).Grow(faces.size());
    std::ranges::transform(faces, indices.begin(),
                           [firstVertex](int index)
                           { return static_cast<uint32_t>(firstVertex + index); });
    AddBounds(skin);
    m_bUploaded = false;
}

void CRenderBatch::AddBounds(const CSkin& skin)
{
    (skin.HasQuads() ? m_nQuads : m_nTriangles) += skin.GetFaceCount();
    if (skin.GetBounds().IsValid())
    {
        m_cBounds.Extend(skin.GetBounds());
    }
}

void CRenderBatch::Clear()
{
    m_vVertices.clear();
    m_vTriangles.clear();
    m_vQuads.clear();
    m_nTriangles = 0;
    m_nQuads = 0;
    m_cBounds = {};
    m_bUploaded = false;
}

bool CRenderBatch::Upload()
{
    if (m_bUploaded)
    {
        return true;
    }
    // Each array is tried, whatever became of those before it.
    const bool triangles = UploadArray(m_cTriangleBuffer, GL_ELEMENT_ARRAY_BUFFER, m_vTriangles);
    const bool quads = UploadArray(m_cQuadBuffer, GL_ELEMENT_ARRAY_BUFFER, m_vQuads);
    const bool vertices = UploadArray(m_cVertexBuffer, GL_ARRAY_BUFFER, m_vVertices);
    // One failure leaves the flag unset, so the next call tries all three again.
    m_bUploaded = triangles && quads && vertices;
    return m_bUploaded;
}

void CRenderBatch::Draw(EShape shape)
{
    if (IsEmpty())
    {
        return;
    }

    // All three arrays come from buffers or none does.
    const bool buffered = KivSysApp::Get().UseVertexBuffers() && Upload();
    const KivGlClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, buffered ? m_cVertexBuffer.GetName() : 0);
    BindAttributes(buffered ? nullptr : m_vVertices.data());
    // Each attribute has already recorded the buffer that was bound when its pointer was set, so
    // the draws below still find it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    DrawElements(GetPrimitive(shape), m_vTriangles, buffered ? m_cTriangleBuffer.GetName() : 0);
    DrawElements(GL_QUADS, m_vQuads, buffered ? m_cQuadBuffer.GetName() : 0);
}

void CRenderBatch::DrawFixed(EShape shape, const KivMatrix3* turn) const
{
    if (IsEmpty())
    {
        return;
    }

    const KivGlClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY})
    {
        glEnableClientState(array);
    }
    const SSkinVertex& first = m_vVertices.front();
    glVertexPointer(3, GL_FLOAT, sizeof(SSkinVertex), &first.m_vPosition);
    glNormalPointer(GL_FLOAT, sizeof(SSkinVertex), &first.m_vNormal);
    glTexCoordPointer(2, GL_FLOAT, sizeof(SSkinVertex), &first.m_vTexcoord);

    // Declared outside the block because GL keeps only the address and reads the positions during
    // the draws below.
    std::vector<KivVec3> placed;
    if (turn)
    {
        placed.reserve(m_vVertices.size());
        for (const SSkinVertex& vertex : m_vVertices)
        {
            // Positions are relative to the anchor, so the turn comes first: with no rotation, (1,
            // 0, 0) at anchor (0, 0, 5) lands on (1, 0, 5).
            placed.push_back(vertex.m_vAnchor + vertex.m_vPosition * *turn);
        }
        // Replaces only the position pointer. There is one placed position per vertex, in the same
        // order, so the indices, normals and texture coordinates still match.
        glVertexPointer(3, GL_FLOAT, sizeof(KivVec3), placed.data());
    }

    DrawElements(GetPrimitive(shape), m_vTriangles);
    DrawElements(GL_QUADS, m_vQuads);
}
