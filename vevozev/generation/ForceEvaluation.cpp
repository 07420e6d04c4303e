// What a force does to growth. Workers ask at every step, so all of it reads cached values.

#include "core/KivPrint.h"
#include "generation/ForceObject.h"
#include "math/Frames.h"

// Caches what the evaluation below reads, so it must run after a change of the transform and
// before workers ask. The force points along its local -Z and curls about its local -X.
void CForceObject::UpdateForceFrame()
{
    const KivMatrix4 placement = GetMatrix();
    m_vPosition = placement.GetTranslation();
    m_vDirection = placement.TransformDirection(-c_vecUnitZ).Normalized();
    m_vCurlAxis = placement.TransformDirection(-c_vecUnitX).Normalized();
    RefreshMeshes();
}

KivVec3 CForceObject::ComputeForce(float weight, const SForceQuery& query) const
{
    if (!m_bEnabled || weight == 0.0f)
    {
        return {};
    }
    if (m_eType == FT_MESH)
    {
        // The mesh functions apply the attenuation themselves, by distance to the mesh, so the
        // falloff from the force's origin is skipped.
        return ComputeMeshForce(weight, query);
    }
    const float attenuated = Attenuate(Distance(m_vPosition, query.m_vecPosition)) * weight;
    // Strength 2, weight 0.5 and an attenuation of 0.5 scale the vector by 0.5.
    return ComputeUnitForce(query) * (m_fStrength * attenuated);
}

KivVec3 CForceObject::ComputeUnitForce(const SForceQuery& query) const
{
    const KivVec3& growth = query.m_matGrowthFrame[AXIS_OUT];
    switch (m_eType)
    {
    case FT_DIRECTION:
        return m_vDirection;
    case FT_MAGNET:
        return (m_vPosition - query.m_vecPosition).Normalized();
    case FT_GNARL:
        return Cross(growth, m_vDirection).Normalized();
    case FT_TWIST:
    {
        const KivVec3 axis = m_vDirection * query.m_matForceFrame;
        // The only result that is shortened on purpose: full length with growth square to the
        // axis, 0.5 at 60 degrees and zero along it.
        return Cross(growth, axis).Normalized() * (1.0f - std::abs(Dot(growth, axis)));
    }
    case FT_CURL:
        return Cross(growth, m_vCurlAxis * query.m_matGrowthFrame).Normalized();
    case FT_PLANAR:
        // Leaves the part of growth that is square to the direction. With direction (0, 0, 1),
        // growth (0.6, 0, 0.8) gives (1, 0, 0).
        return Cross(Cross(m_vDirection, growth), m_vDirection).Normalized();
    case FT_RETURN:
        return query.m_vecReturnDirection.Normalized();
    case FT_SEASON_LIGHT:
        // Aims from the anchor and not from the current position, though ComputeForce still
        // attenuates by the latter.
        return (m_vPosition - query.m_vecAnchor).Normalized();
    default:
        KivPrintf("<error>[INTERNAL ERROR - '%s']Invalid force type.\n", GetName().c_str());
        return {};
    }
}

KivVec3 CForceObject::ComputeMeshForce(float weight, const SForceQuery& query) const
{
    const float strength = m_fStrength * weight;
    if (m_eForceAction == EMeshForceAction::Attract)
    {
        return m_cForceMesh.ComputeMeshAttract(query.m_vecPosition, m_sAttenuation) * strength;
    }
    // A negative strength turns attraction into a push, but avoidance just stops.
    if (m_eForceAction == EMeshForceAction::Avoid && strength >= 0.0f)
    {
        const KivVec3& growth = query.m_matGrowthFrame[AXIS_OUT];
        return m_cForceMesh.ComputeMeshAvoid(query.m_vecPosition, growth, m_sAttenuation) *
               strength;
    }
    return {};
}

ECollisionResult CForceObject::TestCollision(const SGrowthStep& step, KivVec3& direction) const
{
    // The collide action alone decides: a force that is no longer a Mesh force, or has no mesh
    // chosen, keeps the last mesh that it had.
    if (!m_bEnabled)
    {
        return CR_NONE;
    }

    switch (m_eCollideAction)
    {
    case ECollideAction::None:
        return CR_NONE;
    case ECollideAction::Obstruct:
        // Of all the actions, only this one is handed the obstruction settings.
        return m_cForceMesh.Obstruct(step, direction, m_sObstruction);
    case ECollideAction::Prune:
        // Pruning tests within the step's reach, while stopping and destroying test within its
        // stop distance.
        return m_cForceMesh.IsTouchedBy(step, direction, step.m_fReach) ? CR_PRUNE : CR_NONE;
    case ECollideAction::Stop:
        return m_cForceMesh.IsTouchedBy(step, direction, step.m_fStopDistance) ? CR_STOP : CR_NONE;
    case ECollideAction::Destroy:
        return m_cForceMesh.IsTouchedBy(step, direction, step.m_fStopDistance) ? CR_DESTROY
                                                                               : CR_NONE;
    }
    KivPrintf("<error>[INTERNAL ERROR - '%s']Invalid collision type.\n", GetName().c_str());
    return CR_NONE;
}
