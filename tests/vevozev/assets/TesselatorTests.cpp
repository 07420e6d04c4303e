/*
 * Checks how CTesselator cuts flat 3D outlines into triangles: convex, notched and tilted ones,
 * one that crosses itself, one with a repeated corner and two with infinite coordinates.
 * CoveredArea turns the indices back into a surface area, so a wrong cut shows even when the
 * number of triangles is right. Where messages matter, the test's CTestApp exists before the
 * tesselator runs and is read afterwards.
 */
#include "assets/Tesselator.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>
#include <limits>

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Lt;

namespace
{

using Outline = std::vector<KivVec3>;

/// Triangles that overlap, or lie outside, make it too large. Indices past the outline name the
/// tessellation's own points.
float CoveredArea(const Outline& outline, const STessellation& cut)
{
    // With a four-corner outline, index 3 is its last corner and index 4 is m_vCreatedPoints[0].
    // The at() call throws on an index past both lists.
    const auto point = [&](int index)
    {
        const size_t at = static_cast<size_t>(index);
        return at < outline.size() ? outline[at] : cut.m_vCreatedPoints.at(at - outline.size());
    };
    float area = 0.0f;
    // Adding to i, instead of subtracting from the unsigned size, keeps an empty list from
    // wrapping round.
    for (size_t i = 0; i + 2 < cut.m_vIndices.size(); i += 3)
    {
        const KivVec3 origin = point(cut.m_vIndices[i]);
        area += 0.5f *
                Cross(point(cut.m_vIndices[i + 1]) - origin, point(cut.m_vIndices[i + 2]) - origin)
                    .Length();
    }
    return area;
}

} // namespace

TEST(Tesselator, CutsEveryFaceIntoTrianglesThatCoverItOnce)
{
    const CTestApp app;
    const struct
    {
        const char* name;
        Outline outline;
        size_t triangles;
        // The tilted hexagon covers 3 when seen along Z. Its slope of z = x stretches that by the
        // square root of 2, to 4.2426407.
        float area;
    } cases[] = {
        {"pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, 3, 5.0f},
        {"L on its side", {{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 1, 1}, {0, 1, 2}, {0, 0, 2}}, 4, 3},
        {"notched", {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {2, 1, 1}, {0, 4, 1}}, 3, 10},
        {"tilted hexagon",
         {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {2, 2, 2}, {1, 2, 1}, {0, 1, 0}},
         4,
         4.2426407f},
    };
    CTesselator tesselator;
    for (const auto& [name, outline, triangles, area] : cases)
    {
        const STessellation cut = tesselator.Tessellate(outline);
        // An outline of n corners that does not cross itself gives n - 2 triangles, so the
        // pentagon gives 3 and 9 indices.
        EXPECT_EQ(cut.m_vIndices.size(), 3 * triangles) << name;
        EXPECT_THAT(cut.m_vIndices, Each(Lt(static_cast<int>(outline.size())))) << name;
        EXPECT_THAT(cut.m_vCreatedPoints, IsEmpty()) << name;
        EXPECT_NEAR(CoveredArea(outline, cut), area, 1e-5f) << name;
    }
    EXPECT_THAT(app.Messages(), IsEmpty());
}

TEST(Tesselator, MakesAPointWhereEdgesCross)
{
    const CTestApp app;
    // Edges 0-1 and 2-3 cross at (1, 1, 0), which leaves two triangles of area 1 that meet there.
    const Outline bowTie = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    const STessellation cut = CTesselator().Tessellate(bowTie);
    EXPECT_THAT(cut.m_vCreatedPoints, ElementsAre(KivVec3(1, 1, 0)));
    EXPECT_EQ(cut.m_vIndices.size(), 6u);
    EXPECT_EQ(std::ranges::count(cut.m_vIndices, 4), 2) << "the crossing is in both triangles";
    EXPECT_FLOAT_EQ(CoveredArea(bowTie, cut), 2.0f);
    EXPECT_THAT(app.Messages(), IsEmpty());
}

TEST(Tesselator, CornersAtOnePlaceShareTheLastOnesIndex)
{
    const Outline square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<int> indices = CTesselator().Tessellate(square).m_vIndices;
    EXPECT_EQ(std::ranges::count(indices, 1), 0);
    // A count of zero for index 1 would also hold for an empty result, so index 2 has to be seen
    // as well.
    EXPECT_GT(std::ranges::count(indices, 2), 0);
}

TEST(Tesselator, TakesAFarPositiveCornerAndReportsAFarNegativeOne)
{
    CTestApp app;
    constexpr float far = std::numeric_limits<float>::infinity();
    CTesselator tesselator;
    EXPECT_EQ(tesselator.Tessellate(Outline{{0, 0, 0}, {far, 0, 0}, {far, 1, 0}, {0, 1, 0}})
                  .m_vIndices.size(),
              6u);
    EXPECT_THAT(app.TakeMessages(), IsEmpty());

    tesselator.Tessellate(Outline{{0, 0, 0}, {-far, 0, 0}, {-far, 1, 0}, {0, 1, 0}});
    EXPECT_THAT(app.TakeMessages(), Contains(HasSubstr("Polygon tessellation error")));
}
