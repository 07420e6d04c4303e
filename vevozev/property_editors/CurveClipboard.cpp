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
    if (!profile)
    {
        clipboard.m_iParentLevel = property.GetParentLevel();
        clipboard.m_fParentCascade = property.GetParentCascade();
    }
}

void PasteCurveFromClipboard(CSplineProperty& property, bool profile)
{
    const SCurveClipboard& clipboard = SCurveClipboard::Get();
    if (profile)
    {
        property.SetProfileSpline(clipboard.m_cCurve);
    }
    else
    {
        property.SetParentSpline(clipboard.m_cCurve);
        property.SetParentLevel(clipboard.m_iParentLevel);
        property.ClampAndNotify();
        property.SetParentCascade(clipboard.m_fParentCascade);
        property.ClampAndNotify();
    }
    property.ClampAndNotify();
}
