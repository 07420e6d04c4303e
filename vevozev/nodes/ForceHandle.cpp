/*
 * Builds the arrow handle that edits one force's property on a node, placed and sized by the
 * force's indicator.
 */
#include "generation/ForceObject.h"
#include "nodes/ForceProperty.h"
#include "nodes/HandleShapes.h"
#include "nodes/SplineProperty.h"

namespace
{
constexpr float c_fShareDragScale = 10.0f;
} // namespace

SManipulatorHandle MakeForceHandle(const SForceProperty& force)
{
    const float radius = force.m_pForce->GetIndicatorWorldScale();
    return {.m_eKind = EHandleKind::Arrow,
            .m_pProperty = force.m_pProperty,
            .m_matFrame = Turned({}, c_vecUnitY, 90.0f),
            .m_vecCenter = force.m_pForce->GetTranslation() - c_vecUnitX * radius,
            .m_fSize = 2.0f * radius,
            .m_fValueScale = c_fShareDragScale};
}
