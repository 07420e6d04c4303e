#pragma once

#include "nodes/HandleShapes.h"
#include "nodes/Node.h"
#include "zone/FrameTurns.h"

/// Lists the handles of one node, all of one size and about one point.
struct SHandleMaker : SHandleShapes
{
    void AddRing(EHandleKind kind, const KivMatrix3& frame, KivProperty* property,
                 float direction = 1.0f)
    {
        Add(Ring(kind, property, frame, m_vecCenter, direction));
    }

    void AddArrow(const KivMatrix3& frame, KivProperty* property, float valueScale = 1.0f)
    {
        Add(Arrow(property, frame, m_vecCenter, valueScale));
    }

    /// The three arrows that move the node along the frame's axes.
    void AddOffsetArrows(const KivMatrix3& frame)
    {
        const SNodeEdits& edits = *m_pNode->GetEdits();
        AddArrow(Turned(frame, 0.0f, 90.0f), edits.m_pX);
        AddArrow(Turned(frame, -90.0f, 0.0f), edits.m_pY);
        AddArrow(frame, edits.m_pZ);
    }

    void AddLine(const KivMatrix3& frame, const KivVec3& end)
    {
        Add({.m_eKind = EHandleKind::Line,
             .m_matFrame = frame,
             .m_vecCenter = m_vecCenter,
             .m_vecEnd = end,
             .m_fSize = Distance(m_vecCenter, end)});
    }

    void Add(SManipulatorHandle handle)
    {
        m_vHandles.emplace_back(std::move(handle)).m_pNode = m_pNode;
    }

    CNode* m_pNode;
    KivVec3 m_vecCenter;
    std::vector<SManipulatorHandle> m_vHandles{};
};
