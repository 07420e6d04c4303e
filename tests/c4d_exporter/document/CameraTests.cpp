/*
 * Checks the camera parameters that are computed from a lens container instead of being stored in
 * it: fields of view, presets, depth of field and the target flag. The first tests use MakeLens,
 * Get and Set on a bare container, with an SCameraContext standing for what a document would
 * supply. The later ones put a camera into a BaseDocument, where the aspect factor comes from the
 * render settings and the target from a tag.
 */
#include "c4d_exporter/document/camera/CameraParameters.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/tags/BaseTag.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace c4d;

namespace
{
/// The lens of a new camera: 36 mm on a 36 mm sensor, in perspective.
GeContainer MakeLens()
{
    return {{500, 36.0},      {1006, 36.0},   {1001, 0},      {1009, 1},   {1201, 8.0},
            {1211, 1.0 / 30}, {1231, 200.0},  {1311, 6500.0}, {4201, 6.5}, {4202, 0},
            {4204, 800.0},    {4205, 1000.0}, {4206, 1200.0}};
}

// The container isn't const because reading can change it: asking for 1009 without a target clears
// the stored flag.
GeVariant Get(GeContainer& lens, int32_t id, const SCameraContext& context = {})
{
    GeVariant value;
    EXPECT_TRUE(GetCameraParameter(lens, context, ParamPath(id), value)) << id;
    return value;
}

bool Set(GeContainer& lens, int32_t id, const GeVariant& value, const SCameraContext& context = {})
{
    return SetCameraParameter(lens, context, ParamPath(id), value);
}
} // namespace

TEST(CameraParameters, ComputesTheFieldsOfView)
{
    GeContainer lens = MakeLens();
    // The angle is twice the arc tangent of half the sensor over the focal length, here 18 / 36 =
    // 0.5. The vertical view 4600 multiplies that ratio by the aspect factor.
    EXPECT_EQ(Get(lens, 1008).GetFloat(), 2 * std::atan(0.5));
    const SCameraContext wide = {.m_fAspectFactor = 0.75};
    EXPECT_EQ(Get(lens, 4600, wide).GetFloat(), 2 * std::atan(0.5 * 0.75));

    EXPECT_TRUE(Set(lens, 1008, 1.2));
    // Setting an angle changes the focal length in 500, not the sensor width: half of 36 over the
    // tangent of half of 1.2.
    EXPECT_DOUBLE_EQ(lens.GetFloat(500), 18 / std::tan(0.6));
    EXPECT_DOUBLE_EQ(Get(lens, 1008).GetFloat(), 1.2);
    EXPECT_TRUE(Set(lens, 4600, 0.9, wide));
    EXPECT_DOUBLE_EQ(Get(lens, 4600, wide).GetFloat(), 0.9);

    // Without an angle or a focal length nothing changes, though the call is handled.
    const double focalLength = lens.GetFloat(500);
    EXPECT_TRUE(Set(lens, 1008, 0.0));
    EXPECT_EQ(lens.GetFloat(500), focalLength);
    lens.SetFloat(500, 0);
    // A value set beforehand shows that the call answers true without writing a result.
    GeVariant untouched = 7;
    EXPECT_TRUE(GetCameraParameter(lens, {}, ParamPath(1008), untouched));
    EXPECT_EQ(untouched.GetInt32(), 7);
}

TEST(CameraParameters, TurnsPresetsIntoStoredValues)
{
    GeContainer lens = MakeLens();
    EXPECT_TRUE(Set(lens, 1132, 4));
    EXPECT_EQ(Get(lens, 1133).GetString(), WideString(u" 50 mm"));
    EXPECT_EQ(Get(lens, 1132).GetInt32(), 4);
    // The preset itself is never stored. Reading 1132 finds it again from the focal length.
    EXPECT_EQ(lens.FindIndex(1132), -1);

    EXPECT_EQ(Get(lens, 1200).GetInt32(), 19);
    EXPECT_EQ(Get(lens, 1215).GetInt32(), 6);
    EXPECT_EQ(Get(lens, 1232).GetInt32(), 3);
    EXPECT_EQ(Get(lens, 1310).GetInt32(), 5);
    // A preset is matched with a small tolerance: 0.00009 beside 1/60 still counts as entry 5,
    // 0.00011 gives 0 for no match.
    lens.SetFloat(1211, 1.0 / 60 + 0.00009);
    EXPECT_EQ(Get(lens, 1215).GetInt32(), 5);
    lens.SetFloat(1211, 1.0 / 60 + 0.00011);
    EXPECT_EQ(Get(lens, 1215).GetInt32(), 0);

    // An entry that doesn't exist is handled in two ways: 1131 accepts it and changes nothing,
    // 1310 refuses it.
    const GeContainer before = lens;
    EXPECT_TRUE(Set(lens, 1131, 9));
    EXPECT_TRUE(lens == before);
    EXPECT_FALSE(Set(lens, 1310, 9));
    EXPECT_TRUE(Set(lens, 1310, 1));
    EXPECT_EQ(lens.GetFloat(1311), 2000);

    lens.SetFloat(500, 35);
    lens.SetFloat(1006, 22);
    // The focal length is scaled to a 36 mm sensor: 35 * 36 / 22 = 57.2727, shown with three
    // decimals.
    EXPECT_EQ(Get(lens, 1133).GetString(), WideString(u" 57.273 mm"));
}

