// CSkin: its lists, and the operations that change or measure the geometry.

#include "nodes/Skin.h"

#include "core/KivPrint.h"
#include "math/Directions.h"
#include "nodes/Octree.h"

#include <algorithm>
#include <utility>

namespace
{

template <typename T>
void EmptyList(std::vector<T>& list, bool releaseMemory)
{
    list.clear();
    if (releaseMemory)
    {
        list.shrink_to_fit();
    }
}

template <typename T>
void CopyList(std::vector<T>& list, const std::vector<T>& source)
{
    list = source;
    if (source.empty())
    {
        list.shrink_to_fit();
    }
}

/// Appends a copy of the list to itself and returns that copy.
template <typename T>
std::span<T> Repeat(std::vector<T>& list)
{
    const size_t count = list.size();
    list.resize(2 * count);
    std::copy_n(list.begin(), count, list.begin() + count);
    return std::span(list).subspan(count);
}

/// Each face keeps its first corner and visits the others in the opposite order.
void ReverseFaces(std::span<int> indices, size_t corners)
{
    for (size_t first = 0; first + corners <= indices.size(); first += corners)
    {
        std::swap(indices[first + 1], indices[first + corners - 1]);
    }
}

// The copied faces refer to copied vertices, which must follow the originals in the same order
// from `firstBackVertex` on. With 4 front vertices, triangle (0, 1, 2) gains the back face (4, 6,
// 5).
void AppendBackFaces(std::vector<int>& indices, size_t corners, int firstBackVertex)
{
    const std::span<int> backFaces = Repeat(indices);
    for (int& index : backFaces)
    {
        index += firstBackVertex;
    }
    ReverseFaces(backFaces, corners);
}

/// Finds the nearest of some points by looking outward along the axis on which they spread most.
class CNearestPointSearch
{
public:
    explicit CNearestPointSearch(std::span<const KivVec3> points)
    {
        KivBox bounds;
        for (const KivVec3& point : points)
        {
            // A NaN compares false with everything and would break the ordering that the sort and
            // the binary search rely on.
            if (point.IsFinite())
            {
                m_vPoints.push_back(point);
                bounds.Extend(point);
            }
        }
        const KivVec3 size = bounds.GetSize();
        m_iAxis = size.x >= std::max(size.y, size.z) ? 0 : (size.y >= size.z ? 1 : 2);
        std::ranges::sort(m_vPoints, {}, [this](const KivVec3& point) { return point[m_iAxis]; });
    }

    // Starts at the place of `from` in the sorted order and walks both ways. A scan ends once the
    // gap along the axis alone reaches the best distance, since the points beyond are at least
    // that far away: after a hit at distance 2, it stops at the first point 2 or more away along
    // the axis. Without points the result is FLT_MAX.
    float GetDistance(const KivVec3& from) const
    {
        float best = FLT_MAX;
        const auto scan = [&](auto point, auto end)
        {
            for (; point != end && Square((*point)[m_iAxis] - from[m_iAxis]) < best; ++point)
            {
                best = std::min(best, DistanceSquared(*point, from));
            }
        };

        const auto start = std::ranges::partition_point(m_vPoints, [&](const KivVec3& point)
                                                        { return point[m_iAxis] < from[m_iAxis]; });
        scan(start, m_vPoints.end());
        scan(std::make_reverse_iterator(start), m_vPoints.rend());
        return best < FLT_MAX ? std::sqrt(best) : FLT_MAX;
    }

private:
    std::vector<KivVec3> m_vPoints;
    int m_iAxis = 0;
};

} // namespace

// Defined here, where Octree.h is included, because the unique_ptr member needs the complete
// COctree type to destroy it.
CSkin::CSkin() = default;
CSkin::CSkin(CSkin&& source) noexcept = default;
CSkin& CSkin::operator=(CSkin&& source) noexcept = default;
CSkin::~CSkin() = default;

