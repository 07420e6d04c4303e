/*
 * Bakes the wind into MDD files by giving `BakeWind` one cache for each mesh that gets a file.
 * `BakeWind` opens a cache, hands it the frames from 0 upward and closes it. The cache turns the
 * points into big-endian words for a `KivAtomicFile`, which it commits only in `Close`. Frame 0
 * must come first, since it also brings the header.
 */
#include "common_source/WindMdd.h"

#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"

#include <optional>

#include <endian.h>

namespace
{
// The result stays an integer, because swapped bytes need not form a float that survives copying.
uint32_t ToBigEndian(float value)
{
    return htobe32(std::bit_cast<uint32_t>(value));
}

/// An MDD file is big-endian: the frame count, the point count, each frame's time in seconds, and
/// then x, y and z of every point, frame after frame.
class CMddCache : public CWindCache
{
public:
    CMddCache(std::string path, float frameTime)
        : m_strPath(std::move(path)), m_fFrameTime(frameTime)
    {
    }

    bool Open(int frameCount, size_t /*pointCount*/) override
    {
        m_iFrameCount = frameCount;
        // A second try replaces the file object of the first, so no failed state is carried over.
        return m_cFile.emplace(m_strPath).IsGood();
    }

    bool WriteFrame(int frame, std::span<const KivVec3> points) override
    {
        if (frame == 0)
        {
            WriteHeader(points.size());
        }

        // Sized before the loop, so that each thread only fills elements of its own.
        m_vWords.resize(points.size());
#pragma omp parallel for schedule(static)
        for (size_t i = 0; i < points.size(); ++i)
        {
            const KivVec3& point = points[i];
            m_vWords[i] = {ToBigEndian(point.x), ToBigEndian(point.y), ToBigEndian(point.z)};
        }
        m_cFile->Write(m_vWords.data(), std::span(m_vWords).size_bytes());
        return m_cFile->IsGood();
    }

    /// After a cancel the file keeps the frames that were written, under the full header.
    bool Close(int /*framesWritten*/) override
    {
        return m_cFile->Commit();
    }

    std::string GetPath() const override
    {
        return m_strPath;
    }
    std::string GetError() const override
    {
        // Needs an earlier `Open`, without which there is no file object to ask.
        return m_cFile->GetError();
    }

private:
    void WriteHeader(size_t pointCount)
    {
        KivByteWriter header(std::endian::big);
        header.Write<int32_t>(m_iFrameCount);
        header.Write<int32_t>(static_cast<int32_t>(pointCount));
        float time = 0.0f;
        for (int frame = 0; frame < m_iFrameCount; ++frame)
        {
            // The times start at 0 whatever the pre-roll: at 25 frames a second they are 0, 0.04,
            // 0.08 and so on.
            header.Write<float>(time);
            time += m_fFrameTime;
        }
        m_cFile->Write(header.Bytes());
    }

    std::string m_strPath;
    float m_fFrameTime;
    int m_iFrameCount = 0;
    std::optional<KivAtomicFile> m_cFile;
    std::vector<std::array<uint32_t, 3>> m_vWords;
};
} // namespace

bool WriteWindMddFiles(const SRawData& raw, const SWindAnimation& animation,
                       std::span<const SGroupedMesh> meshes, std::span<const std::string> paths,
                       CExportHost& host)
{
    // A mesh without a file keeps its null, so that places here match those in `meshes`.
    std::vector<std::unique_ptr<CWindCache>> caches(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        if (meshes[i].notOnlyMeshes && !paths[i].empty())
        {
            caches[i] = std::make_unique<CMddCache>(paths[i], 1.0f / animation.fps);
        }
    }

    const CWindCache* failed = BakeWind(raw, animation, meshes, caches, host);
    if (failed != nullptr)
    {
        host.ReportWriteFailure(failed->GetPath(),
                                "There was an error saving the wind animation to a vertex cache. " +
                                    failed->GetError());
    }
    return failed == nullptr;
}