TEST(CameraParameters, ComputesTheDepthOfField)
{
    GeContainer lens = MakeLens();
    lens.SetFloat(500, 50);
    // Setting the aperture value alone leaves 4204 at 800; the limits are computed once 4208 has
    // been set to 1.
    EXPECT_TRUE(Set(lens, 4201, 2.0));
    EXPECT_EQ(lens.GetFloat(4204), 800);

    EXPECT_TRUE(Set(lens, 4208, 1));
    EXPECT_DOUBLE_EQ(lens.GetFloat(4204), 43.2);
    EXPECT_DOUBLE_EQ(lens.GetFloat(4206), 43.2);

    lens.SetInt32(4202, 1);
    EXPECT_TRUE(Set(lens, 4205, 1000.0));
    // With 4202 at 1 the limits lie equally far, 6000 / 7 or about 857, below and above the
    // distance of 1000, so at about 143 and 1857.
    EXPECT_DOUBLE_EQ(lens.GetFloat(4204), 1000 - 6000.0 / 7);
    EXPECT_DOUBLE_EQ(lens.GetFloat(4206), 1000 + 6000.0 / 7);

    // Only a perspective camera has one.
    lens.SetInt32(1001, 1);
    EXPECT_TRUE(Set(lens, 4205, 500.0));
    EXPECT_EQ(lens.GetFloat(4205), 500);
    // The new distance is stored, but the limits stay as they were computed for 1000.
    EXPECT_DOUBLE_EQ(lens.GetFloat(4204), 1000 - 6000.0 / 7);
}

TEST(CameraParameters, KeepsTheTargetFlagOnlyWithATarget)
{
    GeContainer lens = MakeLens();
    EXPECT_EQ(Get(lens, 1009, {.m_bHasLinkedTarget = true}).GetInt32(), 1);
    EXPECT_EQ(Get(lens, 1009).GetInt32(), 0);
    // The read before this one has cleared the flag in the container itself, not just in its
    // answer.
    EXPECT_EQ(lens.GetInt32(1009), 0);
    EXPECT_FALSE(Set(lens, 1009, 1));
}

TEST(CameraParameters, FollowTheCamerasDocumentAndTarget)
{
    BaseDocument document;
    BaseObject& camera =
        document.InsertObject(BaseObject::Alloc(CameraObjectData::c_iType), nullptr, nullptr);
    BaseObject& goal = document.InsertObject(BaseObject::Alloc(5140), nullptr, nullptr);

    EXPECT_EQ(GetAspectFactor(nullptr), 1.0);
    // A new document already has render settings, as the last two tests show. One more is added
    // here, and the first in the list is what counts.
    document.GetRenderData().AppendChunk(std::make_unique<RenderData>());
    RenderData& settings = *document.GetRenderData().GetFirst();
    settings.GetDataInstance().SetFloat(6006, 2.0);
    // The factor is 1 divided by 6006, so 2.0 gives 0.5. Setting 5033 to 1150 makes it 1.0
    // whatever 6006 holds.
    EXPECT_EQ(GetAspectFactor(&document), 0.5);
    settings.GetDataInstance().SetInt32(5033, 1150);
    EXPECT_EQ(GetAspectFactor(&document), 1.0);
    settings.GetDataInstance().SetInt32(5033, 0);

    GeVariant view;
    ASSERT_TRUE(GetCameraParameter(camera, ParamPath(4600), view));
    // A new camera has the ratio 0.5, and the aspect factor halves it to 0.25.
    EXPECT_EQ(view.GetFloat(), 2 * std::atan(0.25));

    camera.GetDataInstance().SetInt32(1009, 1);
    BaseTag& target = *camera.MakeTag(5676);
    GeVariant flag;
    ASSERT_TRUE(GetCameraParameter(camera, ParamPath(1009), flag));
    // A target tag without a link doesn't count as a target.
    EXPECT_EQ(flag.GetInt32(), 0);
    target.GetDataInstance().SetLink(1001, &goal);
    // Has to be set again, because the read above cleared it.
    camera.GetDataInstance().SetInt32(1009, 1);
    ASSERT_TRUE(GetCameraParameter(camera, ParamPath(1009), flag));
    EXPECT_EQ(flag.GetInt32(), 1);

    // The object answers them through its data.
    ASSERT_TRUE(camera.GetParameter(ParamPath(4600), view));
    EXPECT_EQ(view.GetFloat(), 2 * std::atan(0.25));
}

TEST(CameraParameters, OnlyTheVerticalViewMarksTheRenderSettings)
{
    BaseDocument document;
    BaseObject& camera =
        document.InsertObject(BaseObject::Alloc(CameraObjectData::c_iType), nullptr, nullptr);
    const RenderData& settings = *document.GetRenderData().GetFirst();
    GeVariant value;
    ASSERT_TRUE(camera.SetParameter(ParamPath(500), GeVariant(50.0)));
    ASSERT_TRUE(camera.GetParameter(ParamPath(1131), value));
    ASSERT_TRUE(camera.GetParameter(ParamPath(1009), value));
    EXPECT_FALSE(settings.HasFlags(RenderData::c_iFlagActive));
    // This has to come after the other calls: the vertical view needs the aspect factor, and
    // looking that up marks the settings as active.
    ASSERT_TRUE(camera.GetParameter(ParamPath(4600), value));
    EXPECT_TRUE(settings.HasFlags(RenderData::c_iFlagActive));
}

TEST(CameraParameters, MakeTheFirstRenderSettingsActive)
{
    BaseDocument document;
    RenderData& settings = *document.GetRenderData().GetFirst();
    // Cleared first, so that the flag found below can only come from GetAspectFactor.
    settings.ClearFlags(RenderData::c_iFlagActive);
    settings.GetDataInstance().SetFloat(6006, 4.0);
    EXPECT_EQ(GetAspectFactor(&document), 0.25);
    EXPECT_TRUE(settings.HasFlags(RenderData::c_iFlagActive));
}
