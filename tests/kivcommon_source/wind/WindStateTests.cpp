/*
 * Steps a wind simulation through chosen times and checks the shader values, gust levels and XML
 * that come out. The WindState fixture keeps parameters apart from the state: a test edits
 * m_sParams, hands them over through Begin or SetParams, and then calls At with the time of each
 * frame. The state remembers the previous frame, so the order of the At calls matters. Separate
 * tests cover the sampling of curves, the order of the shader values and how often gusts start.
 */
#include "tests/kivcommon_source/wind/LivelyWind.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{
/// Eased values settle this near to their target, as a share of the step.
constexpr float c_fSettled = 0.003f;

class WindState : public testing::Test
{
protected:
    void Begin()
    {
        m_cState.SetParams(m_sParams);
        // Gives the state a first frame at time zero, from which later frames measure the time
        // passed.
        At(0.0f);
    }

    SWindShaderValues At(float time, bool enabled = true)
    {
        SWindShaderValues values;
        m_cState.Advance(enabled, time, values);
        return values;
    }

    /// Gusts of one strength, held for ten seconds.
    void UseGustsOf(float strength)
    {
        // Equal minimum and maximum leave nothing to chance in strength and duration. Only
        // m_sParams changes here, so Begin or SetParams has to follow.
        m_sParams.strengthResponse = 1.0f;
        m_sParams.gustingStrengthMin = m_sParams.gustingStrengthMax = strength;
        m_sParams.gustingDurationMin = m_sParams.gustingDurationMax = 10.0f;
    }

    SWindParams m_sParams;
    CWindState m_cState{7};
};
} // namespace

TEST(WindCurves, AreSampledEvenlyFromCalmToFullStrength)
{
    const WindCurve curve = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    EXPECT_EQ(SampleWindCurve(curve, 0.0f), 1.0f);
    // Ten points span 0 to 1, so 0.5 falls on index 4.5, halfway between 16 and 32. A strength
    // that is not a number takes the calm end.
    EXPECT_EQ(SampleWindCurve(curve, 0.5f), 24.0f);
    EXPECT_EQ(SampleWindCurve(curve, 1.0f), 512.0f);
    EXPECT_EQ(SampleWindCurve(curve, NAN), 1.0f);
}

TEST(WindShaderValues, ReachTheUniformsInOrder)
{
    SWindSettings settings = MakeLivelyWind();
    settings.effectOptions[WIND_BRANCH_2_DIRECTIONAL] = true;
    // Numbers far above all settings make the phases easy to spot among the expected values, where
    // they appear in rising order.
    const WindPhases phases = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110};

    const std::array<float, 62> expected = {
        0.6,  0.8,   0,     0.5,   0.5003,  0.5305, 0.4831, 101,    0.185,  0.05,  0.36,
        0.19, 102,   0.235, 103,   0.265,   0.5,    0.24,   0.56,   0.1161, 0.51,  0.52,
        0.57, 0.58,  0.245, 0.275, 0.39,    0.4,    0.41,   0.042,  104,    0.295, 105,
        0.3,  0.305, 0.31,  0.315, 41.2903, 106,    0.65,   0.66,   0.67,   0.68,  0.69,
        107,  0.35,  108,   0.355, 0.36,    0.365,  0.37,   2.9412, 109,    0.76,  0.77,
        0.78, 0.79,  0.8,   110,   0.405,   0.82,   0.83};
    // The curves of MakeLivelyWind rise evenly from zero, so at strength 0.5 each yields half of
    // its full value.
    EXPECT_THAT(EvaluateWind(settings, phases, 0.5f, {0.6f, 0.8f, 0.0f}).ToArray(),
                testing::Pointwise(testing::FloatNear(1e-4f), expected));
}

TEST_F(WindState, ZeroHeightAndTwitchRateDivideNothing)
{
    m_sParams.globalHeight = 0.0f;
    Begin();
    // A height of zero yields an inverse of 1 rather than infinity.
    EXPECT_EQ(At(1.0f).m_fInverseHeight, 1.0f);
    EXPECT_EQ(At(1.0f).m_asLeafGroups[1].m_fTwitchSharpness, 0.0f);
}

