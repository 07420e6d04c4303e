/*
 * Checks that leaf collision culls and restores proxies as a whole, also when the user cancels
 * midway. A field is filled with proxies, their culled flags are set by hand, and the flags are
 * compared as one list after each call. The test application's progress settings decide whether
 * and when a cancel happens.
 */
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/TriangleMesh.h"
#include "zone/ZoneNode.h"

#include <gmock/gmock.h>

namespace
{

/// Forty proxies crowded on a small field.
class ProxyCulling : public testing::Test, protected CModelFixture
{
protected:
    ProxyCulling()
    {
        // The mesh has to be assigned and taken up by the zone before the compute, which places
        // the proxies on it.
        CZoneNode::AssignMeshToGenerator(
            AddTriangleMesh(m_cModel, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}), m_cZone);
        m_cZone.UpdateIfPending();
        Set(m_cProxies, "Collision:Allow", true);
        Compute();
    }

    std::vector<bool> CulledFlags() const
    {
        std::vector<bool> flags;
        for (const CNode* proxy : m_cProxies.GetNodes())
        {
            flags.push_back(proxy->IsCulled());
        }
        return flags;
    }

    CGenerator& m_cZone = SetCount(Add("Zone", Tree()), 1);
    CGenerator& m_cProxies = SetCount(Add("Proxy", m_cZone), 40);
};

} // namespace

TEST_F(ProxyCulling, ACancelLeavesEveryProxyCulledUntilARestore)
{
    ASSERT_EQ(m_cProxies.GetNodes().size(), 40U);
    // Starts from a mixed state, with 14 proxies culled and one deleted, so that a uniform result
    // must come from the call itself.
    for (size_t i = 0; i < 40; i += 3)
    {
        m_cProxies.GetNodes()[i]->SetCulled(true);
    }
    m_cProxies.GetNodes()[7]->MarkDeleted();

    m_cApp.m_bCancelProgress = true;
    m_cModel.GetLeafCollision().CullProxies();
    EXPECT_EQ(CulledFlags(), std::vector<bool>(40, true));
    m_cApp.m_bCancelProgress = false;
    m_cModel.GetLeafCollision().RestoreProxies();
    EXPECT_EQ(CulledFlags(), std::vector<bool>(40, false));

    // Proxies never crowd each other out; only one that has no place stays culled.
    m_cModel.GetLeafCollision().CullProxies();
    std::vector<bool> expected(40, false);
    // Proxy 7 was marked deleted above. The restore cleared its flag as well, but culling sets it
    // again.
    expected[7] = true;
    EXPECT_EQ(CulledFlags(), expected);
}

// Every proxy reports its own step; the one whose step is cancelled is still restored.
TEST_F(ProxyCulling, ARestoreStopsAfterTheStepThatWasCancelled)
{
    for (CNode* proxy : m_cProxies.GetNodes())
    {
        proxy->SetCulled(true);
    }
    int steps = 0;
    // The cancel is raised during the second step only, so two proxies are restored.
    m_cApp.m_fnDuringProgress = [&] { m_cApp.m_bCancelProgress = ++steps == 2; };
    m_cModel.GetLeafCollision().RestoreProxies();
    // The callback refers to a local counter and must not outlast this test.
    m_cApp.m_fnDuringProgress = nullptr;
    m_cApp.m_bCancelProgress = false;

    std::vector<bool> expected(40, true);
    expected[0] = false;
    expected[1] = false;
    EXPECT_EQ(CulledFlags(), expected);
    EXPECT_EQ(steps, 2);
}
