#pragma once

// The enumerators are in the order in which the dialogs list them.

enum class ECutoutType : int
{
    Adaptive, ///< A polygon that shrinks onto the shape.
    Grid      ///< Rows that are narrowed one by one, for what is to bend along its length.
};

/// Where an inner point, or for a grid an inner column, is added.
enum class ECutoutCenter : int
{
    None,
    Pivot,
    MeshCenter
};

/// The point from which the mesh bulges.
enum class ECutoutApex : int
{
    Pivot,
    MeshCenter,
    TextureCenter
};

/// The side of the picture whose pixel is the step of the search.
enum class ECutoutStep : int
{
    LongerSide,
    ShorterSide
};

struct SCutoutSettings
{
    ECutoutType m_eType = ECutoutType::Adaptive;
    ECutoutCenter m_eCenter = ECutoutCenter::None;
    ECutoutApex m_eDepthCenter = ECutoutApex::Pivot;
    int m_eOrientation = 0; ///< XYZ, XZY, YXZ, YZX, ZXY, ZYX.
    int m_eMirror = 0;      ///< None, X, Y, Z, XY, XZ, YZ, XYZ.
    int m_iCorners = 6;     ///< From 4 to 20.
    int m_iWidthSteps = 3;  ///< From 2 to 20, as is the next.
    int m_iHeightSteps = 3;
    float m_fPivotX = 0.5f; ///< From -1 to 1 across the picture, as is the next.
    float m_fPivotY = 0.0f;
    float m_fMinTriangleArea = 0.01f; ///< Smaller triangles of the mesh are dropped.
    float m_fDepth = 0.0f;
    bool m_bDoubleSided = false;
    ECutoutStep m_eStep = ECutoutStep::LongerSide;
};