CSkin::CSkin(const CSkin& source)
{
    Assign(source);
}

CSkin& CSkin::operator=(const CSkin& source)
{
    return Assign(source);
}

CSkin& CSkin::Assign(const CSkin& source)
{
    // Self-assignment must stop here: the code below would drop the cache first and then find
    // nothing to tell it to rebuild.
    if (&source == this)
    {
        return *this;
    }

    CopyList(m_vVertices, source.m_vVertices);
    CopyList(m_vExtras, source.m_vExtras);
    CopyList(m_vIndices, source.m_vIndices);
    CopyList(m_vQuadIndices, source.m_vQuadIndices);
    CopyList(m_vOcclusion, source.m_vOcclusion);

    m_vAnchor = source.m_vAnchor;
    m_iStripLast = source.m_iStripLast;
    m_iStripPrevious = source.m_iStripPrevious;
    m_bStripForward = source.m_bStripForward;
    m_bRelative = source.m_bRelative;
    m_bUnshaded = source.m_bUnshaded;
    m_bNonBranchWind = source.m_bNonBranchWind;

    DropDerivedData();
    // Built anew from the copied positions, and only if the source had one. The octree is not
    // rebuilt, so octree queries need a fresh BuildOctree.
    if (!source.m_vTriangleCache.empty())
    {
        BuildTriangleCache();
    }
    return *this;
}

void CSkin::DropDerivedData()
{
    EmptyList(m_vSavedTexCoords, true);
    EmptyList(m_vTriangleCache, true);
    m_pOctree.reset();
}

// Vertices and extras are matched by index, so an operation that resizes one list must do the same
// to the other.
void CSkin::ReserveVertices(int count)
{
    m_vVertices.assign(count, {});
    m_vExtras.assign(count, {});
}

void CSkin::SetVertices(std::span<const SSkinVertex> vertices)
{
    m_vVertices.assign(vertices.begin(), vertices.end());
    m_vExtras.assign(vertices.size(), {});
}

void CSkin::AddVertices(int count)
{
    const size_t total = m_vVertices.size() + std::max(count, 0);
    // A list that doubled would keep room for as many again, rebuild after rebuild.
    m_vVertices.reserve(total);
    m_vExtras.reserve(total);
    m_vVertices.resize(total);
    m_vExtras.resize(total);
}

void CSkin::RemoveVertices(int count)
{
    SetUsedVertexCount(GetVertexCount() - count);
}

// Indices are not adjusted, so the caller must see to it that none refers to a dropped vertex.
void CSkin::SetUsedVertexCount(int count)
{
    if (count > GetVertexCount())
    {
        KivPrintf("<error>[INTERNAL ERROR] Actual vertices used greater than number computed.\n");
        return;
    }
    m_vVertices.resize(std::max(count, 0));
    m_vExtras.resize(m_vVertices.size());
}

void CSkin::BeginStrip()
{
    m_iStripLast = -1;
    m_iStripPrevious = -1;
    m_bStripForward = true;
}

// Strip 0, 1, 2, 3 gives (0, 1, 2) and then (3, 2, 1): every second triangle swaps its outer
// corners so that the winding stays consistent.
void CSkin::AddStripIndex(int index)
{
    const int previous = std::exchange(m_iStripPrevious, m_iStripLast);
    const int last = std::exchange(m_iStripLast, index);
    if (previous < 0)
    {
        return;
    }

    // The turn passes before the test for repeats, so a degenerate triangle used to join two
    // strips does not upset the winding of those after it.
    const bool forward = std::exchange(m_bStripForward, !m_bStripForward);
    if (index != last && index != previous && last != previous)
    {
        AddTriangle(forward ? previous : index, last, forward ? index : previous);
    }
}

