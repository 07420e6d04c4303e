/*
 * Fills a sky object's parameters with defaults and reads, writes and copies the two links that it
 * keeps itself. The parameters live in the owner's container, so Init can't work without an owner.
 * Init sets them in groups, where a later write to the same id replaces an earlier one. Reading
 * also rescales three parameters of files up to a certain version.
 */
#include "c4d_exporter/document/objects/SkyData.h"

#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/data/OpaqueRecords.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

#include <initializer_list>
#include <numbers>

namespace c4d
{
namespace
{
constexpr int32_t c_iCurveKnots = 9;
constexpr int32_t c_iLastVersionOfOldScales = 10818;

/// The Float defaults of the sky are single-precision constants, kept as the double nearest.
constexpr double Single(double value)
{
    return static_cast<float>(value);
}

// Gives radians and rounds after the conversion, so 20 degrees become the single-precision value
// near 0.349.
constexpr double Degrees(double degrees)
{
    return Single(degrees * std::numbers::pi / 180.0);
}

// Maps 0 to 255 onto 0 to 1, so 138 becomes about 0.541. Unlike the Float defaults, the components
// stay in double precision.
constexpr Vector Rgb(double red, double green, double blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0};
}

/// One of the six layers of clouds, whose parameters are numbered from `G` * 1000.
struct CloudLayer
{
    int32_t m_i005;
    int32_t m_i000;
    Vector m_c011;
    double m_f004, m_f001, m_f002, m_f003, m_f012, m_f010, m_f014, m_f006, m_f007, m_f009, m_f008;
};

// In the first row 1 is offset 5, 12 is offset 0, 828 is offset 4 and 2.53 is offset 1. Adding a
// row also takes a larger array size and uses the next group of a thousand ids.
const std::array<CloudLayer, 6> c_aCloudLayers = {{
    {1, 12, {1, 1, 1}, 828, 2.53, 0.35, 1.44, 0.47, 0, 0.1, 1.41, 1.41, 0, 211},
    {1, 12, Rgb(231, 228, 239), 770, 5, 0.37, 0, 0.42, 0, 0.2, 1.41, 1.41, 0, 125},
    {1, 12, Rgb(142, 149, 172), 732, 2.97, 0.35, 1.44, 0.34, 0, 0, 1.4, 1.41, 0, 125},
    {1, 12, Rgb(74, 80, 102), 696, 1.65, 0.33, 1.44, 0.19, 0, -0.1, 1.4, 1.41, 0, 125},
    {1, 32, {1, 1, 1}, 3050, 1.12, 0.42, 0.98, 0.8, 0.1, 0, 11, 5.23, 8.74, 0},
    {0, 12, {0.79, 0.79, 0.79}, 2000, 2.25, 0.407, 1.5, 0.71, 0.1, 0, 1, 1, 0, 0},
}};

void SetInts(GeContainer& container, std::initializer_list<int32_t> ids, int32_t value)
{
    for (const int32_t id : ids)
    {
        container.SetInt32(id, value);
    }
}

void SetFloats(GeContainer& container, std::initializer_list<int32_t> ids, double value)
{
    for (const int32_t id : ids)
    {
        container.SetFloat(id, value);
    }
}

// Sets the mode first and then inserts the knots in the order given.
Gradient MakeGradient(int32_t mode, std::initializer_list<GradientKnot> knots)
{
    Gradient gradient;
    gradient.SetData(Gradient::c_iModeId, mode);
    for (const GradientKnot& knot : knots)
    {
        gradient.InsertKnot(knot);
    }
    return gradient;
}

void SetCloudLayers(GeContainer& parameters)
{
    // The first layer starts at 11000 and each further one 1000 higher, so the sixth has 16000.
    // The value 828 of the first row thus lands in 11004, and 3050 of the fifth in 15004.
    int32_t group = 11000;
    for (const CloudLayer& layer : c_aCloudLayers)
    {
        parameters.SetInt32(group + 5, layer.m_i005);
        parameters.SetInt32(group, layer.m_i000);
        parameters.SetVector(group + 11, layer.m_c011);
        // Pairs offsets with values explicitly, as the member order doesn't follow the numbers. An
        // offset that doesn't match the digits of its member would put a default into the wrong
        // parameter.
        for (const auto& [offset, value] :
             std::initializer_list<std::pair<int32_t, double>>{{4, layer.m_f004},
                                                               {1, layer.m_f001},
                                                               {2, layer.m_f002},
                                                               {3, layer.m_f003},
                                                               {12, layer.m_f012},
                                                               {10, layer.m_f010},
                                                               {14, layer.m_f014},
                                                               {6, layer.m_f006},
                                                               {7, layer.m_f007},
                                                               {9, layer.m_f009},
                                                               {8, layer.m_f008}})
        {
            // The table holds plain decimals, which are rounded to single precision only here.
            parameters.SetFloat(group + offset, Single(value));
        }
        group += 1000;
    }
}

// Zeros are written out as well, so that each of these ids exists in the container with its type,
// integer, float or vector.
void SetFurtherDefaults(GeContainer& parameters)
{
    parameters.SetFloat(10500, 0.0);
    parameters.SetInt32(10501, 0);
    SetFloats(parameters, {10503, 10504, 10505}, 0.0);
    parameters.SetInt32(10506, 0);
    SetFloats(parameters, {10507, 10509}, 0.0);
    parameters.SetInt32(10510, 0);
    SetFloats(parameters, {10512, 10513}, 0.0);
    parameters.SetVector(10514, {});
    parameters.SetFloat(10515, 0.0);
    parameters.SetInt32(10524, 0);
    parameters.SetVector(10525, {});
    parameters.SetFloat(10526, 0.0);
    parameters.SetVector(10527, {});
    SetFloats(parameters, {10528, 10529, 10530, 10531, 10532, 10533, 10534, 10535}, 0.0);
    // This and the next line have to follow the loop over 10528 to 10535, which has just set both
    // ids to zero.
    parameters.SetFloat(10532, Degrees(-2.0));
    parameters.SetFloat(10528, Degrees(20.0));
    parameters.SetInt32(10536, 0);
    parameters.SetFloat(10537, 0.0);
    parameters.SetInt32(10538, 0);

    parameters.SetInt32(17000, 0);
    SetFloats(parameters, {17001, 17002, 17003}, 0.0);
    parameters.SetInt32(17005, 0);
    parameters.SetFloat(17006, 0.0);
    parameters.SetVector(17007, {15.0, 1.0, 15.0});
    parameters.SetFloat(17008, 0.0);
    parameters.SetFloat(17011, 80000.0);
    parameters.SetVector(17012, {});
    SetFloats(parameters, {17013, 17014}, 0.0);

    SetInts(parameters, {18000, 18003}, 0);
    SetFloats(parameters, {18004, 18005}, 0.0);
    parameters.SetInt32(18007, 0);
    parameters.SetFloat(18008, 0.0);
    parameters.SetInt32(18009, 0);
    parameters.SetFloat(18010, 0.0);

    parameters.SetInt32(19000, 0);
    parameters.SetFloat(19001, 0.0);
    parameters.SetInt32(19002, 0);
    SetFloats(parameters, {19003, 19004, 19009, 19010}, 0.0);
    // These four angles are given in degrees for legibility and stored in radians, the first as
    // about 0.698.
    parameters.SetFloat(19005, Degrees(40.0));
    parameters.SetFloat(19006, Degrees(42.0));
    parameters.SetFloat(19007, Degrees(52.0));
    parameters.SetFloat(19008, Degrees(54.0));

    parameters.SetInt32(21000, 0);
    SetFloats(parameters, {21001, 21002, 21003, 21004, 21005}, 0.0);
    parameters.SetInt32(21006, 0);

    SetInts(parameters, {24000, 24001, 24002}, 0);
    SetFloats(parameters, {24003, 24004, 24005, 24006, 24007, 24008}, 0.0);
    parameters.SetInt32(24009, 0);
    parameters.SetFloat(24010, 0.0);

    SetInts(parameters, {25000, 25001}, 0);
    SetFloats(parameters, {25002, 25003, 25004, 25005, 25006, 25007}, 0.0);
    parameters.SetVector(25008, {});
    parameters.SetVector(25009, {});
    parameters.SetFloat(25010, Single(0.65));
    parameters.SetInt32(25011, 16);
    parameters.SetInt32(25012, 128);
    parameters.SetInt32(25013, 3);
    parameters.SetInt32(26000, 0);
    SetFloats(parameters, {26001, 26002, 26003, 26004, 26005, 26006, 26007}, 0.0);
}
} // namespace

