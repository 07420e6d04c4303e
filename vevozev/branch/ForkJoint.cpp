/*
 * Joins a trunk's last ring to the first rings of its two forks by moving vertices that already
 * exist. SmoothForkCrotch and ShapeWebs set the form, using the second ring of each fork as a
 * guide, and ComputeWebLine supplies the one line both webs arch towards. CompleteBifurcation then
 * makes the edges coincide. The steps all read and write the same skin vertices through spans, so
 * each works on what the one before it left behind.
 */
#include "branch/ForkJoint.h"

#include "branch/BranchBuilder.h"
#include "branch/RingSampling.h"
#include "core/KivPrint.h"

namespace
{
using Ring = std::span<SSkinVertex>;

Ring GetLastTrunkRing(const SSpineLod& lod)
{
    return GetRing(lod.GetTrunk(), lod.GetTrunk().m_vPath.back());
}

// Point 0 is the ring that meets the trunk, and point 1 the next one along the fork.
Ring GetForkRing(const SSpineLod& lod, int part, int point)
{
    return GetRing(lod.m_vParts[part], lod.m_vParts[part].m_vPath[point]);
}

/// The point of the axis between the forks that a ring comes closest to.
KivVec3 FindNearestOnAxis(const SSpineLod& lod, Ring ring)
{
    // An empty ring leaves the fork point as the answer.
    KivVec3 nearest = lod.m_vForkPoint;
    float least = FLT_MAX;
    for (const SSkinVertex& vertex : ring)
    {
        const KivVec3 onAxis = ProjectPointOnLine(
            lod.m_vForkPoint, lod.m_vForkPoint + lod.m_vForkDirection, vertex.m_vPosition);
        const float distance = Distance(onAxis, vertex.m_vPosition);
        if (distance < least)
        {
            least = distance;
            nearest = onAxis;
        }
    }
    return nearest;
}

/// The left fork's inner half is the first of its ring, and the right fork's the second.
void ShapeWeb(const SLodBuild& build, const SWebLine& line, int part)
{
    const Ring trunk = GetLastTrunkRing(build.m_sLod);
    const Ring first = GetForkRing(build.m_sLod, part, 0);
    const Ring second = GetForkRing(build.m_sLod, part, 1);
    const int half = static_cast<int>(trunk.size()) / 2;
    // The right fork's web runs from the vertex opposite the seam back to the seam. In rings of
    // nine, half is 4: the left web is vertices 1 to 3, the right one 5 to 7.
    const int start = part == PART_LEFT ? 0 : half;
    const KivVec3& from = trunk[start].m_vPosition;
    const KivVec3& to = trunk[half - start].m_vPosition;

    const float thickness = build.Value(SSpineSlot::WebThickness).GetFloat();
    const float height = build.Value(SSpineSlot::WebAngle).GetFloat();
    // With an odd half no vertex sits at the very top of the arch. Dividing by the highest sine
    // that a vertex reaches still lets the middle one rise by the full height. In a ring of three
    // this is zero, but then the loop has no vertex to visit.
    const float highestArch = std::sin(c_fPi * GetEvenFraction(half / 2, half + 1));

    for (int i = 1; i < half; ++i)
    {
        // A thick web crowds its vertices towards both ends.
        const float even = GetEvenFraction(i, half + 1);
        // An S-curve through the middle: a vertex a quarter of the way along goes to about 0.05 at
        // thickness 1, stays at 0.25 at thickness 0, and the midpoint never moves.
        const float crowded = 1.0f / (1.0f + std::exp(6.0f - 12.0f * even));
        const KivVec3 onChord = LerpVec3(from, to, Lerp(crowded, even, 1.0f - thickness));
        const KivVec3 target =
            LerpVec3(onChord, ProjectPointOnLine(line.m_vStart, line.m_vEnd, onChord),
                     std::sin(c_fPi * even) / highestArch * height);

        SSkinVertex& vertex = first[start + i];
        const SSkinVertex& above = second[start + i];
        const float oldDistance = Distance(above.m_vPosition, vertex.m_vPosition);
        // The texture coordinate follows the move: a vertex brought to half its old distance from
        // the ring above takes the coordinate halfway between the two. At distance zero there is
        // no ratio, and the vertex stays as it is.
        if (oldDistance != 0.0f)
        {
            vertex.m_vTexcoord = LerpVector2(above.m_vTexcoord, vertex.m_vTexcoord,
                                             Distance(above.m_vPosition, target) / oldDistance);
            vertex.m_vPosition = target;
        }
    }
}

void CopyVertexFrame(const SSkinVertex& source, SSkinVertex& target)
{
    target.m_vNormal = source.m_vNormal;
    target.m_vBinormal = source.m_vBinormal;
    target.m_vTangent = source.m_vTangent;
}

void AverageVertexFrames(SSkinVertex& first, SSkinVertex& second)
{
    first.m_vNormal = ((first.m_vNormal + second.m_vNormal) * 0.5f).Normalized();
    first.m_vBinormal = ((first.m_vBinormal + second.m_vBinormal) * 0.5f).Normalized();
    first.m_vTangent = ((first.m_vTangent + second.m_vTangent) * 0.5f).Normalized();
    CopyVertexFrame(first, second);
}

// The joining steps use one index for all three rings, so the sizes have to match before anything
// is moved.
bool CanJoin(const CSpineNode& node, Ring trunk, Ring left, Ring right)
{
    if (left.size() != trunk.size() || right.size() != trunk.size())
    {
        KivPrintf("<warning> node '%s' failed to complete bifurcation due to mismatched segment "
                  "counts.\n",
                  node.GetName().c_str());
        return false;
    }
    // The seam has a vertex at both ends of a ring, so nine vertices make eight segments and
    // vertex 4 lies opposite the seam. An even vertex count is an odd segment count and has no
    // such vertex. An empty ring is refused here too.
    if (trunk.size() % 2 == 0)
    {
        KivPrintf("<warning> node '%s' failed to complete bifurcation due to an odd segment count "
                  "at the bifurcation spot.\n",
                  node.GetName().c_str());
        return false;
    }
    return true;
}

// In rings of nine, the left fork takes trunk vertices 4 to 8 and 0, and the right fork 0 to 4 and
// 8. The seam and vertex 4 are joined twice, so there the trunk's frame carries a share of both
// forks.
void JoinOuterHalves(const SLodBuild& build, Ring trunk, Ring left, Ring right)
{
    const bool collapses = DoesNextLevelDropBranch(build);
    const KivVec3& center = build.m_sLod.GetTrunk().m_vPath.back().m_vPosition;
    const auto join = [&](Ring fork, size_t i)
    {
        fork[i].m_vPosition = trunk[i].m_vPosition;
        fork[i].m_vTexcoord = trunk[i].m_vTexcoord;
        // If the next level drops the branch, the joint shrinks to the end of the trunk's path.
        fork[i].m_vLodPosition = collapses ? center : fork[i].m_vPosition;
        AverageVertexFrames(fork[i], trunk[i]);
    };

    const size_t half = trunk.size() / 2;
    for (size_t i = half; i < trunk.size(); ++i)
    {
        join(left, i);
    }
    join(left, 0);
    join(right, trunk.size() - 1);
    for (size_t i = 0; i <= half; ++i)
    {
        join(right, i);
    }
}

void CloseWeb(Ring left, Ring right, bool collapses)
{
    for (size_t i = 1; i < left.size() / 2; ++i)
    {
        // The two webs run in opposite directions, so in rings of nine left 1 meets right 7, and
        // left 3 meets right 5.
        SSkinVertex& onLeft = left[i];
        SSkinVertex& onRight = right[right.size() - 1 - i];
        onLeft.m_vPosition = (onLeft.m_vPosition + onRight.m_vPosition) * 0.5f;
        onRight.m_vPosition = onLeft.m_vPosition;
        if (!collapses)
        {
            onLeft.m_vLodPosition = onLeft.m_vPosition;
            onRight.m_vLodPosition = onLeft.m_vPosition;
        }
        AverageVertexFrames(onLeft, onRight);
    }
}

/// All three rings meet at the seam and opposite it.
void ShadeWebEnds(Ring trunk, Ring left, Ring right)
{
    // The trunk's frame already holds the right fork's share from JoinOuterHalves, so averaging it
    // with the left one takes in all three rings. This has to come after that step.
    AverageVertexFrames(left.front(), trunk.front());
    for (SSkinVertex* vertex : {&right.front(), &left.back(), &right.back(), &trunk.back()})
    {
        CopyVertexFrame(left.front(), *vertex);
    }
    const size_t half = trunk.size() / 2;
    AverageVertexFrames(left[half], trunk[half]);
    CopyVertexFrame(left[half], right[half]);
}
} // namespace

