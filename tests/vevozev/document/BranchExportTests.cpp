/*
 * Grows branches in a document, exports them to a raw XML file and checks either the parsed
 * records or the text as a whole. The parsed checks cover parent ids, the radius column and cap
 * materials; the text checks demand the same export after a seed is restored and after saving and
 * loading. Every export goes to the same path and replaces the one before, so a test parses the
 * file right after exporting.
 */
#include "branch/SpineNode.h"
#include "common_source/RawData.h"
#include "core/KivMultiProperty.h"
#include "document/RawFile.h"
#include "leaf/LeafSlots.h"
#include "model/HandDrawing.h"
#include "tests/vevozev/document/DocumentTest.h"

namespace
{

class BranchExport : public CDocumentTest
{
protected:
    std::string Export()
    {
        EXPECT_TRUE(WriteRawFile(Model(), m_cFolder.Path("raw.xml")));
        return m_cFolder.Read("raw.xml");
    }

    /// Forked, welded and with two materials to choose from, under leaves that cull each other.
    void GrowBusyTree()
    {
        GrowTree();
        const int materials[] = {AddMaterial("Bark"), AddMaterial("Moss")};
        for (const char* name : {"Trunk", "Limbs", "Twigs"})
        {
            CGenerator& branches = Named(name);
            Fixture::SetConstant(branches, "Bifurcation:Chance", 0.75f);
            Fixture::Set(branches, "Branch:Welding:Enabled", &branches != &Named("Trunk"));
            Fixture::Set(branches, "Spine:Start angle", &branches != &Named("Trunk") ? 0.5f : 0.0f);
            for (const int slot : {SSpineSlot::MaterialsBranch, SSpineSlot::MaterialsCap})
            {
                KivMultiProperty& list = *branches.GetListProperty(slot);
                // Row 0 is there already; the added instance is row 1, which must exist before its
                // material can be set below.
                list.AddInstance();
                Model().OnMaterialsChanged();
                Fixture::Set(branches, list.GetName() + ":0:Material", materials[0]);
                Fixture::Set(branches, list.GetName() + ":1:Material", materials[1]);
            }
        }

        CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
        CreateLink(&Model(), &Named("Twigs"), &leaves);
        Fixture::SetCount(leaves, 20).SetName("Leaves");
        leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
        Fixture::Set(Tree(), "Leaf Collision:Enabled", true);
        Fixture::Set(Tree(), "Leaf Collision:Automatic", true);
        m_cApp.Settle();
    }
};

TEST_F(BranchExport, SpinesNameThePartTheyGrowOnAndCarryTheirRadiusScale)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    Fixture::SetConstant(trunk, "Bifurcation:Chance", 1.0f);
    Fixture::SetConstant(trunk, "Bifurcation:Spot", 0.375f);
    // The limbs start at 0.75, past the fork at 0.375, so they stand on the fork's parts and not
    // on the lower trunk.
    Edit(AddBranches("Limbs", trunk, 2), "Generation:First", 0.75f);
    Export();

    SRawData raw;
    ASSERT_TRUE(raw.Read(m_cFolder.Path("raw.xml")));
    const std::vector<SSpine>& spines = raw.lods.at(0).spines;
    std::vector<std::pair<int, int>> ids;
    for (const SSpine& spine : spines)
    {
        ids.emplace_back(spine.id, spine.parentId);
    }
    // Spine 0 is the trunk below the fork, 1 and 2 are its parts, and 3 and 6 are the two limbs,
    // one on each part. Ids have gaps: the last spine is at index 4 but has id 6, so an id is no
    // position in the list.
    EXPECT_EQ(ids, (decltype(ids){{0, -1}, {1, 0}, {2, 0}, {3, 1}, {6, 2}}));

    const auto& node = Fixture::Node<CSpineNode>(trunk);
    const std::vector<SSpinePoint>& path = node.GetLods().at(0).GetTrunk().m_vPath;
    // The column holds each point's radius scale, which stays 1 while the rings taper.
    ASSERT_LT(path.back().m_fRingRadius, path.front().m_fRingRadius);
    ASSERT_EQ(spines.at(0).vertices.size(), path.size());
    for (std::size_t point = 0; point < path.size(); ++point)
    {
        EXPECT_FLOAT_EQ(spines.at(0).vertices.at(point).radius, path.at(point).m_fRadius);
    }
    EXPECT_FLOAT_EQ(spines.at(0).vertices.back().radius, 1.0f);
}

