// The collision objects and the meshes that are made from a model's geometry.

#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "model/BoundingSpheres.h"
#include "model/CollisionPrimitives.h"
#include "model/MeshFromSelection.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/support/ListingView.h"
#include "tests/vevozev/zone/ZoneFixture.h"

namespace
{

/// Makes a listing view the application's active display system while it lives.
class CActiveView
{
public:
    // The body runs after the members are built, so the address it hands out is that of a finished
    // view.
    explicit CActiveView(CModelApp& app) : m_rApp(app) { m_rApp.m_pActiveDisplaySystem = &m_sView; }
    // Goes back to no view rather than to an earlier one, so two of these must not overlap.
    ~CActiveView() { m_rApp.m_pActiveDisplaySystem = nullptr; }
    // A copy would clear the application's pointer on its own destruction while the first view is
    // still in use.
    CActiveView(const CActiveView&) = delete;
    CActiveView& operator=(const CActiveView&) = delete;

    const std::set<KivDisplayObject*>& GetObjects() const { return m_sView.m_setObjects; }

private:
    CModelApp& m_rApp;
    SListingView m_sView;
};

// Tries each pair and keeps the cheapest, where the cost is the squared distance of the centers
// minus both radii: centers 6 apart with radii 1 and 3 cost 36 - 4 = 32. The first index is the
// lower one. Fewer than two spheres give {0, 0}, so the caller has to make sure that there is a
// pair.
std::pair<size_t, size_t> FindNearestPair(const std::vector<SLeafSphere>& spheres)
{
    std::pair<size_t, size_t> best;
    float least = FLT_MAX;
    for (size_t first = 0; first < spheres.size(); ++first)
    {
        for (size_t second = first + 1; second < spheres.size(); ++second)
        {
            const KivVec3 gap = spheres[second].m_vecCenter - spheres[first].m_vecCenter;
            const float cost =
                Dot(gap, gap) - (spheres[first].m_fRadius + spheres[second].m_fRadius);
            // Strictly less, so that the earliest of equally cheap pairs wins. The merge under
            // test has to settle ties the same way.
            if (cost < least)
            {
                least = cost;
                best = {first, second};
            }
        }
    }
    return best;
}

} // namespace

