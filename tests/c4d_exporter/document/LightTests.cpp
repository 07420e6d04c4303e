/*
 * These tests write light data and photometric records into memory files and read them back,
 * comparing the result as parameter values, as raw bytes or as the text description of what was
 * written. MakeLight allocates an object, and the tests reach its LightObjectData through GetData,
 * because Write and Read belong to the data while parameters are set and asked on the object. Old
 * or damaged files are made by changing the version, the level or single bytes of what Write gave.
 * The IESLight tests build small records whose intensities and totals can be worked out by hand.
 */
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <limits>

#include <numbers>

using namespace c4d;

namespace
{
constexpr int32_t c_iLightType = LightObjectData::c_iType;

std::unique_ptr<BaseObject> MakeLight()
{
    return BaseObject::Alloc(c_iLightType);
}

LightObjectData& GetData(BaseObject& light)
{
    // The static_cast relies on the object having been allocated with c_iLightType; with another
    // type's data behind the node it would be undefined behaviour.
    return static_cast<LightObjectData&>(*light.GetNodeData());
}

double GetFloat(const BaseObject& light, int32_t id)
{
    GeVariant value;
    // A missing parameter fails the calling test here but does not stop it, so the comparison that
    // follows still runs on an empty value.
    EXPECT_TRUE(light.GetParameter(ParamPath(id), value));
    return value.GetFloat();
}

/// The light's data as written into a file of `version`, read back into `read` at `level`.
bool ReadBack(BaseObject& light, BaseObject& read, int32_t level, int32_t version = 13000)
{
    // The version goes both into the bytes and into the reader, so that the two agree when Read
    // picks its path for old files.
    CReadFile file(
        WithVersion(WriteToBytes([&](HyperFile& out) { GetData(light).Write(out); }), version));
    file.SetFileVersion(version);
    // Read is called without a chunk around the data, hence the ID of 0. The file's state counts
    // too, since an error noted in the file has to fail the round trip even where Read returned
    // true.
    return GetData(read).Read(file, 0, level) && file.IsGood();
}

/// A record with two vertical angles and the given horizontal ones, its values rising with the
/// vertical angle.
IESLight MakeRecord(std::vector<double> horizontal)
{
    IESLight record;
    record.m_vVertical = {0.0, 90.0};
    record.m_vHorizontal = std::move(horizontal);
    for (size_t plane = 0; plane < record.m_vHorizontal.size(); ++plane)
    {
        // The values lie plane by plane, with the vertical angle running fastest. Horizontal
        // angles {0, 90} give {100, 200, 200, 400}; a single plane gives {100, 200}.
        record.m_vCandela.insert(record.m_vCandela.end(),
                                 {100.0 * (plane + 1), 200.0 * (plane + 1)});
    }
    // Set by hand instead of through Normalize, to the largest value of a record with two planes.
    // A record with one plane keeps 400 as well, so its intensities end at 200 / 400 = 0.5.
    record.m_fMaximum = 400.0;
    return record;
}
} // namespace

TEST(LightObjectData, ReadsBackWhatItWroteButOneValue)
{
    const std::unique_ptr<BaseObject> light = MakeLight();
    for (const auto& [id, value] : std::initializer_list<std::pair<int32_t, double>>{
             {50000, 0.5}, {50004, 7.0}, {70027, 9.0}, {90001, 2.0}, {91008, 3.0}})
    {
        light->SetParameterById(id, value);
    }
    light->SetParameterById(90000, Vector{0.5, 0.25, 1.0});
    light->SetParameterById(80013, int32_t{3});

    const std::unique_ptr<BaseObject> read = MakeLight();
    // Cleared first, so that the 3 expected below can come only from the file and not from what a
    // new light starts with.
    read->SetParameterById(80013, int32_t{0});
    ASSERT_TRUE(ReadBack(*light, *read, LightObjectData::c_iChunkLevel));
    EXPECT_EQ(GetFloat(*read, 50000), 0.5);
    // This is the one value that does not survive: 7.0 was set before writing, but the light read
    // back holds 100.0.
    EXPECT_EQ(GetFloat(*read, 50004), 100.0);
    EXPECT_EQ(GetFloat(*read, 70027), 9.0);
    EXPECT_EQ(GetFloat(*read, 91008), 3.0);
    EXPECT_EQ(GetFloat(*read, 80013), 3.0);

    GeVariant colour;
    ASSERT_TRUE(read->GetParameter(ParamPath(90000), colour));
    EXPECT_EQ(colour.GetVector(), (Vector{0.5, 0.25, 1.0}));
    // Comparing the descriptions also covers values that have no check of their own above. The
    // original gets 50004 = 100.0 first, as that known difference would otherwise show.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { GetData(*read).Write(file); }),
              DescribeWritten(
                  [&](HyperFile& file)
                  {
                      light->SetParameterById(50004, 100.0);
                      GetData(*light).Write(file);
                  }));
}

