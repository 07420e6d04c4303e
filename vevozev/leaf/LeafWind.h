#pragma once

#include "leaf/LeafNode.h"
#include "math/Directions.h"

/// Gives a leaf's vertices, one after the other, what the wind shaders need of them.
class CLeafWindWriter
{
public:
    /// `stem` is the axis that turns with the wind.
    CLeafWindWriter(const CLeafNode& leaf, const KivVec3& stem)
        : m_cRandom(leaf.MakeRandomStream(SLeafSlot::CardOffsetB)),
          m_fLeafPhase(m_cRandom.Next() * c_fPhaseRange), m_fPackedStem(PackDirection(stem)),
          m_vBranchWind(leaf.GetParentWind())
    {
    }

    void Write(SSkinVertex& vertex, float weight, const KivVec3& rippleDirection)
    {
        Write(vertex, weight, PackDirection(rippleDirection));
    }

    /// The same with the ripple's direction packed already, as it is for all vertices of a card.
    void Write(SSkinVertex& vertex, float weight, float packedRipple)
    {
        vertex.m_vWindNonBranch = {Clamp(weight, -c_fMaxWeight, c_fMaxWeight), m_fPackedStem};
        vertex.m_fWindNonBranchZ = packedRipple;
        vertex.m_vWindBranch = m_vBranchWind;

        // A leaf blends into nothing, so these coordinates are free to carry its phases.
        vertex.m_vBranchBlendTexcoord = {m_cRandom.Next() * c_fPhaseRange, m_fLeafPhase, 1.0f};
    }

private:
    static constexpr float c_fPhaseRange = 100.0f;
    static constexpr float c_fMaxWeight = 10.0f;

    CRandomStream m_cRandom;
    float m_fLeafPhase;
    float m_fPackedStem;
    KivVec4 m_vBranchWind;
};
