/*
 * Checks how texture coordinates of separate parts are gathered into regions and laid out in one
 * atlas. Regions are added first, then LayOut places them all, and only then can a skin's
 * coordinates be remapped, with the same mode, object, part and material that added it. The skins
 * are flat squares, so the expected areas and proportions can be worked out by hand.
 */
#include "model/UnwrapMap.h"
#include "nodes/Skin.h"
#include "scene/KivLight.h"

#include <gtest/gtest.h>

namespace
{

/// A square of side `size` whose texture coordinates span the rectangle.
CSkin MakeSquare(float size, const KivVector2& minUv, const KivVector2& maxUv)
{
    CSkin skin;
    skin.ReserveVertices(4);
    for (int i = 0; const KivVector2& corner : {KivVector2{0, 0}, {1, 0}, {1, 1}, {0, 1}})
    {
        SSkinVertex& vertex = skin.GetVertex(i++);
        vertex.m_vPosition = {corner.x * size, corner.y * size, 0.0f};
        vertex.m_vTexcoord = {Lerp(minUv.x, maxUv.x, corner.x), Lerp(minUv.y, maxUv.y, corner.y)};
    }
    skin.SetQuads(std::array{0, 1, 2, 3}, false);
    return skin;
}

SUnwrapMaterial SquareTexture(int)
{
    return {{128.0f, 128.0f}};
}

// The bounds lie flat at z = 0, so that box tests can serve for rectangles.
KivBox TexCoordBounds(const CSkin& skin)
{
    KivBox bounds;
    for (const SSkinVertex& vertex : skin.GetVertices())
    {
        bounds.Extend(KivVec3{vertex.m_vTexcoord.x, vertex.m_vTexcoord.y, 0.0f});
    }
    return bounds;
}

} // namespace

TEST(UnwrapMap, PartsOfOneMaterialShareARegionInTheFirstTile)
{
    CUnwrapMap map;
    // Whole tiles are taken off: 3.25 to 3.75 becomes 0.25 to 0.75, and -0.5 to -0.25 becomes 0.5
    // to 0.75. Joined with the second square's 0.5 to 1.5 and 0 to 0.5, that gives the expected
    // corners.
    CSkin first = MakeSquare(2.0f, {3.25f, -0.5f}, {3.75f, -0.25f});
    CSkin second = MakeSquare(1.0f, {0.5f, 0.0f}, {1.5f, 0.5f});
    AddUnwrapRegion(EUnwrapMode::PerMaterial, map, nullptr, first, 0, 7, {}, false);
    AddUnwrapRegion(EUnwrapMode::PerMaterial, map, nullptr, second, 1, 7, {}, false);
    AddUnwrapRegion(EUnwrapMode::None, map, nullptr, second, 2, 8, {}, false);

    ASSERT_EQ(map.GetRegions().size(), 1);
    EXPECT_EQ(map.GetRegions()[0].m_vMinUv, (KivVector2{0.25f, 0.0f}));
    EXPECT_EQ(map.GetRegions()[0].m_vMaxUv, (KivVector2{1.5f, 0.75f}));
    // The first square's 2 * 2; the second's area of 1 is neither added to it nor put in its
    // place.
    EXPECT_EQ(map.GetRegions()[0].m_fSurfaceArea, 4.0f);
}

TEST(UnwrapMap, GivesEveryPartRoomOfItsOwnEvenOneWithoutExtent)
{
    const KivLight object;
    std::vector<CSkin> skins = {MakeSquare(4.0f, {0, 0}, {1, 3}), MakeSquare(1.0f, {0, 0}, {2, 1}),
                                MakeSquare(1.0f, {0.5f, 0}, {0.5f, 1}),
                                MakeSquare(0.0f, {0, 0}, {0, 0})};

    CUnwrapMap map;
    for (int part = 0; CSkin & skin : skins)
    {
        AddUnwrapRegion(EUnwrapMode::PerPart, map, &object, skin, part++, 1, {}, false);
    }
    map.LayOut({}, SquareTexture);

    std::vector<KivBox> placed;
    for (int part = 0; CSkin & skin : skins)
    {
        RemapTexCoordsToRegion(EUnwrapMode::PerPart, map, &object, skin, part++, 1);
        const KivBox bounds = TexCoordBounds(skin);
        const KivBox atlas{{}, {1.0f, 1.0f, 0.0f}};
        EXPECT_TRUE(atlas.Contains(bounds.m_vecMin) && atlas.Contains(bounds.m_vecMax)) << part;
        // Compares with the parts placed so far, which covers each pair once.
        EXPECT_TRUE(std::ranges::none_of(placed, std::bind_front(&KivBox::Overlaps, bounds)));
        placed.push_back(bounds);
    }
}

TEST(UnwrapMap, NarrowsTheAtlasToWhatIsUsed)
{
    CUnwrapMap map;
    CSkin strip = MakeSquare(1.0f, {0, 0}, {1, 5});
    AddUnwrapRegion(EUnwrapMode::PerMaterial, map, nullptr, strip, 0, 1, {}, false);

    SUnwrapSettings settings;
    settings.MaintainUV = true;
    map.LayOut(settings, SquareTexture);
    // At the full height of 2048 a strip of 1 to 5 is about 410 pixels wide, and 512 is the next
    // power of two.
    EXPECT_EQ(map.GetAtlasWidth(), 512);
    const KivVector2 size = map.GetRegions()[0].m_vSize;
    EXPECT_NEAR(size.x * 512.0f * 5.0f, size.y * 2048.0f, 1.0f);
}

// A region narrower than half a pixel still leaves a column to bake into.
TEST(UnwrapMap, NarrowsTheAtlasToOnePixelAtLeast)
{
    CUnwrapMap map;
    CSkin strip = MakeSquare(1.0f, {0, 0}, {1, 5000});
    AddUnwrapRegion(EUnwrapMode::PerMaterial, map, nullptr, strip, 0, 1, {}, false);

    SUnwrapSettings settings;
    settings.TextureSize = 256;
    settings.MaintainUV = true;
    map.LayOut(settings, SquareTexture);
    // 256 / 5000 is about 0.05 of a pixel. The size is a fraction of the narrowed atlas, so a
    // value below 1 confirms that the strip is thinner than the single column kept.
    ASSERT_LT(map.GetRegions()[0].m_vSize.x, 1.0f);
    EXPECT_EQ(map.GetAtlasWidth(), 1);
}
