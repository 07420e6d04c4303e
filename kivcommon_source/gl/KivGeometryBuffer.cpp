/*
 * Moves an index list from memory into a buffer object and draws it from whichever of the two
 * holds it. FinishIndices uploads and, on success, empties m_vIndices, so an empty list sends
 * DrawIndexed to the buffer and a filled one to Draw. Both paths refuse to draw when the highest
 * index lies beyond the vertices, and both bracket the subclass's BindVertexArrays with a push and
 * a pop of the client state. m_bArraysBound records an open push across a run of DrawIndexed
 * calls.
 */
#include "gl/KivGeometryBuffer.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"

#include <optional>

namespace
{
struct SIndexFormat
{
    GLenum m_eType;
    size_t m_uiBytes;
};

// The code is the position in the table, so the table must keep the order of KivPrimitive. A
// negative value turns into a huge size_t and is refused like 9 and above.
std::optional<GLenum> GlModeOf(KivPrimitive primitive)
{
    constexpr GLenum c_aeModes[] = {GL_POINTS,    GL_LINE_STRIP,     GL_LINE_LOOP,
                                    GL_LINES,     GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN,
                                    GL_TRIANGLES, GL_QUAD_STRIP,     GL_QUADS};
    const auto code = static_cast<size_t>(primitive);
    return code < std::size(c_aeModes) ? std::optional(c_aeModes[code]) : std::nullopt;
}

std::optional<SIndexFormat> FormatOf(KivIndexType type)
{
    constexpr SIndexFormat c_asFormats[] = {
        {GL_UNSIGNED_BYTE, 1}, {GL_UNSIGNED_SHORT, 2}, {GL_UNSIGNED_INT, 4}};
    const auto code = static_cast<size_t>(type);
    return code < std::size(c_asFormats) ? std::optional(c_asFormats[code]) : std::nullopt;
}

std::string DescribeUploadError(GLenum error, size_t size)
{
    if (error == GL_OUT_OF_MEMORY)
    {
        return KivFormat("OpenGL failed to allocate %.1f MB of video RAM\n",
                         static_cast<double>(size) / (1024 * 1024));
    }
    const GLubyte* text = gluErrorString(error);
    return text != nullptr ? reinterpret_cast<const char*>(text)
                           : KivFormat("OpenGL error %u\n", error);
}

/// Buffer objects are the one thing here that a bare OpenGL 1.1 driver lacks.
void BindIndexBuffer(GLuint name)
{
    if (GLEW_VERSION_1_5)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    }
}
} // namespace

int KivGeometryBuffer::GetNumIndices() const
{
    return m_vIndices.empty() ? m_nUploadedIndices : static_cast<int>(m_vIndices.size());
}

void KivGeometryBuffer::ResetIndices()
{
    m_vIndices.clear();
    m_cIndexBuffer.Reset();
    m_nUploadedIndices = 0;
    m_uiHighestIndex = 0;
}

bool KivGeometryBuffer::Upload(KivGlObject& buffer, uint32_t target, const void* bytes, size_t size)
{
    if (!GLEW_VERSION_1_5)
    {
        return false;
    }
    glBindBuffer(target, buffer.Create());
    // What earlier drawing left behind is not this upload's fault.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glBufferData(target, static_cast<GLsizeiptr>(size), bytes, GL_STATIC_DRAW);
    // Read before the unbinding, so that the error belongs to the allocation alone.
    const GLenum error = glGetError();
    glBindBuffer(target, 0);

    if (error != GL_NO_ERROR)
    {
        // Brings the name back to 0, so that the failed buffer is not bound later.
        buffer.Reset();
        KivSysApp::Get().HighSpeedRenderingFailed(DescribeUploadError(error, size));
    }
    return error == GL_NO_ERROR;
}

template <typename TIndex>
bool KivGeometryBuffer::UploadIndicesAs()
{
    // GL reads indices at the width named in glDrawElements, so they are copied into elements of
    // that width first.
    const std::vector<TIndex> narrowed(m_vIndices.begin(), m_vIndices.end());
    return Upload(m_cIndexBuffer, GL_ELEMENT_ARRAY_BUFFER, narrowed.data(),
                  narrowed.size() * sizeof(TIndex));
}

