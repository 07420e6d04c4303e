#pragma once

#include "math/KivBox.h"
#include "math/KivPlane.h"
#include "nodes/SkinVertex.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class COctree;
class KivImmediateModeBuffer;
class KivXMLInterface;
struct KivMatrix4;
struct SOctreeRayHit;
struct SRawBinaryFile;

/// What closest-point queries need of one triangle ABC, from the positions as stored.
struct SCachedTriangle
{
    KivPlane m_cPlane;
    KivVec3 m_vEdgeAB; ///< B - A.
    KivVec3 m_vEdgeAC; ///< C - A.
};

/// Narrows down `CSkin::IntersectRay`.
struct SSkinRayOptions
{
    int m_iFirstIndex = 0;        ///< Where in the triangle list the search starts.
    bool m_bAddAnchor = false;    ///< Test, and report, the positions plus the anchor.
    bool m_bStopWhenNear = false; ///< Take the first hit that is closer than `m_fNearEnough`.
    float m_fNearEnough = 0.0f;
    float m_fFacing = 1.0f; ///< Below 1: Dot(mean normal, ray direction) must be less than this.
};

/// What `CSkin::SaveXml` writes.
struct SSkinXmlOptions
{
    bool m_bFull = false; ///< Otherwise only the occlusion is stored and the rest is ignored.
    int m_iMaterial = 0;
    bool m_bWithDetail = false;
    bool m_bWithWindExtra = false;
    bool m_bWithBlend = false;
};

/// How a skin is written to raw files and growth frames.
struct SSkinExportOptions
{
    SOcclusionParams m_sOcclusion{};
    bool m_bRelative = false;  ///< The positions are offsets from the anchor already.
    bool m_bWithBlend = false; ///< Raw files only: add the five branch-blend columns.
    /// One bone per vertex in place of the skin's own, for a skin that serves several levels of
    /// detail whose bones are numbered apart. Empty keeps the skin's.
    std::span<const int> m_vBoneIds;
};

/// The geometry of one generated part at one level of detail: vertices, triangles and, where the
/// model builds quads, the same surface once more as quads.
///
/// The lists keep their memory when they shrink, since a node rebuilds its skins at about the same
/// size over and over. Indices are not checked; builders keep them below the vertex count. The
/// const operations may run on many threads at once.
class CSkin
{
public:
    CSkin();
    CSkin(const CSkin& source);
    CSkin(CSkin&& source) noexcept;
    CSkin& operator=(const CSkin& source);
    CSkin& operator=(CSkin&& source) noexcept;
    ~CSkin();

    /// Copies the geometry, but not the attributes, the octree or the saved texture coordinates.
    CSkin& Assign(const CSkin& source);

    // Vertices

    int GetVertexCount() const { return static_cast<int>(m_vVertices.size()); }
    bool HasVertices() const { return !m_vVertices.empty(); }

    SSkinVertex& GetVertex(int i) { return m_vVertices[i]; }
    const SSkinVertex& GetVertex(int i) const { return m_vVertices[i]; }
    SSkinVertexExtra& GetExtra(int i) { return m_vExtras[i]; }
    const SSkinVertexExtra& GetExtra(int i) const { return m_vExtras[i]; }

    std::span<SSkinVertex> GetVertices() { return m_vVertices; }
    std::span<const SSkinVertex> GetVertices() const { return m_vVertices; }
    std::span<SSkinVertexExtra> GetExtras() { return m_vExtras; }
    std::span<const SSkinVertexExtra> GetExtras() const { return m_vExtras; }

    /// The stored position, plus the anchor when the skin is relative.
    KivVec3 GetModelPosition(int i) const
    {
        return m_bRelative ? m_vVertices[i].m_vPosition + m_vAnchor : m_vVertices[i].m_vPosition;
    }

    /// Replaces the vertices by `count` default ones, so that nothing of an earlier build remains.
    void ReserveVertices(int count);
    void SetVertices(std::span<const SSkinVertex> vertices);

    /// Appends `count` default vertices, taking no more memory than they need.
    void AddVertices(int count);

    /// Drops vertices from the end.
    void RemoveVertices(int count);

    /// Lowers the count to what the builder used. Raising it is reported and refused.
    void SetUsedVertexCount(int count);

    // Faces. Either reserve a list and fill it in place, or clear it and append.

    int GetIndexCount() const { return static_cast<int>(m_vIndices.size()); }
    int GetQuadIndexCount() const { return static_cast<int>(m_vQuadIndices.size()); }
    bool HasIndices() const { return !m_vIndices.empty(); }
    bool HasQuads() const { return !m_vQuadIndices.empty(); }
    int GetTriangleCount() const { return GetIndexCount() / 3; }
    int GetFaceCount() const { return HasQuads() ? GetQuadIndexCount() / 4 : GetTriangleCount(); }

