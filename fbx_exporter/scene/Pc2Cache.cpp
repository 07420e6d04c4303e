/*
 * Writes a point cache as one file: a 32-byte header, then the bare coordinates of frame after
 * frame. The constructor writes the header with a frame count of 0, WriteFrame appends and counts,
 * and Close replaces the header before committing.
 */
#include "fbx_exporter/scene/PointCache.h"

#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"

#include <cstdint>

namespace
{
class CPc2Cache final : public CPointCacheWriter
{
public:
    CPc2Cache(const std::string& path, size_t pointCount)
        : m_cFile(path), m_uiPointCount(pointCount)
    {
        m_cFile.Write(MakeHeader());
    }

    void WriteFrame(std::span<const KivVec3> points) override
    {
        KivByteWriter frame;
        // Frames carry no size or time of their own, so each must have the point count given in
        // the header. With 100 points a frame takes 1200 bytes, and frame 2 starts at 32 + 2400 =
        // 2432.
        frame.WriteArray(ToCoordinates(points));
        m_cFile.Write(frame.Bytes());
        ++m_iFrameCount;
    }

    void Close() override
    {
        // Only the count differs from the first header, so the same 32 bytes are overwritten and
        // the frames stay untouched.
        m_cFile.Rewrite(0, MakeHeader());
        (void)m_cFile.Commit();
    }

    std::string GetError() const override { return m_cFile.IsGood() ? "" : m_cFile.GetError(); }

private:
    std::string MakeHeader() const
    {
        KivByteWriter header;
        header.WriteBytes("POINTCACHE2");
        header.WriteZeros(1);
        header.Write<int32_t>(1); // Version
        header.Write<int32_t>(static_cast<int32_t>(m_uiPointCount));
        header.Write<float>(0.0f); // First frame
        header.Write<float>(1.0f); // Frames from one sample to the next
        header.Write<int32_t>(m_iFrameCount);
        return header.Take();
    }

    KivAtomicFile m_cFile;
    size_t m_uiPointCount;
    int32_t m_iFrameCount = 0;
};
} // namespace

std::unique_ptr<CPointCacheWriter> OpenPc2Cache(const std::string& path,
                                                const SPointCacheShape& shape)
{
    return std::make_unique<CPc2Cache>(path, shape.m_uiPointCount);
}
