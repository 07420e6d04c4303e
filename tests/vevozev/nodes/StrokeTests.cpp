/*
 * Checks the path from a drawn stroke to an editable curve and back. FitStrokeControlPoints turns
 * drawn points into a chain of cubic segments, and ResampleStrokeFromControlPoints turns a chain
 * back into points. In a chain the anchors sit at 0, 3, 6 and so on, with two handles between
 * neighbours, so a whole chain of n segments has 3n + 1 points. SHandDrawnStroke edits such a
 * chain, keeps a style and, where used, an offset for each point, and stores it all as XML. Points
 * are mostly laid along x, so that x alone tells which one is meant.
 */
#include "nodes/HandDrawnStroke.h"
#include "nodes/StrokePolyline.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

std::vector<float> XOf(std::span<const KivVec3> points)
{
    std::vector<float> values;
    std::ranges::transform(points, std::back_inserter(values), &KivVec3::x);
    return values;
}

std::vector<KivVec3> PointsAlongX(int count)
{
    std::vector<KivVec3> points;
    for (int i = 0; i < count; ++i)
    {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    return points;
}

/// Point i lies at x = i.
SHandDrawnStroke StrokeOf(int points)
{
    SHandDrawnStroke stroke;
    stroke.m_vTransformedControlPoints = PointsAlongX(points);
    stroke.m_vControlPointStyles.assign(points, EControlPointStyle::Smooth);
    return stroke;
}

/// Along x, and then along y from (20, 0, 0).
std::vector<KivVec3> BentStroke()
{
    std::vector<KivVec3> points = PointsAlongX(21);
    // Starts at 1 so that the corner is not entered twice. It is point 20 of 41.
    for (int i = 1; i <= 20; ++i)
    {
        points.emplace_back(20.0f, static_cast<float>(i), 0.0f);
    }
    return points;
}

TEST(StrokePolyline, ResamplesEvenlyByLength)
{
    const std::vector<KivVec3> uneven = {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}};
    std::vector<KivVec3> even;

    // The steps are 0.5, 0 and 2.5 long, 3 in all, so the same four points spread out 1 apart. The
    // repeated point must not lead to a division by its zero length.
    EXPECT_EQ(ResamplePolyline(uneven, even, c_iKeepPointCount), 3.0f);
    EXPECT_THAT(XOf(even), Pointwise(FloatNear(1e-6f), {0.0f, 1.0f, 2.0f, 3.0f}));

    // A single point is the end of the line, not its start.
    ResamplePolyline(uneven, even, 1);
    EXPECT_THAT(XOf(even), ElementsAre(3.0f));

    // One point has no length, and what an earlier call left in the output is cleared.
    EXPECT_EQ(ResamplePolyline(std::span(uneven).first(1), even, 5), 0.0f);
    EXPECT_TRUE(even.empty());
}

TEST(StrokePolyline, FitsAStraightStrokeWithOneSegment)
{
    const std::vector<KivVec3> chain = FitStrokeControlPoints(PointsAlongX(20), {});
    // On a straight line of length 19 the handles lie at its thirds.
    EXPECT_THAT(XOf(chain), Pointwise(FloatNear(1e-3f), {0.0f, 19 / 3.0f, 38 / 3.0f, 19.0f}));

    const std::vector<KivVec3> upright =
        FitStrokeControlPoints(PointsAlongX(20), {.m_bVerticalStart = true});
    // The first handle keeps its distance of 19 / 3 from the start but points up instead of along
    // the stroke.
    EXPECT_LT(Distance(upright[1], {0.0f, 0.0f, 19 / 3.0f}), 1e-3f);
}

TEST(StrokePolyline, FillsALongStrokeWithAnchors)
{
    // At a spacing of 1 an anchor goes in every 16 points while more than 24 are left.
    const std::vector<KivVec3> chain = FitStrokeControlPoints(PointsAlongX(51), {});
    // Anchors at 16 and 32 make three segments: 34 units are left after the first, enough for
    // another, and 18 after the second, too few. Three segments take 3 * 3 + 1 = 10 points.
    ASSERT_EQ(chain.size(), 10u);
    EXPECT_NEAR(chain[3].x, 16.0f, 1e-3f);
    EXPECT_NEAR(chain[6].x, 32.0f, 1e-3f);
}

TEST(StrokePolyline, KeepsACornerAndShapesItsHandlesByStyle)
{
    const KivVec3 corner(20.0f, 0.0f, 0.0f);
    const auto fit = [&](EControlPointStyle style)
    {
        const std::vector<KivVec3> chain = FitStrokeControlPoints(BentStroke(), {1.0f, style});
        EXPECT_LT(Distance(chain.at(3), corner), 1e-3f);
        // Compares the direction into the corner with the one out of it: 0 when the handles keep
        // the right angle, 1 when they lie on one line through the anchor.
        return Dot((corner - chain.at(2)).Normalized(), (chain.at(4) - corner).Normalized());
    };

    EXPECT_NEAR(fit(EControlPointStyle::Corner), 0.0f, 1e-3f);
    EXPECT_NEAR(fit(EControlPointStyle::Linear), 1.0f, 1e-3f);
}

