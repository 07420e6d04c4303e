#include "tree_window/3d_display_system/ScreenSpaceTranslation.h"

#include "core/KivSysApp.h"
#include "nodes/ControlPoint.h"
#include "nodes/Node.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_display_system/TransformManipulatorMath.h"

namespace
{

constexpr const char* c_szUndoLabel = "screen space translation";

} // namespace

void CScreenSpaceTranslation::Begin(const SViewRecord& view, const std::array<int, 2>& position,
                                    float depth, const std::vector<KivDisplayObject*>& objects)
{
    const std::optional<KivVec3> anchor = CWindowMapping(view).Unproject(
        static_cast<float>(position[0]), static_cast<float>(position[1]), depth);
    if (!anchor)
    {
        End();
        return;
    }

    // Parallel to the screen, through the grabbed point.
    m_vecAnchor = *anchor;
    m_sPlane = KivPlane::Through(m_vecAnchor, Cross(view.m_vecRight, view.m_vecUp).Normalized());
    m_bActive = true;
    m_bMoved = false;
    m_vEntries.clear();

    // Measured the way every step is, the press itself moves nothing however the numbers round.
    m_vecPressHit = HitPlane(view, position).value_or(m_vecAnchor);

    for (KivDisplayObject* object : objects)
    {
        auto* point = dynamic_cast<CControlPoint*>(object);
        if (!point)
        {
            Add(*object, true);
            continue;
        }
        point->GetOwner()->MarkStrokeDirty();
        KivSysApp::Get().AddUndoStep(point->GetOwner(), c_szUndoLabel);
        if (point->IsAnchor())
        {
            // Its tangent points keep their place relative to it, and so the curve its shape. A
            // tangent point that moves lines its partner up with the anchor where it is then, so
            // the anchor goes first.
            Add(*point, false);
            for (CControlPoint* handle : {point->GetInHandle(), point->GetOutHandle()})
            {
                if (handle)
                {
                    Add(*handle, false);
                }
            }
        }
        else
        {
            Add(*point, true);
        }
    }
}

void CScreenSpaceTranslation::Add(KivDisplayObject& object, bool recordUndo)
{
    if (recordUndo)
    {
        KivSysApp::Get().AddUndoStep(&object, c_szUndoLabel);
    }
    m_vEntries.push_back({&object, object.GetTranslation()});
}

std::optional<KivVec3> CScreenSpaceTranslation::HitPlane(const SViewRecord& view,
                                                         const std::array<int, 2>& position) const
{
    std::optional<KivRay> ray = CWindowMapping(view).UnprojectRay(static_cast<float>(position[0]),
                                                                  static_cast<float>(position[1]));
    if (!ray)
    {
        return std::nullopt;
    }
    ray->m_vecDirection.Normalize();

    // The ray must run against the plane's normal, which faces the viewer.
    const float approach = Dot(m_sPlane.m_vecNormal, ray->m_vecDirection);
    if (approach >= 0.0f)
    {
        return std::nullopt;
    }
    const float distance = -m_sPlane.SignedDistance(ray->m_vecOrigin) / approach;
    if (distance < 0.0f)
    {
        return std::nullopt;
    }
    return ray->PointAt(distance);
}

void CScreenSpaceTranslation::Drag(const SViewRecord& view, const std::array<int, 2>& position)
{
    if (m_vEntries.empty())
    {
        return;
    }
    const std::optional<KivVec3> hit = HitPlane(view, position);
    if (!hit)
    {
        return;
    }
    const KivVec3 delta = *hit - m_vecPressHit;
    if (delta.IsZero())
    {
        return;
    }

    for (const SEntry& entry : m_vEntries)
    {
        entry.m_pObject->SetTranslation(entry.m_vecStartTranslation + delta);
    }
    m_bMoved = true;
}

void CScreenSpaceTranslation::End()
{
    m_bActive = false;
    m_bMoved = false;
    m_vEntries.clear();
}