TEST_F(WindState, TwitchSharpnessDividesByEveryRateButZero)
{
    m_sParams.leafGroups[1].twitchSharpness = 2.0f;
    // Negative and tiny rates are divided by as they are: -4 gives -5, and 0.5 gives 40. Filling
    // the whole curve makes the rate independent of the strength.
    for (const float rate : {-4.0f, 1e-8f, 0.5f})
    {
        m_sParams.oscillation[WIND_OSC_LEAF_TWITCH_2].fill(rate);
        Begin();
        EXPECT_FLOAT_EQ(At(1.0f).m_asLeafGroups[1].m_fTwitchSharpness, 10.0f * 2.0f / rate) << rate;
    }
}

TEST_F(WindState, StrengthEasesForLongerTheMoreItChanges)
{
    Begin();
    m_cState.SetStrength(0.6f);
    // Half the time brings half the change, so the easing is symmetric about its middle.
    EXPECT_NEAR(At(2.0f).m_fStrength, 0.3f, 1e-5f);
    EXPECT_NEAR(At(4.0f).m_fStrength, 0.6f, c_fSettled);

    m_sParams.strengthResponse = 0.0f;
    m_cState.SetParams(m_sParams);
    m_cState.SetStrength(0.1f);
    // The clock still stands at 4, so with a response of zero the new strength arrives without any
    // time passing.
    EXPECT_NEAR(At(4.0f).m_fStrength, 0.1f, c_fSettled);
}

TEST_F(WindState, TurnsThroughTheBisectorAndReversesInFullResponseTime)
{
    Begin();
    m_cState.SetDirection(c_vecUnitY);
    EXPECT_LT(Distance(At(0.9375f).m_vecDirection, KivVec3(1, 1, 0).Normalized()), 1e-4f);
    const KivVec3 turned = At(2.0f).m_vecDirection;
    EXPECT_LT(Distance(turned, c_vecUnitY), c_fSettled);

    // Opposite directions add up to zero and have no bisector, so the old direction is held and
    // then flips between 3.2 and 3.3. The turned vector is negated, not the Y axis, because it is
    // only close to that axis.
    m_cState.SetDirection(-turned);
    EXPECT_GT(At(3.2f).m_vecDirection.y, 0.99f);
    EXPECT_LT(At(3.3f).m_vecDirection.y, -0.99f);
}

TEST_F(WindState, ReturningToThePresentValueLetsTheRunningTransitionFinish)
{
    m_cState.SetStrength(0.25f);
    m_cState.SetDirection(c_vecUnitY);
    // No frame has run yet, so the present values are still 0 and the X axis. Asking for them
    // again does not cancel the transitions just begun.
    m_cState.SetStrength(0.0f);
    m_cState.SetDirection(c_vecUnitX);
    EXPECT_NEAR(At(100.0f).m_fStrength, 0.25f, c_fSettled);
    EXPECT_LT(Distance(At(100.0f).m_vecDirection, c_vecUnitY), c_fSettled);
}

TEST_F(WindState, PhasesRunOnlyBetweenFramesWithWind)
{
    m_sParams.oscillation[WIND_OSC_GLOBAL].fill(2.0f);
    m_cState.SetParams(m_sParams);
    // The first frame has no earlier one to measure from. The next adds one second at rate 2.
    EXPECT_EQ(At(50.0f).m_fGlobalTime, 0.0f);
    EXPECT_EQ(At(51.0f).m_fGlobalTime, 2.0f);
    EXPECT_EQ(At(60.0f, false).ToArray(), SWindShaderValues().ToArray());
    // The frame without wind drops the 9 seconds since 51 but still moves the clock to 60. The
    // phase goes on from 2 and gains 0.5 * 2.
    EXPECT_EQ(At(60.5f).m_fGlobalTime, 3.0f);
}

TEST_F(WindState, TriggeredGustRisesHoldsAndFallsWithinFullStrength)
{
    UseGustsOf(0.9f);
    Begin();
    m_cState.SetStrength(0.5f);
    // Lets the strength settle at 0.5 before the gust begins.
    At(10.0f);
    m_cState.TriggerGust();

    // It rises for 0.5 to 1 second and falls for 1 to 1.5.
    std::map<int, float> gustAtTenth;
    // Steps of a tenth let the gust change from rising to holding to falling close to its due
    // time. Whole numbers serve as exact keys for the map.
    for (int tenth = 100; tenth <= 230; ++tenth)
    {
        At(static_cast<float>(tenth) / 10.0f);
        gustAtTenth[tenth] = m_cState.GetGustLevels().m_fCurrent;
        if (tenth == 101)
        {
            // The gust asks for 0.9, but only 0.5 is left up to full strength.
            EXPECT_NEAR(m_cState.GetGustLevels().m_fTarget, 0.5f, c_fSettled);
        }
    }
    EXPECT_LT(gustAtTenth[101], 0.05f);
    EXPECT_NEAR(gustAtTenth[111], 0.5f, 0.02f);
    // With a rise of at least 0.5 seconds and a hold of 10, the fall cannot begin before 20.5. By
    // 21.3 it has begun but not ended, and by 23 even the longest one is over.
    EXPECT_EQ(gustAtTenth[204], gustAtTenth[111]);
    EXPECT_THAT(gustAtTenth[213], testing::AllOf(testing::Gt(0.0f), testing::Lt(0.48f)));
    EXPECT_EQ(gustAtTenth[230], 0.0f);
}

