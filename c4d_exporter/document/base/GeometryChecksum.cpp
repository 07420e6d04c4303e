/*
 * Runs one CRC-32 over the raw memory of the points and then the polygons, so swapping the two
 * updates would change the result.
 */
#include "c4d_exporter/document/base/GeometryChecksum.h"

#include "c4d_exporter/document/base/Checksums.h"

#include <bit>

namespace c4d
{
static_assert(std::endian::native == std::endian::little,
              "The checksum is defined over little-endian numbers");
// Exact sizes rule out padding, whose bytes would otherwise enter the checksum.
static_assert(sizeof(Vector) == 24 && sizeof(PolygonCorners) == 16);

uint32_t GeometryChecksum(std::span<const Vector> points, std::span<const PolygonCorners> polygons)
{
    Crc32 checksum;
    checksum.Update(points.data(), points.size_bytes());
    checksum.Update(polygons.data(), polygons.size_bytes());
    return checksum.GetResult();
}
} // namespace c4d