TEST(MergeSpheres, AgreesWithSearchingAllPairsEachTime)
{
    // Along x the spheres cover -1 to 1 and 3 to 9, so the one around both runs from -1 to 9:
    // center 4, radius 5.
    const SLeafSphere both = MergeSpheres({{{0, 0, 0}, 1.0f}, {{6, 0, 0}, 3.0f}}, 1).at(0);
    EXPECT_EQ(both.m_vecCenter, KivVec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(both.m_fRadius, 5.0f);

    // On a grid, so that there are ties.
    CRandomStream random(5);
    const auto draw = [&] { return std::floor(random.Range(0.0f, 6.0f)); };
    std::vector<SLeafSphere> expected(120);
    // The inner braces evaluate from left to right, which keeps the order of the draws fixed.
    std::ranges::generate(expected, [&] { return SLeafSphere{{draw(), draw(), draw()}, 1.0f}; });

    const std::vector<SLeafSphere> merged = MergeSpheres(expected, 7);
    // Replays the merge one pair at a time, in 113 rounds from 120 spheres down to 7.
    while (expected.size() > 7)
    {
        const auto [first, second] = FindNearestPair(expected);
        // The joined sphere takes the place of the first, and the second is erased. As the first
        // index is the lower one, the erasure does not shift the joined sphere, and the list keeps
        // the order that the comparison below relies on.
        expected[first] = MergeSpheres({expected[first], expected[second]}, 1).front();
        expected.erase(expected.begin() + second);
    }
    EXPECT_TRUE(std::ranges::equal(merged, expected, {}, &SLeafSphere::m_vecCenter,
                                   &SLeafSphere::m_vecCenter));
}

TEST_F(CZoneTest, CollisionSpheresReplaceTheOldObjectsAndSkipEmptyForces)
{
    AddMeshZone(c_vFieldAndSlope);
    CForceObject& force = *CreateForceObject(&m_cModel);
    // A mesh force that is included in the model but was given no mesh: it must not yield a sphere
    // of its own.
    Set(force, "Force:Type", FT_MESH);
    Set(force, "Mesh:Include in model", true);
    CCollisionObject* const old = CreateCollisionObject(&m_cModel);
    Compute();

    m_cApp.m_vUndoSteps.clear();
    // Without an active display system nothing may change, so the old object has to stay.
    GenerateCollisionPrimitives(m_cModel);
    EXPECT_THAT(m_cModel.GetCollisionObjects(), testing::ElementsAre(old)) << "without a view";
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());

    const CActiveView view(m_cApp);
    m_cApp.m_iSelectionChanges = 0;
    m_cApp.m_iPropertyBarRefreshes = 0;
    GenerateCollisionPrimitives(m_cModel);
    ASSERT_EQ(m_cModel.GetCollisionObjects().size(), 1u);
    // The old ones simply go once the bar has let go of them: no deletion is announced besides
    // the one notice at the end.
    EXPECT_EQ(m_cApp.m_iSelectionChanges, 1);
    EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, 0);
    EXPECT_EQ(m_cApp.m_vBarClears.size(), 1u);
    const CCollisionObject& sphere = *m_cModel.GetCollisionObjects().front();
    EXPECT_TRUE(view.GetObjects().contains(m_cModel.GetCollisionObjects().front()));
    EXPECT_EQ(sphere.GetName(), "Leaf Sphere 1");
    // The mesh spans 4 by 2 by 6 from the origin, so its box is centered on (2, 1, 3). The radius
    // is a quarter of the box's diagonal, about 1.87.
    EXPECT_TRUE(IsNear(sphere.GetShape().m_vecStart, KivVec3(2.0f, 1.0f, 3.0f)));
    EXPECT_NEAR(sphere.GetShape().m_fRadius, 0.5f * KivVec3(2.0f, 1.0f, 3.0f).Length(), 1e-4f);

    ASSERT_EQ(m_cApp.m_vUndoSteps.size(), 2u);
    // The removal of the old object is recorded first, the creation of the new one second.
    EXPECT_FALSE(m_cApp.m_vUndoSteps[0].m_bCreated);
    EXPECT_TRUE(m_cApp.m_vUndoSteps[1].m_bCreated);
}

TEST_F(CZoneTest, MeshFromSelectionIsReorientedAndOfUnitSize)
{
    CGenerator& zone = AddMeshZone(c_vFieldAndSlope);
    Compute();
    zone.SetSelected(false);
    EXPECT_EQ(CreateMeshAsset(m_cModel, {}), -1);
    EXPECT_TRUE(m_cApp.Printed("No selected geometry"));

    // The corner is where vertex 3, at (2, 0, 4) in the zone, ends up before scaling. A reflection
    // turns triangles inside out, so their winding has to be reversed with it: orientation 8
    // negates z and rewinds. The last case is mirrored but not rewound, since two reflections
    // cancel out.
    const struct
    {
        int m_iOrientation;
        int m_iMirror;
        KivVec3 m_vecCorner;
        bool m_bRewound;
    } cases[] = {{6, 0, {2, 0, 4}, false},  {7, 0, {2, 4, 0}, false},   {8, 0, {2, 0, -4}, true},
                 {3, 0, {-4, 2, 0}, false}, {4, 0, {0, -4, -2}, false}, {7, 2, {2, -4, 0}, true},
                 {1, 1, {-2, 4, 0}, false}};

    zone.SetSelected(true);
    for (const auto& [orientation, mirror, corner, rewound] : cases)
    {
        SCOPED_TRACE(testing::Message() << orientation << ", " << mirror);
        const int index = CreateMeshAsset(
            m_cModel, {.m_strName = "Copy", .m_iOrientation = orientation, .m_iMirror = mirror});
        const SMeshGeometry& geometry = m_cModel.GetAssets().GetMeshes().at(index).Lods[0];
        // The zone hands over its mesh once, not once for every pass that is asked.
        ASSERT_EQ(geometry.Vertices.size(), 6u);
        // The longest side of the 4 by 2 by 6 box. Positions are stored divided by it, so the next
        // check multiplies by 6.
        EXPECT_EQ(geometry.OrigScale, 6.0f);
        EXPECT_TRUE(IsNear(geometry.Vertices[3].Position * 6.0f, corner));
        // The first triangle starts 0, 1 as it was, or 0, 2 once rewound.
        EXPECT_EQ(geometry.Indices[1], rewound ? 2 : 1);
    }

    // Writes into the second level of an asset that already exists: its index comes back, and its
    // first level keeps the scale of 1.
    ASSERT_EQ(CreateMeshAsset(m_cModel, {.m_iReplacedIndex = 0, .m_iReplacedLod = 1}), 0);
    const SMeshAsset& replaced = m_cModel.GetAssets().GetMeshes().front();
    EXPECT_EQ(replaced.Lods[0].OrigScale, 1.0f);
    EXPECT_EQ(replaced.Lods[1].OrigScale, 6.0f);
}

