/*
 * Turns a triangle list into quads greedily: triangles are visited in index order, and each free
 * one takes the first neighbour that makes an acceptable quad with it. An index from vertices to
 * triangles, built once up front, makes the neighbour search cheap. Acceptance needs both similar
 * normals and a corner order from `OrderQuad`, which also settles winding and which diagonal the
 * quad is split along. A triangle without a partner is still emitted, as a quad with a repeated
 * corner.
 */
#include "assets/MeshQuads.h"

#include "math/Directions.h"

#include <numeric>
#include <span>

namespace
{

using Quad = std::array<int, 4>;

/// Triangles whose normals agree less than this stay apart.
constexpr float c_fCoplanarCosine = 0.9f;

// With corner 0 held first, these are all the cyclic orders of four corners: 24 permutations over
// 4 rotations.
constexpr Quad c_aQuadOrders[] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3},
                                  {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1}};

/// The normal that three points in a row turn counter-clockwise about.
KivVec3 TurnNormal(const KivVec3& a, const KivVec3& b, const KivVec3& c)
{
    return Cross(c - b, a - b).Normalized();
}

// Serves one run: `m_vPaired` must have its size before the vertex lists are built, and its flags
// are not reset, so a second `MakeQuads` would return nothing.
class CTrianglePairing
{
public:
    explicit CTrianglePairing(const SMeshGeometry& geometry)
        : m_sGeometry(geometry), m_vPaired(geometry.Indices.size() / 3)
    {
        ListTrianglesByVertex();
    }

    std::vector<int> MakeQuads()
    {
        std::vector<int> quads;
        for (int triangle = 0; triangle < std::ssize(m_vPaired); ++triangle)
        {
            if (!m_vPaired[triangle])
            {
                const Quad quad = Pair(triangle);
                quads.insert(quads.end(), quad.begin(), quad.end());
            }
        }
        return quads;
    }

private:
    std::span<const int> CornersOf(int triangle) const
    {
        return std::span(m_sGeometry.Indices).subspan(3 * static_cast<size_t>(triangle), 3);
    }

    bool Uses(int triangle, int vertex) const
    {
        return std::ranges::count(CornersOf(triangle), vertex) > 0;
    }

    KivVec3 NormalOf(int triangle) const
    {
        const auto at = [&](int corner)
        { return m_sGeometry.Vertices[CornersOf(triangle)[corner]].Position; };
        return TurnNormal(at(0), at(1), at(2));
    }

    std::span<const int> TrianglesAt(int vertex) const
    {
        return {m_vTriangles.data() + m_vStarts[vertex],
                m_vTriangles.data() + m_vStarts[vertex + 1]};
    }

    // A counting sort. For triangles 0 1 2 and 2 1 3 the counts 1 2 2 1 sum to 1 3 5 6, and
    // filling backwards leaves the starts 0 1 3 5. Every index must be below the vertex count.
    void ListTrianglesByVertex()
    {
        const std::span<const int> indices(m_sGeometry.Indices.data(), 3 * m_vPaired.size());
        // The extra last entry keeps the total, so that the last vertex's list has an end too.
        m_vStarts.resize(m_sGeometry.Vertices.size() + 1);
        for (const int vertex : indices)
        {
            ++m_vStarts[vertex];
        }

        // Each list is filled from its end, which leaves the entry at its start.
        std::partial_sum(m_vStarts.begin(), m_vStarts.end(), m_vStarts.begin());
        m_vTriangles.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
        {
            m_vTriangles[--m_vStarts[indices[i]]] = static_cast<int>(i / 3);
        }
    }

    /// The free triangles that share an edge with this one, in ascending order.
    const std::vector<int>& FindNeighbours(int triangle)
    {
        m_vNeighbours.clear();
        for (int edge = 0; edge < 3; ++edge)
        {
            // Searching from the quieter end keeps a large fan linear.
            const auto valence = [this](int vertex) { return TrianglesAt(vertex).size(); };
            // The triangle lists are in descending order and come from up to three edges, hence
            // the sort below.
            const auto [quiet, busy] = std::ranges::minmax(
                CornersOf(triangle)[edge], CornersOf(triangle)[(edge + 1) % 3], {}, valence);
            for (const int other : TrianglesAt(quiet))
            {
                if (!m_vPaired[other] && Uses(other, busy))
                {
                    m_vNeighbours.push_back(other);
                }
            }
        }
        std::ranges::sort(m_vNeighbours);
        return m_vNeighbours;
    }

