/*
 * Stores wind animation as keys on the objects themselves and builds the file names for MDD
 * caches. `ExportWindKeyframes` wraps each object in a `CKeyframeCache` and hands them all to
 * `BakeWind`, which reports back a cache that failed. A cache makes its track and curve in `Open`,
 * and `WriteFrame` then adds one key to that curve for each frame. `WriteFrame` uses the curve
 * unchecked, so a successful `Open` must come first.
 */
#include "c4d_exporter/exporter/C4DWind.h"

#include "c4d_exporter/document/animation/CCurve.h"
#include "c4d_exporter/document/animation/CKey.h"
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr int32_t c_iKeyInterpolation = 10002;
constexpr int32_t c_iKeyValue = 10001;
constexpr int32_t c_iKeyPoints = 10003;

/// Keys of one object's points, one for each frame.
class CKeyframeCache final : public CWindCache
{
public:
    // Keeps a reference to the object, which must outlive the cache. `fps` divides the frame
    // number, so it must not be 0.
    CKeyframeCache(c4d::PolygonObject& object, float fps) : m_cObject(object), m_fFps(fps) {}

    bool Open(int /*frameCount*/, size_t /*pointCount*/) override
    {
        // Opening again keeps the first track rather than adding a second one.
        if (m_pCurve != nullptr)
        {
            return true;
        }
        const std::string name = m_cObject.GetName().ToText() + "_Track";
        std::unique_ptr<c4d::CTrack> track =
            c4d::CTrack::Alloc(&m_cObject, c4d::ParamPath(c4d::CTrack::c_iPointAnimation),
                               c4d::WideString::FromText(name));
        if (track == nullptr)
        {
            return false;
        }
        // The curve is fetched while `track` still owns the track; the pointer stays good after
        // the move, which hands over ownership and leaves the track where it is.
        m_pCurve = track->GetCurve(c4d::CTrack::c_iMainCurve, true);
        m_cObject.InsertTrack(std::move(track));
        return m_pCurve != nullptr;
    }

    bool WriteFrame(int frame, std::span<const KivVec3> points) override
    {
        std::optional<c4d::PointAnimData> shape = c4d::PointAnimData::Alloc();
        if (!shape)
        {
            return false;
        }
        // `tag` and `target` belong to `shape`, so neither may be used once `shape` has moved into
        // the key.
        c4d::PointTag& tag = shape->GetPointTag();
        // A refused resize is a failure only when there are points to store; an empty frame still
        // gets its key.
        if (!tag.Resize(static_cast<int32_t>(points.size())) && !points.empty())
        {
            return false;
        }
        std::vector<c4d::Vector>& target = tag.GetPoints();
        const auto count = static_cast<std::ptrdiff_t>(points.size());
#pragma omp parallel for schedule(static)
        // Each pass writes only its own element of an array already sized, so the threads need no
        // lock. The index is signed because older OpenMP versions accept no other.
        for (std::ptrdiff_t point = 0; point < count; ++point)
        {
            const KivVec3& position = points[point];
            target[point] = {position.x, position.y, position.z};
        }

        int index = 0;
        // Keys are placed by time, not by frame number: frame 45 at 30 frames a second lands at
        // 1.5 seconds.
        c4d::CKey* key =
            m_pCurve->AddKey(c4d::BaseTime::FromSeconds(static_cast<float>(frame) / m_fFps), index);
        if (key == nullptr)
        {
            return false;
        }
        key->SetParameterById(c_iKeyInterpolation, c4d::GeVariant(int32_t{1}));
        key->SetParameterById(c_iKeyValue, c4d::GeVariant(0.0));
        // The points move into the key: a long animation of a large tree is big enough once.
        key->SetParameterById(c_iKeyPoints, c4d::GeVariant::FromCustomData(std::move(*shape)));
        return true;
    }

    bool Close(int /*framesWritten*/) override
    {
        return true;
    }
    // There is no file, so the object's name stands in and ends up in the warning of
    // `ExportWindKeyframes`.
    std::string GetPath() const override
    {
        return m_cObject.GetName().ToText();
    }
    std::string GetError() const override
    {
        return "Out of memory for the wind keys";
    }

private:
    c4d::PolygonObject& m_cObject;
    float m_fFps;
    c4d::CCurve* m_pCurve = nullptr;
};
} // namespace

std::string MakeMddPath(const std::string& folder, const std::string& baseName,
                        const std::string& groupName, const std::string& levelSuffix)
{
    // Only the name is cleaned, since `folder` must keep its separators: "out/", "Oak", "Leaf:1"
    // and "_LOD0" give "out/Oak_Leaf_1_LOD0.mdd".
    std::string name = baseName + "_" + groupName + levelSuffix;
    const auto isUnsafe = [](char character)
    {
        constexpr std::string_view reserved = "/\\:*?\"<>|";
        // Without the cast, bytes from 0x80 up would be negative where `char` is signed, and the
        // letters of UTF-8 names would become '_'.
        return static_cast<unsigned char>(character) < ' ' ||
               reserved.find(character) != std::string_view::npos;
    };
    std::ranges::replace_if(name, isUnsafe, '_');
    return folder + name + ".mdd";
}

bool ExportWindKeyframes(const SRawData& raw, const SWindAnimation& animation,
                         std::span<const SGroupedMesh> meshes,
                         std::span<c4d::PolygonObject* const> objects, CExportHost& host)
{
    std::vector<std::unique_ptr<CWindCache>> caches;
    for (c4d::PolygonObject* object : objects)
    {
        // A null object still takes a slot, so that the caches keep the same indices as `meshes`.
        caches.push_back(
            object == nullptr ? nullptr : std::make_unique<CKeyframeCache>(*object, animation.fps));
    }
    // The keys stay in memory, so the batches that limit open files are of no use here.
    const CWindCache* failed =
        BakeWind(raw, animation, meshes, caches, host, EWindBatching::AllAtOnce);
    // `failed` points into `caches` and is valid only until this function returns.
    if (failed != nullptr)
    {
        host.ReportWarning("The wind animation of " + failed->GetPath() +
                           " is incomplete: " + failed->GetError());
    }
    return failed == nullptr;
}
