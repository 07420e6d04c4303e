/*
 * Holds a curve as control points in a shape that several splines may share, and answers values,
 * polygons and checks from it. Presets and copies just take a reference; `AddControlPoint` first
 * makes a shape of its own when others hold the same one, while the other setters swap the whole
 * shape. Values at an x come from a formula for simple curves and from the shape's samples for the
 * rest. A copy of a spline with fewer than two points becomes the `Max` preset.
 */
#include "math/KivBezierSpline.h"

#include "core/KivNumberText.h"
#include "math/KivCurveShape.h"
#include "math/Scalar.h"

namespace
{
using ControlPoints = std::vector<KivBezierControlPoint>;

/// One that is a unit vector to a document's six digits stays as it is, or it would creep with
/// every save and every undo. One that is normalised here is then put in that form, so that even
/// the first save and reload leave the curve as it was.
void NormalizeTangent(KivBezierControlPoint& point)
{
    constexpr float tolerance = 2e-6f;
    KivVector2& tangent = point.m_vecTangent;
    // Rounding to six digits moves a component below 1 by at most 0.0000005 and the length by
    // about 0.0000007, which stays within the tolerance. (1, 1) becomes (0.707107, 0.707107), and
    // is then left alone.
    if (std::abs(tangent.Length() - 1.0f) > tolerance)
    {
        tangent.Normalize();
        tangent = {RoundToGeneral(tangent.x), RoundToGeneral(tangent.y)};
    }
}

std::shared_ptr<KivCurveShape> MakeShape(ControlPoints points)
{
    for (KivBezierControlPoint& point : points)
    {
        NormalizeTangent(point);
    }
    return std::make_shared<KivCurveShape>(std::move(points));
}

/// All curves that show a preset share one shape, which is sampled once in the program's life.
const std::shared_ptr<KivCurveShape>& SharedShape(KivCurvePreset preset)
{
    // Indexed by preset; a point is {position, tangent, handle length}.
    static const std::array<std::shared_ptr<KivCurveShape>, c_iCurvePresetCount + 1> shapes = {
        // None
        MakeShape({}),
        // Max
        MakeShape({{{0, 1}}, {{1, 1}}}),
        // Min
        MakeShape({{{0, 0}}, {{1, 0}}}),
        // LinearGrowth
        MakeShape({{{0, 0}}, {{1, 1}}}),
        // LinearDecay
        MakeShape({{{0, 1}}, {{1, 0}}}),
        // ExpGrowth
        MakeShape({{{0, 0}, {1, 0}, 0.5f}, {{1, 1}, {0.25f, 1}, 0.75f}}),
        // ExpDecay
        MakeShape({{{0, 1}, {0.25f, -1}, 0.5f}, {{1, 0}, {1, 0}, 0.5f}}),
        // Rise
        MakeShape({{{0, 0}}, {{1, 0.5f}}}),
        // Droop
        MakeShape({{{0, 1}}, {{1, 0.5f}}}),
        // Round
        MakeShape({{{0, 0}, {0.1f, 0.98f}, 0.25f},
                   {{0.5f, 1}, {1, 0}, 0.4f},
                   {{1, 0}, {0.1f, -0.98f}, 0.25f}}),
        // Bell
        MakeShape({{{0, 0}, {1, 0}, 0.5f}, {{0.5f, 1}, {1, 0}, 0.2f}, {{1, 0}, {1, 0}, 0.5f}}),
        // SCurve
        MakeShape({{{0, 0}, {1, 0}, 0.45f}, {{1, 1}, {1, 0}, 0.45f}}),
        // Conical
        MakeShape({{{0, 0}, {0.11f, 0.99f}, 0.1f},
                   {{0.2f, 1}, {1, 0}, 0.2f},
                   {{1, 0}, {0.707f, -0.707f}, 0.1f}}),
        // FadeInOut
        MakeShape({{{0, 0}, {1, 0}, 0.1f},
                   {{0.2f, 1}, {1, 0}, 0.1f},
                   {{0.8f, 1}, {1, 0}, 0.1f},
                   {{1, 0}, {1, 0}, 0.1f}}),
    };
    // The array's length comes from the preset count, not from the list, so a preset without an
    // entry at its own position would find a null pointer or a wrong curve.
    return shapes[static_cast<size_t>(preset)];
}

const std::shared_ptr<KivCurveShape>& UsableShape(const std::shared_ptr<KivCurveShape>& shape)
{
    return shape->GetPoints().size() >= 2 ? shape : SharedShape(KivCurvePreset::Max);
}

float ValueOf(const KivCurveShape& shape, float x)
{
    using enum KivCurveShape::EKind;
    switch (shape.GetKind())
    {
    case One:
        return 1.0f;
    case Zero:
        return 0.0f;
    case Identity:
        return x;
    case OneMinusX:
        return 1.0f - x;
    case General:
        break;
    }
    return shape.GetSamples().ValueAt(x);
}

KivBezierControlPoint MovedTo(KivBezierControlPoint point, float x)
{
    point.m_vecPosition.x = x;
    return point;
}
} // namespace

