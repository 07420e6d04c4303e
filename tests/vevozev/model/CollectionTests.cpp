/*
 * Checks that a mesh filled by generators, a collection, is whole before another node reads it,
 * that it empties when its feeders leave, and that the bones are gathered anew with each compute.
 * One probe class plays both parts: as a feeder it adds a triangle to the active collections of
 * its generator once it is computed, and as a reader it counts the triangles of the mesh whose id
 * its setting holds. The tests link the two by that id and read the count or the bone record from
 * the node after a compute.
 */
#include "assets/Assets.h"
#include "nodes/BoneRecord.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <gtest/gtest.h>

namespace
{

/// Gives its collections one triangle, or reads the mesh that its setting names. It has one bone.
class CProbeNode : public CNode
{
public:
    CProbeNode() : CNode(ProbeClass()) {}

    bool CanParentGenerators() const override { return true; }
    float GetLength() const override { return 1.0f; }
    int GetMeshAsset() const override { return Value(0).GetInt(); }
    // A probe that reads a mesh asks for the update in pass 1 alone, while one whose mesh is 0
    // asks in whichever pass it is queried.
    bool NeedsForceUpdate(int pass) const override { return pass == 1 || GetMeshAsset() == 0; }

    void OnComputed() override
    {
        CSkin triangle;
        triangle.ReserveVertices(3);
        triangle.GetVertex(1).m_vPosition = c_vecUnitX;
        triangle.AddTriangle(0, 1, 2);

        std::vector<int> collections;
        GetGenerator()->GetActiveCollections(collections);
        for (const int mesh : collections)
        {
            GetModel()->UpdateMeshAsset(&triangle, mesh, GetOrigin(), ERenderPass::Meshes);
        }
    }

    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override
    {
        // The record keeps pointers to its children's records, so it is cleared before the walk
        // goes deeper. Otherwise the children of the last walk would still be listed.
        m_sBone = {};
        m_sBone.m_iId = walk.TakeId();
        m_sBone.m_fMass = 1.0f;
        parent.m_vChildren.push_back(&m_sBone);
        Recurse(&CNode::CollectBones, walk, m_sBone);
    }

    size_t m_uiTrianglesSeen = 0;
    SBoneRecord m_sBone;

protected:
    void ComputeGeometry() override
    {
        if (const SMeshAsset* mesh = GetModel()->GetAssets().GetMesh(GetMeshAsset()))
        {
            m_uiTrianglesSeen = mesh->Lods[0].Indices.size() / 3;
        }
    }

private:
    static const CNodeClass& ProbeClass()
    {
        static const CNodeClass kind({.m_strTypeName = "Probe",
                                      .m_pfnCreate = MakeNode<CProbeNode>,
                                      .m_vRecords = {{.m_iSlot = 0,
                                                      .m_strName = "Probe:Mesh",
                                                      .m_eKind = KPT_INTEGER,
                                                      .m_fMax = 1e6f,
                                                      .m_bRecomputeNode = true}}});
        return kind;
    }
};

class ModelProbes : public testing::Test, protected CModelFixture
{
};

} // namespace

TEST_F(ModelProbes, ANodeSeesACollectionWholeEvenWhenDeeperNodesFeedIt)
{
    CAssets& assets = m_cModel.GetAssets();
    const int index = assets.AddMesh("Twig");
    assets.SetMeshCollection(assets.GetMeshes()[index], true);
    const int mesh = assets.GetMeshes()[index].ID;

    CGenerator& readers = SetCount(Add<CProbeNode>(Tree()), 1);
    // The feeders stand a level below the reader, 3 on each of 2 parents, so going down the tree
    // level by level would reach the reader too early.
    CGenerator& feeders = SetCount(Add<CProbeNode>(SetCount(Add<CProbeNode>(Tree()), 2)), 3);
    Set(readers, "Probe:Mesh", mesh);
    feeders.EnableCollection(mesh);

    for (const int count : {3, 3, 5, 1})
    {
        SetCount(feeders, count);
        Compute();
        // A count of 5 gives 2 * 5 = 10 feeders with a triangle each. The repeated 3 would show
        // triangles piling up over computes, and the fall to 1 would show old ones that stayed.
        EXPECT_EQ(Node<CProbeNode>(readers).m_uiTrianglesSeen, 2 * count);
    }
}

TEST_F(ModelProbes, CollectionsThatAGeneratorLeavesAtOnceAreAllEmptied)
{
    CAssets& assets = m_cModel.GetAssets();
    CGenerator& feeders = SetCount(Add<CProbeNode>(Tree()), 2);
    std::vector<CGenerator*> readers;
    for (const char* name : {"Twig", "Leaf"})
    {
        const int index = assets.AddMesh(name);
        assets.SetMeshCollection(assets.GetMeshes()[index], true);
        // As the panes do after adding a mesh: every generator's lists take it up.
        m_cModel.OnMeshesChanged();
        readers.push_back(&SetCount(Add<CProbeNode>(Tree()), 1));
        Set(*readers.back(), "Probe:Mesh", assets.GetMeshes()[index].ID);
        feeders.EnableCollection(assets.GetMeshes()[index].ID);
    }
    Compute();
    ASSERT_EQ(Node<CProbeNode>(*readers.back()).m_uiTrianglesSeen, 2u);

    for (const char* name : {"Generation:Collections:Twig", "Generation:Collections:Leaf"})
    {
        Property(feeders, name).SetBool(false);
    }
    Compute();
    for (const CGenerator* reader : readers)
    {
        EXPECT_EQ(Node<CProbeNode>(*reader).m_uiTrianglesSeen, 0u) << reader->GetName();
    }
}

TEST_F(ModelProbes, TheSkeletonFollowsEveryCompute)
{
    CGenerator& trunks = SetCount(Add<CProbeNode>(Tree()), 2);
    CGenerator& branches = Add<CProbeNode>(trunks);
    for (const int count : {3, 1})
    {
        SetCount(branches, count);
        Compute();
        const SBoneRecord& second = Node<CProbeNode>(trunks, 1).m_sBone;
        // A node takes its id before its children do. With 3 branches, the first trunk and its
        // branches come first, which makes 4 bones, and the second trunk gets 5.
        EXPECT_EQ(second.m_iId, count + 2);
        EXPECT_EQ(second.m_iNumChildren, count);
        // Each bone weighs 1, so a trunk with 3 branches carries 3 + 1 = 4.
        EXPECT_EQ(second.m_fMassWithChildren, static_cast<float>(count + 1));
        EXPECT_EQ(Node<CProbeNode>(branches).m_sBone.m_iDepth, 2);
    }
}
