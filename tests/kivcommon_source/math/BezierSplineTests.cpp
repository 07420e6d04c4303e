/*
 * Checks KivBezierSpline, a curve set by control points or a preset and read as a function over 0
 * to 1. Small helpers build a curve from points and fetch its distribution; the tests compare
 * values, totals, cuts of equal area and random picks with results that can be worked out by hand.
 * Several tests read a curve, edit it and read it again, so that a result kept from before the
 * edit would show. The order of calls matters there, as does the order of draws from a shared
 * CRandomStream.
 */
#include "math/KivBezierSpline.h"
#include "math/RandomStream.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

using enum KivCurvePreset;

namespace
{
std::vector<float> DistributionOf(const KivBezierSpline& curve, unsigned count,
                                  const KivBezierSpline* other = nullptr, bool inverted = false)
{
    // The 42 must be gone afterwards: callers compare the whole list, so this entry shows that
    // GetDistribution replaces what the vector held.
    std::vector<float> positions = {42.0f};
    curve.GetDistribution(count, positions, other, inverted);
    return positions;
}

auto AreAbout(const std::vector<float>& expected)
{
    // Pointwise also demands equal lengths, so a missing or extra position fails as well as a
    // wrong one.
    return testing::Pointwise(testing::FloatNear(0.003f), expected);
}

KivBezierSpline CurveThrough(std::vector<KivBezierControlPoint> points)
{
    KivBezierSpline curve;
    curve.SetControlPoints(std::move(points));
    return curve;
}
} // namespace

TEST(BezierSpline, PresetsAreFunctionsWithTheirShapes)
{
    const struct
    {
        KivCurvePreset m_ePreset;
        std::vector<float> m_vValues; ///< At 0, 0.2, 0.5 and 1.
    } cases[] = {
        {Max, {1, 1, 1, 1}},
        {Min, {0, 0, 0, 0}},
        {LinearGrowth, {0, 0.2f, 0.499f, 1}},
        {LinearDecay, {1, 0.8f, 0.501f, 0}},
        {ExpGrowth, {0, 0.017f, 0.132f, 1}},
        {ExpDecay, {1, 0.529f, 0.186f, 0}},
        {Rise, {0, 0.1f, 0.25f, 0.5f}},
        {Droop, {1, 0.9f, 0.75f, 0.5f}},
        {Round, {0, 0.799f, 1, 0}},
        {Bell, {0, 0.077f, 1, 0}},
        {SCurve, {0, 0.075f, 0.499f, 1}},
        {Conical, {0, 1, 0.732f, 0}},
        {FadeInOut, {0, 1, 1, 0}},
    };
    for (const auto& [preset, values] : cases)
    {
        SCOPED_TRACE(static_cast<int>(preset));
        const KivBezierSpline curve(preset);
        EXPECT_TRUE(curve.IsMonotonic());
        EXPECT_EQ(curve.IsFlatZero(), preset == Min);
        EXPECT_THAT((std::vector{curve.Evaluate(0), curve.Evaluate(0.2f), curve.Evaluate(0.5f),
                                 curve.Evaluate(1)}),
                    AreAbout(values));
    }
}

TEST(BezierSpline, EvaluateClampsAddsTheOtherCurveAndReadsTheShiftedTable)
{
    const KivBezierSpline curve(SCurve);
    const KivBezierSpline ramp(LinearGrowth);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.49909f, 1e-5f);
    EXPECT_EQ(curve.Evaluate(-0.5f), 0);
    EXPECT_EQ(curve.Evaluate(NAN), 0);
    EXPECT_EQ(curve.Evaluate(2), 1) << "the last point's value";
    // Beyond the end both curves hold their last value, so the sum is 1 + 1 = 2.
    EXPECT_EQ(curve.Evaluate(2, &ramp), 2);
}

