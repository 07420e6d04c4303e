#pragma once

class CNode;

/// What the model may leave out to stay responsive: the root's settings, and the state of the
/// current compute. Constant while nodes are computed.
struct SDegradationSettings
{
    /// An interactive edit is under way, and is to be computed cheaply.
    bool IsInteracting() const { return m_bDegradedNow && m_bInteractive; }

    /// The edit does not reach what grows on the edited nodes until it is over.
    bool LimitsPropagation() const { return IsInteracting() && !m_bInteractivePropagation; }

    bool AllowsWelding() const
    {
        return (!m_bEnabled || m_bAllowWelding) && (!IsInteracting() || m_bInteractiveWelding);
    }

    // Kept by the model
    bool m_bDegradedNow = false;
    bool m_bDegradationEnded = false; ///< For one compute, in which every node is rebuilt.
    bool m_bFullDetail = true;
    bool m_bLowDetailActive = false;
    const CNode* m_pEditedNode = nullptr;
    int m_nLevelLimit = 0; ///< Generators from this level on wait for the edit to end.

    // "Degradation:"
    bool m_bEnabled = false;
    float m_fSegmentsScalar = 1.0f;
    bool m_bAllowWelding = true;
    bool m_bAllowCollision = true;
    float m_fFrequencyScalar = 1.0f;
    bool m_bProxiesAsSpikes = true;
    bool m_bLowestLodMesh = false;

    // "Interactive Degradation:"
    bool m_bInteractive = false;
    float m_fInteractiveSegmentsScalar = 0.25f;
    bool m_bInteractiveWelding = false;
    bool m_bInteractiveSkinCompute = true;
    bool m_bInteractivePropagation = false;
    bool m_bLowDetailNavigation = false;
    bool m_bInteractiveCurveEdit = false;
    bool m_bForceComputeSuppressed = false;
};
