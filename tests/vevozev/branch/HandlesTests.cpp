#include "model/TreeModel.h"
#include "nodes/ManipulatorHandle.h"
#include "tests/vevozev/branch/SpineFixture.h"

namespace
{

class Handles : public CSpineTest
{
protected:
    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST_F(Handles, ForcesComeAndGoWithTheOwnHandlesOfTheNode)
{
    AddCeiling(30.0f, ECollideAction::None, m_cTrunk);
    AddCeiling(40.0f, ECollideAction::None, m_cTrunk);
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    ASSERT_EQ(node.GetForceProperties().size(), 2u);

    // Each key press steps on to the next set, and every other set shows none.
    for (const size_t expected : {5u + 2u, 0u, 5u + 2u})
    {
        std::vector<SManipulatorHandle> handles;
        node.CollectManipulatorHandles(handles);
        EXPECT_EQ(handles.size(), expected);
        m_cModel.BumpHandleRevision();
    }
}

// Building refills the handles once after each compute of the node, and no more often.
TEST_F(Handles, AreRefilledOnlyAfterTheNodeWasComputed)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    std::vector<SManipulatorHandle> handles;
    node.CollectManipulatorHandles(handles);
    ASSERT_EQ(handles.size(), 5u);

    const auto refilled = [&]
    {
        handles.front().m_fSize = 0.0f;
        node.BuildManipulatorHandles(handles);
        return handles.front().m_fSize > 0.0f;
    };
    EXPECT_FALSE(refilled());
    node.MarkDirty();
    Compute();
    EXPECT_TRUE(refilled());
    EXPECT_FALSE(refilled());

    // Slots that are gone are not filled, and that is no fault: they are filled once they are back.
    node.MarkDirty();
    Compute();
    std::vector<SManipulatorHandle> none;
    node.BuildManipulatorHandles(none);
    EXPECT_THAT(m_cApp.Messages(), testing::IsEmpty());
    EXPECT_TRUE(refilled());
}

} // namespace
