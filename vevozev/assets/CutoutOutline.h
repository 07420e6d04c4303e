#pragma once

#include "assets/CutoutSettings.h"
#include "math/KivVector2.h"

#include <array>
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

/// Between two texture coordinates of a picture with alpha, both end pixels included. The pixels
/// that it looks at join along their sides, so no diagonal line of opaque pixels crosses it unseen.
bool LineHitsOpaque(const KivImage& image, const KivVector2& from, const KivVector2& to);

/// Whether the triangle, in texture coordinates, touches an opaque pixel along its edges or holds
/// one within them.
bool TriangleCoversOpaque(const KivImage& image, const std::array<KivVector2, 3>& corners);
