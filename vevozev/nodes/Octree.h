#pragma once

#include "math/KivPlane.h"
#include "nodes/OctreeCell.h"

#include <optional>

struct SOctreeRayHit
{
    int m_iTriangle = 0; ///< The number that the triangle was inserted with.
    KivVec3 m_vecNormal; ///< Of the triangle's plane.
    KivVec3 m_vecPoint;
    float m_fDistance = 0.0f; ///< In multiples of the ray's direction.

    /// The weights of the second and third corner at the point.
    float m_fU = 0.0f;
    float m_fV = 0.0f;
};

struct SOctreeClosest
{
    int m_iLeafRank = 0; ///< Of the leaf that holds the point, among all by their distance.
    KivVec3 m_vecPoint;
    float m_fDistance = 0.0f;
};

/// The normal is that of the counter-clockwise side; it is zero for a triangle without area.
KivPlane MakePlaneFromTriangle(const KivVec3& a, const KivVec3& b, const KivVec3& c);

/// Touching counts.
bool TriangleBoxOverlap(const KivVec3& a, const KivVec3& b, const KivVec3& c, const KivBox& box);

/// An index of a mesh's triangles for ray and distance queries, which see only their front sides.
///
/// It keeps its own copy of the corners. Insert every triangle and call `Finish`; from then on it
/// is only read, by any number of threads.
class COctree
{
public:
    /// Triangles that lie outside the box are never found.
    explicit COctree(const KivBox& box);

    COctree(const COctree&) = delete;
    COctree& operator=(const COctree&) = delete;

    void InsertTriangle(int triangle, const KivVec3& a, const KivVec3& b, const KivVec3& c);
    void Finish();

    /// The nearest hit in the first cell along the ray that has one. A triangle reaching far
    /// beyond its cell can so hide a nearer one.
    std::optional<SOctreeRayHit> IntersectRay(const KivRay& ray) const;

    /// Appends the hits in no order, each once for every cell on the ray that holds its triangle.
    void IntersectRayAll(const KivRay& ray, std::vector<SOctreeRayHit>& hits) const;

    /// Among the triangles that do not face away from the point.
    std::optional<SOctreeClosest> FindClosestPoint(const KivVec3& point) const;

private:
    struct STriangle
    {
        std::optional<SOctreeRayHit> Intersect(const KivRay& ray) const;

        KivVec3 m_vecA;
        KivVec3 m_vecB;
        KivVec3 m_vecC;
        KivPlane m_cPlane;
        int m_iNumber;
    };

    /// Holds indices into `m_vTriangles`.
    using Cell = COctreeCell<unsigned, 100>;

    struct SLeafAt
    {
        float m_fDistance;
        const Cell* m_pLeaf;
    };

    std::vector<SLeafAt> CollectRayLeaves(const KivRay& ray) const;

    Cell m_cRoot;
    std::vector<STriangle> m_vTriangles;
    std::vector<const Cell*> m_vLeaves; ///< Those that hold any triangle.
};
