/*
 * Makes the curve that belongs to a wind shape by looking it up in a table. An entry of Shapes()
 * either lists control points or names a preset of KivBezierSpline, and MakeWindShape turns it
 * into a new spline that it returns by value. A new enumerator that is to have a curve therefore
 * needs an entry in the table too.
 */
#include "wind/WindShapes.h"

#include <algorithm>
#include <cassert>

namespace
{

// MakeWindShape unpacks the fields by position. They are all floats, so a changed order would
// still compile and would bend the curves in the table differently.
struct SPoint
{
    float m_fX;
    float m_fY;
    float m_fTangentX;
    float m_fTangentY;
    float m_fTangentLength;
};

// The points win over the preset, which is looked at only when the list is empty.
struct SShape
{
    EWindShape m_eShape;
    std::vector<SPoint> m_vPoints{};
    KivCurvePreset m_ePreset = KivCurvePreset::None; ///< In place of points.
};

// Built on the first call and shared by later ones. Each list of points runs from x = 0 to x = 1
// in rising order; EarlyPeak, for one, climbs from 0 to 1 at x = 0.3 and drops to 0.2 at the end.
// Unchanged has no entry.
const std::vector<SShape>& Shapes()
{
    using enum EWindShape;

    // clang-format off
    static const std::vector<SShape> shapes = {
        {LinearGrowth, {}, KivCurvePreset::LinearGrowth},
        {LinearDecay, {}, KivCurvePreset::LinearDecay},
        {ExpGrowth, {}, KivCurvePreset::ExpGrowth},
        {EarlyPeak, {{0, 0, 1, 0, 0.15f}, {0.3f, 1, 1, 0, 0.2f}, {1, 0.2f, 1, 0, 0.4f}}},
        {LateRise, {{0, 0, 1, 0, 0.5f}, {1, 1, 0.25f, 1, 0.75f}}},

        {SwayDistance, {{0, 0, 1, 0.02f, 0.17f}, {0.26f, 0.3f, 1, 0.06f, 0.11f},
                        {0.56f, 0.21f, 1, 0.08f, 0.2f}, {1, 0.99f, 1, -0.04f, 0.29f}}},
        {SwayFrequency, {{0, 0, 1, 0, 0.16f}, {0.5f, 1.01f, 1, 0, 0.19f},
                         {1, 0.74f, 1, 0.05f, 0.21f}}},
        {Adherence, {{0, 0, 1, 0, 0.39f}, {1, 1, 0.99f, 0.14f, 0.72f}}},
        {Whip, {{0, 1, 1, 0.04f, 0.44f}, {1, 0.24f, 1, 0.03f, 0.47f}}},

        {PalmDistance, {{0, 0, 1, 0.04f, 0.17f}, {0.35f, 0.55f, 0.99f, 0.11f, 0.17f},
                        {1, 0.25f, 0.2f, -0.98f, 1.5f}}},
        {PalmFrequency, {{0, 0, 1, 0, 0.08f}, {0.41f, 1, 1, 0.02f, 0.31f},
                         {1, 1, 1, -0.04f, 0.29f}}},
        {PalmLeafletDistance, {{0, 0, 0.4f, 0.92f, 0.59f}, {1, 1, 0.88f, 0.47f, 0.7f}}},
        {PalmLeafletFrequency, {{0, 0, 0.27f, 0.96f, 0.65f}, {1, 1, 0.99f, 0.14f, 0.72f}}},
        {FrondRippleFrequency, {{0, 0, 1, -0.1f, 0.04f}, {0.16f, 0.33f, 0.34f, 0.94f, 0.34f},
                                {1, 1, 0.99f, 0.1f, 0.4f}}},
        {LeafletRipple, {{0, 0, 1, 0.02f, 0.34f}, {1, 1, 1, 0.09f, 0.43f}}},

        {LeafDistance, {{0, 0, 1, 0, 0.2f}, {0.25f, 0.32f, 1, 0.06f, 0.11f},
                        {0.55f, 0.22f, 1, 0.08f, 0.2f}, {1, 0.99f, 1, -0.04f, 0.29f}}},
        {LeafFrequency, {{0, 0, 1, -0.01f, 0.15f}, {0.42f, 0.99f, 1, 0.04f, 0.21f},
                         {1, 0.77f, 1, 0.02f, 0.27f}}},

        {GrassDistance, {{0, 0, 1, 0.09f, 0.09f}, {1, 0.44f, 0.24f, -0.97f, 1.48f}}},
        {GrassRippleFrequency, {{0, 0.08f, 0.99f, 0.16f, 0.51f}, {1, 1, 0.98f, 0.21f, 0.64f}}},
        {GrassTumble, {{0, 0, 1, 0, 0.15f}, {1, 0.66f, 1, 0, 0.4f}}},

        {FruitTumbleFrequency, {{0, 0.14f, 0.97f, 0.23f, 0.5f}, {1, 1, 1, 0.04f, 0.94f}}},
        {FruitAdherence, {{0, 0, 1, 0, 0.52f}, {1, 1, 0.99f, 0.15f, 0.56f}}},
        {FruitTwitchFrequency, {{0, 0, 1, 0, 0.5f}, {1, 1, 0.24f, 0.97f, 0.75f}}},

        {StiffBase, {{0, 0, 0, 0, 0}, {0.25f, 0, 1, 0.02f, 0.19f}, {1, 1, 1, 0.75f, 0.25f}}},
    };
    // clang-format on
    return shapes;
}

} // namespace

KivBezierSpline MakeWindShape(EWindShape shape)
{
    const auto found = std::ranges::find(Shapes(), shape, &SShape::m_eShape);
    // Callers must deal with Unchanged themselves. With NDEBUG the check is gone, and the lines
    // below need a found entry.
    assert(found != Shapes().end());
    if (found->m_vPoints.empty())
    {
        return KivBezierSpline(found->m_ePreset);
    }

    // LateRise, for example, becomes two control points, at (0, 0) and (1, 1).
    KivBezierSpline curve;
    for (const auto& [x, y, tangentX, tangentY, tangentLength] : found->m_vPoints)
    {
        curve.AddControlPoint(x, y, tangentX, tangentY, tangentLength);
    }
    return curve;
}
