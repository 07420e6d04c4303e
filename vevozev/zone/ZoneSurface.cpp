/*
 * Turns a skin into a ranked list of triangles and finds points on it where children can stand.
 * `Build` measures and sorts the triangles once; after that `FindPoint` picks a triangle, draws a
 * point in it and tests that point against the masks. When growth adapts to masks, it picks from a
 * shorter list, made on first use for each sequence of mask ids and shared between threads under a
 * lock. `Build` and `Clear` do not take that lock, so they must not overlap with queries.
 */
#include "zone/ZoneSurface.h"

#include "assets/Mask.h"
#include "math/RandomStream.h"
#include "math/Saturate.h"
#include "nodes/Skin.h"

namespace
{

/// Twice as long as the triangle is large.
KivVec3 GetAreaVector(const std::array<SSkinVertex, 3>& corners)
{
    const auto& [a, b, c] = corners;
    return Cross(b.m_vPosition - a.m_vPosition, c.m_vPosition - a.m_vPosition);
}

uint32_t ToSeed(float fraction)
{
    // The 64-bit step leaves room for a fraction of 1, which gives 2147483648, one more than a
    // signed 32-bit integer holds.
    return static_cast<uint32_t>(SaturateToInt<int64_t>(fraction * 0x1p31));
}

} // namespace

void SZoneCandidates::Add(const SZoneTriangle& triangle)
{
    m_vAreaSums.push_back((m_vAreaSums.empty() ? 0.0f : m_vAreaSums.back()) + triangle.m_fArea);
    m_vTriangles.push_back(triangle);
}

const SZoneTriangle& SZoneCandidates::Pick(float draw, bool byArea) const
{
    const size_t last = m_vTriangles.size() - 1;
    // By area, the first sum above the target wins: areas 2, 3 and 5 have sums 2, 5 and 10, so
    // draw 0.3 looks for 3 and finds index 1. Otherwise the areas do not count. A draw of 1 by
    // area runs past the end, hence the limit to `last`.
    const size_t index = byArea ? std::ranges::upper_bound(m_vAreaSums, draw * m_vAreaSums.back()) -
                                      m_vAreaSums.begin()
                                : SaturateToInt<size_t>(last * draw + 0.5f);
    return m_vTriangles[std::min(index, last)];
}

void CZoneSurface::Clear()
{
    m_pSkin = nullptr;
    m_sCandidates = {};
    m_fArea = 0.0f;
    ClearMaskCache();
}

void CZoneSurface::Build(const CSkin& skin, const SZoneGround& ground, SZoneGrowth growth)
{
    Clear();
    m_pSkin = &skin;
    m_sGround = ground;
    m_sGrowth = std::move(growth);

    std::vector<SZoneTriangle> triangles = MeasureTriangles();
    for (const SZoneTriangle& triangle : triangles)
    {
        // Summed before `Rank`, which may drop triangles, because `GetArea` covers the whole mesh.
        m_fArea += triangle.m_fArea;
    }
    Rank(triangles);
    for (const SZoneTriangle& triangle : triangles)
    {
        m_sCandidates.Add(triangle);
    }
}

std::array<SSkinVertex, 3> CZoneSurface::GetCorners(int firstIndex) const
{
    std::array<SSkinVertex, 3> corners;
    for (SSkinVertex& corner : corners)
    {
        const int vertex = m_pSkin->GetIndex(firstIndex++);
        corner = m_pSkin->GetVertex(vertex);
        corner.m_vPosition = m_pSkin->GetModelPosition(vertex);
    }
    return corners;
}

std::vector<SZoneTriangle> CZoneSurface::MeasureTriangles() const
{
    std::vector<SZoneTriangle> triangles;
    for (int first = 0; first + 3 <= m_pSkin->GetIndexCount(); first += 3)
    {
        const std::array<SSkinVertex, 3> corners = GetCorners(first);
        const KivVec3 area = GetAreaVector(corners);
        const KivVec3 centroid =
            (corners[0].m_vPosition + corners[1].m_vPosition + corners[2].m_vPosition) * 0.3333f;
        const KivVec3 force = m_sGrowth.m_fnForce ? m_sGrowth.m_fnForce(centroid) : KivVec3();
        triangles.push_back({.m_iFirstIndex = first,
                             .m_fKey = Dot(area.Normalized(), force),
                             .m_fArea = 0.5f * area.Length()});
    }
    return triangles;
}

