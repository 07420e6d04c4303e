#include "common_source/WindBake.h"

#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindSimulator.h"
#include "math/Saturate.h"

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

/// However long the frames take, the user's cancel is seen at least this often.
constexpr Clock::duration c_cLongestWithoutUpdate = std::chrono::seconds(2);

/// The progress is shown about this many times over the frames, and at most every so many frames.
constexpr int c_iUpdatesPerPass = 50;
constexpr int c_iFewestFramesPerUpdate = 20;

/// The caches that one simulation fills, as places in the list of meshes.
struct SBatch
{
    size_t m_uFirst = 0;                   ///< Where the batch began.
    size_t m_uEnd = 0;                     ///< Where the next one begins.
    std::vector<size_t> m_vOpen;           ///< Those whose cache is open.
    const CWindCache* m_pFailed = nullptr; ///< The cache that did not open and ended the batch.
};

/// One run of `BakeWind`.
class CWindBake
{
public:
    CWindBake(const SRawData& raw, const SWindAnimation& animation,
              std::span<const SGroupedMesh> meshes,
              std::span<const std::unique_ptr<CWindCache>> caches, CExportHost& host,
              EWindBatching batching)
        : m_sRaw(raw), m_sAnimation(animation), m_vMeshes(meshes), m_vCaches(caches),
          m_eBatching(batching), m_iFrameCount(animation.GetFrameCount()),
          m_iFramesPerUpdate(std::max(m_iFrameCount / c_iUpdatesPerPass, c_iFewestFramesPerUpdate)),
          m_pProgress(host.ShowProgress("Computing wind...", GetProgressMaximum())),
          m_cNextUpdate(Clock::now())
    {
    }

    const CWindCache* Run()
    {
        size_t next = 0;
        while (next < m_vCaches.size() && !m_bCancelled)
        {
            const SBatch batch = OpenBatch(next);
            if (batch.m_vOpen.empty())
            {
                // With nothing else open, a cache that still does not open never will.
                return batch.m_pFailed;
            }
            if (const CWindCache* failed = Fill(batch))
            {
                return failed;
            }
            next = batch.m_uEnd;
        }
        return nullptr;
    }

private:
    int64_t GetProgressMaximum() const
    {
        const auto frames = static_cast<int64_t>(m_iFrameCount);
        return m_eBatching == EWindBatching::AllAtOnce
                   ? frames
                   : frames * static_cast<int64_t>(m_vCaches.size());
    }

    /// Opens the caches from `first` on; ends before one that does not open, which may do so once
    /// fewer files are open.
    SBatch OpenBatch(size_t first) const
    {
        const size_t maxOpen =
            m_eBatching == EWindBatching::AllAtOnce ? m_vCaches.size() : c_uMaxOpenWindCaches;
        SBatch batch = {.m_uFirst = first, .m_uEnd = first};
        for (; batch.m_uEnd < m_vCaches.size() && batch.m_vOpen.size() < maxOpen; ++batch.m_uEnd)
        {
            CWindCache* cache = m_vCaches[batch.m_uEnd].get();
            if (cache == nullptr)
            {
                continue;
            }
            if (!cache->Open(m_iFrameCount, m_vMeshes[batch.m_uEnd].uniqueVertices.size()))
            {
                batch.m_pFailed = cache;
                break;
            }
            batch.m_vOpen.push_back(batch.m_uEnd);
        }
        return batch;
    }

    /// Every batch plays the wind from its start, with the pre-roll; only the gusts go on.
    CWindSimulator StartSimulator() const
    {
        CWindSimulator simulator(m_sRaw.wind, 1.0f / m_sAnimation.fps);
        simulator.SetStrengthAndDirection(m_sAnimation.strength, m_sRaw.wind.vevozevDirection);
        simulator.gusting = m_sAnimation.gusting;
        simulator.axisSigns = m_sAnimation.axisSigns;
        simulator.Simulate(m_sAnimation.preRoll);
        return simulator;
    }

    /// Writes and closes the batch's caches; answers one that fails.
    const CWindCache* Fill(const SBatch& batch)
    {
        CWindSimulator simulator = StartSimulator();
        int frame = 0;
        while (frame < m_iFrameCount && !m_bCancelled)
        {
            simulator.Step();
            for (const size_t place : batch.m_vOpen)
            {
                simulator.Deform(m_sRaw, m_vMeshes[place], m_vPositions, m_sAnimation.upAxis);
                if (!m_vCaches[place]->WriteFrame(frame, m_vPositions))
                {
                    return m_vCaches[place].get();
                }
            }
            ShowProgress(batch, frame);
            ++frame;
        }

        for (const size_t place : batch.m_vOpen)
        {
            if (!m_vCaches[place]->Close(frame))
            {
                return m_vCaches[place].get();
            }
        }
        return nullptr;
    }

    /// At every so many frames, at the last one and whenever the user has waited long.
    void ShowProgress(const SBatch& batch, int frame)
    {
        const Clock::time_point now = Clock::now();
        if (frame % m_iFramesPerUpdate != 0 && frame != m_iFrameCount - 1 && now <= m_cNextUpdate)
        {
            return;
        }

        int64_t done = frame;
        if (m_eBatching == EWindBatching::LimitOpenFiles)
        {
            done = done * static_cast<int64_t>(batch.m_uEnd - batch.m_uFirst) +
                   static_cast<int64_t>(m_iFrameCount) * static_cast<int64_t>(batch.m_uFirst);
        }
        m_bCancelled = !m_pProgress->Update(done);
        m_cNextUpdate = now + c_cLongestWithoutUpdate;
    }

    const SRawData& m_sRaw;
    const SWindAnimation& m_sAnimation;
    std::span<const SGroupedMesh> m_vMeshes;
    std::span<const std::unique_ptr<CWindCache>> m_vCaches;
    EWindBatching m_eBatching;
    int m_iFrameCount;
    int m_iFramesPerUpdate;
    std::unique_ptr<CExportProgress> m_pProgress;
    Clock::time_point m_cNextUpdate;
    std::vector<KivVec3> m_vPositions;
    bool m_bCancelled = false;
};
} // namespace

int SWindAnimation::GetFrameCount() const
{
    return std::max(SaturateToInt(length * fps + 0.5f), 0);
}

const CWindCache* BakeWind(const SRawData& raw, const SWindAnimation& animation,
                           std::span<const SGroupedMesh> meshes,
                           std::span<const std::unique_ptr<CWindCache>> caches, CExportHost& host,
                           EWindBatching batching)
{
    return CWindBake(raw, animation, meshes, caches, host, batching).Run();
}