TEST_F(CZoneTest, CollectionFromSelectionFollowsItsSourceAndCarriesChildren)
{
    CGenerator& source = AddMeshZone(c_vTwoFields);
    CGenerator& user = AddPlain("Zone", Tree());
    CGenerator& children = AddPlain("Proxy", user, 10);
    Compute();
    m_cModel.SetAllSelected(false, false);
    source.SetSelected(true);
    const int index = CreateMeshAsset(m_cModel, {.m_strName = "Collection", .m_bCollection = true});
    CZoneNode::AssignMeshToGenerator(m_cModel.GetAssets().GetMeshes().at(index).ID, user);
    Settle();
    // The length is the square root of the area: 1 + 3 = 4 gives 2.
    EXPECT_NEAR(Node(user).GetLength(), 2.0f, 1e-4f);

    // The collection is not made anew. A size of 3 on the source has to reach the user, whose
    // length grows from 2 to 6.
    Set(source, "Meshes:Use actual size", false);
    Set(source, "Meshes:Size", 3.0f);
    Compute();
    EXPECT_NEAR(Node(user).GetLength(), 6.0f, 1e-4f);
    EXPECT_EQ(ListPlaces(children).size(), 10u);
}

TEST_F(CZoneTest, CapsulesGoToTheLargestBranchesAndSpheresToTheLeaves)
{
    CGenerator& trunk = AddPlain("Spine", Tree());
    CGenerator& limbs = AddPlain("Spine", trunk, 4);
    AddPlain("Leaf", limbs, 10);
    Compute();
    // Makes the third limb larger than its siblings, so that it comes right after the trunk. The
    // edit takes effect with the next Compute.
    Node(limbs, 2).CreateNodeProperties().m_pSizeScalar->SetReal(3.0f);
    Compute();

    const CActiveView view(m_cApp);
    GenerateCollisionPrimitives(m_cModel);
    const std::vector<CCollisionObject*>& objects = m_cModel.GetCollisionObjects();
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[0]->GetName(), Node(trunk).GetName() + " Cylinder 1");
    EXPECT_EQ(objects[1]->GetName(), Node(limbs, 2).GetName() + " Cylinder 2");
    // Three capsules come before three spheres. Which limb gets the third capsule is left open, so
    // just its kind is checked.
    EXPECT_TRUE(objects[2]->IsCapsule());
    EXPECT_EQ(objects[5]->GetName(), "Leaf Sphere 3");
}

TEST_F(CZoneTest, MeshFromSelectionJoinsAllNodesOfTheSelectedGenerators)
{
    CGenerator& trunk = AddPlain("Spine", Tree());
    CGenerator& proxies = AddPlain("Proxy", trunk, 2);
    Compute();
    // Returns the geometry by value, because adding the next asset may move the list that holds
    // it.
    const auto copySelection = [&]
    {
        const int index = CreateMeshAsset(m_cModel, {.m_strName = "Copy"});
        return m_cModel.GetAssets().GetMeshes().at(index).Lods[0];
    };
    m_cModel.SetAllSelected(false, false);
    trunk.SetSelected(true);
    const SMeshGeometry bark = copySelection();

    proxies.SetSelected(true);
    const SMeshGeometry all = copySelection();
    // Each of the two proxies adds its spike of 9 indices.
    EXPECT_EQ(all.Indices.size(), bark.Indices.size() + 2 * 9);
    // Holds when the indices of each joined part are shifted past the vertices before it;
    // unshifted ones would stay too low.
    EXPECT_EQ(std::ranges::max(all.Indices) + 1, std::ssize(all.Vertices));
}
