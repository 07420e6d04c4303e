/*
 * Answers camera parameters that follow from stored ones, and turns a written one back into the
 * stored value behind it. Both entry points switch on the first id of the path, then try the
 * preset table; an id that neither knows returns false. The settings container holds the state, so
 * fields of view, presets and the focal text are worked out afresh on each read. The near and far
 * depth are different: they are stored, and recomputed when the focus distance, focus value or
 * depth mode is written. What comes from the document arrives ready in the context.
 */
#include "c4d_exporter/document/camera/CameraParameters.h"

#include <cmath>
#include <span>

namespace c4d
{
namespace
{
// Stored parameters
constexpr int32_t c_iFocalLength = 500;
constexpr int32_t c_iSensorWidth = 1006;
constexpr int32_t c_iProjection = 1001;
constexpr int32_t c_iPerspective = 0;
constexpr int32_t c_iTargetFlag = 1009;
constexpr int32_t c_iFNumber = 1201;
constexpr int32_t c_iShutterTime = 1211;
constexpr int32_t c_iIso = 1231;
constexpr int32_t c_iColorTemperature = 1311;
constexpr int32_t c_iFocusDistance = 4201;
constexpr int32_t c_iDepthFormula = 4202;
constexpr int32_t c_iNearDepth = 4204;
constexpr int32_t c_iFocusValue = 4205;
constexpr int32_t c_iFarDepth = 4206;
constexpr int32_t c_iDepthMode = 4208;

// Parameters that follow from others
constexpr int32_t c_iHorizontalView = 1008;
constexpr int32_t c_iVerticalView = 4600;
constexpr int32_t c_iSensorPreset = 1131;
constexpr int32_t c_iFocalPreset = 1132;
constexpr int32_t c_iFocalText = 1133;
constexpr int32_t c_iFNumberPreset = 1200;
constexpr int32_t c_iShutterPreset = 1215;
constexpr int32_t c_iIsoPreset = 1232;
constexpr int32_t c_iWhiteBalancePreset = 1310;

/// The sensor width of a 35 mm film frame.
constexpr double c_fFilmWidth = 36.0;

/// The circles of confusion of the two depth modes.
constexpr double c_fFirstModeCircle = 30.0;
constexpr double c_fOtherModeCircle = 23.0;

// The place in each list plus one is the preset's number, so reordering a list changes what a
// number means. The values need not ascend: 22 comes after 36 and is preset 4.
constexpr double c_aSensorWidths[] = {4.8, 9.6, 36, 22, 52.5};
constexpr double c_aFocalLengths[] = {15, 25, 36, 50, 80, 135, 300};
constexpr double c_aFNumbers[] = {1, 1.1, 1.2, 1.4, 1.6, 1.8, 2,  2.2, 2.5, 2.8, 3.2, 3.5, 4,  4.5,
                                  5, 5.6, 6.3, 7.1, 8,   9,   10, 11,  13,  14,  16,  18,  20, 22};
constexpr double c_aShutterTimes[] = {
    0.001, 0.002, 0.004, 0.008, 1.0 / 60, 1.0 / 30, 1.0 / 15, 0.125, 0.25, 1, 2, 4, 8, 15, 30};
constexpr double c_aIsoValues[] = {50, 100, 200, 400, 800, 1600, 3200, 6400};
constexpr double c_aColorTemperatures[] = {2000, 3000, 4500, 5500, 6500, 7500, 9000};

/// A preset stands for a stored value: index 1 for the first of `values`, 0 for none of them.
struct SPreset
{
    int32_t m_iId;
    int32_t m_iTarget;
    std::span<const double> m_aValues;
    double m_fTolerance = 0.001;
};

// The shutter needs its finer tolerance: with 0.001, a stored 0.002 would already match the first
// entry, 0.001, and read as preset 1 instead of 2.
constexpr SPreset c_aPresets[] = {
    {c_iSensorPreset, c_iSensorWidth, c_aSensorWidths},
    {c_iFocalPreset, c_iFocalLength, c_aFocalLengths},
    {c_iFNumberPreset, c_iFNumber, c_aFNumbers},
    {c_iShutterPreset, c_iShutterTime, c_aShutterTimes, 0.0001},
    {c_iIsoPreset, c_iIso, c_aIsoValues},
    {c_iWhiteBalancePreset, c_iColorTemperature, c_aColorTemperatures},
};

const SPreset* FindPreset(int32_t id)
{
    for (const SPreset& preset : c_aPresets)
    {
        if (preset.m_iId == id)
        {
            return &preset;
        }
    }
    return nullptr;
}

// The first entry within the tolerance wins: a stored sensor width of 36 gives 3, while 30 is near
// no entry and gives 0.
int32_t MatchingIndex(const SPreset& preset, double stored)
{
    for (size_t index = 0; index < preset.m_aValues.size(); ++index)
    {
        if (std::abs(preset.m_aValues[index] - stored) <= preset.m_fTolerance)
        {
            return static_cast<int32_t>(index) + 1;
        }
    }
    return 0;
}

/// The field of view across `width`, or none for a focal length that is not positive.
bool FieldOfView(const GeContainer& settings, double factor, GeVariant& value)
{
    // Half the sensor over the focal length is the tangent of half the angle: a width of 36 and a
    // focal length of 36 give 2 * atan(0.5), about 0.927. When the focal length is 0, `value`
    // keeps what the caller put in it and the answer is still true.
    const double focalLength = settings.GetFloat(c_iFocalLength);
    if (focalLength > 0.0)
    {
        value = 2.0 * std::atan(settings.GetFloat(c_iSensorWidth) * 0.5 / focalLength * factor);
    }
    return true;
}

// The inverse of FieldOfView for the same factor: a width of 36, a factor of 1 and an angle of
// 0.927 give 18 / 0.5 = 36. The sensor width stays and the focal length moves. An angle of 0 or
// less changes nothing, which also avoids dividing by a tangent of 0.
void SetFieldOfView(GeContainer& settings, double factor, double angle)
{
    if (angle / 2.0 > 0.0)
    {
        settings.SetFloat(c_iFocalLength,
                          settings.GetFloat(c_iSensorWidth) * 0.5 / std::tan(angle / 2.0) * factor);
    }
}

WideString FocalLengthText(const GeContainer& settings)
{
    // Scales to a frame 36 mm wide: 20 mm on a 24 mm sensor reads as 30. A sensor width of 0 gives
    // 0 instead of a division by zero.
    const double sensorWidth = settings.GetFloat(c_iSensorWidth);
    const double equivalent =
        sensorWidth > 0.0 ? settings.GetFloat(c_iFocalLength) * c_fFilmWidth / sensorWidth : 0.0;
    WideString text(u" ");
    text.Append(WideString::FromFloat(equivalent));
    text.Append(u" mm");
    return text;
}

/// The nearest and farthest sharp distances, from the focus and the lens.
void UpdateDepthOfField(GeContainer& settings)
{
    const int32_t mode = settings.GetInt32(c_iDepthMode);
    if (settings.GetInt32(c_iProjection) != c_iPerspective || mode == 0)
    {
        return;
    }
    const double focalLength = settings.GetFloat(c_iFocalLength);
    const double sensorWidth = settings.GetFloat(c_iSensorWidth);
    const double focus = settings.GetFloat(c_iFocusValue);
    const double distance = settings.GetFloat(c_iFocusDistance);
    const double circle = mode == 1 ? c_fFirstModeCircle : c_fOtherModeCircle;
    const double width = sensorWidth / focalLength * focus;

    double nearDepth = 0.0;
    double farDepth = 0.0;
    if (settings.GetInt32(c_iDepthFormula) != 0)
    {
        const double spread = 2.0 * circle * distance;
        // Equals width * focus / (width + spread), except that a spread of 0 makes this form NaN,
        // so the finite check below keeps the old depths. A width and focus of 100 with a spread
        // of 600 give 10000 / 700, about 14.3, so the depths are 85.7 and 114.3.
        const double extent = width * focus / ((width / spread + 1.0) * spread);
        nearDepth = focus - extent;
        farDepth = focus + extent;
    }
    else
    {
        // This formula gives one value for both depths, not two positions around the focus.
        nearDepth = circle * distance * width / focus;
        farDepth = nearDepth;
    }

    // A lens or focus of 0 has no depth: the old values stay.
    if (std::isfinite(nearDepth) && std::isfinite(farDepth))
    {
        settings.SetFloat(c_iNearDepth, nearDepth);
        settings.SetFloat(c_iFarDepth, farDepth);
    }
}
} // namespace

bool GetCameraParameter(GeContainer& settings, const SCameraContext& context, const ParamPath& path,
                        GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    switch (id)
    {
    case c_iHorizontalView:
        return FieldOfView(settings, 1.0, value);
    case c_iVerticalView:
        return FieldOfView(settings, context.m_fAspectFactor, value);
    case c_iTargetFlag:
        // Reading has a side effect here: without a linked target the stored flag is cleared
        // first, so the container cannot be const.
        if (!context.m_bHasLinkedTarget)
        {
            settings.SetInt32(c_iTargetFlag, 0);
        }
        value = settings.GetInt32(c_iTargetFlag);
        return true;
    case c_iFocalText:
        value = FocalLengthText(settings);
        return true;
    default:
        break;
    }
    if (const SPreset* const preset = FindPreset(id))
    {
        value = MatchingIndex(*preset, settings.GetFloat(preset->m_iTarget));
        return true;
    }
    return false;
}

bool SetCameraParameter(GeContainer& settings, const SCameraContext& context, const ParamPath& path,
                        const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    switch (id)
    {
    case c_iHorizontalView:
        SetFieldOfView(settings, 1.0, value.GetFloat());
        return true;
    case c_iVerticalView:
        SetFieldOfView(settings, context.m_fAspectFactor, value.GetFloat());
        return true;
    case c_iFocusDistance:
    case c_iFocusValue:
    case c_iDepthMode:
        // Stored before the update, because UpdateDepthOfField reads all its input back from the
        // container.
        settings.SetData(id, value.GetFloat());
        UpdateDepthOfField(settings);
        return true;
    default:
        break;
    }
    if (const SPreset* const preset = FindPreset(id))
    {
        const int32_t index = value.GetInt32();
        // Testing for 1 first keeps a negative index out of the unsigned comparison. Preset 3 of
        // id 1131 writes 36 to the sensor width; an unlisted index writes nothing.
        const bool listed = index >= 1 && static_cast<size_t>(index) <= preset->m_aValues.size();
        if (listed)
        {
            settings.SetFloat(preset->m_iTarget, preset->m_aValues[index - 1]);
        }
        // An unlisted white balance is the object's to store.
        return listed || id != c_iWhiteBalancePreset;
    }
    return false;
}
} // namespace c4d
