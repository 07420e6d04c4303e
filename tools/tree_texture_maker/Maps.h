#pragma once

#include "math/KivVec3.h"
#include "math/Scalar.h"

#include <QColor>
#include <QImage>

/// The two pictures of one material.
struct SMaps
{
    QImage m_cColor;
    QImage m_cNormal;
};

/// Barks tile in both directions, with the grain upright.
SMaps MakeOakBark();
SMaps MakePineBark();
SMaps MakePalmBark();

/// Foliage is cut out by its alpha and grows upward from the middle of the bottom edge.
SMaps MakeOakLeaves();
SMaps MakeBushLeaves();
SMaps MakePineNeedles();
SMaps MakePalmFrond();

inline QColor ToColor(const KivVec3& rgb)
{
    return QColor::fromRgbF(Clamp01(rgb.x), Clamp01(rgb.y), Clamp01(rgb.z));
}

/// The normal-map colour of a surface that leans to the right by `x` and upward by `y`.
inline QColor ToNormalColor(float x, float y)
{
    return ToColor(KivVec3(x, y, 1.0f).Normalized() * 0.5f + KivVec3(0.5f, 0.5f, 0.5f));
}
