#pragma once

#include "math/KivBezierSpline.h"

/// The curve copied last, by a curve button or a curve editor, with the parent level and cascade
/// of the last parent curve copied. Empty until the first copy.
struct SCurveClipboard
{
    static SCurveClipboard& Get();

    bool IsEmpty() const { return m_cCurve.GetControlPoints().empty(); }

    KivBezierSpline m_cCurve;
    int m_iParentLevel = 0;
    float m_fParentCascade = 1.0f;
};

class CSplineProperty;

/// Copies the property's curve (parent or profile) into the clipboard.
void CopyCurveToClipboard(CSplineProperty& property, bool profile);

/// Replaces the property's curve by the clipboard's, a parent curve with its level and cascade,
/// each of which is clamped and announced. The caller records the undo step and announces a
/// profile curve.
void PasteCurveFromClipboard(CSplineProperty& property, bool profile);
