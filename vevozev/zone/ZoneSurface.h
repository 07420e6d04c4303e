#pragma once

#include "nodes/NodeRequests.h"
#include "zone/ZoneMasks.h"

#include <functional>
#include <mutex>
#include <optional>
#include <span>

class CSkin;

struct SZoneTriangle
{
    int m_iFirstIndex = 0;
    float m_fKey = 0.0f; ///< The larger, the better a place it is for children.
    float m_fArea = 0.0f;
};

/// The triangles from which children draw, the best first.
struct SZoneCandidates
{
    void Add(const SZoneTriangle& triangle);

    /// `draw` is from 0 to 1. There must be a triangle.
    const SZoneTriangle& Pick(float draw, bool byArea) const;

    std::vector<SZoneTriangle> m_vTriangles;
    std::vector<float> m_vAreaSums; ///< Up to and with each triangle.
};

/// The "Meshes:Growth:" settings that decide where children go.
struct SZoneGrowth
{
    /// The direction that the forces favour at a point; empty when there are none.
    std::function<KivVec3(const KivVec3&)> m_fnForce{};
    float m_fForceInfluence = 0.0f;
    bool m_bByArea = false;
    bool m_bAdaptToMasks = false;
    float m_fIterationScale = 1.0f;
};

struct SSurfacePoint
{
    SSkinVertex m_sVertex; ///< In model space.
    KivVec3 m_vecFaceNormal;
};

/// The mesh of a zone as ground for its children. The const operations may run on many threads.
class CZoneSurface
{
public:
    /// The skin must stay as it is until the next `Build` or `Clear`.
    void Build(const CSkin& skin, const SZoneGround& ground, SZoneGrowth growth);
    void Clear();

    /// Call when a mask has changed.
    void ClearMaskCache() { m_mapMasked.clear(); }

    /// Of all triangles, candidates or not.
    float GetArea() const { return m_fArea; }

    /// The same query always finds the same point. None when the masks reject every attempt.
    std::optional<SSurfacePoint> FindPoint(const SChildFrameQuery& query,
                                           std::span<const SMask* const> masks) const;

private:
    std::array<SSkinVertex, 3> GetCorners(int firstIndex) const;
    std::vector<SZoneTriangle> MeasureTriangles() const;
    void Rank(std::vector<SZoneTriangle>& triangles) const;
    const SZoneCandidates& GetMaskedCandidates(std::span<const SMask* const> masks) const;
    SSurfacePoint DrawPoint(const SZoneTriangle& triangle, CRandomStream& random) const;

    const CSkin* m_pSkin = nullptr;
    SZoneGround m_sGround;
    SZoneGrowth m_sGrowth;
    SZoneCandidates m_sCandidates;
    float m_fArea = 0.0f;

    mutable std::mutex m_cMaskLock;
    mutable std::map<std::vector<int>, SZoneCandidates> m_mapMasked; ///< By the masks' ids.
};
