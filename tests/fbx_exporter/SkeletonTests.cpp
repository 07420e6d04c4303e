/*
 * Checks the joints, skin weights, bind pose and spine curves that scene assembly makes from raw
 * bones and spines. Each test edits m_sTree or m_sOptions, calls Assemble, and then looks at the
 * scene through ListNodes, Node and Mesh. The fixture asks for bones, so the tests of spines
 * switch the extra data themselves before assembling. The bind pose is checked one stage later, in
 * the records of the document built from the scene.
 */
#include "fbx_exporter/scene/FbxDocument.h"
#include "tests/fbx_exporter/FbxExportTest.h"

using namespace testing;

namespace
{
class FbxSkeleton : public CFbxExportTest
{
protected:
    FbxSkeleton() { m_sOptions.extra = EExtraData::Bones; }

    // Turns the skin around: clusters list the points of each joint, and this collects the joints
    // of one point. m_vPoints and m_vWeights run in parallel, so the position found in one picks
    // the weight from the other. The map sorts by joint name, which fixes the order for
    // ElementsAre. A mesh without a skin makes value() throw, while a point in no cluster gives an
    // empty map.
    std::map<std::string, double> Weights(const std::string& mesh, int32_t point) const
    {
        std::map<std::string, double> weights;
        for (const SFbxCluster& cluster : Mesh(mesh).m_sSkin.value().m_vClusters)
        {
            const auto found = std::ranges::find(cluster.m_vPoints, point);
            if (found != cluster.m_vPoints.end())
            {
                weights[m_cScene.Nodes()[cluster.m_uiLink].m_strName] =
                    cluster.m_vWeights[found - cluster.m_vPoints.begin()];
            }
        }
        return weights;
    }
};
} // namespace

TEST_F(FbxSkeleton, ABoneSharesItsParentsEndOrHangsFromItsParentsStart)
{
    Assemble();

    // Bone 1 begins where bone 0 ends, so it has no start joint and its end hangs from
    // Oak_Bone_0_End. Bone 2 begins elsewhere and gets a start joint of its own under
    // Oak_Bone_0_Start.
    EXPECT_THAT(ListNodes(),
                ElementsAre("Oak_Root", "Oak_Root/Oak_Bone_0_Start",
                            "Oak_Bone_0_Start/Oak_Bone_0_End", "Oak_Bone_0_End/Oak_Bone_1_End",
                            "Oak_Bone_0_Start/Oak_Bone_2_Start", "Oak_Bone_2_Start/Oak_Bone_2_End",
                            "Oak"));
    EXPECT_THAT(Node("Oak_Bone_2_End").m_vGlobalTranslation, ElementsAre(2, 0, 10));
    EXPECT_EQ(Node("Oak_Bone_2_End").Get<SFbxSkeleton>()->m_fSize, 100.0);
}

TEST_F(FbxSkeleton, WeightsFallWithTheSquaredDistanceFromEachJoint)
{
    SGeometry card = MakeCard(EGeometryType::Leaf, {});
    // In turn: a vertex right on a joint, one at a distance from its bone, one with no bone (-1),
    // and one whose bone id does not exist (99).
    card.vertices = {{.offset = {2, 0, 6}, .boneId = 2},
                     {.offset = {2, 0, 0}, .boneId = 0},
                     {.offset = {3, 0, 0}, .boneId = -1},
                     {.offset = {4, 0, 0}, .boneId = 99}};
    KeepOnly(card);
    Assemble();

    // The vertex is 4 below the bone's end, which gives 1 / (4 * 4) = 1/16. At the start joint the
    // distance is 0, where the weight stops near 1000 instead of dividing by zero. Weights are not
    // scaled to add up to 1.
    EXPECT_THAT(Weights("Oak", 0), ElementsAre(Pair("Oak_Bone_2_End", 1.0 / 16),
                                               Pair("Oak_Bone_2_Start", DoubleNear(1000, 0.01))));
    // Two away from the start joint: 1 / (2 * 2) = 0.25.
    EXPECT_THAT(Weights("Oak", 1), ElementsAre(Pair("Oak_Bone_0_Start", 0.25)));
    // Vertices without a bone follow the root at full weight, but an unknown id binds to nothing.
    EXPECT_THAT(Weights("Oak", 2), ElementsAre(Pair("Oak_Root", 1.0)));
    EXPECT_THAT(Weights("Oak", 3), IsEmpty());
    EXPECT_EQ(Mesh("Oak").m_sSkin->m_vClusters.back().m_strName, "Cluster_4");
}

TEST_F(FbxSkeleton, AVertexNeverBindsToAnotherLevelsBone)
{
    m_sTree = MakeSampleTree(2);
    // The second level keeps its vertices but has no bones left, so a lookup across levels would
    // show up as weights from the first level's joints.
    m_sTree.lods[1].bones.clear();
    m_sOptions.geometry.lod = c_iAllLods;
    Assemble();

    EXPECT_THAT(Weights("Oak__LOD0__LOD0", 0), ElementsAre(Key("Oak_Bone_0_Start_LOD0")));
    // Empty weights still need a skin here, because Weights throws on a mesh that has none.
    EXPECT_THAT(Weights("Oak__LOD1__LOD1", 0), IsEmpty());
    EXPECT_EQ(Mesh("Oak__LOD1__LOD1").m_sSkin->m_strName, "Oak__LOD1_Skin__LOD1");
}