    Quad Pair(int triangle)
    {
        // Set before the search, or the triangle would turn up as its own neighbour.
        m_vPaired[triangle] = true;
        const std::span<const int> corners = CornersOf(triangle);
        const KivVec3 normal = NormalOf(triangle);
        for (const int other : FindNeighbours(triangle))
        {
            const std::span<const int> others = CornersOf(other);
            const auto fourth =
                std::ranges::find_if(others, [&](int vertex) { return !Uses(triangle, vertex); });
            // There is no fourth corner when both triangles use the same vertices. The negated
            // comparison also turns away a NaN.
            if (fourth == others.end() || !(Dot(normal, NormalOf(other)) > c_fCoplanarCosine))
            {
                continue;
            }
            if (Quad quad = {corners[0], corners[1], corners[2], *fourth};
                OrderQuad(normal, m_sGeometry, quad))
            {
                m_vPaired[other] = true;
                return quad;
            }
        }
        // A lone triangle 4 7 9 becomes 4 7 9 9.
        return {corners[0], corners[1], corners[2], corners[2]};
    }

    const SMeshGeometry& m_sGeometry;
    std::vector<bool> m_vPaired;
    std::vector<int> m_vStarts; ///< Where each vertex's entries in `m_vTriangles` begin.
    std::vector<int> m_vTriangles;
    // Scratch space that the next `FindNeighbours` call overwrites.
    std::vector<int> m_vNeighbours;
};

} // namespace

void BuildQuads(SMeshGeometry& geometry)
{
    if (geometry.Quads.empty() && geometry.Indices.size() >= 3)
    {
        geometry.Quads = CTrianglePairing(geometry).MakeQuads();
    }
}

bool OrderQuad(const KivVec3& normal, const SMeshGeometry& geometry, Quad& quad)
{
    Quad ordered;
    // The lambdas read `ordered` as it is when called, so they follow the reversal and rotation
    // below.
    const auto at = [&](int corner) { return geometry.Vertices[ordered[corner % 4]].Position; };
    const auto turn = [&](int corner)
    { return TurnNormal(at(corner), at(corner + 1), at(corner + 2)); };
    const auto worstAngleFrom = [&](int corner)
    {
        return std::max(MaxTriangleAngle(at(corner), at(corner + 1), at(corner + 2)),
                        MaxTriangleAngle(at(corner), at(corner + 2), at(corner + 3)));
    };

    for (const Quad& order : c_aQuadOrders)
    {
        std::ranges::transform(order, ordered.begin(), [&quad](int place) { return quad[place]; });

        // Three corners in a line say nothing of the way the quad turns.
        const KivVec3 first = turn(0).IsZero() ? turn(1) : turn(0);
        // Convex means that no corner turns against the others; a straight corner gives zero and
        // passes.
        if (Dot(first, turn(1)) < 0.0f || Dot(first, turn(2)) < 0.0f || Dot(first, turn(3)) < 0.0f)
        {
            continue;
        }

        // Reversing keeps the outline and only flips its winding.
        if (Dot(normal, first) < 0.0f)
        {
            std::ranges::reverse(ordered);
        }
        // Starting one corner later splits along the other diagonal. A rhombus with corners of 60
        // and 120 degrees has a worst angle of 120 along its long diagonal but 60 along the short
        // one.
        if (worstAngleFrom(0) > worstAngleFrom(1))
        {
            std::rotate(ordered.begin(), ordered.begin() + 1, ordered.end());
        }
        quad = ordered;
        return true;
    }
    return false;
}

float MaxTriangleAngle(const KivVec3& p0, const KivVec3& p1, const KivVec3& p2)
{
    return std::max({AngleBetween(p1 - p0, p2 - p0), AngleBetween(p0 - p1, p2 - p1),
                     AngleBetween(p0 - p2, p1 - p2)});
}
