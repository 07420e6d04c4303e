#include "assets/CutoutGeometry.h"
#include "gl/KivImage.h"
#include "math/Scalar.h"
#include "tests/support/VectorMatchers.h"

#include <array>
#include <functional>
#include <limits>

namespace
{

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

CCutoutGeometry Cut(const KivImage& image, const SCutoutSettings& settings)
{
    CCutoutGeometry cutout;
    cutout.Compute(image, settings);
    return cutout;
}

const SCutoutSettings c_sQuad{
    .m_eType = ECutoutType::Grid, .m_iWidthSteps = 2, .m_iHeightSteps = 2, .m_fPivotX = 0.0f};

} // namespace

TEST(Cutout, AnOpaquePictureGivesOneQuadAndAClearOneNothing)
{
    const CCutoutGeometry cutout = Cut(Paint(256, 256, [](KivVector2) { return 11; }), c_sQuad);
    const SMeshGeometry& mesh = cutout.GetMesh().Lods[0];
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    EXPECT_EQ(mesh.Indices.size(), 6u);
    EXPECT_EQ(mesh.Vertices.front().TexCoord, KivVector2());
    EXPECT_EQ(mesh.Vertices.back().TexCoord, KivVector2(255, 255) / 256.0f);
    EXPECT_TRUE(IsNear(mesh.Vertices[0].Tangent, c_vecUnitY));
    EXPECT_TRUE(IsNear(mesh.Vertices[0].Binormal, c_vecUnitX));
    EXPECT_NEAR(cutout.GetCoverage(), 0.992203f, 1e-6f);

    SMeshGeometry level;
    cutout.CopyToMesh(level);
    EXPECT_FLOAT_EQ(level.OrigScale, 1.9921875f);
    EXPECT_FLOAT_EQ(level.Vertices.back().Position.x - level.Vertices.front().Position.x, 1.0f);

    EXPECT_TRUE(Cut(Paint(16, 16, [](KivVector2) { return 10; }), c_sQuad).IsEmpty());
    EXPECT_TRUE(Cut(KivImage(), c_sQuad).IsEmpty());
}

TEST(Cutout, AnAdaptiveOutlineHugsADiscWithoutCuttingIt)
{
    const KivImage disc = Paint(128, 128,
                                [](KivVector2 at) {
                                    return at.Distance({0.5f, 0.5f}) < 0.3f ? 255 : 0;
                                });
    const std::vector<KivVector2> points = BuildCutoutOutline(disc, {.m_iCorners = 8}).m_vPoints;
    ASSERT_EQ(points.size(), 8u);
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_FALSE(LineHitsOpaque(disc, points[i], points[(i + 1) % points.size()]));
        EXPECT_LT(points[i].Distance({0.5f, 0.5f}), 0.4f);
    }

    const CCutoutGeometry dome =
        Cut(disc, {.m_eCenter = ECutoutCenter::MeshCenter, .m_iCorners = 8});
    EXPECT_EQ(dome.GetOutline().m_vPoints.size(), 9u);
    EXPECT_NEAR(dome.GetCoverage(), 0.31f, 0.03f);
}

TEST(Cutout, AGridStaysWithinTheBoundsBetweenSeparateShapes)
{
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
}

