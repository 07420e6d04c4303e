/*
 * Checks how a picture's alpha channel becomes an outline and then a flat or bulged mesh. Paint
 * makes a picture from a function of the position, Cut runs the whole computation on it, and the
 * tests compare the result with numbers worked out by hand. Two coordinate ranges meet here:
 * BuildCutoutOutline and LineHitsOpaque work from 0 to 1 across the picture, whereas the pivot and
 * the outline kept in a CCutoutGeometry use -1 to 1. A test that mixes them has to convert first.
 */
#include "assets/CutoutGeometry.h"
#include "gl/KivImage.h"
#include "math/Scalar.h"
#include "tests/support/VectorMatchers.h"

#include <algorithm>
#include <functional>

namespace
{

// Asks alphaAt for the centre of each pixel as a share of the picture's size: in a picture 4 wide,
// column 0 is asked at 0.125 and column 3 at 0.875. A shape given this way keeps its proportions
// at any resolution. The colour channels are not written here, so no test may rely on them.
KivImage Paint(int width, int height, const std::function<int(KivVector2)>& alphaAt)
{
    KivImage image;
    image.Allocate(width, height, 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            image.GetPixel(x, y)[3] = alphaAt({(x + 0.5f) / width, (y + 0.5f) / height});
        }
    }
    return image;
}

// Returns by value, so a test that needs only the mesh copies it out of the temporary, and one
// that keeps references into the geometry holds the geometry in a variable.
CCutoutGeometry Cut(const KivImage& image, const SCutoutSettings& settings)
{
    CCutoutGeometry cutout;
    cutout.Compute(image, settings);
    return cutout;
}

// Two steps each way leave just the corners of one rectangle: four vertices and two triangles.
const SCutoutSettings c_sQuad{
    .m_eType = ECutoutType::Grid, .m_iWidthSteps = 2, .m_iHeightSteps = 2, .m_fPivotX = 0.0f};

} // namespace

// Alpha 11 counts as opaque and alpha 10, further down, as clear, so the two pictures pin the
// threshold from both sides.
TEST(Cutout, AnOpaquePictureGivesOneQuadAndAClearOneNothing)
{
    const CCutoutGeometry cutout = Cut(Paint(256, 256, [](KivVector2) { return 11; }), c_sQuad);
    const SMeshGeometry& mesh = cutout.GetMesh().Lods[0];
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    EXPECT_EQ(mesh.Indices.size(), 6u);
    EXPECT_EQ(mesh.Vertices.front().TexCoord, KivVector2());
    // The far corner lies at the index of the last pixel, not at the picture's edge: 255 / 256 =
    // 0.99609375.
    EXPECT_EQ(mesh.Vertices.back().TexCoord, KivVector2(255, 255) / 256.0f);
    EXPECT_TRUE(IsNear(mesh.Vertices[0].Tangent, c_vecUnitY));
    EXPECT_TRUE(IsNear(mesh.Vertices[0].Binormal, c_vecUnitX));
    // The covered share of the picture, 0.99609375 squared.
    EXPECT_NEAR(cutout.GetCoverage(), 0.992203f, 1e-6f);

    SMeshGeometry level;
    cutout.CopyToMesh(level);
    // In the range from -1 to 1 the quad is 2 * 255 / 256 = 1.9921875 wide. The copy is fitted to
    // a width of 1 and keeps the old width as its scale.
    EXPECT_FLOAT_EQ(level.OrigScale, 1.9921875f);
    EXPECT_FLOAT_EQ(level.Vertices.back().Position.x - level.Vertices.front().Position.x, 1.0f);

    EXPECT_TRUE(Cut(Paint(16, 16, [](KivVector2) { return 10; }), c_sQuad).IsEmpty());
    // An image that was never allocated has no pixels to look at and must give an empty result
    // too.
    EXPECT_TRUE(Cut(KivImage(), c_sQuad).IsEmpty());
}

TEST(Cutout, AnAdaptiveOutlineHugsADiscWithoutCuttingIt)
{
    const KivImage disc = Paint(128, 128,
                                [](KivVector2 at) {
                                    return at.Distance({0.5f, 0.5f}) < 0.3f ? 255 : 0;
                                });
    // Eight lines that touch a circle of radius 0.3 meet 0.3 / cos(22.5 degrees), about 0.325,
    // from its centre. The limit of 0.4 leaves room for whole pixels, yet the corners of a square
    // around the disc, at 0.424, would fail it.
    const std::vector<KivVector2> points = BuildCutoutOutline(disc, {.m_iCorners = 8}).m_vPoints;
    ASSERT_EQ(points.size(), 8u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        // The remainder joins the last point to the first, so the closing edge is tested as well.
        EXPECT_FALSE(LineHitsOpaque(disc, points[i], points[(i + 1) % points.size()]));
        EXPECT_LT(points[i].Distance({0.5f, 0.5f}), 0.4f);
    }

    const CCutoutGeometry dome =
        Cut(disc, {.m_eCenter = ECutoutCenter::MeshCenter, .m_iCorners = 8});
    // The centre is one more point beside the eight corners.
    EXPECT_EQ(dome.GetOutline().m_vPoints.size(), 9u);
    // The disc covers about 0.283 of the picture and the tightest octagon around it 0.298.
    EXPECT_NEAR(dome.GetCoverage(), 0.31f, 0.03f);
}

