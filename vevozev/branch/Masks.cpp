/*
 * Decides whether a child may stand at a place on its parent. PassesMasks looks up each mask of
 * the generator, and CheckMask picks the test by the mask's type: elevation and slope, texture
 * coordinates, or an image. The last two share a ray cast at the parent to find the coordinates.
 * Fuzziness softens the limits with noise that is seeded by the position, so a place gets the same
 * noise each time it is asked about.
 */
#include "branch/Masks.h"

#include "assets/Assets.h"
#include "generation/Generator.h"
#include "math/Frames.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

/// From 0 to 1. It goes by the position alone, so that asking draws nothing from any stream.
float GetMaskNoise(const KivVec3& position)
{
    // The factor of 2^31 carries fractions of the sum into the integer seed: sums 0.001 apart give
    // seeds about two million apart. Saturating comes first because converting a double that is
    // out of range is undefined; the cast then keeps the low 32 bits.
    const double scaled = (position.x + position.y + position.z) * 2147483648.0;
    return CRandomStream(static_cast<uint32_t>(SaturateToInt<int64_t>(scaled))).Next();
}

float GetSignedFuzz(const SMask& mask, const KivVec3& position)
{
    // Spreads the noise from -Fuzziness to +Fuzziness: 0.1 with a noise of 0.75 gives 0.05.
    return -mask.Fuzziness + 2.0f * mask.Fuzziness * GetMaskNoise(position);
}

bool CheckElevationSlopeMask(const CNode& parent, const SMask& mask, const SChildFrame& place)
{
    const float fuzz = GetSignedFuzz(mask, place.m_vecPosition);
    float low = std::min(mask.AbsMinElevation, mask.AbsMaxElevation);
    float high = std::max(mask.AbsMinElevation, mask.AbsMaxElevation);
    float fuzzHeight = high - low;
    if (mask.UseRelative)
    {
        // An invalid box is replaced by one with equal corners, which has no height, so both
        // limits and the fuzz collapse to one elevation.
        const KivBox box =
            parent.GetBoundingBox().IsValid() ? parent.GetBoundingBox() : KivBox{{}, {}};
        fuzzHeight = box.GetSize().z;
        // Relative limits are shares of the parent's height: in a box from 2 to 12, shares of 0.2
        // and 0.5 give 4 and 7.
        low = box.m_vecMin.z + fuzzHeight * std::min(mask.MinElevation, mask.MaxElevation);
        high = box.m_vecMin.z + fuzzHeight * std::max(mask.MinElevation, mask.MaxElevation);
    }

    const float elevation = place.m_vecPosition.z + fuzz * fuzzHeight;
    // 0 for a child that leaves level and 1 for one that points straight up or down.
    const float slope = std::abs(place.m_matFrame[AXIS_OUT].Normalized().z);
    // Rounding can take the slope of a unit vector just above 1, and the clamp keeps that from
    // failing a maximum of 1.
    return elevation >= low && elevation <= high && slope >= mask.MinSlope - std::abs(fuzz) &&
           Clamp01(slope) <= mask.MaxSlope + std::abs(fuzz);
}

/// Of the bark through which the child would leave at a right angle.
std::optional<KivVector2> FindTexCoord(const CNode& parent, const SMask& mask,
                                       const SChildFrame& place)
{
    const KivVec3 outward = place.m_matFrame[AXIS_RIGHT];
    const float length = parent.GetLength();
    SSurfaceHit hit;
    if (!parent.IntersectRay(
            {.m_cRay = {place.m_vecPosition + outward * (10.0f * length), -outward},
             .m_fReach = length},
            hit))
    {
        // Both callers take a miss as no match, which an exclusive mask then lets through.
        return std::nullopt;
    }
    return mask.Layer == MASK_LAYER_BASE ? hit.m_sVertex.m_vTexcoord
                                         : hit.m_sVertex.m_vDetailTexcoord;
}

bool CheckUvMask(const CNode& parent, const SMask& mask, const SChildFrame& place)
{
    const std::optional<KivVector2> uv = FindTexCoord(parent, mask, place);
    const float margin = mask.Fuzziness * GetMaskNoise(place.m_vecPosition);
    // The margin only ever widens the range. With a fuzziness of 0.1 and a noise of 0.5, a minimum
    // of 0.2 becomes 0.15.
    return uv && uv->x >= mask.MinU - margin && uv->x <= mask.MaxU + margin &&
           uv->y >= mask.MinV - margin && uv->y <= mask.MaxV + margin;
}

bool CheckImageMask(const CNode& parent, const SMask& mask, const SChildFrame& place)
{
    const std::optional<KivVector2> uv = FindTexCoord(parent, mask, place);
    // Fuzz moves the threshold both ways from one half: at -0.1 a sample of 0.45 passes, at 0 it
    // doesn't.
    return uv && CAssets::SampleMask(mask, uv->x, uv->y) >=
                     0.5f + GetSignedFuzz(mask, place.m_vecPosition);
}

bool CheckMask(const CNode& parent, const SMask& mask, const SChildFrame& place)
{
    const bool matches =
        (mask.Type == MASK_TERRAIN && CheckElevationSlopeMask(parent, mask, place)) ||
        (mask.Type == MASK_TEXCOORD && CheckUvMask(parent, mask, place)) ||
        (mask.Type == MASK_IMAGE && CheckImageMask(parent, mask, place));
    // An exclusive mask turns the answer round. A type that none of the tests handles never
    // matches, so it passes only when exclusive.
    return matches != mask.Exclusive;
}

} // namespace

bool PassesMasks(const CNode& parent, const CGenerator& generator, const SChildFrame& place)
{
    std::vector<int> ids;
    generator.GetMaskIndices(ids);
    // The masks are joined by "and", so a generator without masks lets every place through. An id
    // that finds no mask counts as passed.
    return std::ranges::all_of(ids,
                               [&](int id)
                               {
                                   const SMask* const mask =
                                       generator.GetModel()->GetAssets().GetMask(id);
                                   return !mask || CheckMask(parent, *mask, place);
                               });
}