TEST_F(WindState, GustWithoutRiseOrFallTimeIsAStep)
{
    UseGustsOf(0.4f);
    m_sParams.gustingRiseScalar = m_sParams.gustingFallScalar = 0.0f;
    Begin();
    m_cState.TriggerGust();
    // The base strength is 0, so the whole value is the gust, at its full height on the first
    // frame.
    EXPECT_FLOAT_EQ(At(1.0f).m_fStrength, 0.4f);
    EXPECT_EQ(At(11.5f).m_fStrength, 0.0f);
}

TEST_F(WindState, NoGustComesOfANegativeGoalOrOfScrubbingBackward)
{
    UseGustsOf(-0.5f);
    Begin();
    m_cState.TriggerGust();
    At(1.0f);
    EXPECT_EQ(At(100.0f).m_fStrength, 0.0f);

    UseGustsOf(0.5f);
    // Begin is not called, as it would set the clock back to 0. Going from 100 to 99 must not
    // start a gust.
    m_cState.SetParams(m_sParams);
    At(99.0f);
    EXPECT_EQ(m_cState.GetGustLevels().m_fTarget, 0.0f);
}

TEST(WindGusts, StartInATenthOfTheFramesAtFrequencyOne)
{
    // Gusts that take no time leave every frame free for the next.
    SWindParams params;
    params.strengthResponse = params.gustingDurationMin = params.gustingDurationMax = 0.0f;
    for (const auto& [frequency, expected] : {std::pair(0.0f, 0), {1.0f, 200}, {2.0f, 800}})
    {
        params.gustingFrequency = frequency;
        // A new state with the same number for each frequency keeps the three runs independent of
        // each other.
        CWindState state(7);
        state.SetParams(params);
        int gusts = 0;
        for (int frame = 0; frame < 2000; ++frame)
        {
            SWindShaderValues values;
            state.Advance(true, static_cast<float>(frame), values);
            gusts += values.m_fStrength > 0.0f ? 1 : 0;
        }
        // Twice the frequency gives four times the gusts. The allowance is a fifth of the expected
        // count, so at frequency 0 not a single gust may occur.
        EXPECT_NEAR(gusts, expected, expected / 5);
    }
}

TEST_F(WindState, WritesItsTargetsAndSpellsCurvesWithAPoint)
{
    m_sParams.frondRippleDistance = {0, 1, 0.25f, 0.05f, 1.5e-5f, -2e6f, 0.12345678f, 100, NAN, 0};
    Begin();
    m_cState.SetStrength(0.75f);

    KivMasterXMLInterface xml;
    xml.New("Root");
    m_cState.WriteXml(xml);
    // Writing has to leave the interface on the node where it started, as the search below goes
    // down from there.
    EXPECT_EQ(xml.GetNodeName(), "Root");

    ASSERT_TRUE(xml.FindChild("Wind") && xml.FindChild("Vevozev"));
    // No frame has passed since SetStrength, so 0.75 is the target and not the present strength.
    EXPECT_EQ(xml.ReadFloatAttribute("Strength", 0.0f), 0.75f);
    // FindChild has moved down to Vevozev, so Parent goes back up to Wind before the next search.
    ASSERT_TRUE(xml.Parent() && xml.FindChild("Frond"));
    EXPECT_EQ(xml.ReadFloatAttribute("RippleTile", 0.0f), 10.0f);
    ASSERT_TRUE(xml.FindChild("RippleDistance"));
    // Each number has a point even when whole, at most six significant digits, a three-digit
    // exponent and a space after it. NAN is written as zero.
    EXPECT_EQ(xml.GetText(), "0. 1. 0.25 0.05 1.5e-005 -2.e+006 0.123457 100. 0. 0. ");
    EXPECT_EQ(xml.ReadIntAttribute("Count", 0), 10);
}