TEST_F(BranchExport, ACapWithoutAMaterialTakesItsParentsCapMaterialOrNone)
{
    CGenerator& trunk = AddBranches("Trunk", Tree(), 1);
    CGenerator& limbs = AddBranches("Limbs", trunk, 2);
    const int bark = AddMaterial("Bark");
    const int stone = AddMaterial("Stone");
    for (CGenerator* branches : {&trunk, &limbs})
    {
        // Blunt ends, which have caps.
        Fixture::SetConstant(*branches, "Branch:Radius", 0.5f);
        Edit(*branches, "Materials:Branch:0:Material", bark);
    }
    const auto capMaterials = [&]
    {
        Export();
        SRawData raw;
        EXPECT_TRUE(raw.Read(m_cFolder.Path("raw.xml")));
        // As a set, the two limbs give one entry if their materials agree and two if they differ.
        std::set<std::pair<std::string, std::string>> named;
        for (const SGeometry& cap : raw.lods.at(0).caps)
        {
            named.emplace(cap.generator, raw.materials.at(cap.materialIndex).name);
        }
        return named;
    };

    // Not the branch's: a cap has a material list of its own.
    using Caps = std::set<std::pair<std::string, std::string>>;
    EXPECT_EQ(capMaterials(), (Caps{{"Trunk", "Default"}, {"Limbs", "Default"}}));
    // Only the trunk's list is edited, yet the limbs' entry changes with it.
    Edit(trunk, "Materials:Cap:0:Material", stone);
    EXPECT_EQ(capMaterials(), (Caps{{"Trunk", "Stone"}, {"Limbs", "Stone"}}));
}

TEST_F(BranchExport, IsTheSameOnAnyThreadCountAfterASeedComesBackAndAfterLoading)
{
    const CThreadCount eight(8);
    GrowBusyTree();
    const std::string path = m_cFolder.Path("Busy.qpm");

    const std::string first = Export();
    // A trunk, 3 limbs and 6 twigs make 10 nodes, so more than 10 spines prove that some forked,
    // and fewer leaves than nodes prove that some were culled. Without both, the comparisons below
    // would not cover these cases.
    ASSERT_GT(CountOccurrences(first, "<Spine "), 1 + 3 + 6);
    ASSERT_LT(CountOccurrences(first, "\"FacingLeaf\""), Named("Leaves").GetNodeCount());

    const int seed = Fixture::Property(Named("Limbs"), "Random Seeds:Spine").GetInt();
    Edit(Named("Limbs"), "Random Seeds:Spine", seed + 1);
    // The changed seed has to show in the text; otherwise the match after restoring it would prove
    // nothing.
    EXPECT_FALSE(SameText(Export(), first));
    Edit(Named("Limbs"), "Random Seeds:Spine", seed);
    EXPECT_TRUE(SameText(Export(), first));

    ASSERT_TRUE(Document().Save(path));
    // Both loads are compared with the text exported under eight threads before saving, so the run
    // with one thread checks thread count and loading together.
    for (const int threads : {1, 8})
    {
        const CThreadCount count(threads);
        ASSERT_TRUE(Document().Load(path));
        m_cApp.Settle();
        EXPECT_TRUE(SameText(Export(), first)) << threads;
    }
}

TEST_F(BranchExport, ABranchDrawnAnywhereComesBackFromAFileWhereItWas)
{
    GrowTree();
    Model().SetHandDrawing({.m_pStrokeParent = &NodeOf("Limbs", 1)});
    // Neither 1/3 nor 1/7 has an exact binary or short decimal form, so digits lost on the way
    // through the file can show up.
    ConvertToHandDrawn(Model(), {.m_fPosition = 1.0f / 3.0f, .m_fRoll = 1.0f / 7.0f});
    const KivVec3 origin = Model().GetHandDrawing().m_vecOrigin;
    std::vector<KivVec3> points;
    for (int i = 0; i < 20; ++i)
    {
        // The first point is the origin itself and the last lies 19 steps on, at an offset of
        // (4.75, 0, 9.5).
        points.push_back(origin + KivVec3(0.25f, 0.0f, 0.5f) * static_cast<float>(i));
    }
    Model().AddHandDrawnPoints(points);
    Model().EndHandDrawing();
    m_cApp.Settle();
    TakeMessages(); // The folder holds no template for drawn branches.
    const std::string drawn = Export();

    const std::string path = m_cFolder.Path("Drawn.qpm");
    ASSERT_TRUE(Document().Save(path));
    ASSERT_TRUE(Document().Load(path));
    m_cApp.Settle();
    EXPECT_TRUE(SameText(Export(), drawn));
}

} // namespace
