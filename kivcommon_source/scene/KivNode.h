#pragma once

#include "math/KivBox.h"
#include "scene/KivTransform.h"

/// What every object of a scene has whatever its parent: local bounds, and two ways to be hidden.
class KivNode : public KivTransform
{
public:
    /// In local coordinates; empty until it is set.
    const KivBox& GetBoundingBox() const { return m_boxBounds; }
    void SetBoundingBox(const KivBox& box);

    /// Of the sphere about the local origin that holds the box. It is the largest float until a
    /// box is set, and 0 after one that is not valid.
    float GetBoundingRadius() const { return m_fBoundingRadius; }

    /// Whether the box counts in the extents of the scene.
    virtual bool ContributesToExtents() const { return true; }

    /// How the object likes to be looked at when a view is fitted to it. Neither is a unit vector.
    virtual void GetViewVectors(KivVec3& direction, KivVec3& up) const;

    /// Hidden in either way.
    virtual bool IsHidden() const { return m_bHidden || m_bIsolateHidden; }

    /// Whether hiding the object hides its descendants too.
    virtual bool HidesSubtree() const { return false; }

    /// Hidden by the user.
    virtual bool IsHiddenSelf() const { return m_bHidden; }
    virtual void SetHidden(bool hidden) { m_bHidden = hidden; }

    /// Flips the state without going through `SetHidden`, and answers what it was.
    virtual bool ToggleHidden();

    /// Hidden because other objects are shown in isolation.
    virtual bool IsIsolateHidden() const { return m_bIsolateHidden; }
    virtual void SetIsolateHidden(bool hidden) { m_bIsolateHidden = hidden; }

private:
    KivBox m_boxBounds;
    float m_fBoundingRadius = FLT_MAX;
    bool m_bHidden = false;
    bool m_bIsolateHidden = false;
};