TEST_F(FbxSkeleton, TheBindPoseHoldsTheMeshAndEveryJointWhereTheRawBonesAre)
{
    // Neither the converter nor Blender places a joint by these records: both bind it where the
    // clusters' matrices say.
    Assemble();
    const CFbxDocument document(m_cScene, EFbxVersion::Fbx6);
    // The keyword has to be among the children: the search result is used without a check for the
    // end.
    const auto firstValue = [](const SFbxRecord& parent, std::string_view keyword)
    {
        return std::ranges::find(parent.m_vChildren, keyword, &SFbxRecord::m_strKeyword)
            ->m_vValues.at(0);
    };

    std::map<std::string, KivVec3> placed;
    for (const SFbxRecord& object :
         std::ranges::find(document.Root().m_vChildren, "Objects", &SFbxRecord::m_strKeyword)
             ->m_vChildren)
    {
        for (const SFbxRecord& entry : object.m_vChildren)
        {
            if (object.m_strKeyword == "Pose" && entry.m_strKeyword == "PoseNode")
            {
                const auto node = std::get<SFbxObjectName>(firstValue(entry, "Node"));
                const auto matrix = std::get<SFbxArray<double>>(firstValue(entry, "Matrix"));
                // The 4 x 4 matrix is stored flat with the translation in its last four values, so
                // x, y and z are at 12, 13 and 14.
                placed[node.m_strName] =
                    KivVec3(matrix.m_vValues[12], matrix.m_vValues[13], matrix.m_vValues[14]);
            }
        }
    }

    const std::vector<SBone>& bones = m_sTree.lods[0].bones;
    // Sorted by name, as the map is. There is no Oak_Bone_1_Start, since that bone shares its
    // parent's end.
    EXPECT_THAT(placed,
                ElementsAre(Pair("Oak", KivVec3()), Pair("Oak_Bone_0_End", bones[0].end),
                            Pair("Oak_Bone_0_Start", bones[0].start),
                            Pair("Oak_Bone_1_End", bones[1].end),
                            Pair("Oak_Bone_2_End", bones[2].end),
                            Pair("Oak_Bone_2_Start", bones[2].start), Pair("Oak_Root", KivVec3())));
}

TEST_F(FbxSkeleton, RepeatedIdsAreVisitedOnceAndOrphansNotAtAll)
{
    // The second bone repeats id 1 and names it as its parent too, so following parents by id
    // alone would never end. The third one's parent, 7, does not exist.
    m_sTree.lods[0].bones = {{.id = 1}, {.id = 1, .parentId = 1}, {.id = 2, .parentId = 7}};
    // The third spine is its own parent, so no walk from a root reaches it.
    m_sTree.lods[0].spines = {{.id = 1}, {.id = 1, .parentId = 1}, {.id = 2, .parentId = 2}};

    Assemble();
    // Both bones with id 1 get their joints, the repeated end name with a suffix, and bone 2 gets
    // none.
    EXPECT_THAT(ListNodes(), ElementsAre("Oak_Root", EndsWith("/Oak_Bone_1_Start"),
                                         EndsWith("/Oak_Bone_1_End"), EndsWith("_End_1"), "Oak"));

    m_sOptions.extra = EExtraData::SpinesAndRings;
    Assemble();
    EXPECT_THAT(ListNodes(), ElementsAre("Oak_Spine_0", "Oak_Spine_0/Oak_Spine_1", "Oak"));
}

TEST_F(FbxSkeleton, SpinesAndRingsAreRelativeToTheirParents)
{
    std::vector<SSpine>& spines = m_sTree.lods[0].spines;
    spines[0].vertices.resize(1);
    spines[0].vertices[0].position = {1, 1, 1};
    spines[1].vertices.resize(2);
    m_sOptions.extra = EExtraData::SpinesAndRings;
    Assemble();

    // One vertex is too few for a curve, but the node stays as the parent of the next spine.
    EXPECT_EQ(Node("Oak_Spine_0").Get<SFbxNurbsCurve>(), nullptr);
    // Spine 1 starts at (2, 0, 6) and its parent at (1, 1, 1), which leaves (1, -1, 5).
    EXPECT_THAT(Node("Oak_Spine_1").m_vTranslation, ElementsAre(1, -1, 5));
    // Two vertices 2 apart become four control points, the inner ones a quarter of the way in from
    // each end: 0.5 and 1.5.
    EXPECT_THAT(Node("Oak_Spine_1").Get<SFbxNurbsCurve>()->m_vPoints,
                ElementsAre(FbxVector{0, 0, 0}, FbxVector{0, 0, 0.5}, FbxVector{0, 0, 1.5},
                            FbxVector{0, 0, 2}));

    const SFbxNode& ring = Node("Oak_Spine_1_Radius_1");
    // The ring sits on the spine's second vertex, 2 above its start at height 6.
    EXPECT_THAT(ring.m_vGlobalTranslation, ElementsAre(2, 0, 8));
    EXPECT_THAT(ring.Get<SFbxNurbsCurve>()->m_vPoints[0], ElementsAre(0, 0.5, 0));
    // The curve only approximates a circle, so its points may be off the radius of 0.5 by a
    // little.
    for (const auto& [x, y, z] : ring.Get<SFbxNurbsCurve>()->Sample(4))
    {
        EXPECT_NEAR(std::hypot(x, y, z), 0.5, 0.02);
    }
}
