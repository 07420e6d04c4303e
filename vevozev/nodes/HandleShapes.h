#pragma once

// What the kinds of node build their handles with.

#include "nodes/ManipulatorHandle.h"

class CNode;
struct SForceProperty;

inline KivMatrix3 Turned(KivMatrix3 frame, const KivVec3& ownAxis, float degrees)
{
    frame.Rotate(ownAxis, degrees);
    return frame;
}

/// Makes rings and arrows of one size.
struct SHandleShapes
{
    static constexpr float c_fPixelsPerTurn = 500.0f;

    SManipulatorHandle Ring(EHandleKind kind, KivProperty* property, const KivMatrix3& frame,
                            const KivVec3& center, float direction = 1.0f) const
    {
        return {.m_eKind = kind,
                .m_pProperty = property,
                .m_matFrame = frame,
                .m_vecCenter = center,
                .m_fSize = m_fSize,
                .m_fValueScale = direction * c_fPixelsPerTurn,
                .m_bUseScreenDistance = true};
    }

    /// It stands off from `base` along its own axis.
    SManipulatorHandle Arrow(KivProperty* property, const KivMatrix3& frame, const KivVec3& base,
                             float valueScale = 1.0f) const
    {
        return {.m_eKind = EHandleKind::Arrow,
                .m_pProperty = property,
                .m_matFrame = frame,
                .m_vecCenter = base + frame[2] * m_fSize,
                .m_fSize = m_fSize,
                .m_fValueScale = valueScale};
    }

    float m_fSize = 0.0f;
};

/// The generator's property to which the node's value in `slot` is linked, which a handle edits for
/// all the generator's nodes at once. Null for a node without a generator.
KivProperty* GetLinkedProperty(const CNode& node, int slot);

/// The arrow that sets how strongly a force pulls on a node, drawn across the force's marker.
SManipulatorHandle MakeForceHandle(const SForceProperty& force);

/// Gives a handle a new shape. It keeps its node, and its outline, which is the manipulator's.
inline void ReshapeHandle(SManipulatorHandle& handle, SManipulatorHandle shape)
{
    shape.m_pNode = handle.m_pNode;
    shape.m_vScreenPoints = std::move(handle.m_vScreenPoints);
    shape.m_vWorldPoints = std::move(handle.m_vWorldPoints);
    handle = std::move(shape);
}