void CSkin::SetQuads(std::span<const int> quadIndices, bool keepQuads)
{
    const size_t quadCount = quadIndices.size() / 4;
    BeginIndices(static_cast<int>(6 * quadCount));
    for (size_t quad = 0; quad < quadCount; ++quad)
    {
        const int* const corners = &quadIndices[4 * quad];
        AddTriangle(corners[0], corners[1], corners[2]);
        AddTriangle(corners[0], corners[2], corners[3]);
    }

    if (keepQuads)
    {
        m_vQuadIndices.assign(quadIndices.begin(), quadIndices.begin() + 4 * quadCount);
    }
    else
    {
        // A leftover quad list would be drawn in place of the new triangles, because
        // GetFaceIndices prefers quads.
        ClearQuadIndices(true);
    }
}

void CSkin::Clear()
{
    ClearVertices();
    ClearIndices();
    ClearQuadIndices();
}

void CSkin::ClearVertices(bool releaseMemory)
{
    EmptyList(m_vVertices, releaseMemory);
    EmptyList(m_vExtras, releaseMemory);
}

void CSkin::ClearIndices(bool releaseMemory)
{
    EmptyList(m_vIndices, releaseMemory);
}

void CSkin::ClearQuadIndices(bool releaseMemory)
{
    EmptyList(m_vQuadIndices, releaseMemory);
}

void CSkin::SetAttributes(bool noOcclusion, const SOcclusionParams& occlusion, const KivBox& bounds,
                          bool batchRelative)
{
    m_bNoOcclusion = noOcclusion;
    m_sOcclusionParams = occlusion;
    m_cBounds = bounds;
    m_bBatchRelative = batchRelative;
}

void CSkin::SetBoneId(int id)
{
    for (SSkinVertexExtra& extra : m_vExtras)
    {
        extra.m_iBoneId = id;
    }
}

void CSkin::Translate(const KivVec3& offset)
{
    for (SSkinVertex& vertex : m_vVertices)
    {
        vertex.m_vPosition -= offset;
        vertex.m_vLodPosition -= offset;
    }
}

// Compares stored positions, without the anchor, so the points for a relative skin must be offsets
// from it too. If no point is finite, each vertex gets FLT_MAX.
void CSkin::StoreDistanceToPoints(std::span<const KivVec3> points)
{
    const CNearestPointSearch search(points);
    for (SSkinVertex& vertex : m_vVertices)
    {
        vertex.m_vDetailTexcoord.y = search.GetDistance(vertex.m_vPosition);
    }
}

void CSkin::FlipWinding()
{
    ReverseFaces(m_vIndices, 3);
    ReverseFaces(m_vQuadIndices, 4);
}

void CSkin::FlipFaces()
{
    if (!HasSurface())
    {
        return;
    }
    for (SSkinVertex& vertex : m_vVertices)
    {
        vertex.m_vNormal = -vertex.m_vNormal;
    }
    FlipWinding();
}

void CSkin::OrientToNormals()
{
    for (int first = 0; first + 3 <= GetIndexCount(); first += 3)
    {
        const auto [a, b, c] = GetTriangle(first);
        const KivVec3 face = Cross(b.m_vPosition - a.m_vPosition, c.m_vPosition - a.m_vPosition);
        const KivVec3 mean = a.m_vNormal + b.m_vNormal + c.m_vNormal;
        if (AngleBetween(face.Normalized(), mean.Normalized()) > 90.0f)
        {
            // Exchanging two corners negates the cross product, which turns an angle of, say, 120
            // degrees into 60.
            std::swap(m_vIndices[first + 1], m_vIndices[first + 2]);
        }
    }
}

void CSkin::MakeTwoSided()
{
    if (!HasSurface())
    {
        return;
    }

    // The faces go first: GetVertexCount must still give the old count, which is where the copied
    // vertices will start.
    AppendBackFaces(m_vIndices, 3, GetVertexCount());
    AppendBackFaces(m_vQuadIndices, 4, GetVertexCount());
    Repeat(m_vExtras);
    for (SSkinVertex& vertex : Repeat(m_vVertices))
    {
        vertex.m_vNormal = -vertex.m_vNormal;
    }
}

