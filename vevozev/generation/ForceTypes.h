#pragma once

// The choices of a force, whose numbers documents store, and what growth tells a force.

#include "math/KivMatrix3.h"

enum EForceType : int
{
    FT_DIRECTION,
    FT_MAGNET,
    FT_GNARL,
    FT_TWIST,
    FT_CURL,
    FT_PLANAR,
    FT_MESH,
    FT_RETURN,
    FT_SEASON_LIGHT
};

inline constexpr int c_iForceTypeCount = FT_SEASON_LIGHT + 1;

/// Empty for a number that is no type.
const char* GetForceTypeName(int type);

enum class EAttenuationType : int
{
    None,
    Linear,
    Quadratic,
    Hard
};

enum class EMeshForceAction : int
{
    Avoid,
    Attract,
    None
};

enum class ECollideAction : int
{
    None,
    Obstruct,
    Prune,
    Stop,
    Destroy ///< Not offered to the user, but honoured in documents.
};

/// Which branches survive, by whether they have met the mesh.
enum class EKeepAction : int
{
    All,
    Hits,
    Misses
};

enum ECollisionResult : int
{
    CR_NONE,
    CR_DEFLECTED, ///< The direction was changed, and growth goes on.
    CR_PRUNE,
    CR_STOP,
    CR_DESTROY
};

/// What comes of a step that cannot be led round an obstacle.
enum class EGiveUpAction : int
{
    None = CR_NONE,
    Prune = CR_PRUNE,
    Stop = CR_STOP,
    Destroy = CR_DESTROY
};

/// How a force fades with distance.
struct SAttenuation
{
    /// From 1 down to 0.
    float Attenuate(float distance) const;

    bool HasFalloff() const
    {
        return m_eType == EAttenuationType::Linear || m_eType == EAttenuationType::Quadratic;
    }

    EAttenuationType m_eType = EAttenuationType::None;
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
};

/// A place where something grows. The rows of the frames are up, right and out.
struct SForceQuery
{
    KivVec3 m_vecAnchor{};        ///< The node's base, from which a season light is seen.
    KivMatrix3 m_matForceFrame{}; ///< In which a twist reads its axis.
    KivVec3 m_vecPosition{};
    KivMatrix3 m_matGrowthFrame{}; ///< Its last row is the direction of growth.
    KivVec3 m_vecReturnDirection{};
};

/// One step of a growing branch, apart from its direction.
struct SGrowthStep
{
    KivVec3 m_vecPreviousDirection{};
    KivVec3 m_vecPosition{};
    float m_fReach = 0.0f;         ///< The length of the step.
    float m_fClearance = 0.0f;     ///< How far from an obstacle the branch is led.
    float m_fStopDistance = 0.0f;  ///< How near a stopping surface it may come.
    float m_fGrownDistance = 0.0f; ///< From the branch's base.
};
