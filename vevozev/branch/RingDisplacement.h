#pragma once

#include "branch/LodBuild.h"

/// Roughens the rings of one part: in and out for the relief of bark, and along the branch for
/// jagged edges. A ring needs its texture coordinates first, and the ring before it displaced.
class CRingDisplacer
{
public:
    CRingDisplacer(const SLodBuild& build, int part, const STexCoordSettings& base);

    void Displace(int pointIndex) const;

private:
    void DisplaceRadially(int pointIndex) const;
    void DisplaceAlongPath(int pointIndex) const;

    /// Half the way to the nearer ring, so that no two rings cross.
    float GetRoomAlongPath(int pointIndex) const;

    /// Where a vertex reads the source, given its base texture coordinates.
    KivVector2 GetLookup(const SSpinePoint& point, int vertex, const KivVector2& texcoord) const;

    /// From -0.5 to 0.5.
    float Sample(const KivVector2& lookup) const;

    const SLodBuild& m_sBuild;
    const SSpinePart& m_sPart;
    const STexCoordSettings& m_sBase;
    const CTreeModel& m_cModel;

    SNodePropertyValue m_sAmount;
    SNodePropertyValue m_sJaggedness;
    int m_iSource;
    float m_fOffset;
    KivVector2 m_vTile;
    KivVector2 m_vShift;
    bool m_bOwnMapping;
    bool m_bIgnorePull; ///< The relief stays put while growth pulls the texture over it.
};
