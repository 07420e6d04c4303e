/*
 * Builds interleaved vertices word by word and hands them to OpenGL. Setters write into
 * `m_vCurrent` at the offsets in `m_aLayout`, and each vertex appends a copy of it to
 * `m_vVertices`. `FinishVertices` may move the collected words into a vertex buffer, after which
 * the arrays are bound by offset instead of by address. The layout and `m_vCurrent` must always
 * change together, because one indexes the other and the size of `m_vCurrent` is the stride.
 */
#include "gl/KivImmediateModeBuffer.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "math/PackedColor.h"

#include <cstring>

namespace
{
constexpr size_t c_uiWordBytes = sizeof(uint32_t);
constexpr int c_iPositionSize = 4;
constexpr int c_iColorChannels = 4;
// Four channels packed into one word, so a colour has a size of 1 in the layout.
constexpr std::array c_auiDefaultColor = {PackColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)};
constexpr std::array c_afDefaultNormal = {0.0f, 0.0f, 1.0f};
} // namespace

KivImmediateModeBuffer::KivImmediateModeBuffer(int expectedVertices)
    : m_nReserveCount(expectedVertices)
{
}

void KivImmediateModeBuffer::Reset()
{
    ResetIndices();
    DropUpload();
    // With all sizes back at 0, the next fill carries only the parts it sets itself.
    m_aLayout = {};
    m_vCurrent.clear();
    m_vVertices.clear();
    m_nNumVertices = 0;
}

void KivImmediateModeBuffer::DropUpload()
{
    // The count is cleared only if the vertices were in the buffer; otherwise it still describes
    // those in `m_vVertices`.
    if (m_cVertexBuffer.GetName() != 0)
    {
        m_cVertexBuffer.Reset();
        m_nNumVertices = 0;
    }
}

template <typename TWord, size_t Size>
void KivImmediateModeBuffer::SetPart(int part, const std::array<TWord, Size>& values)
{
    static_assert(sizeof(TWord) == c_uiWordBytes);
    // Parts grow but never shrink. Two coordinates given to a layer of four overwrite the first
    // two words and leave the others.
    if (m_aLayout[part].m_nSize < static_cast<int>(Size))
    {
        WidenPart(part, Size);
    }
    std::memcpy(&m_vCurrent[m_aLayout[part].m_iOffset], values.data(), sizeof(values));
}

// Callers set all parts before their first vertex, so there is hardly ever a vertex to rewrite.
void KivImmediateModeBuffer::WidenPart(int part, int size)
{
    // Uploaded vertices no longer have a copy here to rewrite, so they are given up.
    DropUpload();

    // Zeros suit texture coordinates, which may grow in steps. Colour and normal go from nothing
    // to full size at once, so their defaults fill the whole addition.
    std::vector<uint32_t> added(size - m_aLayout[part].m_nSize, 0);
    if (part == Color)
    {
        std::memcpy(added.data(), c_auiDefaultColor.data(), sizeof(c_auiDefaultColor));
    }
    else if (part == Normal)
    {
        std::memcpy(added.data(), c_afDefaultNormal.data(), sizeof(c_afDefaultNormal));
    }

    // The end of the part in the old layout. With position (4 words), colour (1) and a layer at
    // offset 5, a new normal goes in at 5 and pushes the layer to 8.
    const int gap = m_aLayout[part].m_iOffset + m_aLayout[part].m_nSize;
    const auto oldWords = std::ssize(m_vCurrent);
    if (!m_vVertices.empty())
    {
        std::vector<uint32_t> widened;
        // Every stored vertex has the old stride, so the steps land exactly on the end.
        for (auto vertex = m_vVertices.begin(); vertex != m_vVertices.end(); vertex += oldWords)
        {
            widened.insert(widened.end(), vertex, vertex + gap);
            widened.insert(widened.end(), added.begin(), added.end());
            widened.insert(widened.end(), vertex + gap, vertex + oldWords);
        }
        m_vVertices = std::move(widened);
    }
    m_vCurrent.insert(m_vCurrent.begin() + gap, added.begin(), added.end());

    m_aLayout[part].m_nSize = size;
    // Absent parts are moved as well, so that their offset is right when they are first set.
    for (int later = part + 1; later < PartCount; ++later)
    {
        m_aLayout[later].m_iOffset += static_cast<int>(added.size());
    }
}

void KivImmediateModeBuffer::Vertex3(float x, float y, float z)
{
    SetPart(Position, std::array{x, y, z, 1.0f});
    // An empty vector means a new fill, possibly after an upload, whose vertices and count must go
    // first. Reserving waits until the position is set, because only then is the stride complete:
    // 100 expected vertices with a colour take 100 × 5 words.
    if (m_vVertices.empty())
    {
        DropUpload();
        m_vVertices.reserve(std::max(m_nReserveCount, 0) * m_vCurrent.size());
    }
    m_vVertices.insert(m_vVertices.end(), m_vCurrent.begin(), m_vCurrent.end());
    ++m_nNumVertices;
}

void KivImmediateModeBuffer::Normal3(float x, float y, float z)
{
    SetPart(Normal, std::array{x, y, z});
}

void KivImmediateModeBuffer::Color4(float red, float green, float blue, float alpha)
{
    SetPart(Color, std::array{PackColorRGBA(red, green, blue, alpha)});
}

