/*
 * Plans the point caches of a level's meshes and later bakes the wind into them in one pass.
 * AddMesh gives out names, makes folders and queues an entry; ExportWindAnimation takes the queue
 * and pairs its entries with the meshes by position. Calls therefore go level by level: first
 * AddMesh for the meshes in order, then one export. MDD files go through a writer of their own,
 * while MC and PC2 caches are wrapped in CSceneCache for the baking.
 */
#include "fbx_exporter/FbxWindCaches.h"

#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/WindMdd.h"
#include "core/KivPaths.h"
#include "fbx_exporter/FbxOptions.h"
#include "fbx_exporter/scene/PointCache.h"

#include <filesystem>
#include <utility>

namespace
{
/// Leaves room for a frame number and an extension within what file systems allow.
constexpr size_t c_uiMaxCacheName = 200;

/// Names come from the model and must not lead out of the output folder on any system.
std::string ToFileName(std::string name)
{
    const auto isUnsafe = [](char character)
    {
        constexpr std::string_view reserved = "/\\:*?\"<>|";
        // The cast keeps the bytes of non-ASCII letters, which a signed char would make negative
        // and so less than a space. The name "a/b:c" becomes "a_b_c".
        return static_cast<unsigned char>(character) < ' ' ||
               reserved.find(character) != std::string_view::npos;
    };
    std::ranges::replace_if(name, isUnsafe, '_');
    return name;
}

/// An MC or PC2 cache in a folder of its own.
class CSceneCache final : public CWindCache
{
public:
    CSceneCache(SFbxCache cache, const SFbxOptions& options)
        : m_sCache(std::move(cache)), m_sOptions(options)
    {
    }

    bool Open(int /*frameCount*/, size_t pointCount) override
    {
        const SPointCacheShape shape = {m_sCache.m_strName, pointCount, m_sOptions.wind.fps};
        m_pWriter = m_sCache.m_eType == EFbxCacheType::Pc2
                        ? OpenPc2Cache(GetPath(), shape)
                        : OpenMcCache(GetPath(), shape, m_sOptions.cacheFilePerFrame);
        // Success is read from the writer's error text: empty means that all is well, here and
        // after each later step.
        return GetError().empty();
    }

    bool WriteFrame(int /*frame*/, std::span<const KivVec3> points) override
    {
        m_pWriter->WriteFrame(points);
        return GetError().empty();
    }

    bool Close(int /*framesWritten*/) override
    {
        m_pWriter->Close();
        return GetError().empty();
    }

    std::string GetPath() const override { return m_sCache.m_strAbsolutePath; }
    // Needs the writer that Open makes, so it must not be asked before.
    std::string GetError() const override { return m_pWriter->GetError(); }

private:
    SFbxCache m_sCache;
    const SFbxOptions& m_sOptions;
    std::unique_ptr<CPointCacheWriter> m_pWriter;
};
} // namespace

// File paths are made by appending to the output folder, so it has to end in a separator.
CFbxWindCaches::CFbxWindCaches(const SFbxOptions& options, std::string outputFolder)
    : m_sOptions(options), m_strOutputFolder(std::move(outputFolder)), m_cNames(c_uiMaxCacheName)
{
}

std::optional<SFbxCache> CFbxWindCaches::AddMesh(const std::string& name, const SGroupedMesh& mesh)
{
    // Queued before the test below, so a mesh without a cache still holds its place and later
    // entries stay in step with the meshes.
    SFbxCache& cache = m_vPlanned.emplace_back();
    if (!mesh.notOnlyMeshes)
    {
        return std::nullopt;
    }

    cache.m_strName = m_cNames.Take(ToFileName(name));
    if (m_sOptions.cacheFormat == ECacheFormat::Mdd)
    {
        cache.m_strAbsolutePath = m_strOutputFolder + cache.m_strName + ".mdd";
        return std::nullopt;
    }

    const bool isPc2 = m_sOptions.cacheFormat == ECacheFormat::Pc2;
    cache.m_eType = isPc2 ? EFbxCacheType::Pc2 : EFbxCacheType::Mc;
    // For the name Oak and PC2 this gives Oak_fpc/Oak.pc2, relative to the output folder.
    cache.m_strRelativePath =
        cache.m_strName + "_fpc/" + cache.m_strName + (isPc2 ? ".pc2" : ".xml");
    cache.m_strAbsolutePath = m_strOutputFolder + cache.m_strRelativePath;

    // Made before any wind is baked. A folder that cannot be made shows when the file is opened.
    std::error_code ignored;
    std::filesystem::create_directory(FolderOfPath(cache.m_strAbsolutePath, "/"), ignored);
    return cache;
}

bool CFbxWindCaches::ExportWindAnimation(const SRawData& raw, std::span<const SGroupedMesh> meshes,
                                         CExportHost& host)
{
    // Emptied before anything can fail, so the next level starts with a plan of its own.
    const std::vector<SFbxCache> planned = std::exchange(m_vPlanned, {});
    // A copy, because the axes are adapted to the export while the options stay as they are.
    SWindAnimation animation = m_sOptions.wind;
    animation.upAxis = m_sOptions.IsYUp() ? c_vecUnitY : c_vecUnitZ;
    ConvertVectorCoordinateSystem(animation.axisSigns, m_sOptions.geometry.coordinateSystem);

    if (m_sOptions.cacheFormat == ECacheFormat::Mdd)
    {
        std::vector<std::string> paths(planned.size());
        std::ranges::transform(planned, paths.begin(), &SFbxCache::m_strAbsolutePath);
        return WriteWindMddFiles(raw, animation, meshes, paths, host);
    }

    std::vector<std::unique_ptr<CWindCache>> caches;
    for (const SFbxCache& cache : planned)
    {
        const bool moves = !cache.m_strAbsolutePath.empty();
        // A null pointer keeps the place of a mesh that has no cache.
        caches.push_back(moves ? std::make_unique<CSceneCache>(cache, m_sOptions) : nullptr);
    }

    const CWindCache* failed = BakeWind(raw, animation, meshes, caches, host);
    if (failed != nullptr)
    {
        host.ReportWriteFailure(failed->GetPath(), failed->GetError());
    }
    return failed == nullptr;
}