TEST(LightObjectData, EveryPresetLaysOutTheElementsButOnlyTheDefaultUsesThem)
{
    const std::unique_ptr<BaseObject> light = MakeLight();
    const auto written = [&]
    { return WriteToBytes([&](HyperFile& out) { GetData(*light).Write(out); }); };
    const std::string fresh = written();
    GetData(*light).SetElementPreset(5);
    // The preset puts 80013 to 0, which the next step has to undo before the bytes can match.
    EXPECT_EQ(GetFloat(*light, 80013), 0.0);
    light->SetParameterById(80013, int32_t{14});
    // With 80013 back at 14 the bytes equal those of a fresh light, so preset 5 left the rest of
    // the written data as it was.
    EXPECT_EQ(written(), fresh);
}

TEST(LightObjectData, UpgradesTheRangeOfOldFiles)
{
    const std::unique_ptr<BaseObject> light = MakeLight();
    light->SetParameterById(90001, 3.0);
    const std::unique_ptr<BaseObject> read = MakeLight();
    ASSERT_TRUE(ReadBack(*light, *read, 1, 9000));

    // The constant behind 90022 is 0.0, so the range vanishes; that behind 70022 sets the samples.
    EXPECT_EQ(GetFloat(*read, 90001), 0.0);
    EXPECT_EQ(read->GetDataInstance().GetInt32(100006), 16);

    // A file may hold any number there; the samples stop at the largest count.
    const Vector marker{1234.5, 0.0, 0.0};
    light->SetParameterById(60009, marker);
    // Encodes a number followed by a vector just as the light's data holds them. What an empty
    // file consists of is cut off the front, so that the rest can be searched for inside other
    // bytes.
    const auto values = [](double scale, const Vector& vector)
    {
        const std::string header = WriteToBytes([](HyperFile&) {});
        return WriteToBytes([&](HyperFile& file) { file.WriteValues(scale, vector); })
            .substr(header.size());
    };
    std::string bytes =
        WithVersion(WriteToBytes([&](HyperFile& out) { GetData(*light).Write(out); }), 9000);
    // The marker vector is unlikely to occur elsewhere, so 0.0 followed by it finds the number
    // stored directly in front of 60009.
    const size_t place = bytes.find(values(0.0, marker));
    ASSERT_NE(place, std::string::npos);
    bytes.replace(place, values(0.0, marker).size(), values(1e300, marker));
    CReadFile file(bytes);
    file.SetFileVersion(9000);
    ASSERT_TRUE(GetData(*read).Read(file, 0, 1));
    // 1e300 is far beyond what an int32_t can hold, and converting it unchecked would be undefined
    // behaviour; the result has to stop at 2147483647.
    EXPECT_EQ(read->GetDataInstance().GetInt32(100006), std::numeric_limits<int32_t>::max());
}

TEST(LightObjectData, RefusesMoreElementsThanItHolds)
{
    const std::unique_ptr<BaseObject> light = MakeLight();
    std::string bytes = WriteToBytes([&](HyperFile& file) { GetData(*light).Write(file); });
    const std::string count = FromHex("0F 0000000E");
    // The first count of 14 (0x0E) becomes 41 (0x29), while the elements behind it stay as they
    // are. Read must refuse the count and also leave the file marked as failed.
    bytes.replace(bytes.find(count), count.size(), FromHex("0F 00000029"));
    CReadFile file(bytes);
    EXPECT_FALSE(GetData(*light).Read(file, 0, LightObjectData::c_iChunkLevel));
    EXPECT_FALSE(file.IsGood());
}

