/*
 * Turns a drawn stroke into a chain of cubic Bezier control points, and such a chain back into
 * points. FitStrokeControlPoints spaces the stroke evenly with ResamplePolyline, then lets
 * CStrokeFitter choose anchors among the points and place handles around them. The even spacing
 * matters because the fitter counts gaps between anchors in points, not in length. Neighbouring
 * segments share an anchor, so n anchors give 3n - 2 control points.
 * ResampleStrokeFromControlPoints walks that layout and evaluates each segment with BezierPoint.
 */
#include "nodes/StrokePolyline.h"

#include "math/Saturate.h"
#include "math/Scalar.h"
#include "nodes/ClosestPoints.h"

namespace
{

// Handles a third of the way to the next anchor make a straight segment run at an even pace.
constexpr float c_fHandleShare = 0.33333f;

/// Two close anchors merge when the stroke turns by less than this between them.
constexpr float c_fMergeDegrees = 120.0f;

// Entry i is the distance along the polyline from the first point to point i, so the last entry is
// the total. Empty input gives an empty result.
std::vector<float> CumulativeLengths(std::span<const KivVec3> points)
{
    std::vector<float> lengths(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
    {
        lengths[i] = lengths[i - 1] + Distance(points[i], points[i - 1]);
    }
    return lengths;
}

float TurnDegrees(const KivVec3& before, const KivVec3& after)
{
    const float lengths = before.Length() * after.Length();
    // Gives 0 for straight on and 180 for a full reversal. A zero-length step has no direction and
    // counts as straight, which also avoids dividing by zero.
    return lengths > 0.0f ? ToDegrees(SafeAcos(Dot(before, after) / lengths)) : 0.0f;
}

/// Finds the anchors of an evenly sampled stroke and gives them handles.
class CStrokeFitter
{
public:
    CStrokeFitter(std::span<const KivVec3> points, float length, const SStrokeFit& fit)
        : m_vPoints(points), m_iCount(static_cast<int>(points.size())), m_eStyle(fit.m_eStyle),
          m_vLengths(CumulativeLengths(points))
    {
        // Stands in for a spacing of zero or less, which could not be used in the divisions and
        // the square root below.
        const float spacing = fit.m_fSpacing > 0.0f ? fit.m_fSpacing : 1.0f;
        // The lower limit of 2 guarantees that SumDirections, which uses half the window, looks at
        // one neighbour at least.
        m_iWindow = Clamp(SaturateToInt(10.0f * fit.m_fSpacing), 2, 2 * m_iCount);
        // A larger spacing value brings anchors closer: 1 gives about 8 points, 4 about 4. The cap
        // keeps the multiples taken in FillLongGaps within an int.
        m_iKeyDistance = SaturateToInt(std::min(8.0f / std::sqrt(spacing) + 0.5f, 1.0e6f));
        // Three quarters of the average step, divided by the spacing: a length of 100 over 50
        // points at spacing 1 gives 1.5.
        m_fCornerThreshold = 0.75f * (length / static_cast<float>(m_iCount)) / spacing;
    }

    // The order matters. Merging compares the bends that FindCorners measures, and it can open
    // long gaps that only the last step closes.
    std::vector<KivVec3> Fit()
    {
        FindCorners();
        MergeCloseAnchors();
        FillLongGaps();

        std::vector<KivVec3> chain;
        for (size_t anchor = 0; anchor < m_vAnchors.size(); ++anchor)
        {
            AppendAnchor(anchor, chain);
        }
        return chain;
    }

private:
    /// How far a point stands off the chords around it; above 1 it is a corner.
    float MeasureBend(int i) const
    {
        float sum = 0.0f;
        float weight = 0.0f;
        // Stops at whichever end of the stroke is nearer, so that both chord ends exist. Point 1
        // is measured with a reach of 1 only. Callers must not pass an end point, whose weight
        // would stay zero.
        for (int reach = 1; reach <= m_iWindow && reach <= i && i + reach < m_iCount; ++reach)
        {
            KivVec3 closest;
            sum += static_cast<float>(reach) * DistanceToSegment(m_vPoints[i], m_vPoints[i - reach],
                                                                 m_vPoints[i + reach], closest);
            weight += static_cast<float>(reach);
        }
        return sum / weight / m_fCornerThreshold;
    }

    void FindCorners()
    {
        m_vBends.assign(m_iCount, 0.0f);
        // Both end points are anchors whatever their bend, so even a stroke of two points yields a
        // segment.
        m_vAnchors = {0};
        for (int i = 1; i < m_iCount - 1; ++i)
        {
            m_vBends[i] = MeasureBend(i);
            if (m_vBends[i] > 1.0f)
            {
                m_vAnchors.push_back(i);
            }
        }
        m_vAnchors.push_back(m_iCount - 1);
    }

    bool ShouldMerge(int previous, int first, int second) const
    {
        const int gap = second - first;
        if (gap >= m_iKeyDistance)
        {
            return false;
        }

        // The farther apart two anchors are, the straighter the stroke must be for them to merge.
        const int nearGap = m_iKeyDistance / 3;
        // With a key distance of 8 the near gap is 2. A gap of 5 gives 3 / 6 = 0.5, and the limit
        // falls to 0.75 * 120 = 90 degrees. The divisor is positive, since a smaller gap of at
        // least 1 means a key distance of at least 2.
        const float farness = static_cast<float>(std::max(gap - nearGap, 0)) /
                              static_cast<float>(m_iKeyDistance - nearGap);
        return (1.0f - Square(farness)) * c_fMergeDegrees >
               TurnDegrees(m_vPoints[first] - m_vPoints[previous],
                           m_vPoints[second] - m_vPoints[first]);
    }

    void MergeCloseAnchors()
    {
        // The bounds keep the first and last anchors from being erased. After a merge the index
        // stays, so the surviving anchor is tested against its new neighbour.
        for (size_t i = 1; i + 2 < m_vAnchors.size();)
        {
            const int first = m_vAnchors[i];
            const int second = m_vAnchors[i + 1];
            if (ShouldMerge(m_vAnchors[i - 1], first, second))
            {
                // On equal bends the later anchor goes.
                const size_t weaker = m_vBends[first] < m_vBends[second] ? i : i + 1;
                m_vAnchors.erase(m_vAnchors.begin() + static_cast<ptrdiff_t>(weaker));
            }
            else
            {
                ++i;
            }
        }
    }

    void FillLongGaps()
    {
        // A very close fit rounds the key distance to zero, which would never close a gap.
        const int keyDistance = std::max(m_iKeyDistance, 1);

        std::vector<int> filled = {0};
        for (const int next : std::span(m_vAnchors).subspan(1))
        {
            // With a key distance of 8, a gap of 30 gets an anchor 16 points on, leaving 14.
            // Stepping by two while more than three remain leaves a rest longer than one key
            // distance, so no crowded pair arises.
            while (next - filled.back() > 3 * keyDistance)
            {
                filled.push_back(filled.back() + 2 * keyDistance);
            }
            filled.push_back(next);
        }
        m_vAnchors = std::move(filled);
    }

    /// The weighted sum of the stroke's directions on one side (-1 or 1) of a point.
    KivVec3 SumDirections(int i, int side) const
    {
        KivVec3 sum;
        for (int reach = 1; reach <= m_iWindow / 2; ++reach)
        {
            const int other = i + side * reach;
            if (other < 0 || other >= m_iCount)
            {
                break;
            }
            // The sign of side turns the backward directions round, so both sides point along the
            // stroke and can be added. Farther points weigh more.
            sum +=
                (m_vPoints[other] - m_vPoints[i]).Normalized() * static_cast<float>(side * reach);
        }
        return sum;
    }

    void AppendAnchor(size_t anchor, std::vector<KivVec3>& chain) const
    {
        const int i = m_vAnchors[anchor];
        const bool isFirst = anchor == 0;
        const bool isLast = anchor + 1 == m_vAnchors.size();

        KivVec3 incoming = SumDirections(i, -1);
        KivVec3 outgoing = SumDirections(i, 1);
        if (m_eStyle != EControlPointStyle::Corner)
        {
            // One shared direction puts both handles on a line through the anchor, so the curve
            // passes it without a kink. Corner keeps the two sides apart.
            incoming = outgoing = incoming + outgoing;
        }

        float back = isFirst ? 0.0f : m_vLengths[i] - m_vLengths[m_vAnchors[anchor - 1]];
        float ahead = isLast ? 0.0f : m_vLengths[m_vAnchors[anchor + 1]] - m_vLengths[i];
        // An end anchor has a neighbour on one side only. Copying that length keeps the minimum
        // below from shrinking its handle to nothing.
        back = back == 0.0f ? ahead : back;
        ahead = ahead == 0.0f ? back : ahead;
        if (m_eStyle != EControlPointStyle::Corner && m_eStyle != EControlPointStyle::Linear)
        {
            // The shorter side sets both handles: 30 behind and 12 ahead give about 4 each.
            back = ahead = std::min(back, ahead);
        }

        if (!isFirst)
        {
            // Subtracted because the incoming direction points forward along the stroke.
            chain.push_back(m_vPoints[i] - incoming.Normalized() * (c_fHandleShare * back));
        }
        chain.push_back(m_vPoints[i]);
        if (!isLast)
        {
            chain.push_back(m_vPoints[i] + outgoing.Normalized() * (c_fHandleShare * ahead));
        }
    }

    // Only a view: the points must outlive the fitter.
    std::span<const KivVec3> m_vPoints;
    int m_iCount;
    EControlPointStyle m_eStyle;
    std::vector<float> m_vLengths;

    int m_iWindow = 0;      ///< How many points to either side a bend is measured over.
    int m_iKeyDistance = 0; ///< In points: anchors closer than this may merge.
    float m_fCornerThreshold = 0.0f;

    // Indexed by point, not by anchor; the two ends stay 0.
    std::vector<float> m_vBends;
    // Point indices in rising order, from 0 to the last point.
    std::vector<int> m_vAnchors;
};

} // namespace

// Needs four points. At u = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
KivVec3 BezierPoint(std::span<const KivVec3> segment, float u)
{
    const float rest = 1.0f - u;
    return segment[0] * (rest * rest * rest) + segment[1] * (3.0f * u * rest * rest) +
           segment[2] * (3.0f * u * u * rest) + segment[3] * (u * u * u);
}

// Returns the length of the input, even when count is below 1 and the output stays empty. The
// input must not be a view of the output, which is cleared first.
float ResamplePolyline(std::span<const KivVec3> input, std::vector<KivVec3>& output, int count)
{
    output.clear();
    if (input.size() < 2)
    {
        return 0.0f;
    }

    const std::vector<float> lengths = CumulativeLengths(input);
    const float total = lengths.back();
    count = count == c_iKeepPointCount ? static_cast<int>(input.size()) : count;
    if (count < 1)
    {
        return total;
    }

    output.resize(count, input.front());
    size_t segment = 0;
    for (int i = 1; i < count - 1; ++i)
    {
        const float target = total * static_cast<float>(i) / static_cast<float>(count - 1);
        // Targets only grow, so the search continues from the last segment. The bound keeps
        // segment + 1 valid.
        while (segment + 2 < input.size() && lengths[segment + 1] <= target)
        {
            ++segment;
        }
        const float span = lengths[segment + 1] - lengths[segment];
        const float amount = span > 0.0f ? (target - lengths[segment]) / span : 0.0f;
        output[i] = LerpVec3(input[segment], input[segment + 1], amount);
    }
    // Set directly so that rounding cannot shift the end; with a count of 1 this is the only
    // point.
    output.back() = input.back();
    return total;
}

std::vector<KivVec3> FitStrokeControlPoints(std::span<const KivVec3> stroke, const SStrokeFit& fit)
{
    std::vector<KivVec3> points;
    const float length = ResamplePolyline(stroke, points, c_iKeepPointCount);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length > 0.0f && std::isfinite(length)))
    {
        return {};
    }

    std::vector<KivVec3> chain = CStrokeFitter(points, length, fit).Fit();
    if (fit.m_bVerticalStart)
    {
        // The fitted chain has at least four points, so the first handle exists. It keeps its
        // length and turns to point along Z.
        chain[1] = chain[0] + c_vecUnitZ * Distance(chain[0], chain[1]);
    }
    return chain;
}