// Needs two points on the trunk's path and on each fork's. The vertices at the seam and opposite
// it stay put, because the web line and the webs are measured from them.
void SmoothForkCrotch(const SLodBuild& build)
{
    const SSpineLod& lod = build.m_sLod;
    const SSpinePart& trunk = lod.GetTrunk();
    const Ring ring = GetLastTrunkRing(lod);
    const Ring below = GetRing(trunk, trunk.m_vPath[trunk.m_vPath.size() - 2]);
    const int count = static_cast<int>(ring.size());
    const float spread = build.Value(SSpineSlot::WebSpread).GetFloat();
    // Zero when the cosine is 1, which leaves the ring unmoved; it grows as the cosine falls.
    const float opening = 1.0f - build.m_cNode.GetSkeleton().m_fForkCosine;

    for (int i = 1; i < count - 1; ++i)
    {
        if (i == count / 2)
        {
            continue;
        }
        // The ring below may have another size.
        const float around = GetEvenFraction(i, count);
        const int under = GetNearestRingVertex(static_cast<int>(below.size()), around);
        const Ring above = GetForkRing(lod, i < count / 2 ? PART_RIGHT : PART_LEFT, 1);
        const KivVec3 midway = (below[under].m_vPosition + above[i].m_vPosition) * 0.5f;
        // The sine makes the pull strongest a quarter and three quarters of the way round, and
        // lets it fade towards the seam and the vertex opposite.
        ring[i].m_vPosition = LerpVec3(ring[i].m_vPosition, midway,
                                       spread * std::abs(std::sin(c_fTwoPi * around)) * opening);
    }
}

