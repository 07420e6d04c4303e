#include "common_source/WindBake.h"

#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindSimulator.h"
#include "math/Saturate.h"

namespace
{
struct STarget
{
    const SGroupedMesh* m_pMesh;
    CWindCache* m_pCache;
};

/// One run of `BakeWind`.
class CWindBake
{
public:
    CWindBake(const SRawData& raw, const SWindAnimation& animation, CExportHost& host)
        : m_sRaw(raw), m_vecUp(animation.upAxis), m_iFrameCount(animation.GetFrameCount()),
          m_cStart(raw.wind, 1.0f / animation.fps),
          m_pProgress(host.ShowProgress("Computing wind..."))
    {
        m_cStart.SetStrengthAndDirection(animation.strength, raw.wind.vevozevDirection);
        m_cStart.gusting = animation.gusting;
        m_cStart.axisSigns = animation.axisSigns;
        m_cStart.Simulate(animation.preRoll);
    }

    const CWindCache* Run(std::span<const STarget> targets, size_t maxOpen)
    {
        m_uTotalFrames = targets.size() * m_iFrameCount;
        while (!targets.empty() && !m_bCancelled)
        {
            const std::span<const STarget> batch = OpenBatch(targets, maxOpen);
            if (const CWindCache* failed = batch.empty() ? targets[0].m_pCache : Fill(batch))
            {
                return failed;
            }
            targets = targets.subspan(batch.size());
        }
        return nullptr;
    }

private:
    /// Ends before a cache that does not open: it may do so once fewer files are open.
    std::span<const STarget> OpenBatch(std::span<const STarget> targets, size_t maxOpen) const
    {
        const auto opens = [&](const STarget& target)
        { return target.m_pCache->Open(m_iFrameCount, target.m_pMesh->uniqueVertices.size()); };
        targets = targets.first(std::min(targets.size(), maxOpen));
        return {targets.begin(), std::ranges::find_if_not(targets, opens)};
    }

    /// Writes and closes the caches; answers one that fails.
    const CWindCache* Fill(std::span<const STarget> batch)
    {
        CWindSimulator simulator = m_cStart;
        int frame = 0;
        for (; frame < m_iFrameCount && !m_bCancelled; ++frame)
        {
            simulator.Step();
            for (const auto& [mesh, cache] : batch)
            {
                simulator.Deform(m_sRaw, *mesh, m_vPositions, m_vecUp);
                if (!cache->WriteFrame(frame, m_vPositions))
                {
                    return cache;
                }
            }
            m_uDoneFrames += batch.size();
            m_bCancelled = !m_pProgress->Update(static_cast<double>(m_uDoneFrames) /
                                                static_cast<double>(m_uTotalFrames));
        }

        for (const STarget& target : batch)
        {
            if (!target.m_pCache->Close(frame))
            {
                return target.m_pCache;
            }
        }
        return nullptr;
    }

    const SRawData& m_sRaw;
    KivVec3 m_vecUp;
    int m_iFrameCount;
    CWindSimulator m_cStart; ///< After the pre-roll.
    std::unique_ptr<CExportProgress> m_pProgress;
    std::vector<KivVec3> m_vPositions;
    size_t m_uTotalFrames = 0; ///< Summed over all caches.
    size_t m_uDoneFrames = 0;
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
                           size_t maxOpen)
{
    std::vector<STarget> targets;
    for (size_t i = 0; i < caches.size(); ++i)
    {
        if (caches[i])
        {
            targets.push_back({&meshes[i], caches[i].get()});
        }
    }
    return CWindBake(raw, animation, host).Run(targets, maxOpen);
}
