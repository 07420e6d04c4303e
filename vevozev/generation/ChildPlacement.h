#pragma once

class CGenerator;

/// Where a generation algorithm puts one child on its parent.
struct SChildPlacement
{
    float m_fPosition = 0.0f; ///< 0 at the parent's base, 1 at its tip.

    /// The place within the stretch from "First" to "Last", at which curves along the parent are
    /// read for this child.
    float m_fDistribution = 0.0f;

    float m_fRoll = 0.0f; ///< In turns.
    float m_fScale = 1.0f;
    CGenerator* m_pGenerator = nullptr;
    bool m_bPruned = false;
    float m_fSink = 0.0f;
    int m_iTag = -1; ///< Handed on to the child as it is.
};
