/*
 * Checks TriangulatePolygons on 2D outlines: which triangle comes first, how many there are and
 * whether they cover the outline once. The function may insert the interior point into the outline
 * it is given, so the indices refer to the outline as it is after the call, and the square is
 * copied before it is passed in.
 */
#include "assets/Triangulate.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

using Outline = std::vector<KivVector2>;

const Outline c_vSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

/// Triangles that overlap, or lie outside, make it too large.
float CoveredArea(const Outline& outline, const std::vector<int>& indices)
{
    float area = 0;
    for (size_t i = 0; i < indices.size(); i += 3)
    {
        const KivVector2 origin = outline.at(indices[i]);
        area += 0.5f * std::abs(Cross(outline.at(indices[i + 1]) - origin,
                                      outline.at(indices[i + 2]) - origin));
    }
    return area;
}

} // namespace

TEST(Triangulate, CutsTheShortestInsideDiagonalFirst)
{
    // The ray from the middle of the first diagonal runs through a corner.
    Outline diamond = {{-3, 0}, {0, -1}, {3, 0}, {0, 1}};
    // Diagonal 3-1 is 2 long and 0-2 is 6, so corner 0 is cut off first and 1, 2, 3 remain.
    EXPECT_THAT(TriangulatePolygons(diamond), ElementsAre(3, 0, 1, 1, 2, 3));

    Outline notched = {{0, 0}, {4, 0}, {4, 4}, {2.5f, 4}, {2, 1}, {1.5f, 4}, {0, 4}};
    const std::vector<int> indices = TriangulatePolygons(notched);
    // Seven corners make 5 triangles. The notch, 1 wide and 3 deep, takes 1.5 from the square's
    // 16.
    EXPECT_EQ(indices.size(), 15u);
    EXPECT_FLOAT_EQ(CoveredArea(notched, indices), 14.5f);

    Outline line = {{0, 0}, {1, 1}};
    EXPECT_TRUE(TriangulatePolygons(line).empty());
}

TEST(Triangulate, SplicesAnInteriorPointIntoTheNearestEdge)
{
    const struct
    {
        KivVector2 point;
        size_t place;
        // For (0.1, 0.3) the left edge, from corner 3 to corner 0, is nearest. The point goes in
        // at 0 and moves those corners to 4 and 1, hence 4, 1, 0.
        std::vector<int> firstTriangle;
    } cases[] = {
        {{0.5f, 0.5f}, 1, {0, 2, 1}}, {{0.1f, 0.3f}, 0, {4, 1, 0}}, {{0.1f, 0.7f}, 0, {4, 1, 0}}};
    for (const auto& [point, place, firstTriangle] : cases)
    {
        Outline outline = c_vSquare;
        const std::vector<int> indices = TriangulatePolygons(outline, point);
        // One triangle joins the point to its edge, and the five-corner outline that is left makes
        // 3 more.
        ASSERT_EQ(indices.size(), 12u);
        EXPECT_EQ(outline[place], point);
        EXPECT_EQ(std::vector(indices.begin(), indices.begin() + 3), firstTriangle);
        EXPECT_FLOAT_EQ(CoveredArea(outline, indices), 1);
    }

    Outline outline = c_vSquare;
    // A point outside the square is ignored: two triangles, and the outline stays as it was.
    EXPECT_EQ(TriangulatePolygons(outline, KivVector2(-1, 0.5f)).size(), 6u);
    EXPECT_EQ(outline, c_vSquare);
}
