#pragma once

class CForceObject;
class CSplineProperty;
class KivBezierSpline;
class KivProperty;

/// How strongly one force acts on one node.
struct SForceProperty
{
    bool IsEnabled() const;

    /// The strength at a position along the node.
    float Evaluate(float position) const;

    /// Whether the user has overridden the generator on this node.
    bool IsEdited() const;
    void ClearEdit() const;

    // From the generator
    CForceObject* m_pForce = nullptr;
    const KivBezierSpline* m_pCurve = nullptr;
    float m_fValue = 0.0f;
    bool m_bEnabled = false;

    // The node's edits, both null until it has any
    CSplineProperty* m_pProperty = nullptr;
    const KivProperty* m_pAllowForces = nullptr;
};
