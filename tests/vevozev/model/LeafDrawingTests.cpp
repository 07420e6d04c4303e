/*
 * Draws one leaf card from three horizontal directions and checks that pixels either side of its
 * position differ from the background.
 */
#include "leaf/LeafNode.h"
#include "tests/vevozev/model/DrawingFixture.h"

TEST_F(CDrawingTest, ALeafCardShowsItsFaceFromEverySide)
{
    CGenerator& trunk = AddTrunk();
    CGenerator& leaves = SetCount(Add("Leaf", trunk), 1);
    SetConstant(leaves, "Placement:Angle", 0.5f);
    SetConstant(leaves, "Placement:Min distance", 15.0f);
    leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    Compute();

    const KivVec3 position = Node<CLeafNode>(leaves).GetLeafPosition();
    // None may be parallel to Z, or the cross products below become zero and both samples land on
    // the leaf position itself.
    for (const KivVec3& direction : {c_vecUnitX, c_vecUnitY, -c_vecUnitY})
    {
        LookAt(position, direction, 5.0f);
        DrawFrame();
        const SPixel background = PixelAt(position + c_vecUnitZ * 4.5f);
        // For direction X the cross product is -Y, so the samples sit 1.2 units sideways.
        EXPECT_NE(PixelAt(position + Cross(direction, c_vecUnitZ) * 1.2f), background);
        EXPECT_NE(PixelAt(position - Cross(direction, c_vecUnitZ) * 1.2f), background);
    }
}