template <size_t Size>
void KivImmediateModeBuffer::SetLayer(const char* operation, int layer,
                                      const std::array<float, Size>& values)
{
    // The layer is added to an index into the layout: -1 would hit the normal, and 8 would give
    // 11, one past the last part.
    if (layer < 0 || layer >= c_iTexCoordLayerCount)
    {
        KivPrintf("<warning> Texture layer %d passed to %s exceeds range of [%d,%d]\n", layer,
                  operation, 0, c_iTexCoordLayerCount - 1);
        return;
    }
    SetPart(FirstLayer + layer, values);
}

void KivImmediateModeBuffer::TexCoord2(int layer, float s, float t)
{
    SetLayer("TexCoord2", layer, std::array{s, t});
}

void KivImmediateModeBuffer::TexCoord3(int layer, float s, float t, float r)
{
    SetLayer("TexCoord3", layer, std::array{s, t, r});
}

void KivImmediateModeBuffer::TexCoord3v(int layer, const KivVec3& coordinates)
{
    SetLayer("TexCoord3v", layer, std::array{coordinates.x, coordinates.y, coordinates.z});
}

void KivImmediateModeBuffer::TexCoord4(int layer, float s, float t, float r, float q)
{
    SetLayer("TexCoord4", layer, std::array{s, t, r, q});
}

void KivImmediateModeBuffer::TexCoord4v(int layer, const KivVec4& coordinates)
{
    SetLayer("TexCoord4v", layer,
             std::array{coordinates.x, coordinates.y, coordinates.z, coordinates.w});
}

void KivImmediateModeBuffer::FinishVertices()
{
    if (m_vVertices.empty() || !KivSysApp::Get().UseVertexBuffers())
    {
        return;
    }
    // Without a successful upload the words stay here and can be drawn from memory. The vertex
    // count is left alone, since it also has to describe uploaded vertices.
    if (Upload(m_cVertexBuffer, GL_ARRAY_BUFFER, m_vVertices.data(),
               m_vVertices.size() * c_uiWordBytes))
    {
        m_vVertices.clear();
    }
}

int KivImmediateModeBuffer::GetStride() const
{
    return static_cast<int>(m_vCurrent.size() * c_uiWordBytes);
}

const void* KivImmediateModeBuffer::AddressOf(int part) const
{
    const int offset = m_aLayout[part].m_iOffset;
    const bool isUploaded = m_cVertexBuffer.GetName() != 0;
    // With a vertex buffer bound, GL takes the offset into it in the place of a pointer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return isUploaded ? reinterpret_cast<const void*>(offset * c_uiWordBytes)
                      : m_vVertices.data() + offset;
}

// Only some drivers treat the generic attributes and the conventional arrays as the same thing, so
// a program is sent both.
void KivImmediateModeBuffer::BindVertexArrays() const
{
    // This must precede the pointer calls, as GL notes the bound buffer at each of them. Binding 0
    // makes it take the pointers as memory addresses.
    if (GLEW_VERSION_1_5)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_cVertexBuffer.GetName());
    }
    const bool forProgram = IsGlProgramBound();
    BindConventionalArrays(forProgram);
    if (forProgram)
    {
        BindGenericArrays();
    }
}

void KivImmediateModeBuffer::BindConventionalArrays(bool forProgram) const
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(c_iPositionSize, GL_FLOAT, GetStride(), AddressOf(Position));
    if (m_aLayout[Color].m_nSize > 0)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(c_iColorChannels, GL_UNSIGNED_BYTE, GetStride(), AddressOf(Color));
    }
    if (m_aLayout[Normal].m_nSize > 0)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, GetStride(), AddressOf(Normal));
    }

    // The fourth component carries data for shaders; the fixed pipeline would divide by it.
    const int maxSize = forProgram ? 4 : 3;
    // Without texture units there is only one set of coordinates, so layers above 0 are not sent.
    const bool hasUnits = GLEW_VERSION_1_3;
    for (int layer = 0; layer < (hasUnits ? c_iTexCoordLayerCount : 1); ++layer)
    {
        const int size = m_aLayout[FirstLayer + layer].m_nSize;
        if (size == 0)
        {
            continue;
        }
        if (hasUnits)
        {
            glClientActiveTexture(GL_TEXTURE0 + layer);
        }
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(std::min(size, maxSize), GL_FLOAT, GetStride(),
                          AddressOf(FirstLayer + layer));
    }
    if (hasUnits)
    {
        // The chosen unit is lasting state; later texture coordinate calls would otherwise go to
        // the last layer.
        glClientActiveTexture(GL_TEXTURE0);
    }
}

void KivImmediateModeBuffer::BindGenericArrays() const
{
    const auto bind = [this](int part, int attribute)
    {
        if (m_aLayout[part].m_nSize == 0)
        {
            return;
        }
        const bool isPacked = part == Color;
        glEnableVertexAttribArray(attribute);
        // A packed colour is passed as four bytes and normalised, so 255 reaches the shader as
        // 1.0. Coordinates keep all their components here.
        glVertexAttribPointer(attribute, isPacked ? c_iColorChannels : m_aLayout[part].m_nSize,
                              isPacked ? GL_UNSIGNED_BYTE : GL_FLOAT, isPacked, GetStride(),
                              AddressOf(part));
    };
    bind(Position, c_iPositionAttribute);
    bind(Color, c_iColorAttribute);
    bind(Normal, c_iNormalAttribute);
    for (int layer = 0; layer < c_iTexCoordLayerCount; ++layer)
    {
        bind(FirstLayer + layer, c_iFirstTexCoordAttribute + layer);
    }
}
