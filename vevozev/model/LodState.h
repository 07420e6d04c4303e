#pragma once

/// The values of "Level of Detail:Preview style".
enum class ELodPreviewStyle : int
{
    Manual,
    NearAndFar
};

/// A model's levels of detail, and which of them is on view.
struct SLodState
{
    /// Chooses the level for a camera that far from the origin; true when it is another one.
    bool Choose(float cameraDistance);

    /// Keeps the level, and shows it without any fading.
    void HoldCurrent();

    /// Whether the distances that the preview style uses are in rising order.
    bool AreDistancesValid() const;

    // The levels that exist
    bool m_bEnabled = false;
    int m_nCount = 1;
    int m_nInUse = 1;

    // The settings of the root, and the viewport's slider
    ELodPreviewStyle m_ePreviewStyle = ELodPreviewStyle::Manual;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;
    float m_fTransition = 0.0f;
    float m_fManualValue = 0.0f;

    // The choice
    int m_nCurrent = 0;
    float m_fValue = 0.0f; ///< From 0, the most detail, to 1.
    float m_fFade = 0.0f;
    float m_fDistance = 1.0f;
};
