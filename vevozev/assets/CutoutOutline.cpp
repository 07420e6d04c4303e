/*
 * Finds a flat set of triangles around the opaque pixels of a picture, in coordinates from 0 to 1.
 * BuildCutoutOutline checks that there is something to enclose, sets the step size and runs one of
 * two builders: one contracts a ring of points from the border, the other lays a grid over the
 * shape's bounds and moves its outer columns inwards. Both ask LineHitsOpaque whether an edge
 * touches the shape. A builder keeps its points as members and does not reset them, so each object
 * serves for a single Build.
 */
#include "assets/CutoutOutline.h"

#include "assets/Triangulate.h"
#include "gl/KivImage.h"
#include "math/Saturate.h"
#include "math/Scalar.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace
{

constexpr int c_iMaxClearAlpha = 10;
constexpr int c_iMaxPoints = 20; ///< Around a polygon, or along a side of a grid.

// Outside the picture everything is clear, which callers count on: the coordinate 1 falls one
// pixel past the edge. The alpha is read as the pixel's fourth byte, so the image must have one.
bool IsOpaque(const KivImage& image, int x, int y)
{
    return x >= 0 && x < image.GetWidth() && y >= 0 && y < image.GetHeight() &&
           image.GetPixel(x, y)[3] > c_iMaxClearAlpha;
}

bool HasOpaquePixel(const KivImage& image)
{
    const uint8_t* const bytes = image.GetPixels();
    // Alpha sits in bytes 3, 7, 11 and so on. Without an alpha channel the loop does not run, and
    // the picture counts as having nothing to cut out.
    for (size_t alpha = 3; image.HasAlpha() && alpha < image.GetByteCount(); alpha += 4)
    {
        if (bytes[alpha] > c_iMaxClearAlpha)
        {
            return true;
        }
    }
    return false;
}

KivVector2 GetPivot(const SCutoutSettings& settings)
{
    return {settings.m_fPivotX * 0.5f + 0.5f, settings.m_fPivotY * 0.5f + 0.5f};
}

/// A polygon that contracts like a rubber band, while the opaque pixels push its edges back out.
class CAdaptiveOutline
{
public:
    CAdaptiveOutline(const KivImage& image, float pixel) : m_cImage(image), m_fPixel(pixel) {}

    SCutoutOutline Build(const SCutoutSettings& settings)
    {
        const int corners = std::clamp(settings.m_iCorners, 4, c_iMaxPoints);
        StartAtBorder(corners);

        // With 8 corners the pull starts at 0.08. At 64 pixels a side it falls below half a pixel,
        // about 0.0078, after 92 rounds; at 256 pixels the limit of 100 rounds comes first.
        float pull = static_cast<float>(corners) * 0.01f;
        for (int round = 0; round < c_iMaxRounds && pull > 0.5f * m_fPixel; ++round)
        {
            m_vCenter = m_sOutline.GetMeanPoint();
            Contract(pull);
            pull *= c_fPullDecay;

            int passes = 1;
            // An edge that is pushed out drags the ends of its neighbours along, which can bring
            // those into the shape, so passes repeat until nothing moves or nine have run.
            while (PushEdgesOut() && passes < c_iMaxPushes)
            {
                ++passes;
            }
        }

        m_sOutline.m_vTriangles =
            TriangulatePolygons(m_sOutline.m_vPoints, FindInnerPoint(settings));
        return m_sOutline;
    }

private:
    static constexpr int c_iMaxRounds = 100;
    static constexpr int c_iMaxPushes = 9;
    static constexpr float c_fPullDecay = 0.975f;
    static constexpr float c_fNegligible = 1.0e-6f;

    static void Move(KivVector2& point, const KivVector2& offset)
    {
        point = {Clamp01(point.x + offset.x), Clamp01(point.y + offset.y)};
    }

    void StartAtBorder(int corners)
    {
        // In this order the edges run counterclockwise with y up, which PushOut needs to tell the
        // outer side.
        constexpr KivVector2 border[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
        for (int side = 0; side < 4; ++side)
        {
            // Each resize appends copies of one corner until the running total is reached. With 6
            // points the totals are 1, 3, 4 and 6, so the corners hold 1, 2, 1 and 2 points.
            // Contract pulls such a pile apart, because its outer members have different
            // neighbours.
            m_sOutline.m_vPoints.resize((side + 1) * corners / 4, border[side]);
        }
    }

    void Contract(float pull)
    {
        // A copy, so that each point sees its neighbours where they stood and the result does not
        // depend on the order.
        const std::vector<KivVector2> before = m_sOutline.m_vPoints;
        const size_t count = before.size();
        for (size_t i = 0; i < count; ++i)
        {
            const KivVector2& point = before[i];
            const KivVector2 inward = m_vCenter - point;
            const KivVector2 move = (inward * 2.0f + (before[(i + count - 1) % count] - point) +
                                     (before[(i + 1) % count] - point)) *
                                    pull;
            // The clamp below asks for a move of at least one pixel, even where the pulls cancel
            // out. There the point heads for the centre, since a move of almost no length gives no
            // usable direction.
            const KivVector2 direction = move.Length() < c_fNegligible ? inward : move;
            Move(m_sOutline.m_vPoints[i],
                 direction.Normalized() * Clamp(move.Length(), m_fPixel, 1.0f));
        }
    }

    /// True when any edge moved.
    bool PushEdgesOut()
    {
        std::vector<KivVector2>& points = m_sOutline.m_vPoints;
        bool moved = false;
        for (size_t i = 0; i < points.size(); ++i)
        {
            KivVector2& start = points[i];
            KivVector2& end = points[(i + 1) % points.size()];
            for (int push = 0;
                 push < c_iMaxPushes && LineHitsOpaque(m_cImage, start, end) && PushOut(start, end);
                 ++push)
            {
                moved = true;
            }
        }
        return moved;
    }

    /// By one pixel. False when the border of the picture holds the edge where it is.
    bool PushOut(KivVector2& start, KivVector2& end) const
    {
        const KivVector2 sum = start + end;
        const KivVector2 edge = end - start;
        // Twice the way from the centre to the edge's middle, plus the edge turned a quarter
        // clockwise. For the top edge from (1, 1) to (0, 1) around (0.5, 0.5) that is (0, 1) + (0,
        // 1), straight up.
        const KivVector2 outward =
            (sum - m_vCenter * 2.0f + KivVector2(edge.y, -edge.x)).Normalized();
        Move(start, outward * m_fPixel);
        Move(end, outward * m_fPixel);
        // A free push moves the sum by two pixels. On a picture of more than 2000 pixels a side the
        // fixed tolerance would exceed that, so that every push would count as held and the
        // outline would shrink into the shape: the tolerance is at most a pixel.
        const float held = std::min(c_fNegligible, m_fPixel * m_fPixel);
        return (start + end - sum).LengthSquared() >= held;
    }

    std::optional<KivVector2> FindInnerPoint(const SCutoutSettings& settings) const
    {
        if (settings.m_eCenter == ECutoutCenter::None)
        {
            return std::nullopt;
        }
        return settings.m_eCenter == ECutoutCenter::Pivot ? GetPivot(settings)
                                                          : m_sOutline.GetMeanPoint();
    }

    const KivImage& m_cImage;
    float m_fPixel;
    SCutoutOutline m_sOutline;
    KivVector2 m_vCenter;
};

/// A grid over the bounds of the opaque pixels, whose outer columns close in on them row by row.
class CGridOutline
{
public:
    CGridOutline(const KivImage& image, float pixel)
        : m_cImage(image), m_fPixel(pixel), m_vMin(FindBound(0, 1.0f), FindBound(1, 1.0f)),
          m_vMax(FindBound(0, -1.0f), FindBound(1, -1.0f))
    {
    }

    SCutoutOutline Build(const SCutoutSettings& settings)
    {
        std::optional<float> center;
        if (settings.m_eCenter != ECutoutCenter::None)
        {
            center = settings.m_eCenter == ECutoutCenter::Pivot ? GetPivot(settings).x
                                                                : (m_vMin.x + m_vMax.x) / 2.0f;
        }
        LayOutRows(settings, center);

        // Between separate shapes a point meets nothing. The inner column stops it, or else the
        // far bound, without which it would walk on for ever.
        Narrow(0, m_fPixel, center.value_or(m_vMax.x));
        Narrow(m_vRows.front().size() - 1, -m_fPixel, center.value_or(m_vMin.x));
        for (Row& row : m_vRows)
        {
            KeepInOrder(row);
        }
        return Triangulate();
    }

private:
    using Row = std::vector<KivVector2>;

    /// Sweeps a line across the picture, along an axis, until it meets an opaque pixel.
    float FindBound(int axis, float direction) const
    {
        KivVector2 start(0.0f, 0.0f);
        KivVector2 end(1.0f, 1.0f);
        float place = direction > 0.0f ? 0.0f : 1.0f;
        for (; direction > 0.0f ? place < 1.0f : place > 0.0f; place += direction * m_fPixel)
        {
            start[axis] = end[axis] = place;
            if (LineHitsOpaque(m_cImage, start, end))
            {
                break;
            }
        }
        return place;
    }

    std::vector<float> Divide(int axis, int steps) const
    {
        // At least two places, so that the division below is never by zero. Both bounds are
        // included: 5 steps from 0.2 to 0.6 give 0.2, 0.3, 0.4, 0.5 and 0.6.
        std::vector<float> places(std::clamp(steps, 2, c_iMaxPoints));
        const double span = static_cast<double>(m_vMax[axis]) - m_vMin[axis];
        for (size_t i = 0; i < places.size(); ++i)
        {
            places[i] = static_cast<float>(static_cast<double>(i) * span /
                                               static_cast<double>(places.size() - 1) +
                                           m_vMin[axis]);
        }
        return places;
    }

    void LayOutRows(const SCutoutSettings& settings, const std::optional<float>& center)
    {
        std::vector<float> columns = Divide(0, settings.m_iWidthSteps);
        if (center)
        {
            const auto beyond = std::ranges::find_if(columns, [&](float x) { return x > *center; });
            // Read before the insertion, which invalidates the iterator. A centre of 0.35 among
            // 0.2, 0.3 and 0.4 gets index 2; one to the right of every column becomes the last
            // column.
            m_uiCenterColumn = beyond - columns.begin();
            columns.insert(beyond, *center);
        }
        for (const float y : Divide(1, settings.m_iHeightSteps))
        {
            Row& row = m_vRows.emplace_back();
            for (const float x : columns)
            {
                row.emplace_back(x, y);
            }
        }
    }

    void Narrow(size_t column, float step, float limit)
    {
        // Passes repeat until one moves nothing. A row moves at most one step per pass, so
        // neighbouring rows advance side by side instead of one running ahead.
        for (bool moved = true; std::exchange(moved, false);)
        {
            for (size_t row = 0; row < m_vRows.size(); ++row)
            {
                const KivVector2 candidate = m_vRows[row][column] + KivVector2(step, 0.0f);
                const auto isCutOffFrom = [&](size_t other) {
                    return other < m_vRows.size() &&
                           LineHitsOpaque(m_cImage, candidate, m_vRows[other][column]);
                };
                const bool isWithinLimit =
                    step > 0.0f ? candidate.x <= limit : candidate.x >= limit;
                // The lines to the same column in both neighbouring rows must stay clear, since
                // they become the mesh's outer edges. The first and last rows have only one such
                // neighbour.
                if (isWithinLimit && !(row > 0 && isCutOffFrom(row - 1)) && !isCutOffFrom(row + 1))
                {
                    m_vRows[row][column] = candidate;
                    moved = true;
                }
            }
        }
    }

    /// The outer points take along the inner ones that they have passed.
    void KeepInOrder(Row& row) const
    {
        // Columns left of the centre follow the left edge, those right of it the right edge, and
        // the centre stays put. Without a centre both loops cover the inner columns. A left edge
        // narrowed to 0.35 takes an inner point at 0.3 along to 0.35, where Triangulate merges the
        // two.
        for (size_t i = 1; i < m_uiCenterColumn.value_or(row.size()); ++i)
        {
            row[i].x = std::max(row[i].x, row.front().x);
        }
        for (size_t i = m_uiCenterColumn ? *m_uiCenterColumn + 1 : 0; i + 1 < row.size(); ++i)
        {
            row[i].x = std::min(row[i].x, row.back().x);
        }
    }

    /// Points that have met become one.
    SCutoutOutline Triangulate() const
    {
        const auto order = [](const KivVector2& point) { return std::pair(point.x, point.y); };
        SCutoutOutline outline;
        std::vector<KivVector2>& points = outline.m_vPoints;
        for (const Row& row : m_vRows)
        {
            points.insert(points.end(), row.begin(), row.end());
        }
        // Sorting comes first because std::unique drops only equal neighbours and the binary
        // search below needs the same order.
        std::ranges::sort(points, {}, order);
        points.erase(std::unique(points.begin(), points.end()), points.end());

        for (size_t row = 0; row + 1 < m_vRows.size(); ++row)
        {
            const Row& lower = m_vRows[row];
            const Row& upper = m_vRows[row + 1];
            for (size_t i = 0; i + 1 < lower.size(); ++i)
            {
                // Two counterclockwise triangles for each cell. Where points have merged, a
                // triangle can name a corner twice and have no area; it stays in the outline.
                for (const KivVector2& corner :
                     {lower[i], lower[i + 1], upper[i + 1], lower[i], upper[i + 1], upper[i]})
                {
                    const auto found = std::ranges::lower_bound(points, order(corner), {}, order);
                    outline.m_vTriangles.push_back(static_cast<int>(found - points.begin()));
                }
            }
        }
        return outline;
    }

    // The constructor sweeps for the bounds with these two, so they must stay declared ahead of
    // m_vMin and m_vMax.
    const KivImage& m_cImage;
    float m_fPixel;
    KivVector2 m_vMin;
    KivVector2 m_vMax;
    std::vector<Row> m_vRows;
    std::optional<size_t> m_uiCenterColumn;
};

} // namespace

KivVector2 SCutoutOutline::GetMeanPoint() const
{
    return std::accumulate(m_vPoints.begin(), m_vPoints.end(), KivVector2()) *
           SafeRatio(1.0f, static_cast<float>(m_vPoints.size()));
}

bool LineHitsOpaque(const KivImage& image, const KivVector2& from, const KivVector2& to)
{
    const auto toPixel = [&](const KivVector2& point)
    {
        return std::pair(SaturateToInt(point.x * static_cast<float>(image.GetWidth()) + 0.5f),
                         SaturateToInt(point.y * static_cast<float>(image.GetHeight()) + 0.5f));
    };

    // The walk is along the first coordinate, which becomes that of the longer run.
    auto start = toPixel(from);
    auto end = toPixel(to);
    const bool isSteep = std::abs(end.second - start.second) > std::abs(end.first - start.first);
    if (isSteep)
    {
        std::swap(start.first, start.second);
        std::swap(end.first, end.second);
    }
    if (start.first > end.first)
    {
        std::swap(start, end);
    }

    const auto isOpaque = [&](int along, int across)
    { return isSteep ? IsOpaque(image, across, along) : IsOpaque(image, along, across); };

    // The walk stops short of the far end's pixel, so a line within one pixel looks at none.
    const int run = end.first - start.first;
    const int rise = std::abs(end.second - start.second);
    // From pixel (0, 0) to (4, 2) the run is 4, the rise 2 and the error starts at 2, so the walk
    // looks at (0, 0), (1, 0), (2, 1) and (3, 1).
    int error = run / 2;
    for (auto [along, across] = start; along < end.first; ++along)
    {
        if (isOpaque(along, across))
        {
            return true;
        }
        error -= rise;
        if (error < 0)
        {
            across += start.second < end.second ? 1 : -1;
            error += run;
        }
    }
    return false;
}

SCutoutOutline BuildCutoutOutline(const KivImage& image, const SCutoutSettings& settings)
{
    if (!HasOpaquePixel(image))
    {
        return {};
    }

    const auto [shorter, longer] = std::minmax({image.GetWidth(), image.GetHeight()});
    // On a picture of 200 by 100 the longer side gives steps of 0.005, one pixel across or half a
    // pixel down; the shorter side gives 0.01, two pixels across or one down.
    const float pixel =
        1.0f / static_cast<float>(settings.m_eStep == ECutoutStep::LongerSide ? longer : shorter);
    switch (settings.m_eType)
    {
    case ECutoutType::Adaptive:
        return CAdaptiveOutline(image, pixel).Build(settings);
    case ECutoutType::Grid:
        return CGridOutline(image, pixel).Build(settings);
    }
    return {};
}
