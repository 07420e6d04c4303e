#pragma once

#include "c4d_exporter/document/base/Polygon.h"

#include <span>

namespace c4d
{
/// The CRC-32 of a polygon object's points and then its polygons, byte for byte as held in memory
/// (little-endian doubles and int32). An object stores it so that a changed shape can be noticed;
/// no geometry gives 0.
uint32_t GeometryChecksum(std::span<const Vector> points, std::span<const PolygonCorners> polygons);
} // namespace c4d