TEST(BezierSpline, StraightShapesStayExactWhateverWasAskedBefore)
{
    const KivBezierSpline ramp = CurveThrough({{{0, 0}, {1, 1}, 0.3f}, {{1, 1}}});
    // 499.5 is the sum of i / 1000 for i from 0 to 999. The total is asked for first, and Evaluate
    // must still answer exactly 0.5 after it.
    EXPECT_NEAR(ramp.GetTotal(), 499.5f, 0.01f);
    EXPECT_EQ(ramp.Evaluate(0.5f), 0.5f);

    // Both handles are vertical, yet the value between two points at height 0 is expected to be
    // exactly 0, while the sample maximum is 1.
    const KivBezierSpline upright = CurveThrough({{{0, 0}, {0, 1}, 0.3f}, {{1, 0}, {0, -1}, 0.3f}});
    EXPECT_EQ(upright.Evaluate(0.5f), 0);
    EXPECT_EQ(upright.GetSampleMax(), 1);

    EXPECT_NEAR(KivBezierSpline(Droop).GetSampleMin(), 0.5f, 1e-6f);
}

TEST(BezierSpline, AddingPointsNormalisesTangentsAndLeavesCopiesAlone)
{
    KivBezierSpline curve;
    // The tangent (3, 4) has length 5 and is stored as (0.6, 0.8). With this single point there is
    // no segment yet, so EvaluatePoint answers the zero vector.
    curve.AddControlPoint(0, 0, 3, 4, 0.1f);
    EXPECT_EQ(curve.EvaluatePoint(0.5f), KivVector2());
    // A zero tangent has no direction to normalise and must stay zero.
    curve.AddControlPoint(0.5f, 2, 0, 0, 0.1f);
    EXPECT_EQ(curve.GetControlPoints()[1].m_vecTangent, KivVector2());
    // Each segment adds three polygon points to the first one: 3 * 1 + 1 = 4 here, and 3 * 2 + 1 =
    // 7 after the third control point.
    EXPECT_EQ(curve.GetPolygon().size(), 4u);
    const KivBezierSpline before = curve;
    const float valueBefore = before.Evaluate(0.9f);

    curve.AddControlPoint(1, 3, 1, 0, 0.2f);
    EXPECT_EQ(curve.GetControlPoints()[0].m_vecTangent, KivVector2(0.6f, 0.8f));
    ASSERT_EQ(curve.GetPolygon().size(), 7u);
    // Index 4 is the outgoing handle of the middle point; its tangent is zero, so it lies on the
    // point itself. Index 5 is the incoming handle of the last point: (1, 3) - 0.2 * (1, 0) =
    // (0.8, 3).
    EXPECT_EQ(curve.GetPolygon()[4], KivVector2(0.5f, 2));
    EXPECT_EQ(curve.GetPolygon()[5], KivVector2(0.8f, 3));
    EXPECT_EQ(curve.EvaluatePoint(0.5f), KivVector2(0.5f, 2));
    EXPECT_EQ(curve.Evaluate(1), 3);
    EXPECT_EQ(before.GetControlPoints().size(), 2u);
    EXPECT_EQ(before.Evaluate(0.9f), valueBefore);
}

TEST(BezierSpline, TooFewPointsBecomeTheConstantOne)
{
    const KivBezierSpline empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);
    // Copying is what changes an empty curve: the original still evaluates to 0, but its copy
    // equals the constant one. Assignment below does the same.
    EXPECT_EQ(KivBezierSpline(empty), KivBezierSpline(Max));

    KivBezierSpline curve(Bell);
    // Neither None nor a number outside the presets may touch the curve, so it is still the Bell
    // it started as.
    curve.SetPreset(None);
    curve.SetPreset(static_cast<KivCurvePreset>(14));
    EXPECT_EQ(curve, KivBezierSpline(Bell));
    curve = empty;
    EXPECT_EQ(curve, KivBezierSpline(Max));
}