TEST(StrokePolyline, AnswersDegenerateInputWithNothingOrAWholeChain)
{
    // Five equal points have no length to fit. The next two lines ask for a single sample and give
    // three control points, one short of a segment.
    EXPECT_TRUE(FitStrokeControlPoints(std::vector<KivVec3>(5), {}).empty());
    EXPECT_TRUE(ResampleStrokeFromControlPoints(PointsAlongX(4), 1).empty());
    EXPECT_TRUE(ResampleStrokeFromControlPoints(PointsAlongX(3), 9).empty());
    // A part of a segment at the end is left out.
    EXPECT_THAT(XOf(ResampleStrokeFromControlPoints(PointsAlongX(5), 4)),
                Pointwise(FloatNear(1e-5f), {0.0f, 1.0f, 2.0f, 3.0f}));

    // Zero, negative and extreme spacings must neither break the chain off in mid-segment nor let
    // an infinity or NAN into the points.
    for (const float spacing : {0.0f, -1.0f, 1e-20f, 1e20f})
    {
        const std::vector<KivVec3> chain = FitStrokeControlPoints(BentStroke(), {spacing});
        EXPECT_TRUE(IsWholeChain(chain.size())) << spacing;
        EXPECT_TRUE(std::ranges::all_of(chain, &KivVec3::IsFinite)) << spacing;
    }
}

TEST(StrokePolyline, WalksAChainSegmentBySegment)
{
    // Both segments have evenly spaced control points, so x grows evenly, and the middle sample
    // falls on the shared anchor at 3.
    EXPECT_THAT(XOf(ResampleStrokeFromControlPoints(PointsAlongX(7), 5)),
                Pointwise(FloatNear(1e-5f), {0.0f, 1.5f, 3.0f, 4.5f, 6.0f}));

    const std::vector<KivVec3> bent = {
        {0.1f, 0.2f, 0.3f}, {5, 1, 0}, {2, 7, 1}, {3.3f, 4.4f, 5.5f}};
    // The ends are compared exactly: the curve must return its first and last control points
    // without rounding.
    EXPECT_THAT(ResampleStrokeFromControlPoints(bent, 2), ElementsAre(bent.front(), bent.back()));
}

TEST(StrokePolyline, TakesEachSegmentsParameterFromItsShareOfTheChain)
{
    // The middle one of three segments puts all its weight on its end at x = 1, so that the x of
    // a point on it is the cube of its parameter.
    std::vector<KivVec3> chain(10);
    // Point 6 ends the middle segment, which runs from 3 to 6, and also starts the third.
    chain[6] = c_vecUnitX;
    constexpr int count = 11;
    const std::vector<KivVec3> points = ResampleStrokeFromControlPoints(chain, count);

    int onMiddleSegment = 0;
    for (int i = 0; i < count; ++i)
    {
        // Exact equality below needs the same rounding as in the resampling, so the division is
        // done in double and only then narrowed, and the ninths further down are not shortened.
        const auto along = static_cast<float>(static_cast<double>(i) / (count - 1));
        // Of the eleven samples 0.4, 0.5 and 0.6 lie on the middle segment: times 3 they give 1.2,
        // 1.5 and 1.8. For 0.5 the parameter is 0.5 and x is 0.125.
        if (static_cast<int>(along * 3.0f) != 1)
        {
            continue;
        }
        const float u = (along - 3.0f / 9.0f) / (6.0f / 9.0f - 3.0f / 9.0f);
        EXPECT_EQ(points[i].x, u * u * u) << i;
        ++onMiddleSegment;
    }
    // Guards against a loop that skips everything and so checks nothing.
    EXPECT_EQ(onMiddleSegment, 3);
}

TEST(HandDrawnStroke, InsertsAnAnchorInsideOrBeyondTheChain)
{
    SHandDrawnStroke inner = StrokeOf(7);
    inner.InsertAfterAnchor(3);
    // The new anchor comes halfway between 3 and 6, at 4.5, with handles 0.3 to either side. The
    // old handles at 4 and 5 stay where they were.
    EXPECT_THAT(XOf(inner.m_vTransformedControlPoints),
                Pointwise(FloatNear(1e-5f), {0.f, 1.f, 2.f, 3.f, 4.f, 4.2f, 4.5f, 4.8f, 5.f, 6.f}));
    // The new anchor is point 6 and a corner. The anchor that was point 6 has moved to 9 and taken
    // its style along.
    EXPECT_EQ(inner.m_vControlPointStyles[6], EControlPointStyle::Corner);
    EXPECT_EQ(inner.m_vControlPointStyles[9], EControlPointStyle::Smooth);

    SHandDrawnStroke end = StrokeOf(4);
    end.m_vControlPointOffsets = {{}, {}, {}, {1.0f, 0.0f, 0.0f}};
    end.InsertAfterAnchor(3);
    EXPECT_THAT(XOf(end.m_vTransformedControlPoints),
                Pointwise(FloatNear(1e-5f), {0.f, 1.f, 2.f, 3.f, 4.4f, 5.f, 5.6f}));
    // The offsets grow from 4 to 7 together with the points, because the two lists are matched by
    // index.
    EXPECT_EQ(end.m_vControlPointOffsets.size(), 7u);
}

