#pragma once

class CLeafNode;

/// Where a mesh leaf is in its year. Times are values of the model's season curve.
struct SLeafSeason
{
    /// From 0 to 1. The colour turns from the rim, at radius 1, inward.
    float GetProgress(float radius) const;

    float m_fNow = 0.0f;
    float m_fStart = 0.0f;  ///< Of the change of colour.
    float m_fChange = 0.0f; ///< How long that takes.
    float m_fSizeScale = 1.0f;
    bool m_bOnTree = true;
};

SLeafSeason ComputeSeasonTiming(const CLeafNode& leaf, float now);
