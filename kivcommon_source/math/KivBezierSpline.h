#pragma once

#include "math/KivVector2.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class CRandomStream;
class KivCurveShape;

/// A point of a curve, with two opposite handles of one length.
struct KivBezierControlPoint
{
    KivVector2 m_vecPosition;
    KivVector2 m_vecTangent{1.0f, 0.0f}; ///< Unit length, or zero.
    float m_fTangentLength = 0.0f;

    KivVector2 GetInHandle() const { return m_vecPosition - m_vecTangent * m_fTangentLength; }
    KivVector2 GetOutHandle() const { return m_vecPosition + m_vecTangent * m_fTangentLength; }

    bool operator==(const KivBezierControlPoint&) const = default;
};

/// The built-in shapes, in the order in which the curve editor offers them.
enum class KivCurvePreset
{
    None = 0,
    Max = 1, ///< The constant 1.
    Min = 2, ///< The constant 0.
    LinearGrowth = 3,
    LinearDecay = 4,
    ExpGrowth = 5,
    ExpDecay = 6,
    Rise = 7,
    Droop = 8,
    Round = 9,
    Bell = 10,
    SCurve = 11,
    Conical = 12,
    FadeInOut = 13,
};

inline constexpr int c_iCurvePresetCount = 13;

/// A function y(x) on [0, 1], drawn as a chain of cubic Bezier segments and read from a table.
///
/// Any number of threads may call the const operations at once, with no preparation, and no
/// result depends on what was asked before. Copies share the points and the table until one of
/// them is edited, so copying costs a reference count.
///
/// Where an operation takes an `other` curve, the two act as their sum.
class KivBezierSpline
{
public:
    /// How finely editors check a curve with `IsMonotonic`.
    static constexpr unsigned c_uiValiditySteps = 1000;

    /// A curve without points, to be filled with `AddControlPoint`. It evaluates to 0.
    KivBezierSpline();
    explicit KivBezierSpline(KivCurvePreset preset);

    /// A copy is always usable: from fewer than two points it becomes the constant 1.
    KivBezierSpline(const KivBezierSpline& source);
    KivBezierSpline& operator=(const KivBezierSpline& source);

    /// Compares the control points exactly.
    bool operator==(const KivBezierSpline& other) const;

    // Editing

    void Clear();

    /// Appends a point and normalises its tangent. Points must come in increasing x.
    void AddControlPoint(KivBezierControlPoint point);
    void AddControlPoint(float x, float y, float tangentX, float tangentY, float tangentLength);

    /// Replaces all points, as by `Clear` and `AddControlPoint`.
    void SetControlPoints(std::vector<KivBezierControlPoint> points);

    /// `None` and unknown values change only a curve of fewer than two points, to the constant 1.
    void SetPreset(KivCurvePreset preset);

    /// Makes both ends alike, so that the curve can repeat. False, and unchanged, when either way
    /// of doing so would make it double back.
    bool MakeCyclical();

    // The shape

    /// Valid until the curve is edited.
    const std::vector<KivBezierControlPoint>& GetControlPoints() const;

    /// The points with the two handles between each pair: segment i is entries 3i to 3i + 3.
    std::vector<KivVector2> GetPolygon() const;

    static KivVector2 EvaluateSegment(std::span<const KivVector2, 4> polygon, float parameter);

    /// The point at a parameter in [0, 1], of which each segment takes an equal share.
    KivVector2 EvaluatePoint(float parameter) const;

    /// Whether x increases at each of `count` steps along the chain, as a function's must.
    bool IsMonotonic(unsigned count = c_uiValiditySteps) const;

    /// Whether this is exactly the preset `Min`.
    bool IsFlatZero() const;

    // As a function

    /// The value at x, which is clamped to [0, 1].
    float Evaluate(float x, const KivBezierSpline* other = nullptr) const;

    /// The first x at which the curve exceeds `value`; `value` itself when it never does.
    float FindParameterForValue(float value, const KivBezierSpline* other = nullptr) const;

    /// The range of the values; 0 and 1 for the presets `Max` to `LinearDecay` and their like.
    float GetSampleMin() const;
    float GetSampleMax() const;

    // As a density

    /// The sum of the positive values among the 1000 samples.
    float GetTotal() const;

    /// Draws once, for a position distributed like the area under the curve. Without area: none,
    /// and no draw.
    std::optional<float> PickRandom(CRandomStream& stream,
                                    const KivBezierSpline* other = nullptr) const;

    /// Positions from 0 to 1, both included, that cut the area into `count` equal parts: about
    /// `count + 1` of them. `inverted` takes the area above the curve, unless there is an `other`.
    void GetDistribution(unsigned count, std::vector<float>& positions,
                         const KivBezierSpline* other = nullptr, bool inverted = false) const;

    /// The same for the curve's values raised to a power.
    void BuildWeightedSamples(unsigned count, std::vector<float>& positions, float exponent) const;

private:
    std::shared_ptr<KivCurveShape> m_pShape; ///< Never null; changed only while not shared.
};