TEST(BezierSpline, ACurveThatStandsStillOrDoublesBackIsInvalidButFinite)
{
    EXPECT_FALSE(KivBezierSpline().IsMonotonic());
    // In turn: a vertical first segment, a curve of no width at all, two starts just left of 0,
    // and handles of length 2 on a segment of width 1. The last has x at 0, 2, -1, 1 along its
    // polygon, so it runs backwards in the middle.
    for (const KivBezierSpline& curve :
         {CurveThrough({{{0, 0}}, {{0, 1}}, {{1, 1}}}), CurveThrough({{{0, 0}}, {{0, 2}}}),
          CurveThrough({{{-0.001f, 0}}, {{1, 2}}}), CurveThrough({{{-0.00001f, 0}}, {{1, 2}}}),
          CurveThrough({{{0, 0}, {1, 0}, 2}, {{1, 1}, {1, 0}, 2}})})
    {
        EXPECT_FALSE(curve.IsMonotonic());
        EXPECT_TRUE(std::isfinite(curve.GetTotal()));
    }
}

TEST(BezierSpline, MakeCyclicalCopiesTheFirstEndOrElseTheLast)
{
    KivBezierSpline curve(LinearGrowth);
    // The first value, 0, is copied to the last point, which leaves the whole ramp at zero.
    EXPECT_TRUE(curve.MakeCyclical());
    EXPECT_TRUE(curve.IsFlatZero());

    // The first point's handle is too long for the short last segment.
    curve.SetControlPoints({{{0, 0}, {1, 0}, 0.5f}, {{0.9f, 1}}, {{1, 0.25f}}});
    // Copied to the end, the handle of 0.5 would reach back from 1 to 0.5, well before the point
    // at 0.9. So the last point is copied to the front instead.
    EXPECT_TRUE(curve.MakeCyclical());
    EXPECT_EQ(curve.GetControlPoints().front(), (KivBezierControlPoint{{0, 0.25f}}));

    // The middle points run back from 0.6 to 0.4, which no change of an end can mend. The call
    // must then fail and leave the curve as it was.
    const KivBezierSpline hopeless = CurveThrough({{{0, 0}}, {{0.6f, 1}}, {{0.4f, 1}}, {{1, 1}}});
    curve = hopeless;
    EXPECT_FALSE(curve.MakeCyclical());
    EXPECT_EQ(curve, hopeless);
}

TEST(BezierSpline, DistributionsCutTheAreaIntoEqualParts)
{
    const KivBezierSpline ramp(LinearGrowth);
    const KivBezierSpline decay(LinearDecay);
    const std::vector<float> quarters = {0, 0.25f, 0.5f, 0.75f, 1};
    const std::vector<float> ends = {0, 1};

    EXPECT_EQ(DistributionOf(KivBezierSpline(Max), 4), quarters);
    // The area under the ramp up to x grows as x squared, so half of it lies before sqrt(0.5) =
    // 0.707. Inverted, the same cut is mirrored to 1 - 0.707 = 0.293.
    EXPECT_THAT(DistributionOf(ramp, 2), AreAbout({0, 0.707f, 0.998f}));
    EXPECT_THAT(DistributionOf(ramp, 2, nullptr, true), AreAbout({0, 0.293f, 0.993f, 1}));
    // Ramp and decay add up to a level curve, so the first of four cuts falls at 0.25.
    EXPECT_NEAR(DistributionOf(ramp, 4, &decay, true)[1], 0.25f, 0.002f);
    EXPECT_EQ(DistributionOf(ramp, 1), ends);
    EXPECT_EQ(DistributionOf(KivBezierSpline(Min), 4), ends);
    // The count is capped: however many parts are asked for, there are at most 1000, which have
    // 1001 borders.
    EXPECT_EQ(DistributionOf(KivBezierSpline(Max), 4000000000u).size(), 1001u);

    std::vector<float> positions;
    // The ramp is weighted by its square here, so the area grows as x cubed and half of it lies
    // before the cube root of 0.5.
    ramp.BuildWeightedSamples(2, positions, 2);
    EXPECT_NEAR(positions[1], std::cbrt(0.5f), 0.003f);
}

