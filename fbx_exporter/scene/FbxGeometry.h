#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using FbxVector = std::array<double, 3>;

/// The position of a node in its scene.
using FbxNodeId = size_t;

struct SFbxUvSet
{
    std::string m_strName;
    std::vector<float> m_vCoordinates; ///< u, v of each mesh vertex.
};

/// The control points that follow one node.
struct SFbxCluster
{
    std::string m_strName;
    FbxNodeId m_uiLink = 0;
    std::vector<int32_t> m_vPoints;
    std::vector<double> m_vWeights; ///< Relative: readers scale a point's weights to a sum of 1.
};

struct SFbxSkin
{
    std::string m_strName;
    std::vector<SFbxCluster> m_vClusters;
};

/// The values are those of the file.
enum class EFbxCacheType
{
    Pc2 = 1,
    Mc = 2
};

/// A file with the control points of a mesh at every frame. The cache, its channel and the
/// deformer that plays it share one name.
struct SFbxCache
{
    std::string m_strName;
    EFbxCacheType m_eType = EFbxCacheType::Mc;
    std::string m_strRelativePath;
    std::string m_strAbsolutePath;
};

/// Polygons whose corners each name a control point and a vertex.
///
/// A control point is a place: position, colour, skin weights and caches belong to it. A vertex
/// is a normal with texture coordinates, so one control point has several on a seam or a crease.
struct SFbxMesh
{
    std::string m_strName;

    std::vector<float> m_vPoints;  ///< x, y, z of each control point.
    std::vector<double> m_vColors; ///< r, g, b, a of each control point, or empty.

    std::vector<float> m_vNormals; ///< x, y, z of each vertex.
    std::vector<SFbxUvSet> m_vUvSets;

    std::vector<uint8_t> m_vPolygonSizes;
    std::vector<int32_t> m_vPolygonSlots; ///< Indices into the materials of the mesh's node.
    std::vector<int32_t> m_vCornerPoints;
    std::vector<int32_t> m_vCornerVertices;

    std::string m_strMaterialLayer = "MaterialLayer";
    std::string m_strNormalLayer = "NormalLayer";
    std::string m_strColorLayer = "VertexColorLayer";

    std::optional<SFbxSkin> m_sSkin;
    std::optional<SFbxCache> m_sCache;

    size_t PointCount() const { return m_vPoints.size() / 3; }

    /// Starts a polygon, which `AddCorner` then extends.
    void BeginPolygon(int32_t slot)
    {
        m_vPolygonSizes.push_back(0);
        m_vPolygonSlots.push_back(slot);
    }

    void AddCorner(int32_t point, int32_t vertex)
    {
        ++m_vPolygonSizes.back();
        m_vCornerPoints.push_back(point);
        m_vCornerVertices.push_back(vertex);
    }
};

/// Makes its node a joint.
struct SFbxSkeleton
{
    std::string m_strName;
    double m_fSize = 100.0; ///< How large the joint is drawn.
};

/// A cubic curve in space with uniform knots, clamped at both ends.
struct SFbxNurbsCurve
{
    static constexpr int32_t c_iOrder = 4;

    std::string m_strName;
    std::vector<FbxVector> m_vPoints; ///< At least `c_iOrder`.
    bool m_bClosed = false;           ///< The first point follows the last without being stored.

    std::vector<double> Knots() const;

    /// Points along the curve from end to end, with `steps` of them between two knots.
    std::vector<FbxVector> Sample(int steps) const;
};
