#pragma once

// The arithmetic of the viewport overlays, apart from their drawing.

#include <array>
#include <vector>

/// The heights of the ruler's ticks beside a tree of `height`: every `spacing`, below the top, up
/// to `c_iMostRulerTicks` of them. A spacing that is not positive gives none.
std::vector<float> ComputeRulerTicks(float spacing, float height);

/// Far more than a ruler can show apart, and few enough to draw in every frame however tall a
/// document's tree is.
inline constexpr int c_iMostRulerTicks = 10000;

/// The span (x0, x1, y0, y1) in viewport pixels of a background image of `imageAspect` (width over
/// height) in a viewport of `width` by `height`, in style 0 "Full frame" (covers the viewport and
/// is cropped), 1 "Letterbox" (shows all of the image) or 2 "Stretch".
std::array<int, 4> FitBackgroundImage(int style, int width, int height, float imageAspect);

/// How many segments the shadow disc under a tree of `radius` has.
int CountShadowSegments(float radius);