void KivGeometryBuffer::FinishIndices(KivIndexType type)
{
    if (m_vIndices.empty() || !KivSysApp::Get().UseVertexBuffers())
    {
        return;
    }

    bool isFinished = true;
    switch (type)
    {
    case KivIndexType::Bits8:
        isFinished = UploadIndicesAs<uint8_t>();
        break;
    case KivIndexType::Bits16:
        isFinished = UploadIndicesAs<uint16_t>();
        break;
    case KivIndexType::Bits32:
        isFinished = Upload(m_cIndexBuffer, GL_ELEMENT_ARRAY_BUFFER, m_vIndices.data(),
                            m_vIndices.size() * sizeof(uint32_t));
        break;
    default:
        KivPrintf("<error> Invalid switch/case in CQelvoGeometryBuffer::FinishIndices()");
    }

    m_eIndexType = type;
    // Counted while the list is still full; once it is cleared, GetNumIndices answers with this
    // number. After a failure it is 0 and the list stays for Draw.
    m_nUploadedIndices = isFinished ? GetNumIndices() : 0;
    if (isFinished)
    {
        m_vIndices.clear();
    }
}

void KivGeometryBuffer::DrawIndexed(KivPrimitive primitive, int first, int count, bool bindArrays,
                                    bool unbindArrays)
{
    if (!m_vIndices.empty())
    {
        Draw(primitive);
        return;
    }
    if (IsEmpty() || !AreIndicesInRange())
    {
        return;
    }

    // A later call of a run passes false here and relies on the arrays and the index buffer that
    // the first one bound.
    if (bindArrays)
    {
        BindArrays();
        BindIndexBuffer(m_cIndexBuffer.GetName());
    }
    DrawUploaded(primitive, first, count == c_iAllIndices ? m_nUploadedIndices : count);
    if (unbindArrays)
    {
        ReleaseArrays();
    }
}

void KivGeometryBuffer::DrawUploaded(KivPrimitive primitive, int first, int count) const
{
    const std::optional<GLenum> mode = GlModeOf(primitive);
    if (!mode)
    {
        KivPrintf("<error> Invalid primitive switch/case in CQelvoGeometryBuffer::DrawIndexed()\n");
    }
    const std::optional<SIndexFormat> format = FormatOf(m_eIndexType);
    if (!format)
    {
        KivPrintf("<error> Invalid index type switch/case in CQelvoGeometryBuffer::DrawIndexed() - "
                  "FinishIndices() not called?\n");
    }
    if (mode && format && m_bArraysBound && first >= 0 && first < m_nUploadedIndices && count > 0)
    {
        // With an index buffer bound, GL takes the offset into it in the place of a pointer.
        const auto offset = static_cast<uintptr_t>(first) * format->m_uiBytes;
        // The count is cut at the end of the buffer: with 12 indices of 16 bits, first 8 and count
        // 10 draw 4, from byte 16.
        glDrawElements(*mode, std::min(count, m_nUploadedIndices - first), format->m_eType,
                       reinterpret_cast<const void*>(offset)); // NOLINT(performance-no-int-to-ptr)
    }
}

bool KivGeometryBuffer::Draw(KivPrimitive primitive)
{
    if (m_vIndices.empty())
    {
        return true;
    }
    if (!AreIndicesInRange())
    {
        return false;
    }
    BindArrays();
    // The indices come from memory here; with a buffer still bound, GL would take their address as
    // an offset into it.
    BindIndexBuffer(0);
    glDrawElements(GlModeOf(primitive).value_or(GL_TRIANGLES), GetNumIndices(), GL_UNSIGNED_INT,
                   m_vIndices.data());
    ReleaseArrays();
    return true;
}

// One comparison covers the whole list, uploaded or not, because m_uiHighestIndex outlives the
// clearing. A vertex of -1 was stored as 4294967295 and fails it too.
bool KivGeometryBuffer::AreIndicesInRange() const
{
    return m_uiHighestIndex < static_cast<uint32_t>(GetNumVertices());
}

void KivGeometryBuffer::BindArrays()
{
    // Ends a run that never released its arrays, so that the pushes on GL's client stack stay
    // paired.
    ReleaseArrays();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    m_bArraysBound = true;
    BindVertexArrays();
}

void KivGeometryBuffer::ReleaseArrays()
{
    if (m_bArraysBound)
    {
        // This also restores the bindings of the vertex and index buffers.
        glPopClientAttrib();
        m_bArraysBound = false;
    }
}
