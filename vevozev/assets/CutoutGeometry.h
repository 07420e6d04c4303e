#pragma once

#include "assets/CutoutOutline.h"
#include "assets/MeshAsset.h"

/// A mesh of few triangles that covers the opaque part of a picture, to be drawn in place of a
/// whole quad. Each `Compute` replaces the result of the one before.
class CCutoutGeometry
{
public:
    /// A picture without alpha, or without an opaque pixel, leaves everything empty.
    void Compute(const KivImage& image, const SCutoutSettings& settings);

    bool IsEmpty() const { return m_sOutline.m_vPoints.empty(); }

    /// Flat, with the picture running from -1 to 1, and with the triangles that the mesh drops.
    const SCutoutOutline& GetOutline() const { return m_sOutline; }

    /// The share of the picture that the outline covers.
    float GetCoverage() const { return m_fCoverage; }

    /// Its first level holds the result. The pivot is the origin, and the picture's longer side is
    /// 2 long.
    const SMeshAsset& GetMesh() const { return m_sMesh; }

    /// Replaces a level's geometry by the result, fitted into a unit box, and empties its quads and
    /// radii, which the library builds anew. Its file name is the caller's business.
    void CopyToMesh(SMeshGeometry& level) const;

private:
    SCutoutOutline m_sOutline;
    SMeshAsset m_sMesh;
    float m_fCoverage = 0.0f;
};

/// The summed area of the outline's triangles, in the units of its points.
float ComputeTriangleArea(const SCutoutOutline& outline);