TEST(Cutout, BothFacesLookTheWayOfTheirNormalsInEveryOrientation)
{
    const KivImage image = Paint(32, 16, [](KivVector2) { return 255; });
    SCutoutSettings settings = c_sQuad;
    settings.m_bDoubleSided = true;
    for (int choice = 0; choice < 6 * 8; ++choice)
    {
        settings.m_eOrientation = choice / 8;
        settings.m_eMirror = choice % 8;
        const SMeshGeometry mesh = Cut(image, settings).GetMesh().Lods[0];
        ASSERT_EQ(mesh.Indices.size(), 12u);
        for (size_t first = 0; first < mesh.Indices.size(); first += 3)
        {
            const auto corner = [&](int i) { return mesh.Vertices[mesh.Indices[first + i]]; };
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
    ASSERT_EQ(mesh.Vertices.size(), 6u);
    for (const SMeshVertex& vertex : mesh.Vertices)
    {
        const float x = vertex.TexCoord.x * 2.0f - 1.0f;
        const float y = vertex.TexCoord.y * 2.0f - 1.0f;
        EXPECT_FLOAT_EQ(vertex.Position.x, x - 0.5f);
        EXPECT_FLOAT_EQ(vertex.Position.y, y * 0.5f);
        // Divided by the largest squared distance from the apex, 1.5 squared, before squaring.
        EXPECT_NEAR(vertex.Position.z, 2.0f * std::pow((x - 0.5f) / 2.25f, 2.0f), 1e-5f);
    }
}

namespace
{

/// How far, in pixels, the middle of the opaque pixel farthest off the mesh lies from it.
float FarthestOffMesh(const KivImage& image, const SMeshGeometry& mesh)
{
    const KivVector2 size(static_cast<float>(image.GetWidth()),
                          static_cast<float>(image.GetHeight()));
    float farthest = 0.0f;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.GetPixel(x, y)[3] <= 10)
            {
                continue;
            }
            const KivVector2 middle(x + 0.5f, y + 0.5f);
            float nearest = std::numeric_limits<float>::max();
            for (size_t first = 0; first + 2 < mesh.Indices.size() && nearest > 0.0f; first += 3)
            {
                std::array<KivVector2, 3> corners;
                for (size_t i = 0; i < 3; ++i)
                {
                    const KivVector2& uv = mesh.Vertices[mesh.Indices[first + i]].TexCoord;
                    corners[i] = {uv.x * size.x, uv.y * size.y};
                }
                const float turn = Cross(corners[1] - corners[0], corners[2] - corners[0]);
                bool inside = true;
                for (size_t i = 0; i < 3; ++i)
                {
                    const KivVector2& from = corners[i];
                    const KivVector2 edge = corners[(i + 1) % 3] - from;
                    inside = inside && Cross(edge, middle - from) * turn >= 0.0f;
                    const float along = std::clamp(
                        SafeRatio(Dot(middle - from, edge), edge.LengthSquared()), 0.0f, 1.0f);
                    nearest = std::min(nearest, middle.Distance(from + edge * along));
                }
                nearest = inside ? 0.0f : nearest;
            }
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

} // namespace

TEST(Cutout, TheMeshKeepsEveryOpaquePixelWithinAPixel)
{
    using Shape = std::function<int(KivVector2)>;
    const std::pair<const char*, Shape> shapes[] = {
        // A thin twig that runs diagonally off a leaf, as in a picture of a tree.
        {"leaf on a twig",
         [](KivVector2 at)
         {
             const bool leaf = at.Distance({0.45f, 0.4f}) < 0.2f;
             const bool twig = std::abs(at.x - at.y) < 0.006f && at.x > 0.5f && at.x < 0.9f;
             return leaf || twig ? 255 : 0;
         }},
        // A leaf and a seed well away from it, which a contracting outline could pass over.
        {"leaf and seed",
         [](KivVector2 at) {
             return at.Distance({0.4f, 0.4f}) < 0.2f || at.Distance({0.85f, 0.8f}) < 0.02f ? 255
                                                                                           : 0;
         }},
        // Two leaves apart, whose grid narrows to slivers between them.
        {"two leaves",
         [](KivVector2 at) {
             return at.Distance({0.3f, 0.35f}) < 0.2f || at.Distance({0.7f, 0.65f}) < 0.15f ? 255
                                                                                            : 0;
         }},
    };
    const SCutoutSettings adaptive{
        .m_eCenter = ECutoutCenter::MeshCenter, .m_fPivotX = 0.0f, .m_fPivotY = -1.0f};
    SCutoutSettings grid = adaptive;
    grid.m_eType = ECutoutType::Grid;
    grid.m_iWidthSteps = 5;
    grid.m_iHeightSteps = 5;
    for (const auto& [name, shape] : shapes)
    {
        for (const int side : {64, 128, 256})
        {
            const KivImage image = Paint(side, side, shape);
            for (const SCutoutSettings& settings : {adaptive, grid})
            {
                const CCutoutGeometry cutout = Cut(image, settings);
                EXPECT_LE(FarthestOffMesh(image, cutout.GetMesh().Lods[0]), 1.0f)
                    << name << ", " << side << " pixels, type "
                    << static_cast<int>(settings.m_eType);
            }
        }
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
        const auto toPicture = [](const KivVector2& point)
        { return (point + KivVector2(1.0f, 1.0f)) / 2.0f; };
        EXPECT_FALSE(
            LineHitsOpaque(disc, toPicture(points[i]), toPicture(points[(i + 1) % points.size()])));
    }
}

TEST(Cutout, ALineSeesAThinDiagonalThatCrossesItAndThePixelsAtItsEnds)
{
    KivImage image;
    image.Allocate(8, 8, 4);
    for (int i = 0; i < 8; ++i)
    {
        image.GetPixel(i, 7 - i)[3] = 255;
    }
    const float pixel = 1.0f / 8.0f;
    // From the middle of pixel (0, 0) to that of (6, 6): between (3, 4) and (4, 3), never on them.
    EXPECT_TRUE(LineHitsOpaque(image, {0.5f * pixel, 0.5f * pixel}, {6.5f * pixel, 6.5f * pixel}));

    KivImage single;
    single.Allocate(8, 8, 4);
    single.GetPixel(5, 2)[3] = 255;
    EXPECT_TRUE(LineHitsOpaque(single, {0.0f, 2.0f * pixel}, {5.0f * pixel, 2.0f * pixel}));
    EXPECT_FALSE(LineHitsOpaque(single, {0.0f, 2.0f * pixel}, {4.0f * pixel, 2.0f * pixel}));
}
