/*
 * Carries a curve from one spline property to another through a single clipboard object that lives
 * until the program ends. A parent curve travels with its level and cascade, a profile curve
 * alone.
 */
#include "property_editors/CurveClipboard.h"

#include "nodes/SplineProperty.h"

SCurveClipboard& SCurveClipboard::Get()
{
    static SCurveClipboard clipboard;
    return clipboard;
}

void CopyCurveToClipboard(CSplineProperty& property, bool profile)
{
    SCurveClipboard& clipboard = SCurveClipboard::Get();
    clipboard.m_cCurve = property.GetSpline(profile);
    // A profile copy leaves the level and cascade of the last parent copy in place.
    if (!profile)
    {
        clipboard.m_iParentLevel = property.GetParentLevel();
        clipboard.m_fParentCascade = property.GetParentCascade();
    }
}

void PasteCurveFromClipboard(CSplineProperty& property, bool profile)
{
    const SCurveClipboard& clipboard = SCurveClipboard::Get();
    // The curve goes in unannounced; the level and the cascade each announce themselves once.
    property.GetSpline(profile) = clipboard.m_cCurve;
    if (profile)
    {
        return;
    }
    // The curve has been replaced even if the level is equal, so that case calls ClampAndNotify
    // itself.
    if (property.GetParentLevel() != clipboard.m_iParentLevel)
    {
        property.SetParentLevel(clipboard.m_iParentLevel);
    }
    else
    {
        property.ClampAndNotify();
    }
    if (property.GetParentCascade() != clipboard.m_fParentCascade)
    {
        property.SetParentCascade(clipboard.m_fParentCascade);
    }
    else
    {
        property.ClampAndNotify();
    }
}
