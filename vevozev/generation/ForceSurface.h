#pragma once

#include "generation/ForceTypes.h"
#include "nodes/Skin.h"

/// How growth is led round an obstacle.
struct SObstruction
{
    float m_fRampDistance = 0.0f; ///< Over this length from its base a branch yields ever more.
    int m_iMaxIterations = 30;
    float m_fMaxAngle = 0.5f; ///< In half turns.
    EGiveUpAction m_eGiveUp = EGiveUpAction::None;
};

/// The mesh of a mesh force in model space, and what it does to growth near it. Only faces that
/// are turned toward a point count for it. Any number of threads may ask at once.
class CForceSurface
{
public:
    CForceSurface() = default;
    explicit CForceSurface(CSkin skin);

    const CSkin& GetSkin() const { return m_cSkin; }
    const KivBox& GetBounds() const { return m_cBounds; }

    /// At strength 1. Avoiding slides a direction that approaches the surface along it.
    KivVec3 ComputeMeshAvoid(const KivVec3& position, const KivVec3& direction,
                             const SAttenuation& attenuation) const;
    KivVec3 ComputeMeshAttract(const KivVec3& position, const SAttenuation& attenuation) const;

    /// Whether the step crosses the surface, or comes within `margin` of it.
    bool IsTouchedBy(const SGrowthStep& step, const KivVec3& direction, float margin) const;

    /// Turns `direction` so that the step keeps its clearance.
    ECollisionResult Obstruct(const SGrowthStep& step, KivVec3& direction,
                              const SObstruction& obstruction) const;

private:
    bool FindClosestPoint(const KivVec3& point, KivVec3& closest, float& distance) const;
    bool DeflectOffFacesAhead(const SGrowthStep& step, KivVec3& direction, float outward) const;
    bool KeepClearance(const SGrowthStep& step, KivVec3& direction, float rampDistance) const;

    CSkin m_cSkin;
    KivBox m_cBounds;
};
