#pragma once

// The Gaussian that smooths ambient occlusion in space, across all levels of detail.

#include "math/KivBox.h"
#include "nodes/Occlusion.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

struct SAoSampleSet;

/// The constants of the filter for one scene.
struct SAoGaussian
{
    /// `sigma` in world units.
    explicit SAoGaussian(float sigma);

    /// Nothing beyond this exponent is weighed: about 4.5 sigma.
    static constexpr float c_fCutOff = -10.0f;

    float m_fScale = 0.0f;    ///< Of each weight.
    float m_fExponent = 0.0f; ///< Times the squared distance.
};

/// A point of the octree with the values that it carries.
struct SAoOctreePoint
{
    KivVec3 m_vecPosition;
    SSkinOcclusion m_sValue;
};

/// A cell of the spatial index that the blur of a large scene uses. Leaves hold up to 100 points
/// and the tree is at most 10 levels deep.
struct SAoOctreeNode
{
    static constexpr size_t c_uiLeafPoints = 100;
    static constexpr int c_iMaxDepth = 10;

    /// A root over `bounds`.
    explicit SAoOctreeNode(const KivBox& bounds = {}, SAoOctreeNode* parent = nullptr);

    void Insert(const SAoOctreePoint& point, int depth);

    /// Sets the centres and radii of the whole tree; call once all points are in.
    void Finalize();

    /// Adds the weighted values of the points within the cut-off, in the cells whose sphere reaches
    /// them; returns the sum of the weights.
    float Accumulate(const KivVec3& point, const SAoGaussian& gaussian,
                     SSkinOcclusion& accumulator) const;

    KivBox m_sBounds;
    SAoOctreeNode* m_pParent = nullptr;
    std::vector<std::unique_ptr<SAoOctreeNode>> m_vChildren; ///< None or eight.
    KivVec3 m_vecCenter;
    float m_fRadiusSquared = 0.0f;
    std::vector<SAoOctreePoint> m_vPoints;
};

/// Fills each set's blurred values: the weighted mean of the values of all samples of all sets,
/// with a unit direction. `sigma` in world units; through an octree when the scene reaches
/// beyond the cut-off.
void BlurVisibility(std::span<SAoSampleSet> sets, const KivBox& box, float sigma);
