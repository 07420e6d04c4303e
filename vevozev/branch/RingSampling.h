#pragma once

// Getting at the rings of a part. The last vertex of a ring repeats the first, as the seam.

#include "branch/SpineLod.h"

inline std::span<SSkinVertex> GetRing(const SSpinePart& part, const SSpinePoint& point)
{
    return part.m_pBranchSkin->GetVertices().subspan(point.m_iRingStart, point.m_iRingCount);
}

inline std::span<SSkinVertexExtra> GetRingExtras(const SSpinePart& part, const SSpinePoint& point)
{
    return part.m_pBranchSkin->GetExtras().subspan(point.m_iRingStart, point.m_iRingCount);
}

/// The vertex of a ring of `count` that is nearest to a fraction of the way around.
constexpr int GetNearestRingVertex(int count, float fraction)
{
    // Half up on a fraction that is never negative; a library rounding would not be constexpr.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return std::min(static_cast<int>(static_cast<float>(count - 1) * fraction + 0.5f), count - 1);
}

/// A place between two vertices of a ring, whose values are blended as they are asked for.
struct SRingSample
{
    template <typename TValue>
    TValue Get(TValue SSkinVertex::*field) const
    {
        return Blend(m_cSkin.GetVertex(m_iFrom).*field, m_cSkin.GetVertex(m_iTo).*field);
    }

    template <typename TValue>
    TValue Get(TValue SSkinVertexExtra::*field) const
    {
        return Blend(m_cSkin.GetExtra(m_iFrom).*field, m_cSkin.GetExtra(m_iTo).*field);
    }

    KivVec3 GetPosition() const { return Get(&SSkinVertex::m_vPosition); }

    template <typename TValue>
    TValue Blend(const TValue& from, const TValue& to) const
    {
        return from + (to - from) * m_fAmount;
    }

    const CSkin& m_cSkin;
    int m_iFrom;
    int m_iTo;
    float m_fAmount;
};

/// `fraction` runs from 0 to 1 around the ring of `point`.
inline SRingSample SampleRing(const SSpinePart& part, const SSpinePoint& point, float fraction)
{
    const int last = point.m_iRingCount - 1;
    const float place = static_cast<float>(last) * fraction;
    const int before = std::min(static_cast<int>(place), last);
    return {*part.m_pBranchSkin, point.m_iRingStart + before,
            point.m_iRingStart + std::min(before + 1, last), place - static_cast<float>(before)};
}

/// Prepares for the removal of the path point that now has `index`: blanks its ring, which stays
/// in the skin unused, and keeps the frond range on the points that it named.
inline void RetirePoint(SSpinePart& part, const SSpinePoint& point, int index)
{
    part.m_iFrondStart -= part.m_iFrondStart >= index ? 1 : 0;
    part.m_iFrondEnd -= part.m_iFrondEnd >= index ? 1 : 0;
    if (part.m_pBranchSkin && point.m_iRingCount > 0)
    {
        std::ranges::for_each(GetRing(part, point), &SSkinVertex::ResetAll);
    }
}

/// The nearest point of the endless line through `a` and `b`; `a` when the two coincide.
inline KivVec3 ProjectPointOnLine(const KivVec3& a, const KivVec3& b, const KivVec3& point)
{
    const KivVec3 along = b - a;
    const float lengthSquared = along.LengthSquared();
    return lengthSquared > 0.0f ? a + along * (Dot(point - a, along) / lengthSquared) : a;
}

/// How far each vertex of a ring or a slice is from the first, along the edges. The answer lives
/// in `storage`.
inline std::span<const float> MeasureArcs(std::span<const SSkinVertex> vertices,
                                          std::vector<float>& storage)
{
    storage.assign(vertices.size(), 0.0f);
    for (size_t i = 1; i < vertices.size(); ++i)
    {
        storage[i] =
            storage[i - 1] + Distance(vertices[i - 1].m_vPosition, vertices[i].m_vPosition);
    }
    return storage;
}
