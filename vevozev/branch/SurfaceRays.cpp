// Where a ray meets a branch. Welding casts very many, so a hint narrows down the search.

#include "branch/SpineNode.h"

namespace
{

// Both limits reach the skin's ray test as `m_fFacing`. A search without a hint uses this one
// throughout.
constexpr float c_fAnyFacing = 1.0f;
constexpr float c_fSquarelyFacing = -0.25f;

/// Keeps the nearest of the hits on the skins that it is asked to test.
class CSurfaceSearch
{
public:
    CSurfaceSearch(const SSpineLod& lod, const SSurfaceQuery& query, SSurfaceHit& hit)
        : m_sLod(lod), m_sQuery(query), m_sHit(hit)
    {
    }

    bool HasHit() const { return m_bHit; }

    void TestAllBark()
    {
        for (int part = 0; part < std::ssize(m_sLod.m_vParts); ++part)
        {
            TestBark({part}, c_fAnyFacing);
        }
    }

    void TestBarkNear(const SSpineLocation& hint)
    {
        const std::vector<SSpinePoint>& trunk = m_sLod.GetTrunk().m_vPath;
        if (hint.m_iPart == PART_TRUNK)
        {
            // The forks are tried only after the trunk has missed and if the ray reaches past its
            // end. On a trunk 10 long with the hint's segment starting at 8, a reach of 3 exceeds
            // the remaining 2 and goes on to the forks, while 1.5 does not.
            TestBark(hint, c_fSquarelyFacing);
            const float toFork =
                trunk.back().m_fCumulativeLength - trunk[hint.m_iSegment].m_fCumulativeLength;
            if (!m_bHit && m_sLod.IsForked() && m_sQuery.m_fReach > toFork)
            {
                TestForks();
            }
        }
        else if (hint.m_iSegment == 0)
        {
            // Next to the fork the surface may belong to any of three parts, so the end of the
            // trunk and both forks are tested.
            TestBark({PART_TRUNK, static_cast<int>(trunk.size()) - 1}, c_fSquarelyFacing);
            TestForks();
        }
        else
        {
            TestBark(hint, hint.m_iPart == PART_LEFT ? c_fSquarelyFacing : c_fAnyFacing);
        }
    }

    void TestFrondMeshes()
    {
        for (int part = 0; part < std::ssize(m_sLod.m_vParts); ++part)
        {
            Test(m_sLod.m_vParts[part].m_pFrondMeshSkin.get(), part, 0, c_fAnyFacing);
        }
    }

private:
    void TestForks()
    {
        TestBark({PART_LEFT}, c_fSquarelyFacing);
        TestBark({PART_RIGHT}, c_fSquarelyFacing);
    }

    /// From as far before a place as the ray reaches, on to the tip.
    void TestBark(const SSpineLocation& place, float facing)
    {
        const SSpinePart& part = m_sLod.m_vParts[place.m_iPart];
        const std::vector<SSpinePoint>& path = part.m_vPath;
        int index = place.m_iSegment;
        // Walks towards the base until the reach is covered. With segments 1 long, a distance of
        // 0.5 and a reach of 2, segment 5 gives 1.5 at point 4 and 2.5 at point 3, where the
        // search then starts.
        for (float behind = place.m_fDistance; behind < m_sQuery.m_fReach && index > 0; --index)
        {
            behind += path[index].m_fCumulativeLength - path[index - 1].m_fCumulativeLength;
        }
        Test(part.m_pBranchSkin.get(), place.m_iPart, index > 0 ? path[index].m_iTriangleStart : 0,
             facing);
    }

    void Test(const CSkin* skin, int part, int firstIndex, float facing)
    {
        if (!skin)
        {
            return;
        }

        const SSkinRayOptions options{.m_iFirstIndex = firstIndex,
                                      .m_bAddAnchor = skin->IsRelative(),
                                      .m_bStopWhenNear = true,
                                      .m_fNearEnough = m_sQuery.m_fReach,
                                      .m_fFacing = facing};
        // A local hit keeps a farther result on a later skin from overwriting the nearest one so
        // far.
        SSkinHit hit;
        if (skin->IntersectRay(m_sQuery.m_cRay, hit, options) &&
            (!m_bHit || hit.m_fDistance < m_sHit.m_fDistance))
        {
            m_sHit = {hit, part};
            m_bHit = true;
        }
    }

    const SSpineLod& m_sLod;
    const SSurfaceQuery& m_sQuery;
    // Belongs to the caller and is written only on a hit, so a miss leaves it as it was.
    SSurfaceHit& m_sHit;
    bool m_bHit = false;
};

/// The paths may have been rebuilt since the hint was taken.
bool IsOnPath(const SSpineLod& lod, const SSpineLocation& hint)
{
    // The part must be checked first, since it indexes the parts whose path is measured next.
    return hint.m_iPart < std::ssize(lod.m_vParts) &&
           hint.m_iSegment < std::ssize(lod.m_vParts[hint.m_iPart].m_vPath);
}

} // namespace

bool CSpineNode::IntersectRay(const SSurfaceQuery& query, SSurfaceHit& hit) const
{
    if (m_vLods.empty())
    {
        return false;
    }

    CSurfaceSearch search(m_vLods.front(), query, hit);
    // A growing branch ignores the hint, as does a path that has become too short for it.
    if (query.m_pHint && !IsGrowing() && IsOnPath(m_vLods.front(), *query.m_pHint))
    {
        search.TestBarkNear(*query.m_pHint);
    }
    else
    {
        search.TestAllBark();
    }

    // Fronds count only where no bark was hit, even if a frond lies nearer. A hinted search that
    // misses also comes here, without trying the rest of the bark.
    if (!search.HasHit())
    {
        search.TestFrondMeshes();
    }
    return search.HasHit();
}