TEST(Cutout, AGridStaysWithinTheBoundsBetweenSeparateShapes)
{
    // Two bars, one at each end of the picture, span x from 0.25 to 0.75 and leave the rows
    // between y = 0.1 and y = 0.9 clear. The points in those empty rows must still keep to the
    // bars' width.
    const KivImage blobs =
        Paint(64, 64,
              [](KivVector2 at)
              { return std::abs(at.x - 0.5f) < 0.25f && std::abs(at.y - 0.5f) > 0.4f ? 255 : 0; });
    const SCutoutOutline outline =
        BuildCutoutOutline(blobs, {.m_eType = ECutoutType::Grid, .m_iHeightSteps = 12});
    EXPECT_LT(outline.m_vPoints.size(), 36u);
    for (const KivVector2& point : outline.m_vPoints)
    {
        EXPECT_NEAR(point.x, 0.5f, 0.25f);
    }

    // An inner column stops the outer one on its own, wherever it stands.
    const SCutoutOutline toPivot = BuildCutoutOutline(blobs, {.m_eType = ECutoutType::Grid,
                                                              .m_eCenter = ECutoutCenter::Pivot,
                                                              .m_iHeightSteps = 12,
                                                              .m_fPivotX = 0.8f});
    // A pivot of 0.8 in the range from -1 to 1 is (0.8 + 1) / 2 = 0.9 across the picture, beyond
    // the shapes, which end at 0.75. A point just short of 0.9 shows a column that went towards
    // the pivot.
    EXPECT_TRUE(std::ranges::any_of(toPivot.m_vPoints, [](const KivVector2& point)
                                    { return point.x > 0.85f && point.x < 0.9f; }));
}

TEST(Cutout, BothFacesLookTheWayOfTheirNormalsInEveryOrientation)
{
    const KivImage image = Paint(32, 16, [](KivVector2) { return 255; });
    SCutoutSettings settings = c_sQuad;
    settings.m_bDoubleSided = true;
    // One counter runs through six orientations with eight mirror choices each: 13 is orientation
    // 1 with mirror 5. It is printed on failure, so the pair can be worked out from it.
    for (int choice = 0; choice < 6 * 8; ++choice)
    {
        settings.m_eOrientation = choice / 8;
        settings.m_eMirror = choice % 8;
        const SMeshGeometry mesh = Cut(image, settings).GetMesh().Lods[0];
        ASSERT_EQ(mesh.Indices.size(), 12u);
        for (size_t first = 0; first < mesh.Indices.size(); first += 3)
        {
            const auto corner = [&](int i) { return mesh.Vertices[mesh.Indices[first + i]]; };
            // The order of the corners gives this normal, and mirroring along one axis reverses
            // it. The corners' order and the stored normal therefore have to change together.
            const KivVec3 face = Cross(corner(1).Position - corner(0).Position,
                                       corner(2).Position - corner(0).Position);
            EXPECT_TRUE(IsNear(face.Normalized(), corner(0).Normal)) << choice;
        }
    }
}

TEST(Cutout, AGridBulgesAcrossItsRowsOnlyAndTheOriginStaysAtThePivot)
{
    SCutoutSettings settings = c_sQuad;
    settings.m_iWidthSteps = 3;
    settings.m_fDepth = 2.0f;
    settings.m_fPivotX = 0.5f;
    // Twice as wide as high: the shorter side spans half as much.
    const SMeshGeometry mesh =
        Cut(Paint(64, 32, [](KivVector2) { return 255; }), settings).GetMesh().Lods[0];
    // Three columns in two rows; the middle column lets the surface bend across the width.
    ASSERT_EQ(mesh.Vertices.size(), 6u);
    for (const SMeshVertex& vertex : mesh.Vertices)
    {
        // Brings the texture coordinate to the pivot's range. At the left border x = -1 lies 1.5
        // from the apex at 0.5, which makes z = 2 * (1.5 / 2.25)^2, about 0.889. The height does
        // not depend on y.
        const float x = vertex.TexCoord.x * 2.0f - 1.0f;
        const float y = vertex.TexCoord.y * 2.0f - 1.0f;
        EXPECT_FLOAT_EQ(vertex.Position.x, x - 0.5f);
        EXPECT_FLOAT_EQ(vertex.Position.y, y * 0.5f);
        // Divided by the largest squared distance from the apex, 1.5 squared, before squaring.
        EXPECT_NEAR(vertex.Position.z, 2.0f * std::pow((x - 0.5f) / 2.25f, 2.0f), 1e-5f);
    }
}