    int GetIndex(int i) const { return m_vIndices[i]; }
    int GetQuadIndex(int i) const { return m_vQuadIndices[i]; }
    std::span<int> GetIndices() { return m_vIndices; }
    std::span<const int> GetIndices() const { return m_vIndices; }
    std::span<int> GetQuadIndices() { return m_vQuadIndices; }
    std::span<const int> GetQuadIndices() const { return m_vQuadIndices; }

    /// The list that is drawn: the quads where there are any.
    std::span<const int> GetFaceIndices() const { return HasQuads() ? m_vQuadIndices : m_vIndices; }

    /// Replace the list by `count` zeros.
    void ReserveIndices(int count) { m_vIndices.assign(count, 0); }
    void ReserveQuadIndices(int count) { m_vQuadIndices.assign(count, 0); }

    /// Keeps the first `count` triangle indices.
    void SetIndexCount(int count) { m_vIndices.resize(count); }

    /// Empties the triangle list and makes room to append `capacity` indices.
    void BeginIndices(int capacity)
    {
        m_vIndices.clear();
        m_vIndices.reserve(capacity);
    }

    void AddTriangle(int a, int b, int c) { m_vIndices.insert(m_vIndices.end(), {a, b, c}); }
    void AddQuad(int a, int b, int c, int d)
    {
        m_vQuadIndices.insert(m_vQuadIndices.end(), {a, b, c, d});
    }

    /// From the third index of a strip on, each one appends a triangle with the two before it,
    /// wound alternately. A triangle that repeats an index is left out but still counts as a turn.
    void BeginStrip();
    void AddStripIndex(int index);

    /// Makes two triangles of each quad, and keeps the quads too when asked.
    void SetQuads(std::span<const int> quadIndices, bool keepQuads);

    void Clear();
    void ClearVertices(bool releaseMemory = false);
    void ClearIndices(bool releaseMemory = false);
    void ClearQuadIndices(bool releaseMemory = false);

    // Anchor and attributes

    /// `relative` says that the builder writes positions as offsets from the anchor.
    void SetAnchor(const KivVec3& anchor, bool relative)
    {
        m_vAnchor = anchor;
        m_bRelative = relative;
    }
    const KivVec3& GetAnchor() const { return m_vAnchor; }
    bool IsRelative() const { return m_bRelative; }

    /// What `CopyToBatch` goes by. With `batchRelative` it subtracts the anchor from the positions.
    void SetAttributes(bool noOcclusion, const SOcclusionParams& occlusion, const KivBox& bounds,
                       bool batchRelative);
    const KivBox& GetBounds() const { return m_cBounds; }

    /// Switches occlusion shading off whatever the attributes say.
    void SetUnshaded(bool unshaded) { m_bUnshaded = unshaded; }
    bool IsUnshaded() const { return m_bUnshaded; }

    /// Whether the last full read found non-branch wind values.
    bool HasNonBranchWind() const { return m_bNonBranchWind; }

    // Changing the geometry in place

    void SetBoneId(int id);

    /// Subtracts `offset` from the positions and LOD positions.
    void Translate(const KivVec3& offset);

    /// Writes each vertex's distance to the nearest point into its detail v.
    void StoreDistanceToPoints(std::span<const KivVec3> points);

    void FlipWinding();

    /// Flips the normals along with the winding.
    void FlipFaces();

    /// Rewinds each triangle that faces away from its vertex normals.
    void OrientToNormals();

    /// Appends a flipped copy of all vertices and faces.
    void MakeTwoSided();

    /// These bracket the move of the base texture coordinates into an atlas.
    void SaveTexCoords();
    void RestoreTexCoords();
    std::span<const KivVector2> GetSavedTexCoords() const { return m_vSavedTexCoords; }

    /// Puts the occlusion that `LoadXml` read into the rebuilt vertices, if their count fits.
    void ApplyVertexRecords(bool resetIfNone, bool discard);

    // Measuring and copying out

    /// By the vertices of the triangles, in model space.
    void ExpandBounds(KivBox& box) const;
    float SurfaceArea() const;

    /// Whether any triangle is blended into the parent's texture.
    bool HasPartialTriangles() const;

    /// These return the vertex count, and leave the lists alone when there is nothing to draw.
    int ExtractMesh(std::vector<SSkinVertex>& vertices, std::vector<int>& indices) const;
    int GetVertexPointers(std::vector<SSkinVertex*>& vertices, std::vector<int>& indices);

    // Drawing

