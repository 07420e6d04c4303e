#pragma once

#include "branch/SpineSlots.h"

class CNode;

/// The "Growth:Timing:" settings of a branch or a leaf.
struct SGrowthTiming
{
    EGrowthSync m_eSync = EGrowthSync::Parent;
    float m_fStartShare = 0.0f;
    float m_fOffset = 0.0f;
    float m_fRate = 0.0f; ///< Length in a frame, which turns the offset into frames.
};

/// The frame in which a child at `position` on its parent starts to grow.
int FindGrowthStart(const CNode& parent, const SGrowthTiming& timing, float position);
