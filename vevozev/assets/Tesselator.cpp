/*
 * Feeds one polygon's corners to the GLU tessellator and gathers the triangles that it reports
 * through callbacks. Tessellate keeps a local SPolygon, whose address GLU passes to the begin,
 * vertex, combine and end callbacks, so the results of one polygon do not mix with the next.
 * Vertices travel as pointers to points and are turned back into indices by their bits; each run
 * of them becomes separate triangles when it ends.
 */
#include "assets/Tesselator.h"

#include "core/KivPrint.h"
#include "gl/Gl.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <map>

namespace
{

using Point = std::array<double, 3>;

/// The largest coordinate that the tessellator takes without complaint.
constexpr double c_dLargestCoordinate = 1e150;

/// Only corners at bit-identical places share an index: 0 and -0 are two places.
using PointBits = std::array<uint64_t, 3>;

PointBits BitsOf(const Point& point)
{
    return std::bit_cast<PointBits>(point);
}

/// One polygon's state, which GLU hands to the callbacks.
struct SPolygon
{
    // The index is the number of points before this one goes in. A repeated place gets a new point
    // and its map entry moves there: with corners 0 and 3 at one place, both come out as 3.
    Point& AddPoint(const Point& point)
    {
        m_mapIndices[BitsOf(point)] = static_cast<int>(m_cPoints.size());
        return m_cPoints.emplace_back(point);
    }

    std::deque<Point> m_cPoints; ///< GLU holds their addresses, so they must never move.
    std::map<PointBits, int> m_mapIndices;
    GLenum m_ePrimitive = GL_TRIANGLES;
    std::vector<int> m_vPrimitive;
    std::vector<int> m_vTriangles;
};

void OnBegin(GLenum primitive, SPolygon* polygon)
{
    polygon->m_ePrimitive = primitive;
    polygon->m_vPrimitive.clear();
}

// The pointer is one given to gluTessVertex or answered by OnCombine, so its place is already in
// the map and the lookup adds no entry.
void OnVertex(const Point* point, SPolygon* polygon)
{
    polygon->m_vPrimitive.push_back(polygon->m_mapIndices[BitsOf(*point)]);
}

void OnCombine(const double* coordinates, void**, const float*, void** result, SPolygon* polygon)
{
    const Point point = {coordinates[0], coordinates[1], coordinates[2]};
    // A crossing that falls exactly on a known point reuses it instead of creating another.
    const auto known = polygon->m_mapIndices.find(BitsOf(point));
    *result = known != polygon->m_mapIndices.end() ? &polygon->m_cPoints[known->second]
                                                   : &polygon->AddPoint(point);
}

void OnEnd(SPolygon* polygon)
{
    const std::vector<int>& run = polygon->m_vPrimitive;
    std::vector<int>& triangles = polygon->m_vTriangles;
    if (polygon->m_ePrimitive == GL_TRIANGLES)
    {
        triangles.insert(triangles.end(), run.begin(), run.end());
        return;
    }
    const bool isFan = polygon->m_ePrimitive == GL_TRIANGLE_FAN;
    // Adding to i, rather than taking 2 from the unsigned size, keeps a run of fewer than two from
    // wrapping round.
    for (size_t i = 0; i + 2 < run.size(); ++i)
    {
        // Every second triangle of a strip has its last two corners swapped, or it would face the
        // other way: the run 0 1 2 3 gives 0 1 2 and 1 3 2. As a fan it gives 0 1 2 and 0 2 3.
        const size_t turned = isFan ? 0 : i % 2;
        triangles.insert(triangles.end(),
                         {run[isFan ? 0 : i], run[i + 1 + turned], run[i + 2 - turned]});
    }
}

void OnError(GLenum code)
{
    KivPrintf("<error> Shapefile - Polygon tessellation error: %s\n",
              reinterpret_cast<const char*>(gluErrorString(code)));
}

// The cast hides the callback's signature from the compiler, so it must be matched to the event by
// hand.
template <typename TCallback>
void SetCallback(GLUtesselator* tesselator, GLenum event, TCallback callback)
{
    gluTessCallback(tesselator, event, reinterpret_cast<_GLUfuncptr>(callback));
}

} // namespace

CTesselator::CTesselator() : m_pTesselator(gluNewTess())
{
    // The _DATA events add the pointer given to gluTessBeginPolygon as their last argument. The
    // error event is the plain one, so OnError sees no polygon.
    SetCallback(m_pTesselator, GLU_TESS_BEGIN_DATA, OnBegin);
    SetCallback(m_pTesselator, GLU_TESS_VERTEX_DATA, OnVertex);
    SetCallback(m_pTesselator, GLU_TESS_COMBINE_DATA, OnCombine);
    SetCallback(m_pTesselator, GLU_TESS_END_DATA, OnEnd);
    SetCallback(m_pTesselator, GLU_TESS_ERROR, OnError);
    gluTessProperty(m_pTesselator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

CTesselator::~CTesselator()
{
    gluDeleteTess(m_pTesselator);
}

STessellation CTesselator::Tessellate(std::span<const KivVec3> corners)
{
    SPolygon polygon;
    gluTessBeginPolygon(m_pTesselator, &polygon);
    gluTessBeginContour(m_pTesselator);
    for (const KivVec3& corner : corners)
    {
        // Only a far positive coordinate is brought near; a far negative one is reported.
        const auto clamp = [](float value)
        { return std::min<double>(value, c_dLargestCoordinate); };
        // Each corner adds a point, repeated or not, so the first points match the input index for
        // index. A finite float is far below the limit, so the clamp changes only positive
        // infinity.
        Point& point = polygon.AddPoint({clamp(corner.x), clamp(corner.y), clamp(corner.z)});
        gluTessVertex(m_pTesselator, point.data(), &point);
    }
    gluTessEndContour(m_pTesselator);
    // GLU may hold its callbacks back until this call, so the triangles are complete only after
    // it.
    gluTessEndPolygon(m_pTesselator);

    STessellation result;
    result.m_vIndices = std::move(polygon.m_vTriangles);
    for (size_t i = corners.size(); i < polygon.m_cPoints.size(); ++i)
    {
        const auto [x, y, z] = polygon.m_cPoints[i];
        result.m_vCreatedPoints.emplace_back(x, y, z);
    }
    return result;
}
