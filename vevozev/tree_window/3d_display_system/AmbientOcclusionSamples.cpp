/*
 * Works out where the occlusion views stand and turns what they see into a value per sample.
 * MakeAoDirections yields the views; the depth picture of each goes to AccumulateView, which asks
 * IsSeenInDepth about the samples that face it. ResetCounts must come before the first view and
 * NormalizeVisibility once after the last, because m_vVisibility and m_vFacing hold running counts
 * until then and finished values afterwards.
 */
#include "tree_window/3d_display_system/AmbientOcclusionSamples.h"

#include <cfloat>
#include <numbers>

namespace
{

/// How far a sample may lie behind the depth that was drawn at its pixel and still count as seen:
/// the rounding of a 24-bit depth buffer, a few steps of it.
constexpr double c_dDepthTolerance = 4.0 / 16777216.0;

/// Degrees between two unit vectors, 0 for a vector without length.
float AngleBetween(const KivVec3& a, const KivVec3& b)
{
    const float lengths = a.Length() * b.Length();
    if (lengths == 0.0f)
    {
        return 0.0f;
    }
    const float cosine = Dot(a, b) / lengths;
    // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos gives
    // NaN.
    if (cosine >= 1.0f)
    {
        return 0.0f;
    }
    if (cosine <= -1.0f)
    {
        return 180.0f;
    }
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

std::vector<SAoDirection> MakeAoDirections(const KivBox& box, const SAoSettings& settings)
{
    const KivVec3 size = box.GetSize();
    const float diagonal = size.Length();
    // The negated comparison also catches a NaN diagonal. An empty result means that there is
    // nothing to draw.
    if (!box.IsValid() || !(diagonal > 0.0f) || !std::isfinite(diagonal) ||
        settings.m_nSamples <= 0)
    {
        return {};
    }

    const KivVec3 center = box.GetCenter();
    // The sphere's radius is the full diagonal, and its centre is raised from the box's floor, not
    // from its middle. With a diagonal of 10 and an influence of 0.5 it lies 5 above the floor.
    const KivVec3 sphereCenter(center.x, center.y,
                               box.m_vecMin.z + diagonal * settings.m_fSkyInfluence);
    const float goldenAngle = (3.0f - std::sqrt(5.0f)) * std::numbers::pi_v<float>;
    const int count = settings.m_nSamples;

    std::vector<SAoDirection> directions(count);
#pragma omp parallel for
    for (int i = 0; i < count; ++i)
    {
        // Evenly over the upper half of the sphere: heights spaced alike, turns a golden angle
        // apart.
        const float height = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 1.0f;
        // Height runs from just above -1 to just below 0 and is negated for z. Four views get
        // -0.875, -0.625, -0.375 and -0.125, so the first stands nearly overhead and the last near
        // the horizon.
        const float radius = std::sqrt(1.0f - height * height) * diagonal;
        const float angle = static_cast<float>(i) * goldenAngle;
        SAoDirection& direction = directions[i];
        direction.m_vecViewPoint =
            sphereCenter +
            KivVec3(radius * std::cos(angle), radius * std::sin(angle), -height * diagonal);

        const KivVec3 sight = (center - direction.m_vecViewPoint).Normalized();
        float halfAngle = 0.0f;
        float nearest = FLT_MAX;
        float farthest = 0.0f;
        for (int corner = 0; corner < KivBox::c_iCornerCount; ++corner)
        {
            const KivVec3 toCorner = box.GetCorner(corner) - direction.m_vecViewPoint;
            const float distance = toCorner.Length();
            halfAngle = std::max(halfAngle, AngleBetween(toCorner.Normalized(), sight));
            nearest = std::min(nearest, distance);
            farthest = std::max(farthest, distance);
        }
        // The widest angle from the line of sight to a corner is half the opening. The clip
        // distances get a margin because a face can be nearer than any corner: corners 6 to 14
        // away give planes at 3 and 28.
        direction.m_fFieldOfView = halfAngle * 2.0f;
        direction.m_fNear = nearest * 0.5f;
        direction.m_fFar = farthest * 2.0f;
    }
    return directions;
}

void SAoSampleSet::ResetCounts()
{
    const size_t count = m_sSamples.m_vPositions.size();
    m_vFacing.assign(count, 0.0f);
    m_vVisibility.assign(count, SSkinOcclusion{.m_vDirection = {}, .m_fVisibility = 0.0f});
    m_vBlurred.clear();
}

bool IsSeenInDepth(const SAoDepthPicture& picture, const KivVec3& point)
{
    const KivVec4 clip = KivVec4(point, 1.0f) * picture.m_matWorldToClip;
    // A point at or behind the eye has no valid projection, and dividing by its w would mirror it
    // into the picture.
    if (!(clip.w > 0.0f))
    {
        return false;
    }
    const double x = (static_cast<double>(clip.x) / clip.w + 1.0) * 0.5 * picture.m_iSize;
    const double y = (static_cast<double>(clip.y) / clip.w + 1.0) * 0.5 * picture.m_iSize;
    const double depth = (static_cast<double>(clip.z) / clip.w + 1.0) * 0.5;
    // The upper bounds are strict: x equal to the size would index the first pixel of the next
    // row. A NaN coordinate fails the negated test too.
    if (!(x >= 0.0 && y >= 0.0 && x < picture.m_iSize && y < picture.m_iSize) || depth < 0.0 ||
        depth > 1.0)
    {
        return false;
    }
    const size_t pixel =
        static_cast<size_t>(y) * static_cast<size_t>(picture.m_iSize) + static_cast<size_t>(x);
    // The index check makes a picture with too few depths report its points as unseen instead of
    // reading past the end.
    return pixel < picture.m_vDepths.size() &&
           depth <= static_cast<double>(picture.m_vDepths[pixel]) + c_dDepthTolerance;
}

void AccumulateView(SAoSampleSet& set, const KivVec3& viewPoint, const SAoDepthPicture& picture)
{
    const SOcclusionSamples& samples = set.m_sSamples;
    const int count = static_cast<int>(samples.m_vPositions.size());
#pragma omp parallel for
    for (int i = 0; i < count; ++i)
    {
        const KivVec3 fromView = samples.m_vPositions[i] - viewPoint;
        if (!samples.m_vTwoSided[i] && !(Dot(samples.m_vNormals[i], fromView) < 0.0f))
        {
            continue;
        }
        // Facing is counted before the depth test, as it is the divisor of the share: a view that
        // is blocked must still lower the result.
        set.m_vFacing[i] += 1.0f;
        if (IsSeenInDepth(picture, samples.m_vPositions[i]))
        {
            SSkinOcclusion& visibility = set.m_vVisibility[i];
            visibility.m_fVisibility += 1.0f;
            visibility.m_vDirection -= fromView.Normalized();
        }
    }
}

void NormalizeVisibility(SAoSampleSet& set, const KivBox& box, const SAoSettings& settings)
{
    // The ground darkens a band at the foot of the scene.
    const float bandHeight = (box.m_vecMax.z - box.m_vecMin.z) * settings.m_fGroundHeight;
    const bool hasGround = settings.m_fGroundHeight > 0.0f && bandHeight > 0.0f;
    const float groundScale = hasGround ? 1.0f / bandHeight : 1.0f;

    const SOcclusionSamples& samples = set.m_sSamples;
    const int count = static_cast<int>(samples.m_vPositions.size());
#pragma omp parallel for
    for (int i = 0; i < count; ++i)
    {
        SSkinOcclusion& value = set.m_vVisibility[i];
        // A sample that no view faced keeps a visibility of 0 rather than dividing by zero. One
        // faced by 16 views and seen by 12 gets 0.75.
        if (set.m_vFacing[i] > 0.0f)
        {
            value.m_fVisibility /= set.m_vFacing[i];
        }
        if (hasGround)
        {
            const float height = (samples.m_vPositions[i].z - box.m_vecMin.z) * groundScale;
            if (height < 1.0f)
            {
                // The ground only caps the value. In a band 2 high, a sample 0.5 above the floor
                // has height 0.25; with an effect of 0.1 the power is 1 and the cap 0.25.
                value.m_fVisibility =
                    std::min(value.m_fVisibility,
                             std::pow(std::max(height, 0.0f), settings.m_fGroundEffect * 10.0f));
            }
        }
        value.m_fVisibility += settings.m_fGlobalOffset;
        // From here on this is a flag, 1 for faced and 0 for not, so the division above has to
        // come first.
        set.m_vFacing[i] = std::min(set.m_vFacing[i], 1.0f);
        value.m_vDirection =
            value.m_vDirection.IsZero() ? samples.m_vNormals[i] : value.m_vDirection.Normalized();
    }
}
