#pragma once

#include "gl/KivGlObject.h"
#include "math/KivBox.h"
#include "model/BatchArray.h"
#include "nodes/SkinVertex.h"

#include <cstdint>
#include <span>

class CSkin;
struct KivMatrix3;

/// Many skins joined into one array, to be drawn with one call for triangles and one for quads.
///
/// Filling needs no context. The arrays are uploaded once filled, while buffers are in use, and
/// every later draw reuses them.
class CRenderBatch
{
public:
    enum class EShape
    {
        Faces,
        Lines ///< The triangle list holds pairs.
    };

    /// With `keepStored` the skin's occlusion is taken as the last batch left it.
    void Append(CSkin& skin, bool keepStored = false);

    /// Counts the skin and takes in its bounds, but stores nothing to draw.
    void AddBounds(const CSkin& skin);

    /// Keeps the memory.
    void Clear();

    bool IsEmpty() const { return m_vTriangles.empty() && m_vQuads.empty(); }
    int GetTriangleCount() const { return m_nTriangles; }
    int GetQuadCount() const { return m_nQuads; }
    const KivBox& GetBounds() const { return m_cBounds; }

    /// Into buffer objects, with the context current; false when one of them failed.
    bool Upload();

    /// For the program that is bound.
    void Draw(EShape shape = EShape::Faces);

    /// For the fixed pipeline, which cannot put leaves in their places. With `turn`, positions are
    /// offsets from the anchor that are turned by it first.
    void DrawFixed(EShape shape, const KivMatrix3* turn) const;

private:
    CBatchArray<SSkinVertex> m_vVertices;
    CBatchArray<uint32_t> m_vTriangles;
    CBatchArray<uint32_t> m_vQuads;
    int m_nTriangles = 0;
    int m_nQuads = 0;
    KivBox m_cBounds;

    bool m_bUploaded = false;
    KivGlObject m_cVertexBuffer{KivGlObject::EKind::Buffer};
    KivGlObject m_cTriangleBuffer{KivGlObject::EKind::Buffer};
    KivGlObject m_cQuadBuffer{KivGlObject::EKind::Buffer};
};
