#pragma once

#include "math/KivMatrix3.h"

#include <vector>

class CNode;
class KivProperty;

enum class EHandleKind
{
    Ring,
    RingWithDisc,
    Arrow,
    Line
};

/// A ring or arrow on a selected node that the user drags to change one property.
struct SManipulatorHandle
{
    EHandleKind m_eKind = EHandleKind::Ring;
    CNode* m_pNode = nullptr;
    KivProperty* m_pProperty = nullptr; ///< A handle without one is only drawn.
    KivMatrix3 m_matFrame{};            ///< The third row is the handle's axis.
    KivVec3 m_vecCenter{};
    KivVec3 m_vecEnd{}; ///< Of a line.
    float m_fSize = 0.0f;
    float m_fValueScale = 1.0f; ///< The drag distance for one unit of the property.
    bool m_bUseScreenDistance = false;

    // The outline as last drawn, for the manipulator's hover test
    std::vector<KivVec3> m_vScreenPoints{};
    std::vector<KivVec3> m_vWorldPoints{};
};