TEST(HandDrawnStroke, DeletingAnAnchorTakesThePointsBesideIt)
{
    const struct
    {
        int points;
        std::vector<int> anchors;
        std::vector<float> left;
        bool allAccepted = true;
    } cases[] = {
        {10, {0}, {3, 4, 5, 6, 7, 8, 9}}, {10, {3}, {0, 1, 5, 6, 7, 8, 9}},
        {10, {9}, {0, 1, 2, 3, 4, 5, 6}}, {10, {3, 6}, {0, 1, 8, 9}},
        {10, {6, 9, 9}, {0, 1, 2, 3, 4}}, {10, {0, 3, 6, 9}, {}},
        {7, {7}, {0, 1, 2, 3, 4, 5, 6}},  {4, {0}, {3}},
        {2, {0}, {0, 1}, false},
    };

    for (const auto& [points, anchors, left, allAccepted] : cases)
    {
        SHandDrawnStroke stroke = StrokeOf(points);
        bool accepted = true;
        // Marking removes nothing yet, so the numbers in the list all refer to the chain as it was
        // at first.
        for (const int anchor : anchors)
        {
            // Unlike &&, this makes the call even after one was refused.
            accepted &= stroke.MarkAnchorForDeletion(anchor);
        }
        stroke.DeleteMarkedAnchors();

        EXPECT_EQ(accepted, allAccepted);
        EXPECT_EQ(XOf(stroke.m_vTransformedControlPoints), left);
        EXPECT_EQ(stroke.m_vControlPointStyles.size(), left.size());
    }
}

TEST(HandDrawnStroke, RefusesStoredListsThatDoNotFit)
{
    using enum SHandDrawnStroke::EReadResult;
    const auto reads = [](const SHandDrawnStroke& stored, int forgedCount = 0)
    {
        KivMasterXMLInterface xml;
        xml.New("HandDrawn");
        if (forgedCount != 0)
        {
            // Comes ahead of the count that WriteXml adds under the same name, and the reader goes
            // by this one.
            xml.WriteInt("NumTransformedControlPoints", forgedCount);
        }
        stored.WriteXml(xml);
        return SHandDrawnStroke().ReadXml(xml);
    };

    SHandDrawnStroke fewStyles = StrokeOf(7);
    fewStyles.m_vControlPointStyles.pop_back();
    SHandDrawnStroke fewOffsets = StrokeOf(7);
    fewOffsets.m_vControlPointOffsets.assign(4, KivVec3(0.5f, 0.0f, 0.0f));

    EXPECT_EQ(reads(StrokeOf(7)), Read);
    EXPECT_EQ(reads(StrokeOf(0)), Read);
    EXPECT_EQ(reads(fewStyles), Damaged);
    // Seven points with four offsets are refused, while a stroke with no offsets at all, as in the
    // first check, is fine.
    EXPECT_EQ(reads(fewOffsets), Damaged);
    EXPECT_EQ(reads(StrokeOf(7), -4), Damaged);
    // The number has the form 3n + 1 of a whole chain, so it can be refused only for asking more
    // than the stored data holds.
    EXPECT_EQ(reads(StrokeOf(7), 2000000002), Damaged);
}

// Each list takes the count stored with it, a partial segment included.
TEST(HandDrawnStroke, ReadsEachListAtItsStoredCount)
{
    const struct
    {
        int stored;
        int modelSpaceStored;
    } cases[] = {{6, 5}, {9, 9}, {3, 2}, {1, 0}};

    for (const auto& [stored, modelSpaceStored] : cases)
    {
        SHandDrawnStroke written = StrokeOf(stored);
        // One offset for each point, since any other number above zero would make the stroke
        // unreadable.
        written.m_vControlPointOffsets.assign(stored, {0.0f, 1.0f, 0.0f});
        written.m_vControlPoints = PointsAlongX(modelSpaceStored);
        // A third count, 5, which matches the transformed points in none of the cases.
        written.m_vDrawnPoints = PointsAlongX(5);
        KivMasterXMLInterface xml;
        xml.New("HandDrawn");
        written.WriteXml(xml);

        SHandDrawnStroke read;
        EXPECT_EQ(read.ReadXml(xml), SHandDrawnStroke::EReadResult::Read) << stored;
        EXPECT_EQ(read.m_vTransformedControlPoints, written.m_vTransformedControlPoints) << stored;
        EXPECT_EQ(read.m_vControlPointStyles, written.m_vControlPointStyles) << stored;
        EXPECT_EQ(read.m_vControlPointOffsets, written.m_vControlPointOffsets) << stored;
        EXPECT_EQ(read.m_vControlPoints, written.m_vControlPoints) << stored;
        EXPECT_EQ(read.m_vDrawnPoints.size(), 5u) << stored;
    }
}

} // namespace