bool SkyShaderObjectData::Init()
{
    BaseList2D* const owner = GetOwner();
    // Checked before anything is changed, so a failed Init leaves the curve untouched too.
    if (!owner)
    {
        return false;
    }
    GeContainer& parameters = owner->GetDataInstance();

    // The date stays that of the current day and only the time is fixed at noon. Defaults made on
    // different days therefore differ in this parameter.
    DateTime noon = GetLocalDateTime();
    noon.m_iHour = 12;
    noon.m_iMinute = 0;
    noon.m_iSecond = 0;
    parameters.SetData(10000, GeVariant::FromCustomData(noon));
    CustomData1009369 display;
    display.m_iFirst = 2;
    parameters.SetData(9006, GeVariant::FromCustomData(display));

    // Reset first so that a repeated Init doesn't build on earlier knots. Mirroring has to come
    // after the default knots, because it works on those that are there.
    m_cCurve = {};
    m_cCurve.SetDefaultKnots(c_iCurveKnots);
    m_cCurve.MirrorY();
    m_cCurve.m_fExtraValue = 0.0;

    parameters.SetInt32(9002, 1);
    parameters.SetVector(9003, {1.0, 1.0, 1.0});
    parameters.SetInt32(9004, 1);
    parameters.SetFloat(9007, 0.5);
    SetInts(parameters, {10003, 10004, 10005, 27007}, 1);
    // Rounded like the other fractional defaults; values such as 0.5 or 2.0 are exact in single
    // precision and need no such step.
    parameters.SetFloat(10200, Single(0.89031184));
    parameters.SetFloat(10201, Single(0.25521562));
    parameters.SetInt32(10202, -1);
    for (const int32_t id : {10205, 10206, 10207})
    {
        parameters.SetString(id, WideString::FromText("-----custom-----"));
    }
    parameters.SetFloat(10208, 1.0);
    parameters.SetFloat(10209, 2.0);
    SetInts(parameters, {10210, 10331, 10311, 10321, 10450, 11005}, 1);
    // Writes 11005 once more, which the line above has set as well; the value from the layer table
    // is the one that stays.
    SetCloudLayers(parameters);
    SetInts(parameters, {16101, 27005}, 0);

    parameters.SetData(10502, GeVariant::FromCustomData(MakeGradient(
                                  Gradient::Color, {{Rgb(138, 197, 250), 1.0, 0.0, 0.5},
                                                    {Rgb(14, 33, 163), 1.0, 0.5, 0.5}})));
    // The position 0.9844 isn't exact in single precision and so goes through Single, unlike the
    // other numbers of these knots.
    parameters.SetData(16100, GeVariant::FromCustomData(MakeGradient(
                                  Gradient::Alpha, {{{1.0, 1.0, 1.0}, 0.0, 0.0, 0.5},
                                                    {{1.0, 1.0, 1.0}, 0.0, Single(0.9844), 0.5},
                                                    {{1.0, 1.0, 1.0}, 1.0, 1.0, 0.5}})));
    SetFurtherDefaults(parameters);
    return true;
}