TEST(Cutout, EachPointIsScaledBeforeThePivotIsTakenOffAndEachBulgeOffsetDividedBeforeSquaring)
{
    // A picture whose shorter side does not scale by a power of two, so the orders round apart.
    const SCutoutSettings settings{
        .m_iCorners = 9, .m_fPivotX = 0.3f, .m_fPivotY = 0.7f, .m_fDepth = 2.0f};
    const CCutoutGeometry cutout =
        Cut(Paint(64, 48,
                  [](KivVector2 at) {
                      return at.Distance({0.45f, 0.55f}) < 0.3f ? 255 : 0;
                  }),
            settings);
    const std::vector<KivVector2>& points = cutout.GetOutline().m_vPoints;
    const std::vector<SMeshVertex>& vertices = cutout.GetMesh().Lods[0].Vertices;
    ASSERT_EQ(vertices.size(), points.size());

    // The longer side keeps its full range and the shorter one gets 48 / 64 = 0.75, which puts the
    // origin at (0.3, 0.525).
    const KivVector2 scale(1.0f, 0.75f);
    const KivVector2 origin(settings.m_fPivotX * scale.x, settings.m_fPivotY * scale.y);
    float farthest = 0.0f;
    // The largest squared distance from the pivot, taken before scaling. As the offsets are
    // divided by this square and not by its root, the farthest point gets a bulge of 1 / farthest:
    // 0.5 where farthest is 2.
    for (const KivVector2& point : points)
    {
        farthest = std::max(farthest, Square(point.x - settings.m_fPivotX) +
                                          Square(point.y - settings.m_fPivotY));
    }
    for (size_t i = 0; i < points.size(); ++i)
    {
        const KivVector2& point = points[i];
        const float bulge = Square((point.x - settings.m_fPivotX) / farthest) +
                            Square((point.y - settings.m_fPivotY) / farthest);
        // The comparison is exact, so the expression must keep the same order of operations as the
        // mesh. Subtracting the pivot first and scaling afterwards is equal on paper but can
        // differ in the last bit.
        EXPECT_EQ(vertices[i].Position,
                  KivVec3(point.x * scale.x - origin.x, point.y * scale.y - origin.y,
                          settings.m_fDepth * bulge))
            << i;
    }
}

TEST(Cutout, AVertexOfTrianglesWithAFlatTextureOnlyGetsNoTangentFrame)
{
    // The pivot on the lower border makes triangles whose corners lie on it, bent by the bulge.
    const SCutoutSettings settings{.m_eCenter = ECutoutCenter::Pivot,
                                   .m_iCorners = 5,
                                   .m_fPivotX = 0.0f,
                                   .m_fPivotY = -1.0f,
                                   .m_fMinTriangleArea = 0.0001f,
                                   .m_fDepth = 1.0f};
    const SMeshGeometry mesh =
        Cut(Paint(64, 64, [](KivVector2) { return 255; }), settings).GetMesh().Lods[0];

    // The mark is -1 for a vertex not met yet, 1 while all its triangles so far are flat in the
    // texture, and 0 once one is not. A 0 stays, whatever order the triangles come in.
    std::vector<int> flatOnly(mesh.Vertices.size(), -1);
    for (size_t first = 0; first < mesh.Indices.size(); first += 3)
    {
        const auto corner = [&](int i) { return mesh.Vertices[mesh.Indices[first + i]]; };
        // Without an area in the texture there is no direction in which its coordinates grow, so
        // such a triangle has no tangent to give.
        const bool flat = Cross(corner(1).TexCoord - corner(0).TexCoord,
                                corner(2).TexCoord - corner(0).TexCoord) == 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            int& mark = flatOnly[mesh.Indices[first + i]];
            mark = (mark != 0 && flat) ? 1 : 0;
        }
    }
    // Without such a vertex the loop below would pass and prove nothing about the zero frame.
    ASSERT_NE(std::ranges::count(flatOnly, 1), 0);
    for (size_t i = 0; i < mesh.Vertices.size(); ++i)
    {
        EXPECT_EQ(flatOnly[i] == 1, mesh.Vertices[i].Tangent == KivVec3()) << i;
        EXPECT_EQ(flatOnly[i] == 1, mesh.Vertices[i].Binormal == KivVec3()) << i;
    }
}

