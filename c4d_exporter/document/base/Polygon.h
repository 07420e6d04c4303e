#pragma once

#include "c4d_exporter/document/base/Vector.h"

#include <cstdint>

namespace c4d
{
/// The point indices of a polygon's four corners.
struct PolygonCorners
{
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    int32_t d = 0;

    bool operator==(const PolygonCorners&) const = default;
};

/// The normals at a polygon's four corners.
struct PolygonNormals
{
    Vector a;
    Vector b;
    Vector c;
    Vector d;
};
} // namespace c4d
