#pragma once

#include "nodes/ManipulatorHandle.h"
#include "nodes/Node.h"
#include "zone/FrameTurns.h"

/// Lists the handles of one node, all of one size and about one point.
struct SHandleMaker
{
    static constexpr float c_fDragForATurn = 500.0f;

    void AddRing(EHandleKind kind, const KivMatrix3& frame, KivProperty* property,
                 float valueScale = c_fDragForATurn)
    {
        Add(kind, frame, property, valueScale).m_bUseScreenDistance = true;
    }

    /// It starts one handle size out along the frame's Z axis.
    void AddArrow(const KivMatrix3& frame, KivProperty* property, float valueScale = 1.0f)
    {
        Add(EHandleKind::Arrow, frame, property, valueScale).m_vecCenter += frame[2] * m_fSize;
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
        SManipulatorHandle& line = Add(EHandleKind::Line, frame, nullptr, 1.0f);
        line.m_vecEnd = end;
        line.m_fSize = Distance(m_vecCenter, end);
    }

    SManipulatorHandle& Add(EHandleKind kind, const KivMatrix3& frame, KivProperty* property,
                            float valueScale)
    {
        return m_vHandles.emplace_back(SManipulatorHandle{.m_eKind = kind,
                                                          .m_pNode = m_pNode,
                                                          .m_pProperty = property,
                                                          .m_matFrame = frame,
                                                          .m_vecCenter = m_vecCenter,
                                                          .m_fSize = m_fSize,
                                                          .m_fValueScale = valueScale});
    }

    CNode* m_pNode;
    KivVec3 m_vecCenter;
    float m_fSize;
    std::vector<SManipulatorHandle> m_vHandles{};
};
