/*
 * Smooths the occlusion values by giving each sample a Gaussian-weighted mean over the samples of
 * all sets. BlurVisibility picks the route: a scene that is small against sigma is summed pair by
 * pair, a larger one through an octree that skips distant cells. Both routes read m_vVisibility
 * and write m_vBlurred, so no blurred value feeds into another sample's mean, and both end in
 * FinishMean. The octree has to be filled, then finalized, then queried.
 */
#include "tree_window/3d_display_system/AmbientOcclusionBlur.h"

#include "tree_window/3d_display_system/AmbientOcclusionSamples.h"

namespace
{

/// (2 pi) cubed, as single precision holds it.
constexpr float c_fTwoPiCubed = 248.05023193359375f;
constexpr float c_fLeastWeightSum = 0.000001f;

/// Adds one point's share; false when it lies beyond the cut-off.
float AddWeighted(const SAoGaussian& gaussian, const KivVec3& center, const KivVec3& position,
                  const SSkinOcclusion& value, SSkinOcclusion& accumulator)
{
    const float exponent = gaussian.m_fExponent * DistanceSquared(center, position);
    // The exponent is zero at the centre and falls with distance. The negated test also turns away
    // a NaN, which would otherwise spoil the whole sum.
    if (!(exponent > SAoGaussian::c_fCutOff))
    {
        return 0.0f;
    }
    const float weight = gaussian.m_fScale * std::exp(exponent);
    accumulator.m_vDirection += value.m_vDirection * weight;
    accumulator.m_fVisibility += value.m_fVisibility * weight;
    return weight;
}

// The direction needs no division by the weights, since normalizing drops its length anyway.
// Visibility does: values 1 and 0 with weights 0.03 and 0.01 give 0.03 / 0.04 = 0.75.
SSkinOcclusion FinishMean(SSkinOcclusion sum, float weights)
{
    sum.m_vDirection.Normalize();
    sum.m_fVisibility = weights < c_fLeastWeightSum ? 0.0f : sum.m_fVisibility / weights;
    return sum;
}

/// Every sample of every set against every other; for scenes that the cut-off spans.
void BlurDirectly(std::span<SAoSampleSet> sets, const SAoGaussian& gaussian)
{
    for (SAoSampleSet& set : sets)
    {
        const int count = static_cast<int>(set.m_sSamples.m_vPositions.size());
#pragma omp parallel for
        // Each turn writes just its own slot of m_vBlurred, which BlurVisibility has already
        // sized, so the threads need no lock.
        for (int i = 0; i < count; ++i)
        {
            const KivVec3& center = set.m_sSamples.m_vPositions[i];
            SSkinOcclusion sum{.m_vDirection = {}, .m_fVisibility = 0.0f};
            float weights = 0.0f;
            for (const SAoSampleSet& other : sets)
            {
                for (size_t k = 0; k < other.m_sSamples.m_vPositions.size(); ++k)
                {
                    weights += AddWeighted(gaussian, center, other.m_sSamples.m_vPositions[k],
                                           other.m_vVisibility[k], sum);
                }
            }
            set.m_vBlurred[i] = FinishMean(sum, weights);
        }
    }
}

void BlurThroughOctree(std::span<SAoSampleSet> sets, const KivBox& box, const SAoGaussian& gaussian)
{
    // Samples outside the box would fall into cells that do not hold them.
    KivBox bounds = box;
    for (const SAoSampleSet& set : sets)
    {
        for (const KivVec3& position : set.m_sSamples.m_vPositions)
        {
            bounds.Extend(position);
        }
    }
    SAoOctreeNode root(bounds);
    for (const SAoSampleSet& set : sets)
    {
        for (size_t k = 0; k < set.m_sSamples.m_vPositions.size(); ++k)
        {
            root.Insert({set.m_sSamples.m_vPositions[k], set.m_vVisibility[k]}, 0);
        }
    }
    root.Finalize();

    for (SAoSampleSet& set : sets)
    {
        const int count = static_cast<int>(set.m_sSamples.m_vPositions.size());
#pragma omp parallel for
        for (int i = 0; i < count; ++i)
        {
            SSkinOcclusion sum{.m_vDirection = {}, .m_fVisibility = 0.0f};
            // The tree is complete by now and Accumulate is const, so all threads can read it at
            // once.
            const float weights = root.Accumulate(set.m_sSamples.m_vPositions[i], gaussian, sum);
            set.m_vBlurred[i] = FinishMean(sum, weights);
        }
    }
}

} // namespace

// Sigma must be above zero; BlurVisibility sees to that. For sigma 2 the exponent factor is -1 / 8
// = -0.125. The scale cancels out of the mean and matters only against c_fLeastWeightSum.
SAoGaussian::SAoGaussian(float sigma)
    : m_fScale(1.0f / (std::sqrt(c_fTwoPiCubed) * sigma)),
      m_fExponent(-1.0f / (2.0f * sigma * sigma))
{
}