KivBezierSpline::KivBezierSpline() : m_pShape(SharedShape(KivCurvePreset::None)) {}

KivBezierSpline::KivBezierSpline(KivCurvePreset preset) : KivBezierSpline()
{
    SetPreset(preset);
}

KivBezierSpline::KivBezierSpline(const KivBezierSpline& source)
    : m_pShape(UsableShape(source.m_pShape))
{
}

KivBezierSpline& KivBezierSpline::operator=(const KivBezierSpline& source)
{
    if (this == &source)
    {
        return *this;
    }
    m_pShape = UsableShape(source.m_pShape);
    return *this;
}

bool KivBezierSpline::operator==(const KivBezierSpline& other) const
{
    return m_pShape == other.m_pShape || GetControlPoints() == other.GetControlPoints();
}

void KivBezierSpline::Clear()
{
    m_pShape = SharedShape(KivCurvePreset::None);
}

void KivBezierSpline::AddControlPoint(KivBezierControlPoint point)
{
    // The preset table keeps a reference of its own to each shape, so a spline that shows a preset
    // has a count of at least 2 and copies the points before it adds one. Without this, the preset
    // would change for all splines.
    if (m_pShape.use_count() > 1)
    {
        m_pShape = std::make_shared<KivCurveShape>(GetControlPoints());
    }
    NormalizeTangent(point);
    m_pShape->Append(point);
}

void KivBezierSpline::AddControlPoint(float x, float y, float tangentX, float tangentY,
                                      float tangentLength)
{
    AddControlPoint({{x, y}, {tangentX, tangentY}, tangentLength});
}

void KivBezierSpline::SetControlPoints(ControlPoints points)
{
    m_pShape = MakeShape(std::move(points));
}

void KivBezierSpline::SetPreset(KivCurvePreset preset)
{
    // `None` and values outside the range keep the present curve if it has two points or more, and
    // give `Max` otherwise. A spline constructed with `None` therefore shows `Max`.
    const bool isShape = preset >= KivCurvePreset::Max && preset <= KivCurvePreset::FadeInOut;
    m_pShape = isShape ? SharedShape(preset) : UsableShape(m_pShape);
}

bool KivBezierSpline::MakeCyclical()
{
    // A copy, since `adopt` replaces the shape that the points come from.
    const ControlPoints points = GetControlPoints();
    if (points.size() < 2)
    {
        return true;
    }
    const auto adopt = [&](size_t index, const KivBezierControlPoint& replacement)
    {
        ControlPoints changed = points;
        changed[index] = replacement;
        KivBezierSpline candidate;
        candidate.SetControlPoints(std::move(changed));
        const bool isValid = candidate.IsMonotonic();
        if (isValid)
        {
            *this = candidate;
        }
        return isValid;
    };
    // The last point first takes over everything but x from the first, so (0, 0) and (1, 1) become
    // (0, 0) and (1, 0). If x would then not keep rising, the first point takes over from the last
    // instead; if that fails too, the spline stays as it was.
    return adopt(points.size() - 1, MovedTo(points.front(), 1.0f)) ||
           adopt(0, MovedTo(points.back(), 0.0f));
}

const ControlPoints& KivBezierSpline::GetControlPoints() const
{
    return m_pShape->GetPoints();
}

