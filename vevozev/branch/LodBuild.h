#pragma once

#include "branch/SpineNode.h"

class CTreeModel;

/// Counts that each lie within their property's range can multiply to more than any memory holds.
/// A skin that would pass this many vertices is built coarser instead.
inline constexpr int c_iMaxSkinVertices = 1 << 22;

/// How many levels of detail each branch of `model` builds.
size_t CountLodLevels(const CTreeModel& model);

/// The bend that an optimisation of 1 straightens out.
inline constexpr float c_fOptimizationDegrees = 15.0f;

/// What the builders of bark and of fronds work on: one level of detail of one node.
struct SLodBuild
{
    SNodePropertyValue Value(int slot) const { return m_cNode.Value(slot); }

    /// A curve of the "Level of Detail:" group, at this level.
    float GetLodCurve(int slot) const { return Value(slot).GetCurveValue(m_fLevel); }

    SSpinePart& GetPart(int part) const { return m_sLod.m_vParts[part]; }
    int GetPartCount() const { return static_cast<int>(m_sLod.m_vParts.size()); }

    /// How thick a fork is beside its trunk, chance included; 1 for the trunk.
    float GetForkScale(int part) const;

    const CSpineNode& m_cNode;
    SSpineLod& m_sLod;
    const SSpineLod* m_pNextLod; ///< The next coarser level; null after the last.
    float m_fLevel;              ///< See `GetLevelFraction`.
    const SLodBasis& m_sBasis;
    KivBox& m_cBounds; ///< The node's, which grow with what is built.
    bool& m_bWeldZone; ///< The node's. A weld that fails clears it for the coarser levels too.
};

/// Removes the path points, with their rings, at which a part hardly bends.
void OptimizeSegments(const SLodBuild& build);

/// The place of one of `count` evenly spread vertices, from 0 for the first to 1 for the last.
constexpr float GetEvenFraction(int index, int count)
{
    return static_cast<float>(index) / static_cast<float>(count - 1);
}
