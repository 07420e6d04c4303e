#pragma once

#include "nodes/NodePropertyValue.h"

#include <vector>

/// A buttress at the base of a branch.
struct SFlare
{
    float m_fAngle = 0.0f;     ///< About the branch, in radians.
    float m_fHalfWidth = 0.0f; ///< In radians.
    float m_fStrength = 0.0f;  ///< "Length": how far it stands out, as a share of the radius.
    float m_fReach = 0.0f;     ///< "Height": how far it reaches along the branch.
};

/// Where a kind of node keeps its "Branch:Flares:" values.
struct SFlareSlots
{
    int m_iSeed = 0;
    int m_iNumber = 0;
    int m_iBalance = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iLength = 0;
};

/// Draws the flares of a node, each with its own share of the generator's variances.
std::vector<SFlare> BuildFlares(const CNode& node, const SFlareSlots& slots);

/// What a flare adds to the radius, as a share of it, at an angle about the branch and a distance
/// along it. `pinch` is taken off the weight across the flare, and `turns` is added to the angle.
float EvaluateAngularInfluence(const SFlare& flare, float angle, float distance,
                               const SNodePropertyValue& profileAcross,
                               const SNodePropertyValue& profileAlong, float pinch = 0.0f,
                               float turns = 0.0f);
