#pragma once

#include "gl/KivGlObject.h"

#include <algorithm>
#include <cstddef>
#include <vector>

enum class KivPrimitive
{
    Points = 0,
    LineStrip = 1,
    LineLoop = 2,
    Lines = 3,
    TriangleStrip = 4,
    TriangleFan = 5,
    Triangles = 6,
    QuadStrip = 7,
    Quads = 8,
};

enum class KivIndexType
{
    Bits8 = 0,
    Bits16 = 1,
    Bits32 = 2,
};

/// Indexed geometry: the index list, its upload and the drawing. A subclass supplies the vertices.
///
/// Filling needs no context and may run on any thread. Finishing moves the data into buffer objects
/// when `KivSysApp::UseVertexBuffers` allows it and the upload succeeds; otherwise it stays in
/// memory. Drawing takes the data from wherever it is.
class KivGeometryBuffer
{
public:
    static constexpr int c_iAllIndices = -1;

    virtual ~KivGeometryBuffer() = default;

    /// Vertices are numbered from 0 in the order in which they were added.
    void AddIndex(int vertex)
    {
        m_vIndices.push_back(static_cast<uint32_t>(vertex));
        m_uiHighestIndex = std::max(m_uiHighestIndex, m_vIndices.back());
    }

    /// Call both once for each fill, with a context current.
    virtual void FinishVertices() = 0;
    void FinishIndices(KivIndexType type = KivIndexType::Bits32);

    virtual int GetNumVertices() const = 0;
    int GetNumIndices() const;

    /// Whether there are no indices; vertices alone draw nothing.
    bool IsEmpty() const { return GetNumIndices() == 0; }

    /// A run of calls may bind the arrays in its first and release them in its last. Indices that
    /// stayed in memory are drawn whole, through `Draw`, whatever the range.
    void DrawIndexed(KivPrimitive primitive, int first = 0, int count = c_iAllIndices,
                     bool bindArrays = true, bool unbindArrays = true);

    /// Draws all indices that are still in memory; an unknown primitive draws triangles. False when
    /// one of them names no vertex.
    bool Draw(KivPrimitive primitive);

    /// Fills a new buffer object. A failure is reported to the application and leaves none.
    static bool Upload(KivGlObject& buffer, uint32_t target, const void* bytes, size_t size);

protected:
    /// Points OpenGL's arrays at the vertices. The caller saves and restores the client state.
    virtual void BindVertexArrays() const = 0;

    void ResetIndices();

private:
    template <typename TIndex>
    bool UploadIndicesAs();
    void DrawUploaded(KivPrimitive primitive, int first, int count) const;
    bool AreIndicesInRange() const;
    void BindArrays();
    void ReleaseArrays();

    std::vector<uint32_t> m_vIndices; ///< Emptied by a successful upload.
    KivGlObject m_cIndexBuffer{KivGlObject::EKind::Buffer};
    KivIndexType m_eIndexType = KivIndexType::Bits32;
    int m_nUploadedIndices = 0;
    uint32_t m_uiHighestIndex = 0;
    bool m_bArraysBound = false;
};
