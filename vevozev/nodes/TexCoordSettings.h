#pragma once

/// How one texture layer is laid on a branch: u runs around it and v along it.
struct STexCoordSettings
{
    float m_fUTile = 0.0f;
    bool m_bUAbsolute = false; ///< Otherwise a thicker branch gets more tiles.
    float m_fUOffset = 0.0f;

    // The detail layer only
    bool m_bClampU = false;
    float m_fClampLeft = 0.0f;
    float m_fClampRight = 1.0f;

    float m_fVTile = 0.0f;     ///< Unless absolute, already divided by the node's scale.
    bool m_bVAbsolute = false; ///< Otherwise a longer branch gets more tiles.
    float m_fVStart = 0.0f;

    // The detail layer only
    bool m_bClampV = false;
    float m_fClampBottom = 0.0f;
    float m_fClampTop = 1.0f;

    float m_fTwist = 0.0f; ///< How far u moves for each unit of v.
};

/// How far a relative v with a tile of 1 moves for each unit of length.
inline constexpr float c_fVPerLength = 0.075f;