    /// Appends the vertices and faces to a buffer, which may be null.
    void FillBatch(KivImmediateModeBuffer* buffer) const;
    void SubmitVertex(KivImmediateModeBuffer& buffer, const SSkinVertex& vertex) const;

    /// Issues the corners of all faces inside the caller's glBegin and glEnd.
    void DrawImmediate(bool withSurface, bool withAnchor) const;

    /// Normal, tangent and binormal of every vertex as short lines.
    void DrawVertexFrames(float size, bool withAnchor = false,
                          const KivMatrix4* transform = nullptr) const;

    /// Unless `keepStored`, first brings each vertex's anchor and shade up to date. `destination`
    /// has room for all vertices; `bounds` grows by the bounds of the attributes.
    void CopyToBatch(std::span<SSkinVertex> destination, KivBox& bounds, bool keepStored);

    // Queries. The cache and the octree describe the geometry as it was when they were built.

    void BuildTriangleCache();
    void BuildOctree(const KivBox& box);

    /// The nearest hit on a front face. `hit` is untouched on a miss.
    bool IntersectRay(const KivRay& ray, SSkinHit& hit, const SSkinRayOptions& options = {}) const;

    /// Needs the octree. Fast, but not always the nearest hit.
    bool IntersectRayOctree(const KivRay& ray, SSkinHit& hit) const;

    /// Needs the octree. Appends in no order, and may list a triangle twice.
    void IntersectRayAll(const KivRay& ray, std::vector<SOctreeRayHit>& hits) const;

    /// Fills in the vertex values of `hit` at barycentric (u, v) of the triangle whose indices
    /// start at `firstIndex`.
    void InterpolateHit(int firstIndex, float u, float v, bool addAnchor, SSkinHit& hit) const;

    /// Among the triangles that face the point, in model space. -1 when there is none; otherwise
    /// where the triangle's indices start, or with an octree the rank of the cell that holds the
    /// point among the cells by their distance. Either only tells that a point was found.
    int ClosestPoint(const KivVec3& point, KivVec3& closest, float& distance) const;
    int ClosestPointBruteForce(const KivVec3& point, KivVec3& closest, float& distance) const;

    // Files. The element is named after the prefix: "Branch" gives "BranchSkin".

    void SaveXml(KivXMLInterface& xml, const std::string& prefix,
                 const SSkinXmlOptions& options = {}) const;
    void SaveOcclusionXml(KivXMLInterface& xml, const std::string& prefix) const;

    /// `olderPrefix`, unless empty, is tried when there is no element under `prefix`.
    void LoadXml(KivXMLInterface& xml, const std::string& prefix,
                 const std::string& olderPrefix = {}, bool withGeometry = false);

    /// Both leave out faces without area, and the vertices that only those use. The skin may change
    /// or go before the document is saved.
    void WriteRawExport(KivXMLInterface& xml, const SSkinExportOptions& options) const;
    void WriteRawBinary(SRawBinaryFile& file, const SSkinExportOptions& options) const;

private:
    struct STriangleCorners
    {
        const SSkinVertex& m_sA;
        const SSkinVertex& m_sB;
        const SSkinVertex& m_sC;
    };

    STriangleCorners GetTriangle(int firstIndex) const
    {
        const int* const corners = &m_vIndices[firstIndex];
        return {m_vVertices[corners[0]], m_vVertices[corners[1]], m_vVertices[corners[2]]};
    }

    bool HasSurface() const { return HasVertices() && HasIndices(); }

    /// What turns a stored position into one in model space.
    KivVec3 GetOrigin() const { return m_bRelative ? m_vAnchor : KivVec3(); }

    SCachedTriangle MakeCachedTriangle(int firstIndex) const;
    void DropDerivedData();
    void LoadGeometry(const KivXMLInterface& xml, int vertexCount);

    std::vector<SSkinVertex> m_vVertices;
    std::vector<SSkinVertexExtra> m_vExtras; ///< One for each vertex.
    std::vector<int> m_vIndices;
    std::vector<int> m_vQuadIndices;

    std::vector<SSkinOcclusion> m_vOcclusion; ///< Read from a file, waiting for the rebuild.
    std::vector<KivVector2> m_vSavedTexCoords;
    std::vector<SCachedTriangle> m_vTriangleCache;
    std::unique_ptr<COctree> m_pOctree;

    KivVec3 m_vAnchor;
    SOcclusionParams m_sOcclusionParams;
    KivBox m_cBounds;

    int m_iStripLast = -1;
    int m_iStripPrevious = -1;
    bool m_bStripForward = true;

    bool m_bRelative = false;
    bool m_bBatchRelative = false;
    bool m_bNoOcclusion = false;
    bool m_bUnshaded = false;
    bool m_bNonBranchWind = false;
};