TEST(IESLight, InterpolatesBetweenItsAngles)
{
    const IESLight record = MakeRecord({0.0, 90.0});
    // Straight down has no direction around, which counts as 90 degrees, and lies just beside
    // the pole: a little above the plane's first value.
    const double down = record.GetIntensity({0.0, 0.0, -1.0});
    EXPECT_GT(down, 0.5);
    EXPECT_LT(down, 0.501);
    // At 90 degrees from straight down, +Y meets the first plane and +X the second: 200 / 400 =
    // 0.5 and 400 / 400 = 1.
    EXPECT_DOUBLE_EQ(record.GetIntensity({0.0, 1.0, 0.0}), 0.5);
    EXPECT_DOUBLE_EQ(record.GetIntensity({1.0, 0.0, 0.0}), 1.0);
    // Straight up is 180 degrees, beyond the last vertical angle of 90, and there the record gives
    // no light. A direction with a NaN in it gives 0 as well instead of passing the NaN on.
    EXPECT_EQ(record.GetIntensity({0.0, 0.0, 1.0}), 0.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(record.GetIntensity({nan, 0.0, -1.0}), 0.0);
    EXPECT_EQ(record.GetIntensity({0.0, 1.0, nan}), 0.0);

    // With one plane the direction around does not matter.
    const IESLight single = MakeRecord({0.0});
    EXPECT_DOUBLE_EQ(single.GetIntensity({1.0, 0.0, 0.0}), single.GetIntensity({0.0, 1.0, 0.0}));
}

TEST(IESLight, ReadsBackWhatItWrote)
{
    IESLight record = MakeRecord({0.0, 90.0});
    record.m_aTexts[2] = WideString::FromText("lamp");
    IESLight read;
    CReadFile file(WriteToBytes([&](HyperFile& out) { record.Write(out); }));
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.m_vCandela, record.m_vCandela);
    EXPECT_EQ(read.m_aTexts[2].ToText(), "lamp");
    // The test never calls Normalize and MakeRecord leaves the total alone, yet the record read
    // back has the total of an even light.
    EXPECT_EQ(read.m_fTotal, 4.0 * std::numbers::pi);
}

TEST(IESLight, TotalsAnEvenLightOverTheSphere)
{
    IESLight record;
    record.m_vVertical = {0.0, 180.0};
    record.m_vHorizontal = {0.0};
    record.m_vCandela = {50.0, 50.0};
    record.Normalize();
    EXPECT_EQ(record.m_fMaximum, 50.0);
    // Each direction has the intensity 50 / 50 = 1, so the total is the solid angle of the whole
    // sphere. The tolerance leaves room for the rounding of a numeric sum.
    EXPECT_NEAR(record.m_fTotal, 4.0 * std::numbers::pi, 1e-9);
}

TEST(IESLight, TotalsAnUnevenLightToTheBit)
{
    // The sample directions are divided by their lengths; scaling by the reciprocal rounds some
    // of them otherwise, and the total is written.
    IESLight record = MakeRecord({0.0, 90.0});
    record.m_vVertical = {0.0, 37.0, 90.0};
    // Two planes of three vertical angles need six values, so both arrays are replaced together.
    // Normalize then has to find 146 as the maximum in place of the 400 that MakeRecord set.
    record.m_vCandela = {1.0, 8.0, 27.8, 58.6, 98.6, 146.0};
    record.Normalize();
    EXPECT_EQ(record.m_fMaximum, 146.0);
    EXPECT_EQ(record.m_fTotal, 0x1.6a7bd552f705bp+1);
}

TEST(LightObjectData, SplitsTheBrightnessOutOfAnOldColour)
{
    // Divided by the brightest component, not scaled by its reciprocal: 0.3 * (1 / 0.7) is
    // 0.42857142857142855, one bit below 0.3 / 0.7.
    const auto [brightest, colour] = SplitBrightness({0.3, 0.7, 0.6});
    EXPECT_EQ(brightest, 0.7);
    EXPECT_EQ(colour, (Vector{0.3 / 0.7, 1.0, 0.6 / 0.7}));
    // With no component above 0 there is nothing to divide by: the brightness is 0 and the colour
    // black, and the -1 does not come through.
    EXPECT_EQ(SplitBrightness({0.0, -1.0, 0.0}), (std::pair{0.0, Vector{}}));
}