void SkyShaderObjectData::Write(HyperFile& file)
{
    // Just the links are written here, in the order in which Read takes them.
    file.WriteValues(m_cFirstLink, m_cSecondLink);
}

bool SkyShaderObjectData::Read(HyperFile& file, int32_t, int32_t)
{
    file.ReadValues(m_cFirstLink, m_cSecondLink);
    // The last version of the old scales is itself included, so a file of version 10818 is
    // converted and one of 10819 is not.
    if (BaseList2D* const owner = GetOwner();
        owner && file.GetFileVersion() <= c_iLastVersionOfOldScales)
    {
        GeContainer& parameters = owner->GetDataInstance();
        // Works on whatever the container holds now, so the file's parameters must already lie
        // over the defaults; BaseObject::ReadDataChunk places them before the data reads its
        // chunk. An old 10535 of 0.4 becomes 0.8, a 24003 of 0.8 becomes 1.0 and a 25002 of 0.4
        // becomes 1.0. A second pass would scale them again.
        parameters.SetFloat(10535, parameters.GetFloat(10535) * 2.0);
        parameters.SetFloat(24003, parameters.GetFloat(24003) * 1.25);
        parameters.SetFloat(25002, parameters.GetFloat(25002) * 2.5);
    }
    return true;
}

bool SkyShaderObjectData::CopyTo(PrivateChunk& destination, uint32_t, TransArray* translation) const
{
    auto* const copy = dynamic_cast<SkyShaderObjectData*>(&destination);
    if (copy)
    {
        // The links are copied by their own method, which gets the translation table, rather than
        // by assignment. Parameters aren't copied here, as they belong to the owner.
        m_cFirstLink.CopyTo(copy->m_cFirstLink, translation);
        m_cSecondLink.CopyTo(copy->m_cSecondLink, translation);
    }
    return true;
}
} // namespace c4d
