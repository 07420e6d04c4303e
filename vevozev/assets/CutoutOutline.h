#pragma once

#include "assets/CutoutSettings.h"
#include "math/KivVector2.h"

#include <vector>

class KivImage;

struct SCutoutOutline
{
    KivVector2 GetMeanPoint() const;

    std::vector<KivVector2> m_vPoints;
    std::vector<int> m_vTriangles; ///< Counter-clockwise.
};

/// In texture coordinates. Empty when the picture has no alpha, or no opaque pixel.
SCutoutOutline BuildCutoutOutline(const KivImage& image, const SCutoutSettings& settings);

/// Between two texture coordinates of a picture with alpha: the pixels of a line drawn from the
/// first, one per step along the longer run, up to but not including the pixel of the second.
bool LineHitsOpaque(const KivImage& image, const KivVector2& from, const KivVector2& to);
