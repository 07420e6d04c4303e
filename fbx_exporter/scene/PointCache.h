#pragma once

#include "math/KivVec3.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

/// Writes the control points of one mesh, frame after frame.
///
/// The first failure is remembered. A cache may be closed after any number of frames, and then
/// says how many it has; one that is not closed leaves no file that describes it.
class CPointCacheWriter
{
public:
    virtual ~CPointCacheWriter() = default;

    virtual void WriteFrame(std::span<const KivVec3> points) = 0;
    virtual void Close() = 0;

    /// Empty while all is well.
    virtual std::string GetError() const = 0;
};

/// x, y and z of every point in a row, as both formats store a frame.
inline std::vector<float> ToCoordinates(std::span<const KivVec3> points)
{
    static_assert(sizeof(KivVec3) == 3 * sizeof(float));
    std::vector<float> coordinates(points.size() * 3);
    std::ranges::copy(std::as_bytes(points),
                      std::as_writable_bytes(std::span(coordinates)).begin());
    return coordinates;
}

struct SPointCacheShape
{
    std::string m_strChannel;
    size_t m_uiPointCount = 0;
    double m_fFrameRate = 30.0;
};

/// A PC2 cache: a single file.
std::unique_ptr<CPointCacheWriter> OpenPc2Cache(const std::string& path,
                                                const SPointCacheShape& shape);

/// An MC cache: the description "Name.xml" at `path`, and beside it either "Name.mc" or
/// "NameFrame0.mc", "NameFrame1.mc" and so on.
std::unique_ptr<CPointCacheWriter> OpenMcCache(const std::string& path,
                                               const SPointCacheShape& shape, bool filePerFrame);