TEST(Cutout, TrianglesBelowTheSmallestAreaLeaveTheMeshThoughTheyCoverTheShape)
{
    // The two halves of the quad over an opaque picture are 1.984 units each.
    const KivImage opaque = Paint(256, 256, [](KivVector2) { return 255; });
    // The first limit lies below the area of a half and keeps both, the second lies above it and
    // drops both.
    for (const auto& [smallest, indices] : {std::pair(1.9f, 6u), std::pair(2.0f, 0u)})
    {
        SCutoutSettings settings = c_sQuad;
        settings.m_fMinTriangleArea = smallest;
        const CCutoutGeometry cutout = Cut(opaque, settings);
        EXPECT_EQ(cutout.GetMesh().Lods[0].Indices.size(), indices) << smallest;
        // Only the mesh's index list shrinks. The vertices stay though no triangle uses them, and
        // the outline keeps its own triangles.
        EXPECT_EQ(cutout.GetMesh().Lods[0].Vertices.size(), 4u);
        EXPECT_EQ(cutout.GetOutline().m_vTriangles.size(), 6u);
    }
}

TEST(Cutout, AnOutlineOnALargePictureStillSurroundsTheShape)
{
    const KivImage disc = Paint(2048, 2048,
                                [](KivVector2 at) {
                                    return at.Distance({0.5f, 0.5f}) < 0.3f ? 255 : 0;
                                });
    const CCutoutGeometry cutout = Cut(disc, {.m_iCorners = 8});
    EXPECT_GT(cutout.GetCoverage(), 0.28f);
    const std::vector<KivVector2>& points = cutout.GetOutline().m_vPoints;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Takes the outline from its range of -1 to 1 back to the 0 to 1 that LineHitsOpaque
        // expects: 0.2 becomes 0.6.
        const auto toPicture = [](const KivVector2& point)
        { return (point + KivVector2(1.0f, 1.0f)) / 2.0f; };
        EXPECT_FALSE(
            LineHitsOpaque(disc, toPicture(points[i]), toPicture(points[(i + 1) % points.size()])));
    }
}

TEST(Cutout, ALineLooksAtOnePixelAStepAndNeverAtTheRightEnd)
{
    // Two 8 by 8 pictures: opaque pixels along the falling diagonal, and the single pixel (5, 2).
    KivImage diagonal;
    diagonal.Allocate(8, 8, 4);
    for (int i = 0; i < 8; ++i)
    {
        // These are the pixels with x + y = 7. The line from (1, 1) to (7, 7) looks at (3, 3) and
        // then (4, 4), whose sums are 6 and 8, and so misses them. The one along row 2 meets (5,
        // 2).
        diagonal.GetPixel(i, 7 - i)[3] = 255;
    }
    KivImage single;
    single.Allocate(8, 8, 4);
    single.GetPixel(5, 2)[3] = 255;
    // Dividing by 8 is exact for these whole numbers, so they name a pixel without rounding.
    const auto at = [](float x, float y) { return KivVector2(x, y) / 8.0f; };

    struct SCase
    {
        const char* m_pName;
        // A reference, so the picture has to outlive the table.
        const KivImage& m_cImage;
        KivVector2 m_vFrom;
        KivVector2 m_vTo;
        bool m_bHits;
    };
    // The pixel at the right end is left out whichever way a line is drawn, and a line within one
    // pixel takes no step at all. In the last case column 8 lies outside 0 to 7: with rows stored
    // end to end, (8, 6) would be read as (0, 7), which is opaque.
    for (const SCase& test : {
             SCase{"slips between (3, 4) and (4, 3)", diagonal, at(1, 1), at(7, 7), false},
             SCase{"crosses the diagonal on a pixel", diagonal, at(0, 2), at(7, 2), true},
             SCase{"ends on the pixel", single, at(0, 2), at(5, 2), false},
             SCase{"ends on it, drawn the other way", single, at(5, 2), at(0, 2), false},
             SCase{"starts on the pixel", single, at(5, 2), at(7, 2), true},
             SCase{"lies within the pixel", single, at(5.1f, 2.1f), at(5.4f, 2.4f), false},
             SCase{"runs up the column past the right edge", diagonal, at(8, 0), at(8, 8), false},
         })
    {
        EXPECT_EQ(LineHitsOpaque(test.m_cImage, test.m_vFrom, test.m_vTo), test.m_bHits)
            << test.m_pName;
    }
}