std::vector<KivVec3> ResampleStrokeFromControlPoints(std::span<const KivVec3> controlPoints,
                                                     int count)
{
    // Deleting neighbouring anchors can leave a part of a segment at the end; the curve is that of
    // the whole segments before it, as the paths drawn through the chain take it.
    const std::span<const KivVec3> chain =
        controlPoints.first(WholeChainLength(controlPoints.size()));
    if (chain.empty() || count < 2)
    {
        return {};
    }

    // Whole-number division drops the closing anchor: 10 points make 3 segments.
    const int segments = static_cast<int>(chain.size()) / c_iPointsPerSegment;
    const auto lastIndex = static_cast<float>(chain.size() - 1);
    std::vector<KivVec3> points(count);
    for (int i = 0; i < count; ++i)
    {
        const auto along = static_cast<float>(static_cast<double>(i) / (count - 1));
        const int segment = static_cast<int>(along * static_cast<float>(segments));
        // The last point has along = 1, which lands one past the last segment.
        if (segment == segments)
        {
            points[i] = chain.back();
            continue;
        }

        // Where the segment starts and ends along the chain, each as a share of the chain's points;
        // dividing both before subtracting keeps the points that stored strokes were drawn with.
        const int first = c_iPointsPerSegment * segment;
        const float start = static_cast<float>(first) / lastIndex;
        const float end = static_cast<float>(first + c_iPointsPerSegment) / lastIndex;
        // For 10 control points, halfway along is segment 1, from 3/9 to 6/9, so u is 0.5.
        // Segments get equal shares of the points whatever their length.
        points[i] = BezierPoint(chain.subspan(first), (along - start) / (end - start));
    }
    return points;
}