std::vector<KivVector2> KivBezierSpline::GetPolygon() const
{
    const ControlPoints& points = GetControlPoints();
    std::vector<KivVector2> polygon;
    // Each segment adds two handles and an end point, so three control points give seven polygon
    // points, and segment n starts at index 3n.
    for (size_t index = 0; index < points.size(); ++index)
    {
        if (index > 0)
        {
            polygon.push_back(points[index - 1].GetOutHandle());
            polygon.push_back(points[index].GetInHandle());
        }
        polygon.push_back(points[index].m_vecPosition);
    }
    return polygon;
}

KivVector2 KivBezierSpline::EvaluateSegment(std::span<const KivVector2, 4> polygon, float parameter)
{
    // De Casteljau's construction: four points become three, then two, then one. Heights of 0, 0,
    // 1, 1 at 0.5 give 0, 0.5, 1, then 0.25, 0.75, then 0.5.
    const KivVector2 start = LerpVector2(polygon[0], polygon[1], parameter);
    const KivVector2 middle = LerpVector2(polygon[1], polygon[2], parameter);
    const KivVector2 end = LerpVector2(polygon[2], polygon[3], parameter);
    return LerpVector2(LerpVector2(start, middle, parameter), LerpVector2(middle, end, parameter),
                       parameter);
}

KivVector2 KivBezierSpline::EvaluatePoint(float parameter) const
{
    return m_pShape->EvaluatePoint(parameter);
}

bool KivBezierSpline::IsMonotonic(unsigned count) const
{
    const auto steps = static_cast<float>(std::max(count, 1u));
    // Just below 0, so that a curve that starts at x = 0 passes the first test.
    float previous = -0.00001f;
    for (size_t step = 0; step <= count; ++step)
    {
        const float x = EvaluatePoint(static_cast<float>(step) / steps).x;
        // Written this way round so that a NaN fails, as does an x that stands still.
        if (!(x > previous))
        {
            return false;
        }
        previous = x;
    }
    return true;
}

bool KivBezierSpline::IsFlatZero() const
{
    const auto isLevelAt = [](const KivBezierControlPoint& point, float x)
    {
        return point.m_vecPosition == KivVector2(x, 0.0f) &&
               point.m_vecTangent == KivVector2(1.0f, 0.0f);
    };
    const ControlPoints& points = GetControlPoints();
    // The comparison is exact and wants two points: a curve that is level at 0 but has a third
    // point answers false.
    return points.size() == 2 && isLevelAt(points[0], 0.0f) && isLevelAt(points[1], 1.0f);
}

float KivBezierSpline::Evaluate(float x, const KivBezierSpline* other) const
{
    x = Clamp01(x);
    const float value = ValueOf(*m_pShape, x);
    return other != nullptr ? value + ValueOf(*other->m_pShape, x) : value;
}

float KivBezierSpline::FindParameterForValue(float value, const KivBezierSpline* other) const
{
    constexpr float c_fStep = 0.001001001f;
    KivVector2 previous;
    // The samples are those of repeated addition, rounding and all; a counted loop would move them.
    // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
    for (float x = 0.0f; x <= 1.0f; x += c_fStep)
    {
        const float y = Evaluate(x, other);
        // The first sample above the value ends the search, so a curve that passes it more than
        // once gives the leftmost place. The sample before was not above it, so the divisor is
        // positive. On `LinearGrowth`, 0.5 falls between samples at about 0.4995 and 0.5005 and
        // comes out as about 0.5.
        if (value < y)
        {
            return x == 0.0f ? 0.0f : Lerp(previous.x, x, (value - previous.y) / (y - previous.y));
        }
        previous = {x, y};
    }
    return value;
}

float KivBezierSpline::GetSampleMin() const
{
    // The kinds with a formula answer the fixed range of 0 to 1 here and in `GetSampleMax`,
    // whichever they are, without touching the samples.
    return m_pShape->GetKind() == KivCurveShape::EKind::General ? m_pShape->GetSamples().m_fMin
                                                                : 0.0f;
}

float KivBezierSpline::GetSampleMax() const
{
    return m_pShape->GetKind() == KivCurveShape::EKind::General ? m_pShape->GetSamples().m_fMax
                                                                : 1.0f;
}
