#pragma once

// The plain records that a model keeps for the tools that work on it.

#include "math/KivMatrix3.h"

class CNode;

/// Stored in documents as "AmbientOcclusionDialog".
struct SAoSettings
{
    int m_nSamples = 10;
    float m_fBlurPercentage = 0.01f;
    float m_fGlobalOffset = 0.1f;
    float m_fSkyInfluence = 0.25f;
    float m_fGroundEffect = 0.1f;
    float m_fGroundHeight = 0.125f;
};

/// How far a run of the ambient-occlusion tool has the model to itself.
struct SAoRun
{
    bool m_bCompute = false; ///< Computes rebuild the leaves, and leave the collections alone.
    bool m_bRender = false;  ///< Frames keep the draw flags and the level of detail as they are.
};

/// For `GenerateCollisionPrimitives`; stored in documents as "GenerateCollisionDialog".
struct SCollisionSettings
{
    bool m_bClearExisting = true;
    bool m_bCapsules = true;
    int m_nBranchCapsules = 3;
    float m_fEncompassPercentage = 0.75f;
    bool m_bSpheres = true;
    bool m_bSphereLeaves = true;
    bool m_bSphereForces = true;
    bool m_bSphereZones = true;
    int m_nLeafSpheres = 3;
    float m_fLeafEncompassPercentage = 0.5f;
};

/// The selection as it was last gathered.
struct SSelectionCounts
{
    int m_nGenerators = 0;
    int m_nLinks = 0;
    int m_nNodes = 0;
    int m_nForces = 0;
    int m_nCollisionObjects = 0;
    int m_nControlPoints = 0;
    int m_nAnchorPoints = 0; ///< The control points that are not tangent handles.
    int m_nMeshForces = 0;
    int m_nOtherForces = 0;

    // Selected or not
    int m_nTotalForces = 0;
    int m_nTotalMeshForces = 0;

    bool m_bHasSubdivision = false;
    bool m_bHasCage = false;
};

/// The stroke that the user is drawing. The model forgets a node that is destroyed.
struct SHandDrawing
{
    CNode* m_pStrokeParent = nullptr;
    CNode* m_pHandDrawnNode = nullptr;
    float m_fParameter = -1.0f; ///< Where on the parent it starts.
    KivVec3 m_vecOrigin{};
    KivMatrix3 m_matFrame{};
};

/// The clock of an image sequence, which the wind follows in place of the real one.
struct SSequenceClock
{
    bool m_bRendering = false;
    bool m_bSilent = false; ///< Computes show no progress.
    float m_fStartTime = 0.0f;
    float m_fTime = 0.0f;
};
