/*
 * Thins out a list of spheres by merging the cheapest pair again and again. Each candidate
 * remembers its best partner by index, so after a merge only the entries it affects are searched
 * anew. Those indices have to be corrected whenever an element is erased.
 */
#include "model/BoundingSpheres.h"

#include <algorithm>

namespace
{

/// A sphere that knows its best partner among those after it, so that a merge does not have to
/// look at all pairs again.
struct SCandidate
{
    SLeafSphere m_sSphere;
    size_t m_uiPartner = 0; ///< 0, which is after nothing, stands for none.
    float m_fCost = FLT_MAX;
};

float GetMergeCost(const SLeafSphere& a, const SLeafSphere& b)
{
    const KivVec3 between = b.m_vecCenter - a.m_vecCenter;
    return Dot(between, between) - (a.m_fRadius + b.m_fRadius);
}

SLeafSphere Join(const SLeafSphere& a, const SLeafSphere& b)
{
    const KivVec3 between = b.m_vecCenter - a.m_vecCenter;
    // Moves the centre towards the larger sphere. Radii 1 and 3 at x = 0 and 10 give a shift of 2,
    // centre 6 and radius 7, which spans -1 to 13.
    const KivVec3 shift = between.Normalized() * (b.m_fRadius - a.m_fRadius);
    return {(a.m_vecCenter + b.m_vecCenter + shift) * 0.5f,
            (between.Length() + a.m_fRadius + b.m_fRadius) * 0.5f};
}

void OfferPartner(std::vector<SCandidate>& candidates, size_t index, size_t partner)
{
    SCandidate& candidate = candidates[index];
    const float cost = GetMergeCost(candidate.m_sSphere, candidates[partner].m_sSphere);
    if (candidate.m_uiPartner == 0 || cost < candidate.m_fCost ||
        (cost == candidate.m_fCost && partner < candidate.m_uiPartner))
    {
        candidate.m_uiPartner = partner;
        candidate.m_fCost = cost;
    }
}

void FindPartner(std::vector<SCandidate>& candidates, size_t index)
{
    // The old cost can stay: without a partner, the first offer is accepted whatever it costs.
    candidates[index].m_uiPartner = 0;
    for (size_t partner = index + 1; partner < candidates.size(); ++partner)
    {
        OfferPartner(candidates, index, partner);
    }
}

void MergeBestPair(std::vector<SCandidate>& candidates)
{
    // The last one has no partner.
    const auto best = std::ranges::min_element(candidates.begin(), candidates.end() - 1, {},
                                               &SCandidate::m_fCost);
    const size_t kept = best - candidates.begin();
    const size_t removed = best->m_uiPartner;
    best->m_sSphere = Join(best->m_sSphere, candidates[removed].m_sSphere);
    // The removed index is the higher one, so the kept index stays valid.
    candidates.erase(candidates.begin() + removed);

    for (size_t index = 0; index < candidates.size(); ++index)
    {
        // Partners still use the numbering from before the erase. With 4 removed, partner 6
        // becomes 5.
        size_t& partner = candidates[index].m_uiPartner;
        if (partner == removed || (index < kept && partner == kept))
        {
            FindPartner(candidates, index);
            continue;
        }
        partner -= partner > removed ? 1 : 0;
        if (index < kept)
        {
            // The joined sphere may now suit an earlier one better than its present partner.
            OfferPartner(candidates, index, kept);
        }
    }
}

} // namespace

std::vector<SLeafSphere> MergeSpheres(std::vector<SLeafSphere> spheres, size_t count)
{
    std::vector<SCandidate> candidates;
    candidates.reserve(spheres.size());
    for (const SLeafSphere& sphere : spheres)
    {
        candidates.push_back({.m_sSphere = sphere});
    }
    for (size_t index = 0; index < candidates.size(); ++index)
    {
        FindPartner(candidates, index);
    }

    // A count of 0 acts as 1, so a merge always finds two candidates.
    while (candidates.size() > std::max<size_t>(count, 1))
    {
        MergeBestPair(candidates);
    }

    spheres.resize(candidates.size());
    std::ranges::transform(candidates, spheres.begin(), &SCandidate::m_sSphere);
    return spheres;
}
