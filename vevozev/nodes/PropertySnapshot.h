#pragma once

#include "core/KivProperty.h"
#include "math/KivBezierSpline.h"

#include <span>

class CSplineProperty;

/// The state of one property, to be put back later or onto its namesake in another object.
struct SPropertySnapshot
{
    std::string m_strName;
    bool m_bIsCurve = false;

    // Of a curve property
    float m_fValue = 0.0f;
    float m_fVariance = 0.0f;
    KivBezierSpline m_cParentCurve;
    KivBezierSpline m_cProfileCurve;
    bool m_bSwitchedOn = false;
    float m_fParentCascade = 1.0f;
    int m_iParentLevel = 0;

    // Of any other
    KivVariant m_cValue = 0.0f;
    KivPropertyType m_eType = KPT_UNINITIALIZED;
    int m_iChildCount = 0;               ///< The rows of a table.
    std::vector<std::string> m_vColumns; ///< The templates of a table's columns.
};

/// Of a snapshot that was taken of a curve property, whatever its name.
void RestoreCurve(const SPropertySnapshot& snapshot, CSplineProperty& property);

/// Appends a snapshot of the property, which may be null.
void CapturePropertySnapshot(KivProperty* property, std::vector<SPropertySnapshot>& snapshots);

/// Applies the snapshot to each of the properties that bears its name.
void RestorePropertySnapshot(const SPropertySnapshot& snapshot,
                             std::span<KivProperty* const> properties);
