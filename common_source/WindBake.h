#pragma once

#include "math/KivVec3.h"

#include <memory>
#include <span>
#include <string>

class CExportHost;
struct SGroupedMesh;
struct SRawData;

/// The wind that an export bakes. It blows along the raw data's `vevozevDirection`;
/// that and `windAnchor` must be in the coordinate system of the converted geometry.
struct SWindAnimation
{
    float strength = 0.3f;
    bool gusting = false;
    float length = 5.0f; ///< Seconds.
    float fps = 30.0f;
    float preRoll = 0.0f;        ///< Seconds of wind before the first frame.
    KivVec3 upAxis = c_vecUnitZ; ///< Of the converted geometry.

    /// -1 for each axis that the conversion has made from a reversed one.
    KivVec3 axisSigns{1.0f, 1.0f, 1.0f};

    int GetFrameCount() const;
};

/// Takes the frames of one mesh. Every step answers whether it succeeded. After a failure of any
/// cache, those still open are destroyed without `Close` and must leave no partial file.
class CWindCache
{
public:
    virtual ~CWindCache() = default;

    /// May be tried once more after a failure, when the other caches have been closed.
    virtual bool Open(int frameCount, size_t pointCount) = 0;

    virtual bool WriteFrame(int frame, std::span<const KivVec3> points) = 0;

    /// After a cancel there are fewer frames than `Open` announced.
    virtual bool Close(int framesWritten) = 0;

    /// The file and the reason to name after a failure.
    virtual std::string GetPath() const = 0;
    virtual std::string GetError() const = 0;
};

/// Keeps well within any system's limit on open files.
inline constexpr size_t c_uMaxOpenWindCaches = 50;

/// How `BakeWind` takes up its caches.
enum class EWindBatching
{
    /// In batches of at most `c_uMaxOpenWindCaches` open files, each played from the start of the
    /// wind; the progress counts the frames of every mesh.
    LimitOpenFiles,

    /// All at once, for caches that keep their frames in memory; the progress counts frames.
    AllAtOnce,
};

/// Plays the animation into the caches, one for each mesh or null, under the host's progress
/// display. A cancel stops after the frame in hand; the caches then open are closed with the
/// frames they have, and those of later batches are never opened.
///
/// Answers the cache whose failure ended the work; null when all went well or the user cancelled.
const CWindCache* BakeWind(const SRawData& raw, const SWindAnimation& animation,
                           std::span<const SGroupedMesh> meshes,
                           std::span<const std::unique_ptr<CWindCache>> caches, CExportHost& host,
                           EWindBatching batching = EWindBatching::LimitOpenFiles);
