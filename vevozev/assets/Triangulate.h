#pragma once

#include "math/KivVector2.h"

#include <optional>
#include <vector>

/// Cuts a simple outline into triangles, shortest diagonals first, and answers three indices for
/// each. An interior point that does lie inside is first spliced into `outline`. The outline must
/// lie well left of x = 1000, and one of fewer than three points gives nothing.
std::vector<int> TriangulatePolygons(std::vector<KivVector2>& outline,
                                     const std::optional<KivVector2>& interiorPoint = {});

struct SSegment2
{
    KivVector2 m_vecStart;
    KivVector2 m_vecEnd;
};

/// Touching counts.
bool SegmentsIntersect(const SSegment2& first, const SSegment2& second);

/// The edges of the closed outline that meet the segment, but for the two at `skippedVertex`.
int CountPolygonCrossings(const std::vector<KivVector2>& outline, const SSegment2& segment,
                          bool stopAtFirst = false, int skippedVertex = -1);