void CSkin::SaveTexCoords()
{
    m_vSavedTexCoords.resize(m_vVertices.size());
    std::ranges::transform(m_vVertices, m_vSavedTexCoords.begin(), &SSkinVertex::m_vTexcoord);
}

void CSkin::RestoreTexCoords()
{
    for (size_t i = 0; i < std::min(m_vSavedTexCoords.size(), m_vVertices.size()); ++i)
    {
        m_vVertices[i].m_vTexcoord = m_vSavedTexCoords[i];
    }
    EmptyList(m_vSavedTexCoords, true);
}

// Without records, `resetIfNone` decides between leaving the occlusion alone and resetting it to
// the no-data value. A skin with no vertex memory yet returns early and keeps its records for a
// later call.
void CSkin::ApplyVertexRecords(bool resetIfNone, bool discard)
{
    if (m_vVertices.capacity() == 0 || (m_vOcclusion.empty() && !resetIfNone))
    {
        return;
    }

    // Records are matched by their position in the list alone, so 100 records for 80 vertices are
    // not used at all and each vertex gets the no-data value.
    const bool fits = m_vOcclusion.size() == m_vExtras.size();
    for (size_t i = 0; i < m_vExtras.size(); ++i)
    {
        m_vExtras[i].m_sOcclusion = fits ? m_vOcclusion[i] : c_sNoOcclusionData;
    }
    if (discard || resetIfNone)
    {
        EmptyList(m_vOcclusion, true);
    }
}

// Walks the indices, so a vertex that no triangle uses does not count. A relative skin adds its
// anchor even if it has no triangles.
void CSkin::ExpandBounds(KivBox& box) const
{
    if (m_bRelative)
    {
        box.Extend(m_vAnchor);
    }
    for (const int index : m_vIndices)
    {
        const KivVec3 position = GetModelPosition(index);
        if (!std::isnan(position.x) && !std::isnan(position.y) && !std::isnan(position.z))
        {
            box.Extend(position);
        }
    }
}

// Half the length of the cross product of two edges: legs 3 and 4 at a right angle give 12 / 2 =
// 6. The anchor would shift all corners alike, so stored positions will do.
float CSkin::SurfaceArea() const
{
    float area = 0.0f;
    for (int first = 0; first + 3 <= GetIndexCount(); first += 3)
    {
        const auto [a, b, c] = GetTriangle(first);
        area += 0.5f * Cross(b.m_vPosition - a.m_vPosition, c.m_vPosition - a.m_vPosition).Length();
    }
    return area;
}

bool CSkin::HasPartialTriangles() const
{
    return std::ranges::any_of(m_vIndices, [this](int i) { return m_vVertices[i].IsBlended(); });
}

// Only the positions are brought to model space; LOD positions are copied as stored. A count above
// zero does not prove that the lists were filled, since a skin without indices returns it too.
int CSkin::ExtractMesh(std::vector<SSkinVertex>& vertices, std::vector<int>& indices) const
{
    if (HasSurface())
    {
        vertices = m_vVertices;
        indices = m_vIndices;
        for (int i = 0; i < GetVertexCount(); ++i)
        {
            vertices[i].m_vPosition = GetModelPosition(i);
        }
    }
    return GetVertexCount();
}

// The pointers lead into the skin's own list and dangle once it reallocates. Positions seen
// through them lack the anchor.
int CSkin::GetVertexPointers(std::vector<SSkinVertex*>& vertices, std::vector<int>& indices)
{
    if (HasSurface())
    {
        vertices.resize(m_vVertices.size());
        std::ranges::transform(m_vVertices, vertices.begin(),
                               [](SSkinVertex& vertex) { return &vertex; });
        indices = m_vIndices;
    }
    return GetVertexCount();
}