TEST(BezierSpline, DistributionsFollowEveryEditOfEitherCurve)
{
    KivBezierSpline curve(Max);
    KivBezierSpline other(Min);
    // The result is dropped on purpose: this call gives the curve a distribution that the edit
    // below must make stale. The random pick in between must not bring it back either.
    DistributionOf(curve, 4);
    curve.SetPreset(LinearGrowth);
    CRandomStream stream;
    curve.PickRandom(stream);
    EXPECT_THAT(DistributionOf(curve, 4), AreAbout({0, 0.5f, 0.707f, 0.866f, 1}));

    DistributionOf(curve, 4, &other);
    // Only the other curve changes now. Ramp plus decay is level and gives 0.25, where the earlier
    // sum with Min would still give 0.5.
    other.SetPreset(LinearDecay);
    EXPECT_NEAR(DistributionOf(curve, 4, &other)[1], 0.25f, 0.002f);

    curve.SetControlPoints({{{0, 1}}, {{0.5f, 1}}});
    EXPECT_NEAR(DistributionOf(curve, 2)[1], 0.5f, 0.002f);
    curve.AddControlPoint(1, 0, 1, 0, 0);
    // The area is 0.5 up to the middle and 0.25 under the slope after it; half of 0.75 is reached
    // at 0.375.
    EXPECT_NEAR(DistributionOf(curve, 2)[1], 0.375f, 0.002f);
}

TEST(BezierSpline, RandomPicksFollowTheAreaAndDrawOnlyWhenThereIsSome)
{
    const KivBezierSpline ramp(LinearGrowth);
    const KivBezierSpline decay(LinearDecay);
    CRandomStream stream(0);
    // No part of this curve is above zero, so nothing is picked and no number is drawn. The next
    // pick relies on that, as it expects the first number of seed 0.
    EXPECT_FALSE(CurveThrough({{{0, -1}}, {{1, 0}}}).PickRandom(stream));

    EXPECT_NEAR(ramp.PickRandom(stream).value(), std::sqrt(0.592845f), 0.002f);
    // The sum is level, so the pick is the second number of the stream itself.
    EXPECT_NEAR(ramp.PickRandom(stream, &decay).value(), 0.715189f, 0.002f);
}

TEST(BezierSpline, FindsWhereAValueIsFirstExceeded)
{
    const KivBezierSpline one(Max);
    const KivBezierSpline ramp(LinearGrowth);
    // The constant one never exceeds 2; the answer then lies outside the range 0 to 1.
    EXPECT_EQ(one.FindParameterForValue(2), 2);
    EXPECT_EQ(one.FindParameterForValue(0.5f), 0);
    EXPECT_NEAR(ramp.FindParameterForValue(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(ramp.FindParameterForValue(1.25f, &one), 0.25f, 1e-5f);
}

TEST(BezierSpline, EightThreadsReadAFreshlyEditedCurveAsOneDoes)
{
    constexpr int c_iThreads = 8;
    const auto readAll = [](const KivBezierSpline& curve)
    {
        std::vector<float> results = {curve.Evaluate(0.3f), curve.GetTotal()};
        std::ranges::copy(DistributionOf(curve, 7), std::back_inserter(results));
        return results;
    };

    for (int round = 0; round < 20; ++round)
    {
        // The points are copied out because the curve they come from is a temporary. Twenty rounds
        // go through presets 1 to 13 and then 1 to 7 again.
        const std::vector points =
            KivBezierSpline(static_cast<KivCurvePreset>(1 + round % 13)).GetControlPoints();
        // The expected values come from a separate curve, so that no one has read the shared one
        // before the threads do.
        const std::vector<float> expected = readAll(CurveThrough(points));
        const KivBezierSpline shared = CurveThrough(points);

        std::latch start(c_iThreads);
        // Declared after the latch and the shared curve, the threads are joined before either is
        // destroyed.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < c_iThreads; ++thread)
        {
            threads.emplace_back(
                [&]
                {
                    start.arrive_and_wait();
                    EXPECT_EQ(readAll(shared), expected);
                });
        }
    }
}
