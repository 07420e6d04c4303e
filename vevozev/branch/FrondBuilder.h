#pragma once

// A frond is a ribbon along a stretch of a path, with a slice of vertices across each point of it.
// The first frond of a part is built, and the others are turned copies of it. Where the node names
// a mesh, the ribbon is only the guide along which that mesh is bent.

#include "branch/LodBuild.h"

/// One part of a level, as the bearer of fronds.
struct SFrondBuild : SLodBuild
{
    SSpinePart& GetBearer() const { return GetPart(m_iPart); }
    CSkin& GetStrips() const { return *GetBearer().m_pFrondSkin; }

    /// The points of the frond range.
    std::span<SSpinePoint> GetFrondPath() const;

    /// The vertices of the first frond at a point; none at a culled point.
    std::span<SSkinVertex> GetSlice(const SSpinePoint& point) const;

    /// Along the path as it is now, which growth or a weld may have changed.
    float MeasureFrond() const;

    /// Chosen, though perhaps not found.
    bool NamesMesh() const { return Value(SSpineSlot::MaterialsFrond).GetEnum() != c_iNoAsset; }

    bool DoesNextLevelDropFronds() const { return m_pNextLod && m_pNextLod->m_bFrondsDropped; }

    /// How far the frond is turned about the path, at a share of its length.
    float GetRollDegrees(float along) const;

    /// Of the part's length; 1 without growth timing.
    float GetGrownShare() const;

    /// A growing frond widens. This gives the velocity from that, for a vertex that is `offset`
    /// from the path and at `u` across the frond.
    KivVec3 GetWideningVelocity(const KivVec3& offset, float u) const;

    int m_iPart;
};

constexpr bool FlipsMapping(EFrondFlip flip)
{
    return flip == EFrondFlip::Mapping || flip == EFrondFlip::Both;
}

constexpr bool FlipsShape(EFrondFlip flip)
{
    return flip == EFrondFlip::Shape || flip == EFrondFlip::Both;
}

/// Desynchronises the flutter of leaf-style fronds.
class CFlutterPhases
{
public:
    explicit CFlutterPhases(const CSpineNode& node);

    /// The blend coordinates of the next vertex: its own phase, and the node's.
    KivVec3 Draw() { return {m_cRandom.Next() * c_fRange, m_fNodePhase, 1.0f}; }

private:
    static constexpr float c_fRange = 100.0f;

    CRandomStream m_cRandom;
    float m_fNodePhase;
};

/// How far the wind moves a vertex of a leaf-style frond, at a place on the curve of the weight.
inline float GetLeafWindWeight(const SNodePropertyValue& weight, float place)
{
    return Clamp(weight.GetCurveValue(place) * weight.GetFloat(), -10.0f, 10.0f);
}

/// The scale of the fronds at a level and at the next.
struct SFrondSizes
{
    float m_fThisLevel = 1.0f;
    float m_fNextLevel = 1.0f;
};

struct SFrondOutcome
{
    int m_iMesh = c_iNoAsset; ///< The one in use.
    bool m_bMeshFailed = false;
};

/// Runs the steps below.
SFrondOutcome BuildFrondGeometry(const SFrondBuild& build, const SFrondSizes& sizes);

/// Writes the first frond, and leaves room for the others behind it. Needs a frond range.
void BuildFrondStrips(const SFrondBuild& build);
void ComputeFrondNormals(const SFrondBuild& build);

/// The faces of the first frond.
void BuildFrondIndices(const SFrondBuild& build);

/// Builds the mesh skin and empties the strips, unless the library has no such mesh.
SFrondOutcome DeformFrondMeshes(const SFrondBuild& build);

void CopyFrondInstances(const SFrondBuild& build);
