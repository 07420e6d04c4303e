/*
 * Checks that the wind section of a raw file is read into SWindSettings, first from what
 * CWindState writes and then from files written by hand. ReadWind loads a file from a temporary
 * folder, and CValueList turns settings into a flat list of floats, so that two sets can be
 * compared value by value with a tolerance.
 */
#include "common_source/RawData.h"
#include "tests/kivcommon_source/wind/LivelyWind.h"
#include "tests/support/TempFolder.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{
SWindSettings ReadWind(const std::string& path)
{
    SRawData raw;
    EXPECT_TRUE(raw.Read(path)) << raw.readError;
    return raw.wind;
}

/// Lists every value of the section, in file order.
class CValueList : public CWindSectionVisitor
{
public:
    // The settings are taken by value because the visitor gets references it could write through.
    // The visit may run in the constructor: the list member already exists by then, and the
    // overrides of this class are the ones called.
    explicit CValueList(SWindSettings settings) { VisitWindSection(*this, settings); }

    void Enter(const char*) override {}
    void Leave() override {}
    void Attribute(const char*, bool& value) override { m_vValues.push_back(value ? 1.0f : 0.0f); }
    void Attribute(const char*, float& value) override { m_vValues.push_back(value); }

    void Curve(const char*, WindCurve& curve) override
    {
        m_vValues.insert(m_vValues.end(), curve.begin(), curve.end());
    }

    std::vector<float> m_vValues;
};
} // namespace

TEST(WindReader, ReadsWhatTheModelerWrites)
{
    SWindSettings written = MakeLivelyWind();
    // These values are far below one but well above the tolerance of 2e-6 used below, so a writer
    // that rounded them to zero would be noticed.
    written.leafGroups[1].rollSeparation = 5e-5f;
    written.leafGroups[1].twitchThrow[3] = -7.5e-5f;
    for (int option = 0; option < NUM_WIND_OPTIONS; option += 2)
    {
        written.effectOptions[option] = true;
    }
    CWindState state;
    state.SetParams(written);
    state.SetEffectOptions(written.effectOptions);
    state.SetAnchor(written.windAnchor);
    state.SetMaxLevel1Length(written.maxLevel1Length);
    state.SetStrength(written.vevozevStrength);
    state.SetDirection(written.vevozevDirection);

    const CTempFolder folder;
    KivMasterXMLInterface xml;
    xml.New("ArbolixRaw");
    state.WriteXml(xml);
    ASSERT_TRUE(xml.Save(folder.Path("tree.xml"), false));

    const std::vector<float> read = CValueList(ReadWind(folder.Path("tree.xml"))).m_vValues;
    EXPECT_THAT(read, testing::Pointwise(testing::FloatNear(2e-6f), CValueList(written).m_vValues));

    // Beside the parameters: the options, the length, the anchor, the strength and the direction.
    EXPECT_EQ(read.size(), sizeof(SWindParams) / sizeof(float) + NUM_WIND_OPTIONS + 8);
}

TEST(WindReader, WhatAFileLeavesOutIsZero)
{
    const CTempFolder folder;
    // What the empty file gives is the starting point for the sparse one. Strength and direction
    // are the exceptions to the zeros, with defaults of 0.3 and the X axis.
    SWindSettings expected = ReadWind(folder.Write("calm.xml", "<ArbolixRaw/>"));
    EXPECT_EQ(expected.globalHeight, 0.0f);
    EXPECT_EQ(expected.leafGroups[1].twitchSharpness, 0.0f);
    EXPECT_EQ(expected.vevozevStrength, 0.3f);
    EXPECT_EQ(expected.vevozevDirection, c_vecUnitX);

    // The section is untidy on purpose: TRUE and true both switch an option on and "no" does not,
    // the Count of 1 does not limit the four numbers after it, and of twelve distances the first
    // ten are kept.
    const std::string sparse = folder.Write("sparse.xml", R"(<ArbolixRaw><Wind>
        <Vevozev Strength="0.5" DirX=""/>
        <EffectOptions GlobalWind="TRUE" LeafTumble2="true" LeafRoll1="no"/>
        <Oscillation><FrondRipple Count="1">1 2 3 4</FrondRipple></Oscillation>
        <Branch>
          <Level2 Twitch="9"/>
          <Level1><Distance>1 2 3 4 5 6 7 8 9 10 11 12</Distance></Level1>
        </Branch>
        </Wind></ArbolixRaw>)");
    expected.vevozevStrength = 0.5f;
    expected.effectOptions[WIND_GLOBAL] = expected.effectOptions[WIND_LEAF_TUMBLE_2] = true;
    expected.oscillation[WIND_OSC_FROND_RIPPLE] = {1, 2, 3, 4};
    expected.branchLevels[1].distance = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Comparing the whole settings also shows that nothing was changed beyond the fields set
    // above.
    EXPECT_TRUE(ReadWind(sparse) == expected);
}