SAoOctreeNode::SAoOctreeNode(const KivBox& bounds, SAoOctreeNode* parent)
    : m_sBounds(bounds), m_pParent(parent)
{
}

void SAoOctreeNode::Insert(const SAoOctreePoint& point, int depth)
{
    SAoOctreeNode* node = this;
    while (!node->m_vChildren.empty())
    {
        const KivVec3 center = node->m_sBounds.GetCenter();
        // The bits must match those that lay out the octants below. In a cell from 0 to 8, the
        // point (5, 1, 6) gets 4 + 0 + 1 = 5, the child with high x, low y and high z.
        const size_t child = (point.m_vecPosition.x >= center.x ? 4 : 0) +
                             (point.m_vecPosition.y >= center.y ? 2 : 0) +
                             (point.m_vecPosition.z >= center.z ? 1 : 0);
        node = node->m_vChildren[child].get();
        ++depth;
    }
    node->m_vPoints.push_back(point);
    // The 101st point splits a leaf. At the depth limit a leaf grows without bound instead, which
    // stops endless splitting when many points coincide.
    if (depth >= c_iMaxDepth || node->m_vPoints.size() <= c_uiLeafPoints)
    {
        return;
    }

    const KivVec3 center = node->m_sBounds.GetCenter();
    for (int k = 0; k < 8; ++k)
    {
        KivBox octant;
        octant.Extend(center);
        octant.Extend({(k & 4) != 0 ? node->m_sBounds.m_vecMax.x : node->m_sBounds.m_vecMin.x,
                       (k & 2) != 0 ? node->m_sBounds.m_vecMax.y : node->m_sBounds.m_vecMin.y,
                       (k & 1) != 0 ? node->m_sBounds.m_vecMax.z : node->m_sBounds.m_vecMin.z});
        node->m_vChildren.push_back(std::make_unique<SAoOctreeNode>(octant, node));
    }
    const std::vector<SAoOctreePoint> points = std::move(node->m_vPoints);
    node->m_vPoints.clear();
    for (const SAoOctreePoint& moved : points)
    {
        // The node has children now, so this call descends at least one level, and may split a
        // child in turn when the points crowd into one octant.
        node->Insert(moved, depth);
    }
}

void SAoOctreeNode::Finalize()
{
    m_vecCenter = m_sBounds.GetCenter();
    m_fRadiusSquared = DistanceSquared(m_vecCenter, m_sBounds.m_vecMin);
    for (const auto& child : m_vChildren)
    {
        child->Finalize();
    }
}

float SAoOctreeNode::Accumulate(const KivVec3& point, const SAoGaussian& gaussian,
                                SSkinOcclusion& accumulator) const
{
    float weights = 0.0f;
    // A split empties m_vPoints, so a node has either points or children, and only one of the two
    // loops finds work.
    for (const SAoOctreePoint& held : m_vPoints)
    {
        weights += AddWeighted(gaussian, point, held.m_vecPosition, held.m_sValue, accumulator);
    }
    for (const auto& child : m_vChildren)
    {
        // Measured against this cell's own sphere, which is twice the child's: cheap, and it drops
        // only weights far below those of the points near by.
        const float reach = DistanceSquared(point, child->m_vecCenter) - m_fRadiusSquared;
        // Both factors can be negative, so a near cell always passes. A dropped child holds
        // nothing nearer than about 3.87 sigma, where a weight is under a thousandth of the peak.
        if (reach * gaussian.m_fExponent > SAoGaussian::c_fCutOff)
        {
            weights += child->Accumulate(point, gaussian, accumulator);
        }
    }
    return weights;
}

void BlurVisibility(std::span<SAoSampleSet> sets, const KivBox& box, float sigma)
{
    // Without a usable sigma m_vBlurred stays as it was; after ResetCounts it is empty and
    // GetResults yields the plain values.
    if (!(sigma > 0.0f))
    {
        return;
    }
    const SAoGaussian gaussian(sigma);
    for (SAoSampleSet& set : sets)
    {
        set.m_vBlurred.assign(set.m_sSamples.m_vPositions.size(),
                              SSkinOcclusion{.m_vDirection = {}, .m_fVisibility = 0.0f});
    }
    const float diagonalSquared = box.GetSize().LengthSquared();
    // With sigma 1 the factor is -0.5: a diagonal of 4 gives -8 and goes the direct way, one of 5
    // gives -12.5 and goes through the octree.
    if (diagonalSquared * gaussian.m_fExponent > SAoGaussian::c_fCutOff)
    {
        BlurDirectly(sets, gaussian);
    }
    else
    {
        BlurThroughOctree(sets, box, gaussian);
    }
}