void CZoneSurface::Rank(std::vector<SZoneTriangle>& triangles) const
{
    // With no triangles there is no largest one, and `size() - 1` below would wrap round.
    if (triangles.empty())
    {
        return;
    }

    const float largest = std::ranges::max(triangles, {}, &SZoneTriangle::m_fArea).m_fArea;
    if (m_sGrowth.m_bByArea && largest > 0.0f)
    {
        for (SZoneTriangle& triangle : triangles)
        {
            triangle.m_fKey += triangle.m_fArea / largest;
        }
    }
    // The sort is stable, so triangles with equal keys keep their mesh order and the same mesh
    // ranks the same way each time.
    std::ranges::stable_sort(triangles, std::greater(), &SZoneTriangle::m_fKey);

    if (m_sGrowth.m_fnForce)
    {
        const float share = Clamp01(1.0f - m_sGrowth.m_fForceInfluence);
        // The forces cut off the worst places: of 101 triangles, influence 0.75 keeps the best 25.
        // One is kept even at full influence.
        triangles.resize(std::max(SaturateToInt((triangles.size() - 1) * share), 1));
    }
}

const SZoneCandidates& CZoneSurface::GetMaskedCandidates(std::span<const SMask* const> masks) const
{
    std::vector<int> ids(masks.size());
    std::ranges::transform(masks, ids.begin(), &SMask::ID);

    const std::scoped_lock lock(m_cMaskLock);
    // The ids keep their order in the key, so the same masks in another order get an entry of
    // their own. Inserting into a `std::map` moves no other entry, so the returned reference
    // outlives the lock, until the cache is cleared.
    const auto [entry, isNew] = m_mapMasked.try_emplace(std::move(ids));
    if (isNew)
    {
        for (const SZoneTriangle& triangle : m_sCandidates.m_vTriangles)
        {
            const std::array<SSkinVertex, 3> corners = GetCorners(triangle.m_iFirstIndex);
            if (std::ranges::all_of(masks, [&](const SMask* mask)
                                    { return MayPassMask(*mask, m_sGround, corners); }))
            {
                entry->second.Add(triangle);
            }
        }
    }
    return entry->second;
}

SSurfacePoint CZoneSurface::DrawPoint(const SZoneTriangle& triangle, CRandomStream& random) const
{
    float first = random.Next();
    float second = random.Next();
    // Folds the far half of the unit square back onto the triangle, so that no weight is negative:
    // 0.8 and 0.7 become 0.2 and 0.3, which leaves 0.5 for the third.
    if (first + second > 1.0f)
    {
        first = 1.0f - first;
        second = 1.0f - second;
    }

    SSkinHit hit;
    m_pSkin->InterpolateHit(triangle.m_iFirstIndex, second, 1.0f - first - second, true, hit);
    return {hit.m_sVertex, GetAreaVector(GetCorners(triangle.m_iFirstIndex)).Normalized()};
}

std::optional<SSurfacePoint> CZoneSurface::FindPoint(const SChildFrameQuery& query,
                                                     std::span<const SMask* const> masks) const
{
    const bool adapts = m_sGrowth.m_bAdaptToMasks;
    const SZoneCandidates& candidates = adapts ? GetMaskedCandidates(masks) : m_sCandidates;
    const size_t count = candidates.m_vTriangles.size();
    if (count == 0)
    {
        return std::nullopt;
    }

    // The draws come round again after twice the length of the table.
    const uint32_t attempts =
        adapts ? std::min(SaturateToInt<uint32_t>(count * m_sGrowth.m_fIterationScale),
                          2 * CRandomStream::c_uiTableSize)
               : 1;
    const uint32_t positionSeed = ToSeed(query.m_fPosition);
    const uint32_t rollSeed = ToSeed(query.m_fRoll);
    for (uint32_t attempt = 0; attempt < attempts; ++attempt)
    {
        CRandomStream rollRandom(rollSeed + attempt);
        // The position, roll and number all affect the choice, so children that differ in just one
        // of them can still part. `std::fmod` below keeps the fraction: 2.4 becomes 0.4.
        const float sum = CRandomStream(positionSeed + attempt).Next() + rollRandom.Next() +
                          CRandomStream(query.m_iNumber + attempt).Next();

        // Seeded without `attempt`, so a retry changes the triangle but not the draws that place
        // the point within it.
        CRandomStream pointRandom(rollSeed);
        const SSurfacePoint point =
            DrawPoint(candidates.Pick(std::fmod(sum, 1.0f), m_sGrowth.m_bByArea), pointRandom);

        CRandomStream& fuzz = attempt % 2 == 0 ? rollRandom : pointRandom;
        if (std::ranges::all_of(masks, [&](const SMask* mask)
                                { return PassesMask(*mask, m_sGround, point.m_sVertex, fuzz); }))
        {
            return point;
        }
    }
    return std::nullopt;
}