SWebLine ComputeWebLine(const SSpineLod& lod)
{
    const KivVec3 center = (FindNearestOnAxis(lod, GetForkRing(lod, PART_LEFT, 1)) +
                            FindNearestOnAxis(lod, GetForkRing(lod, PART_RIGHT, 1))) *
                           0.5f;
    const Ring trunk = GetLastTrunkRing(lod);
    const KivVec3 across = trunk[trunk.size() / 2].m_vPosition - trunk.front().m_vPosition;
    return {center - across, center + across};
}

void ShapeWebs(const SLodBuild& build, const SWebLine& line)
{
    ShapeWeb(build, line, PART_LEFT);
    ShapeWeb(build, line, PART_RIGHT);
}

// If the rings don't fit, they keep their shape and only the warning is printed.
void CompleteBifurcation(const SLodBuild& build)
{
    const Ring trunk = GetLastTrunkRing(build.m_sLod);
    const Ring left = GetForkRing(build.m_sLod, PART_LEFT, 0);
    const Ring right = GetForkRing(build.m_sLod, PART_RIGHT, 0);
    if (CanJoin(build.m_cNode, trunk, left, right))
    {
        JoinOuterHalves(build, trunk, left, right);
        CloseWeb(left, right, DoesNextLevelDropBranch(build));
        ShadeWebEnds(trunk, left, right);
    }
}
