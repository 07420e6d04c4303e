// Subdivision branches under a cage: their control cages, and the surface refined from them.

#include "document/RawFile.h"
#include "nodes/BoneRecord.h"
#include "nodes/ImmediateBufferSet.h"
#include "subdivision/CageExport.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/vevozev/support/ModelFixture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace
{

// Builds a model with one cage generator and one subdivision generator under it, sets properties
// by name, calls Compute() and checks the resulting cage, refined skins, bones and exported files.
// Settings made on a generator show in its nodes after the next Compute(), so the tests set,
// compute and then read. Without a junction, the trunk's cage quads come as ring rows from the
// base up, then lip rows, then the cap, and many tests index straight into that order.
// SMergedSurface welds skins by position, so that holes and overlaps show up as edge counts.
class CSubDivTest : public testing::Test, public CModelFixture
{
protected:
    // A single node without variances makes the counts exact, so that the tests can compare whole
    // numbers of quads, rings and open edges. A test that adds generators of its own has to call
    // RemoveVariances() on them for the same certainty.
    CSubDivTest()
    {
        // QuadsOf() and SMergedSurface read the quad indices of a skin, so the model is switched
        // to quads before anything is computed.
        m_cModel.SetSubdivisionQuads(true);
        SetCount(m_rCage, 1);
        SetCount(m_rTrunk, 1);
        RemoveVariances(m_rCage);
        RemoveVariances(m_rTrunk);
        // Gives 20 segments and thus 21 rings; figures such as 230 quads or a last ring row at
        // quad 190 rest on this value.
        SetConstant(m_rTrunk, "Segments:Absolute length", 20.0f);
    }

    // The node is looked up on each call instead of being kept, so a call after Compute() asks the
    // generator for its present node.
    CCageNode& Cage() const { return Node<CCageNode>(m_rCage); }
    CSubDivNode& Trunk() const { return Node<CSubDivNode>(m_rTrunk); }

    static int QuadsOf(const CSkin& skin) { return skin.GetQuadIndexCount() / 4; }

    CTempFolder m_cFolder;
    // The order of these two members matters: members are initialised in order of declaration, and
    // the trunk is added under the cage. Both need the model of the base class, which is
    // constructed before them.
    CGenerator& m_rCage = Add("Cage", Tree());
    CGenerator& m_rTrunk = Add("SubDiv", m_rCage);
};

/// The quads of some skins, merged by position as an exporter would.
struct SMergedSurface
{
    // A position seen for the first time gets the next free number, one seen before keeps its old
    // one. Positions are compared exactly, without tolerance: two skins that meet with even the
    // smallest rounding difference are not welded and show as open edges.
    void Add(const CSkin& skin)
    {
        // Testing i + 3 keeps the loop from reading past the end if the indices are not a multiple
        // of four; a skin without indices adds nothing.
        for (int i = 0; i + 3 < skin.GetQuadIndexCount(); i += 4)
        {
            std::array<int, 4> quad;
            for (int k = 0; k < 4; ++k)
            {
                const KivVec3 p = skin.GetModelPosition(skin.GetQuadIndex(i + k));
                // The map's size is taken before the insertion, so numbers start at 0 and have no
                // gaps, which CountComponents() needs to use them as indices.
                quad[k] =
                    m_mVertices.try_emplace({p.x, p.y, p.z}, m_mVertices.size()).first->second;
            }
            m_vQuads.push_back(quad);
        }
    }

    /// Faces per undirected edge.
    std::map<std::pair<int, int>, int> CountEdgeFaces() const
    {
        std::map<std::pair<int, int>, int> edges;
        for (const auto& quad : m_vQuads)
        {
            for (int k = 0; k < 4; ++k)
            {
                // Sorting the two ends makes both directions of an edge one key: 7 to 3 and 3 to 7
                // both count for (3, 7). A count of 1 is an open border, 2 an inner edge, and more
                // means that sheets share an edge.
                ++edges[std::minmax(quad[k], quad[(k + 1) % 4])];
            }
        }
        return edges;
    }

    // Union-find over the vertices: each starts as its own root, each quad unites its four
    // corners, and the distinct roots left at the end are the connected parts. An empty surface
    // gives 0.
    int CountComponents() const
    {
        std::vector<int> roots(m_mVertices.size());
        std::iota(roots.begin(), roots.end(), 0);
        const auto find = [&](int v)
        {
            while (roots[v] != v)
            {
                // Halves the path on the way up by pointing v at its grandparent, which keeps
                // later searches short without changing the root that is found.
                v = roots[v] = roots[roots[v]];
            }
            return v;
        };
        for (const auto& quad : m_vQuads)
        {
            for (int k = 1; k < 4; ++k)
            {
                // Both sides are roots, so whole groups are joined, not single vertices. If they
                // are already the same root, the assignment changes nothing.
                roots[find(quad[k])] = find(quad[0]);
            }
        }
        std::set<int> distinct;
        for (int v = 0; v < static_cast<int>(roots.size()); ++v)
        {
            distinct.insert(find(v));
        }
        return static_cast<int>(distinct.size());
    }

    // Maps a position to its vertex number.
    std::map<std::array<float, 3>, int> m_mVertices;
    // The corners of each quad as numbers from m_mVertices, in the order the skin gives them, so
    // neighbours in the array are joined by an edge.
    std::vector<std::array<int, 4>> m_vQuads;
};

} // namespace

// Each level splits a quad into four, so a cage of 230 and 15 quads becomes 230 * 16 = 3680 and 15
// * 16 = 240 at level 2. A radial count of 9 gives the same result as 10: a closing quad of the
// cap takes two sides of its ring, so the ring needs an even number of vertices.
TEST_F(CSubDivTest, OneTrunkRefinesIntoFourTimesTheQuadsPerLevel)
{
    struct SCase
    {
        int m_iRadial;
        int m_iLevel;
        int m_iBranchQuads;
        int m_iCapQuads;
    };
    // 20 segments make 21 rings of 10 and 200 quads, the three steps of the lip 30 more; the cap
    // has one row of its dome and 5 quads that meet at the apex.
    for (const SCase& test : {SCase{10, 0, 230, 15}, SCase{9, 0, 230, 15}, SCase{9, 2, 3680, 240},
                              SCase{10, 1, 920, 60}})
    {
        SCOPED_TRACE(testing::Message()
                     << "radial " << test.m_iRadial << " level " << test.m_iLevel);
        SetConstant(m_rTrunk, "Segments:Radial", static_cast<float>(test.m_iRadial));
        Set(m_rCage, "Subdivision:Level", test.m_iLevel);
        ASSERT_TRUE(Compute());

        // Skin 0 is the branch with its lip, skin 1 the cap. The same two indices are used
        // throughout these tests.
        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(0)), test.m_iBranchQuads);
        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(1)), test.m_iCapQuads);
        // An empty message is how the cage reports that refinement went through; the flag on the
        // branch must agree with it.
        EXPECT_EQ(Cage().GetMessage(), "");
        EXPECT_FALSE(Trunk().HasCageFailed());
    }
}

// Checks the topology of the merged trunk and children instead of comparing positions. One
// connected surface whose only border is the trunk's base ring is a disc, and the Euler number,
// the part count and the edge counts together pin that down.
TEST_F(CSubDivTest, JoinedChildrenMakeOneSurfaceWithOnlyTheTrunksBaseOpen)
{
    CGenerator& children = Add("SubDiv", m_rTrunk);
    SetCount(children, 3);
    RemoveVariances(children);
    SetConstant(children, "Spine:Start angle", 0.5f);
    SetConstant(children, "Spine:Length", 8.0f);
    SetConstant(children, "Branch:Relative radius", 0.4f);
    SetConstant(children, "Segments:Absolute length", 6.0f);
    ASSERT_TRUE(Compute());

    ASSERT_EQ(children.GetNodes().size(), 3u);
    SMergedSurface surface;
    for (const CGenerator* generator : {&m_rTrunk, &children})
    {
        for (CNode* node : generator->GetNodes())
        {
            auto& branch = dynamic_cast<CSubDivNode&>(*node);
            EXPECT_FALSE(branch.HasJunctionFailed());
            // Only a child has to have a hole in its parent; for the trunk, which stands on the
            // cage, an empty one is accepted.
            EXPECT_FALSE(branch.GetHole().empty() && generator == &children);
            surface.Add(*branch.GetSubDivSkin(0));
            surface.Add(*branch.GetSubDivSkin(1));
        }
    }
    EXPECT_EQ(Cage().GetMessage(), "");

    const auto edges = surface.CountEdgeFaces();
    const int vertices = static_cast<int>(surface.m_mVertices.size());
    const int faces = static_cast<int>(surface.m_vQuads.size());
    // Vertices minus edges plus faces is 2 for a closed sphere-like surface and drops by one with
    // each hole, so 1 leaves room for the open base alone.
    EXPECT_EQ(vertices - static_cast<int>(edges.size()) + faces, 1);
    // The Euler number is a sum over separate parts, so it could come out right for a surface in
    // pieces; the part count excludes that.
    EXPECT_EQ(surface.CountComponents(), 1);
    // The base ring has 10 edges, and the cage's default level of 1 cuts each in two, which makes
    // 20. A child that did not meet its hole exactly would add its own border edges and the rim's.
    EXPECT_EQ(std::ranges::count_if(edges, [](const auto& edge) { return edge.second == 1; }), 20);
    // An edge with three faces would mean that trunk quads were left in place under a junction.
    EXPECT_EQ(std::ranges::count_if(edges, [](const auto& edge) { return edge.second > 2; }), 0);
}

// When refinement is not possible, the skins hold the unrefined cage, so the quad counts are those
// of level 0 whatever level is set, and the message says why.
TEST_F(CSubDivTest, ACageThatCannotBeRefinedSaysWhyAndShowsItself)
{
    struct SCase
    {
        const char* m_pWhat;
        // Level 12 would turn 230 quads into 230 * 4^12, more than 3.8 billion.
        int m_iLevel;
        float m_fCapBorder;
        const char* m_pMessage;
        // Whether one particular quad can be blamed. Too high a level is no quad's doing, so there
        // the failed quad stays negative and the branch unmarked.
        bool m_bMarked;
        // The lip on the rim has one row instead of three, so the branch has 200 + 10 = 210 quads;
        // the other case keeps 200 + 30.
        int m_iBranchQuads;
    };
    // A cap with neither border nor offset lays its one lip ring onto the rim.
    for (const SCase& test :
         {SCase{"too many quads", 12, 0.1f, "Subdivision exception encountered", false, 230},
          SCase{"lip on the rim", 1, 0.0f, "This cage cannot be subdivided", true, 210}})
    {
        SCOPED_TRACE(test.m_pWhat);
        Set(m_rCage, "Subdivision:Level", test.m_iLevel);
        SetConstant(m_rTrunk, "Cap:Border", test.m_fCapBorder);
        ASSERT_TRUE(Compute());

        // Looks for a part of the message, so text around the expected words does not matter; the
        // whole message is printed on a mismatch.
        EXPECT_NE(Cage().GetMessage().find(test.m_pMessage), std::string::npos)
            << Cage().GetMessage();
        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(0)), test.m_iBranchQuads);
        EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(1)), 15);
        EXPECT_EQ(Trunk().HasCageFailed(), test.m_bMarked);
        EXPECT_EQ(Cage().GetFailedQuad() >= 0, test.m_bMarked);
    }

    // Once the cause is gone the surface is refined again and the mark cleared.
    Set(m_rCage, "Subdivision:Level", 1);
    // The border brings back the lip's three rows, so the cage has 230 quads again and 920 after
    // one level.
    SetConstant(m_rTrunk, "Cap:Border", 0.1f);
    ASSERT_TRUE(Compute());
    EXPECT_EQ(Cage().GetMessage(), "");
    EXPECT_FALSE(Trunk().HasCageFailed());
    EXPECT_EQ(QuadsOf(*Trunk().GetSubDivSkin(0)), 920);
}

// Both children want the same patch of the trunk. The first gets its junction, the second is
// dropped whole, and the trunk must not be left with an opening meant for it.
TEST_F(CSubDivTest, OfTwoOverlappingChildrenTheLaterIsAbsentAndLeavesNoHole)
{
    for (int i = 0; i < 2; ++i)
    {
        CGenerator& child = Add("SubDiv", m_rTrunk);
        SetCount(child, 1);
        RemoveVariances(child);
        SetConstant(child, "Spine:Start angle", 0.5f);
        SetConstant(child, "Spine:Length", 6.0f);
        SetConstant(child, "Branch:Relative radius", 0.4f);
        // A fixed roll, together with equal first and last positions, puts both children at the
        // same point of the trunk, so their holes are bound to collide.
        SetConstant(child, "Generation:Absolute:Roll", 0.0f);
        SetConstant(child, "Generation:First", 0.3f);
        SetConstant(child, "Generation:Last", 0.3f);
    }
    ASSERT_TRUE(Compute());

    // Siblings join in tree order.
    ASSERT_EQ(Trunk().GetChildNodes().size(), 2u);
    auto& first = dynamic_cast<CSubDivNode&>(*Trunk().GetChildNodes()[0]);
    auto& second = dynamic_cast<CSubDivNode&>(*Trunk().GetChildNodes()[1]);
    EXPECT_FALSE(first.HasJunctionFailed());
    EXPECT_TRUE(second.HasJunctionFailed());
    // Written so that either outcome passes: no skin at all, or a skin without vertices.
    EXPECT_FALSE(second.HasSkin() && second.GetSubDivSkin(0)->HasVertices());

    SMergedSurface surface;
    // The absent branch is added as well: any quads it still had would bring extra borders or a
    // second part and upset the counts below.
    for (CSubDivNode* branch : {&Trunk(), &first, &second})
    {
        surface.Add(*branch->GetSubDivSkin(0));
        surface.Add(*branch->GetSubDivSkin(1));
    }
    const auto edges = surface.CountEdgeFaces();
    // The 20 open edges are the trunk's base ring alone, 10 edges halved at level 1. An unfilled
    // hole for the second child would raise the number.
    EXPECT_EQ(std::ranges::count_if(edges, [](const auto& edge) { return edge.second == 1; }), 20);
    EXPECT_EQ(surface.CountComponents(), 1);
}

// Uses the model fixture directly, so the counts and variances stay as the generators come. How
// many nodes that gives is not fixed here, hence the loops over whatever was made.
TEST(SubDivDefaults, ADefaultGeneratorUnderACageIsRefined)
{
    CModelFixture model;
    CGenerator& cage = model.Add("Cage", model.Tree());
    CGenerator& trunk = model.Add("SubDiv", cage);
    ASSERT_TRUE(model.Compute());

    // Without this the loop over the trunk's nodes could pass by having nothing to check.
    ASSERT_FALSE(trunk.GetNodes().empty());
    for (const CNode* node : cage.GetNodes())
    {
        EXPECT_EQ(dynamic_cast<const CCageNode&>(*node).GetMessage(), "");
    }
    for (CNode* node : trunk.GetNodes())
    {
        auto& branch = dynamic_cast<CSubDivNode&>(*node);
        EXPECT_FALSE(branch.HasCageFailed());
        // Asks for indices of any kind, as this model is not switched to quads and a quad count
        // would not be dependable.
        EXPECT_TRUE(branch.GetSubDivSkin(0)->HasIndices());
    }
}

// Exports the same model in stages, first the lone trunk at two levels, then with two children and
// bones. The order matters: once the children are added, the sums per geometry type would include
// their quads.
TEST_F(CSubDivTest, ExportsQuadsSpinesAndBonesThatHangTogether)
{
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a lambda that returns
    // one. The document goes out in a pointer since a pugi::xml_document cannot be copied.
    const auto exportRaw = [this]
    {
        EXPECT_TRUE(Compute());
        const std::string path = m_cFolder.Path("subdivision.xml");
        EXPECT_TRUE(WriteRawFile(m_cModel, path));
        auto raw = std::make_unique<pugi::xml_document>();
        EXPECT_TRUE(raw->load_file(path.c_str()));
        return raw;
    };

    for (const auto& [level, branchQuads, capQuads] : {std::tuple{0, 230, 15}, {2, 3680, 240}})
    {
        SCOPED_TRACE(level);
        Set(m_rCage, "Subdivision:Level", level);
        // XPath results only point into the document, so it has to stay alive for as long as they
        // are read.
        const auto raw = exportRaw();
        std::map<std::string, int> quads;
        for (const pugi::xpath_node geometry : raw->select_nodes("//Geometry"))
        {
            // Adds up over all geometries of a type. pugixml reads a missing element or attribute
            // as 0, so a lost count fails the comparison below instead of stopping here.
            quads[geometry.node().attribute("Type").value()] +=
                geometry.node().child("QuadIndices").attribute("Count").as_int() / 4;
        }
        EXPECT_EQ(quads["Branch"], branchQuads);
        EXPECT_EQ(quads["Cap"], capQuads);
    }

    CGenerator& children = Add("SubDiv", m_rTrunk);
    SetCount(children, 2);
    RemoveVariances(children);
    SetConstant(children, "Spine:Start angle", 0.5f);
    SetConstant(children, "Branch:Relative radius", 0.3f);
    SetConstant(children, "Spine:Length", 5.0f);
    SetConstant(m_rTrunk, "Physics:Bones", 4.0f);
    const auto raw = exportRaw();

    // Spines leave room for three parts per node, and children name their parent's.
    std::vector<std::pair<int, int>> spines;
    // A node's spine takes the first of its three numbers: the trunk has 0, the children 3 and 6.
    // A ParentID of -1 marks a spine without a parent.
    for (const pugi::xpath_node spine : raw->select_nodes("//Spine"))
    {
        spines.emplace_back(spine.node().attribute("ID").as_int(),
                            spine.node().attribute("ParentID").as_int());
        // as_float() converts the number at the front of the text, so in a list of radii it is the
        // first that must be positive.
        EXPECT_GT(spine.node().child("Vertices").child("Radius").text().as_float(), 0.0f);
    }
    EXPECT_EQ(spines, (std::vector<std::pair<int, int>>{{0, -1}, {3, 0}, {6, 0}}));

    // The joined children's branches carry the columns that blend into the trunk; no cap does.
    std::map<std::string, int> blended;
    for (const pugi::xpath_node geometry : raw->select_nodes("//Geometry"))
    {
        for (const pugi::xml_node column : geometry.node().child("Vertices").children())
        {
            if (std::string_view(column.name()).starts_with("BranchBlend"))
            {
                ++blended[geometry.node().attribute("Type").value()];
                // One matching column is enough; without the break a geometry with several blend
                // columns would be counted more than once.
                break;
            }
        }
    }
    // Comparing the whole map also rules out what is not in it: a blended cap would add a key, and
    // blend columns on the trunk would make the branch count 3.
    EXPECT_EQ(blended, (std::map<std::string, int>{{"Branch", 2}}));

    // The children's bones hang below the trunk's, whose mass thus includes theirs.
    const pugi::xpath_node_set bones = raw->select_nodes("//Bone");
    ASSERT_GE(bones.size(), 4u);
    // first() gives the first node in document order, here the bone at the root of the trunk.
    const pugi::xml_node root = bones.first().node();
    EXPECT_EQ(root.attribute("ParentID").as_int(), -1);
    EXPECT_GT(root.attribute("MassWithChildren").as_float(), root.attribute("Mass").as_float());
}

// Mixes one ordinary branch with subdivision branches on the same trunk, so that both ways of
// numbering spines are used in one file.
TEST_F(CSubDivTest, SpinesKeepApartFromTheNumbersOfOrdinaryBranches)
{
    // An ordinary branch numbers its parts from three times its node number; the subdivision
    // branches written after it must not meet those numbers.
    CGenerator& twigs = SetCount(Add("SubDiv", m_rTrunk), 3);
    RemoveVariances(twigs);
    SetCount(Add("Spine", m_rTrunk), 1);
    ASSERT_TRUE(Compute());
    const std::string path = m_cFolder.Path("mixed.xml");
    ASSERT_TRUE(WriteRawFile(m_cModel, path));
    pugi::xml_document raw;
    ASSERT_TRUE(raw.load_file(path.c_str()));

    std::set<int> ids;
    size_t spineCount = 0;
    for (const pugi::xpath_node spine : raw.select_nodes("//Spine"))
    {
        ids.insert(spine.node().attribute("ID").as_int());
        ++spineCount;
    }
    // The trunk, three subdivision twigs and one ordinary branch make five spines.
    EXPECT_EQ(spineCount, 5u);
    // The set drops repeated IDs, so equal sizes mean that no number was given out twice.
    EXPECT_EQ(ids.size(), spineCount);
}

// Generators of other kinds can stand on a subdivision branch. Their variances are left in, so the
// test checks bounds instead of exact places.
TEST_F(CSubDivTest, OrdinaryBranchesAndLeavesGrowOnTheSurface)
{
    CGenerator& limbs = SetCount(Add("Spine", m_rTrunk), 3);
    CGenerator& leaves = SetCount(Add("Leaf", m_rTrunk), 5);
    ASSERT_TRUE(Compute());

    ASSERT_EQ(limbs.GetNodes().size(), 3u);
    ASSERT_EQ(leaves.GetNodes().size(), 5u);
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    for (const CGenerator* generator : {&limbs, &leaves})
    {
        for (const CNode* node : generator->GetNodes())
        {
            EXPECT_TRUE(node->IsPlaced());
            const KivVec3& base = node->GetOrigin();
            // Compares heights only, with a small tolerance for rounding: a child's base has to
            // lie between the trunk's first and last ring.
            EXPECT_GE(base.z, segments.front().m_vPosition.z - 1e-3f);
            EXPECT_LE(base.z, segments.back().m_vPosition.z + 1e-3f);
        }
    }
    EXPECT_GT(Node(limbs).GetLength(), 0.0f);
}

TEST_F(CSubDivTest, TheWeldedCageIsWrittenBesideTheExport)
{
    // The extension is replaced, while the folder and the space in the name are kept.
    EXPECT_EQ(MakeCageFilePath("/out/oak tree.fbx"), "/out/oak tree_cage.obj");

    ASSERT_TRUE(Compute());
    const std::string path = m_cFolder.Path("tree_cage.obj");
    ASSERT_TRUE(WriteCageObj(m_cModel.GetGenerators(), path));

    // 21 rings of 10 and three lip rings, then a dome ring and the apex; every index in range.
    std::istringstream lines(m_cFolder.Read("tree_cage.obj"));
    int vertices = 0;
    int faces = 0;
    bool inRange = true;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // Only lines that start with exactly "v" count, not other vertex data such as "vt" or
        // "vn".
        vertices += kind == "v";
        if (kind == "f")
        {
            ++faces;
            for (int index = 0; words >> index;)
            {
                // OBJ indices start at 1. Comparing with the vertices counted so far also demands
                // that a face is written after the vertices it uses.
                inRange = inRange && index >= 1 && index <= vertices;
            }
        }
    }
    // Ten vertices per ring, not eleven, shows that the seam is welded, and the single 1 that the
    // five closing quads share one apex: 251 in all.
    EXPECT_EQ(vertices, 21 * 10 + 3 * 10 + 10 + 1);
    // The 230 branch quads and 15 cap quads of the unrefined cage, although the level is 1: the
    // file holds the cage, not the surface.
    EXPECT_EQ(faces, 245);
    EXPECT_TRUE(inRange);

    // A folder that does not exist makes the call return false; it is not created on the way.
    EXPECT_FALSE(WriteCageObj(m_cModel.GetGenerators(), m_cFolder.Path("missing/tree_cage.obj")));
}

// Ambient occlusion takes two walks over the tree: one collects positions, the other hands the
// answers back by counting along. Nothing but the order links an answer to its vertex, so both
// walks must go through branch and cap in the same sequence.
TEST_F(CSubDivTest, TheRefinedSurfaceTakesPartInAmbientOcclusion)
{
    ASSERT_TRUE(Compute());
    CSkin& branch = *Trunk().GetSubDivSkin(0);
    CSkin& cap = *Trunk().GetSubDivSkin(1);

    SOcclusionSamples samples;
    Root().CollectGeometryFlags(samples);
    // Each vertex of the two skins gives one sample, and nothing else in this tree adds any.
    ASSERT_EQ(samples.m_vPositions.size(),
              static_cast<size_t>(branch.GetVertexCount() + cap.GetVertexCount()));
    EXPECT_EQ(samples.m_vPositions.front(), branch.GetVertex(0).m_vPosition);

    // Each vertex takes its own answer, the cap's after the branch's.
    std::vector<SSkinOcclusion> answers(samples.m_vPositions.size());
    for (size_t i = 0; i < answers.size(); ++i)
    {
        // A different value for each index, so an answer that lands one vertex off does not go
        // unnoticed.
        answers[i].m_fVisibility = static_cast<float>(i) / static_cast<float>(answers.size());
    }
    SOcclusionResults results{.m_vValues = answers};
    Root().CollectGeometryInfo(results);
    // The cursor has to end exactly behind the last answer; otherwise whatever came next in the
    // walk would take answers that belong elsewhere.
    EXPECT_EQ(results.m_uiNext, answers.size());
    EXPECT_EQ(branch.GetExtra(1).m_sOcclusion.m_fVisibility, answers[1].m_fVisibility);
    EXPECT_EQ(cap.GetExtra(0).m_sOcclusion.m_fVisibility,
              answers[branch.GetVertexCount()].m_fVisibility);

    // Replacing the whole struct drops the positions collected before, so the empty result means
    // that a mask for leaves alone takes nothing from branch surfaces.
    samples = {.m_uiMask = OCCLUDE_LEAVES};
    Root().CollectGeometryFlags(samples);
    EXPECT_TRUE(samples.m_vPositions.empty());
}

// Visibility is asked of the generator's template node with the generator passed in, so the
// generator's side of the rules can be checked without computing nodes first.
TEST_F(CSubDivTest, StylesDecideWhichPropertiesAreShown)
{
    const CNode& kind = *m_rTrunk.GetTemplate();
    const auto shown = [&](const char* name)
    { return kind.IsGeneratorPropertyVisible(&Property(m_rTrunk, name), m_rTrunk); };

    EXPECT_FALSE(shown("Segments:Relative length"));
    EXPECT_TRUE(shown("Segments:Absolute length"));
    EXPECT_TRUE(shown("Spine:Length"));
    EXPECT_FALSE(shown("Spine:Length %"));
    EXPECT_FALSE(shown("Physics:Breakable chance"));

    // For the segments choice 0 is relative, for the spine choice 1 is. The two style names also
    // differ in case and have to be written as they are.
    Set(m_rTrunk, "Segments:Length Style", 0);
    Set(m_rTrunk, "Spine:Length style", 1);
    EXPECT_TRUE(shown("Segments:Relative length"));
    EXPECT_FALSE(shown("Segments:Absolute length"));
    EXPECT_FALSE(shown("Spine:Length"));
    EXPECT_TRUE(shown("Spine:Length %"));

    // A node edited back to "Absolute" goes by its own choice, not the generator's "Relative".
    ASSERT_TRUE(Compute());
    const SNodeEdits& edits = Trunk().CreateNodeProperties();
    // A node's edit counts one higher than the generator's choice, as 0 stands for "Generated"; 2
    // therefore means choice 1, the absolute length.
    edits.m_vSlots[SSubDivSlot::LengthStyle]->SetInt(2);
    EXPECT_FALSE(Trunk().IsPropertyVisible(edits.m_vSlots[SSubDivSlot::RelativeLength]));
    EXPECT_TRUE(Trunk().IsPropertyVisible(edits.m_vSlots[SSubDivSlot::AbsoluteLength]));

    // Turning perturbance off greys out what it drives, without hiding it.
    Set(m_rTrunk, "Spine:Perturbance:Enabled", false);
    EXPECT_TRUE(shown("Spine:Perturbance:Disturbance"));
    // Visible and enabled are separate states: the disturbance stays in the list but cannot be
    // edited, while the return in the same group is unaffected.
    EXPECT_FALSE(Property(m_rTrunk, "Spine:Perturbance:Disturbance").IsEnabled());
    EXPECT_TRUE(shown("Spine:Perturbance:Return"));
    EXPECT_TRUE(Property(m_rTrunk, "Spine:Perturbance:Return").IsEnabled());
}

TEST_F(CSubDivTest, TheCageHasAWholeLevelAndNeitherForcesNorAChildCount)
{
    const KivProperty& level = Property(m_rCage, "Subdivision:Level");
    EXPECT_EQ(level.GetType(), KPT_INTEGER);
    // This default is the level that the tests which set none rely on, for example for 20 open
    // edges from a ring of 10.
    EXPECT_EQ(level.GetInt(), 1);

    Compute();
    const SNodeEdits& edits = Cage().CreateNodeProperties();
    EXPECT_FALSE(Cage().IsPropertyVisible(edits.m_pChildCount));
    EXPECT_FALSE(Cage().IsPropertyVisible(edits.m_pAllowForces));
    EXPECT_TRUE(Cage().IsPropertyVisible(edits.m_pSizeScalar));
}

// The rows run in order on the same node, each starting from the edits the earlier ones left. The
// property bar is rebuilt when a style changes on a selected node, and not for an unselected node
// or for a plain value such as the accuracy.
TEST_F(CSubDivTest, AChangeThatRetypesTheBonesRebuildsTheBarOfASelectedNodeOnce)
{
    Compute();
    m_cModel.SetNodeEditing(true);

    // A choice's edit has "Generated" in front of the choices.
    struct SCase
    {
        int m_iSlot;
        int m_iEdit;
        bool m_bSelected;
        int m_iRebuilds;
    };
    for (const SCase& row :
         {SCase{SSubDivSlot::LengthStyle, 1, true, 1}, SCase{SSubDivSlot::BoneStyle, 2, true, 1},
          SCase{SSubDivSlot::BoneStyle, 1, false, 0}, SCase{SSubDivSlot::LengthStyle, 2, false, 0},
          SCase{SSubDivSlot::Accuracy, 40, true, 0}})
    {
        Trunk().SetSelected(row.m_bSelected);
        // Works off what is still pending, including anything the selection set off, before the
        // counter is cleared, so that only the edit of this row is counted.
        Trunk().UpdateIfPending();
        m_cApp.m_iPropertyBarRefreshes = 0;
        Trunk().Value(row.m_iSlot).GetEdit()->SetInt(row.m_iEdit);
        Trunk().UpdateIfPending();
        EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes, row.m_iRebuilds)
            << row.m_iSlot << " " << row.m_bSelected;
    }
}

// Reads the generators' properties through the template node, so it needs no Compute(). The share
// multiplies down the chain: 0.5 of 10 is 5, and with the trunk itself relative it is 0.5 * (3 *
// 1) = 1.5.
TEST_F(CSubDivTest, ARelativeLengthIsAShareOfTheParentsReferenceLength)
{
    CGenerator& limbs = Add("SubDiv", m_rTrunk);
    const CNode& kind = *limbs.GetTemplate();
    SetConstant(m_rTrunk, "Spine:Length", 10.0f);
    Set(limbs, "Spine:Length style", 1);
    SetConstant(limbs, "Spine:Length %", 0.5f);
    EXPECT_FLOAT_EQ(kind.GetReferenceLength(limbs), 5.0f);

    Set(m_rTrunk, "Spine:Length style", 1);
    SetConstant(m_rTrunk, "Spine:Length %", 3.0f);
    EXPECT_FLOAT_EQ(kind.GetReferenceLength(limbs), 1.5f) << "the cage counts as 1 long";
}

// A trunk and one limb, both with a wind weight of 0.5. The trunk fills its own pair of wind
// values only, while the limb also takes over the trunk's sway at the place where it stands.
TEST_F(CSubDivTest, WindWeightsReachTheRefinedVerticesOfBothLevels)
{
    CGenerator& limbs = Add("SubDiv", m_rTrunk);
    SetCount(limbs, 1);
    RemoveVariances(limbs);
    SetConstant(limbs, "Spine:Start angle", 0.5f);
    SetConstant(limbs, "Branch:Relative radius", 0.3f);
    for (CGenerator* generator : {&m_rTrunk, &limbs})
    {
        Set(*generator, "Wind:Apply", true);
        SetConstant(*generator, "Wind:Weight", 0.5f);
    }
    ASSERT_TRUE(Compute());

    // Level 1 in the first pair of wind values, level 2 in the second; 0.5 travels as 500.
    const auto& limb = dynamic_cast<CSubDivNode&>(*Trunk().GetChildNodes().at(0));
    ASSERT_FALSE(limb.HasJunctionFailed());
    const CSkin& trunkSkin = *Trunk().GetSubDivSkin(0);
    // GetSubDivSkin() is not const, while the node is held by a const reference.
    const CSkin& limbSkin = *const_cast<CSubDivNode&>(limb).GetSubDivSkin(0);
    ASSERT_TRUE(trunkSkin.HasVertices() && limbSkin.HasVertices());
    const SSkinVertex& tip = limbSkin.GetVertex(limbSkin.GetVertexCount() - 1);
    // Only the whole part carries the weight compared here, so the fraction is cut off first.
    EXPECT_EQ(std::trunc(trunkSkin.GetVertex(0).m_vWindBranch.x), 500.0f);
    EXPECT_EQ(trunkSkin.GetVertex(0).m_vWindBranch.z, 0.0f);
    EXPECT_EQ(std::trunc(tip.m_vWindBranch.z), 500.0f);
    EXPECT_GT(tip.m_vWindBranch.x, 0.0f) << "the limb sways with the trunk where it stands";
}

TEST_F(CSubDivTest, TheRefinedSkinsAreDrawnInTheirOwnPasses)
{
    ASSERT_TRUE(Compute());
    m_cModel.RebuildRenderBatches(0, false);
    const SRenderStatistics& drawn = m_cModel.GetStatistics();
    EXPECT_EQ(drawn[ERenderPass::SubDivBranches].m_nFaces,
              Trunk().GetSubDivSkin(0)->GetFaceCount());
    EXPECT_EQ(drawn[ERenderPass::SubDivCaps].m_nFaces, Trunk().GetSubDivSkin(1)->GetFaceCount());
    // Keeps the comparison above from passing with two zeros.
    EXPECT_GT(drawn[ERenderPass::SubDivBranches].m_nFaces, 0);
}

// Corners of a ring quad in column k: 0 and 1 are the upper ones at columns k + 1 and k, 2 and 3
// the lower ones at k and k + 1. So corner 1 of quad 0 and corner 0 of quad 9 are the same point,
// reached from either side of the seam.
TEST_F(CSubDivTest, TheTextureWrapsOnceAroundAtTheSeamAndRunsUpTheBranch)
{
    SetConstant(m_rTrunk, "Texture Coordinates:Base:U offset", 0.25f);
    ASSERT_TRUE(Compute());
    const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
    const int ring = 10;
    const SCageQuad& first = quads[0];
    const SCageQuad& seam = quads[ring - 1];
    const float tiles = seam.m_aCorners[0].m_vBaseUV.x - first.m_aCorners[1].m_vBaseUV.x;
    EXPECT_EQ(first.m_aCorners[1].m_vBaseUV.x, 0.25f);
    EXPECT_GE(tiles, 1.0f);
    // A fraction of a tile would make the texture jump at the seam.
    EXPECT_EQ(tiles, std::round(tiles)) << "whole tiles around";
    // Exactly equal positions let the seam weld although its texture coordinates differ.
    EXPECT_EQ(seam.m_aCorners[0].m_vPosition, first.m_aCorners[1].m_vPosition);

    // v grows up the branch; the refined surface carries both layers.
    EXPECT_GT(first.m_aCorners[0].m_vBaseUV.y, first.m_aCorners[3].m_vBaseUV.y);
    const CSkin& skin = *Trunk().GetSubDivSkin(0);
    const auto [lowest, highest] = std::ranges::minmax(
        skin.GetVertices(), {}, [](const SSkinVertex& v) { return v.m_vTexcoord.y; });
    EXPECT_GT(highest.m_vTexcoord.y - lowest.m_vTexcoord.y, 0.5f);
}

TEST_F(CSubDivTest, ADetailLayerFromTheTopBeginsAtTheTip)
{
    Set(m_rTrunk, "Texture Coordinates:Detail:Start", 1);
    Set(m_rTrunk, "Texture Coordinates:Detail:Clamp:Style", 3);
    SetConstant(m_rTrunk, "Texture Coordinates:Detail:V offset", 0.25f);
    ASSERT_TRUE(Compute());

    // The top lip row is the last row of ten quads that the lip makes, before the cap's own.
    const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
    // With 245 quads, taking off the cap's 15 and one row of 10 gives 220, the start of the third
    // lip row.
    const size_t topLip = quads.size() - 15 - 10;
    // Corners 1 and 0 are the upper edge of the lip. Counted from the top, v is 1 there, less the
    // offset of 0.25.
    EXPECT_FLOAT_EQ(quads[topLip].m_aCorners[1].m_vDetailUV.y, 0.75f);
    EXPECT_FLOAT_EQ(quads[topLip].m_aCorners[0].m_vDetailUV.y, 0.75f);
    // Starting at the tip shifts the layer but does not turn it round: v still grows from base to
    // tip.
    EXPECT_LT(quads[0].m_aCorners[2].m_vDetailUV.y, quads[topLip].m_aCorners[2].m_vDetailUV.y);
}

TEST_F(CSubDivTest, FlipTwistTurnsEitherLayersTwistTheOtherWayOnEvenNodes)
{
    Set(m_rTrunk, "Texture Coordinates:Detail:Clamp:Style", 3);
    for (const bool detail : {false, true})
    {
        const std::string layer =
            detail ? "Texture Coordinates:Detail:" : "Texture Coordinates:Base:";
        // Sets both twist properties, recomputes and returns u at one fixed corner. Quad 50 is the
        // first of the sixth row, far enough from the base for a twist to show.
        const auto u = [&](float twist, bool flip)
        {
            SetConstant(m_rTrunk, layer + "Twist", twist);
            Set(m_rTrunk, layer + "Flip twist", flip);
            EXPECT_TRUE(Compute());
            const SCageQuadCorner& corner = Trunk().GetCageQuads()[50].m_aCorners[0];
            return detail ? corner.m_vDetailUV.x : corner.m_vBaseUV.x;
        };
        const float plain = u(0.0f, false);
        // The flip applies to nodes with an even number, so the test means something only if the
        // trunk has one.
        ASSERT_EQ(Trunk().GetNumber() % 2, 0);
        // The untwisted u is subtracted on both sides, so that only the part due to the twist has
        // to change its sign.
        const float twisted = u(0.5f, false) - plain;
        EXPECT_NE(twisted, 0.0f) << layer;
        EXPECT_FLOAT_EQ(u(0.5f, true) - plain, -twisted) << layer;
        // Puts the twist of this layer back to 0 before the next one is measured.
        u(0.0f, true);
    }
}

TEST_F(CSubDivTest, NoiseDisplacesTheRingsAlongTheirNormals)
{
    const auto measureDepths = [this]
    {
        EXPECT_TRUE(Compute());
        std::set<float> depths;
        for (const SCageVertex& vertex : Trunk().GetCageVertices())
        {
            depths.insert(Dot(vertex.m_vDisplacement, vertex.m_vNormal));
            // A cross product of zero length means that the displacement is parallel to the
            // normal, so the dot product above is its full signed depth.
            EXPECT_NEAR(Cross(vertex.m_vDisplacement, vertex.m_vNormal).Length(), 0.0f, 1e-5f);
        }
        // The set is sorted, so its ends are the smallest and the largest depth and the result is
        // the spread between them.
        return *depths.rbegin() - *depths.begin();
    };
    // The default source is the built-in noise.
    const float spread = measureDepths();
    EXPECT_GT(spread, 0.05f * Trunk().GetBaseRadius());

    SetConstant(m_rTrunk, "Displacement:Branch:Amount", 0.0f);
    EXPECT_EQ(measureDepths(), 0.0f);
}

TEST_F(CSubDivTest, TheCapsSlopeRaisesTheRimSideThatFacesItsAngle)
{
    SetConstant(m_rTrunk, "Segments:Radial", 10.0f);
    // The cap's relief also moves the rim, so it is turned off to leave the slope as the only
    // cause.
    SetConstant(m_rTrunk, "Displacement:Cap:Amount", 0.0f);
    const auto topRing = [this]
    {
        EXPECT_TRUE(Compute());
        const std::vector<SCageVertex>& vertices = Trunk().GetCageVertices();
        // Cage vertices are stored ring by ring from the base, ten to a ring: with 21 rings the
        // top one starts at 200. The ring is returned as a copy, because the flat and the sloped
        // rim come from different calls of Compute().
        const size_t top = (Trunk().GetSegments().size() - 1) * 10;
        return std::vector<SCageVertex>(vertices.begin() + top, vertices.begin() + top + 10);
    };
    const std::vector<SCageVertex> flat = topRing();
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    // The direction of the last span of the spine, along which the slope raises the rim.
    const KivVec3 tip =
        (segments.back().m_vPosition - segments[segments.size() - 2].m_vPosition).Normalized();
    const float radius = segments.back().m_fRingRadius;

    struct SCase
    {
        float m_fAngle;
        int m_iFacing;
    };
    // The angle is a share of a full turn, so in a ring of ten it points at vertex angle * 10: 0.5
    // at vertex 5, 0.2 at vertex 2.
    for (const SCase& test : {SCase{0.0f, 0}, SCase{0.5f, 5}, SCase{0.2f, 2}})
    {
        SCOPED_TRACE(testing::Message() << "angle " << test.m_fAngle);
        SetConstant(m_rTrunk, "Cap:Slope", 1.0f);
        SetConstant(m_rTrunk, "Cap:Angle", test.m_fAngle);
        const std::vector<SCageVertex> sloped = topRing();
        const int opposite = (test.m_iFacing + 5) % 10;
        // A slope of 1 lifts the facing vertex by one ring radius along the tip, while the
        // opposite one, vertex 7 for an angle of 0.2, stays where it was.
        EXPECT_NEAR(Distance(sloped[test.m_iFacing].m_vPosition,
                             flat[test.m_iFacing].m_vPosition + tip * radius),
                    0.0f, 1e-4f);
        EXPECT_NEAR(Distance(sloped[opposite].m_vPosition, flat[opposite].m_vPosition), 0.0f,
                    1e-5f);
        // The texture runs on up the raised rim.
        EXPECT_GT(sloped[test.m_iFacing].m_vBaseUV.y, flat[test.m_iFacing].m_vBaseUV.y);
        EXPECT_EQ(sloped[opposite].m_vBaseUV.y, flat[opposite].m_vBaseUV.y);
    }
    // Both quads that share a rim vertex, and the lip above, move with it.
    const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
    const size_t lastRow = (segments.size() - 2) * 10;
    // The last case leaves vertex 2 raised. It is corner 1 of quad 2, corner 0 of quad 1 in the
    // last ring row, and corner 2 of quad 2 in the lip row above.
    const KivVec3 raised = Trunk().GetCageVertices()[(segments.size() - 1) * 10 + 2].m_vPosition;
    EXPECT_EQ(quads[lastRow + 2].m_aCorners[1].m_vPosition, raised);
    EXPECT_EQ(quads[lastRow + 1].m_aCorners[0].m_vPosition, raised);
    EXPECT_EQ(quads[lastRow + 10 + 2].m_aCorners[2].m_vPosition, raised);
}

TEST_F(CSubDivTest, TheCapsReliefMovesItsRimAndDomeAlongTheTip)
{
    SetConstant(m_rTrunk, "Segments:Radial", 10.0f);
    // Groups the displacements of the cap's corners by position. A set with one entry means that
    // all quads at that point agree; with two, the surface would tear there.
    const auto capOffsets = [this]
    {
        EXPECT_TRUE(Compute());
        std::map<std::array<float, 3>, std::set<std::array<float, 3>>> byPosition;
        for (const SCageQuad& quad : Trunk().GetCageQuads())
        {
            if (quad.m_ePart != ECagePart::Cap)
            {
                continue;
            }
            for (const SCageQuadCorner& corner : quad.m_aCorners)
            {
                const KivVec3& p = corner.m_vPosition;
                const KivVec3& d = corner.m_vDisplacement;
                byPosition[{p.x, p.y, p.z}].insert({d.x, d.y, d.z});
            }
        }
        return byPosition;
    };
    const auto topRing = [this]
    {
        const std::vector<SCageVertex>& vertices = Trunk().GetCageVertices();
        std::vector<KivVec3> ring;
        // GetCageVertices() holds the rings only, without lip or cap, so its last ten entries are
        // the rim.
        for (size_t k = vertices.size() - 10; k < vertices.size(); ++k)
        {
            ring.push_back(vertices[k].m_vPosition);
        }
        return ring;
    };
    const auto offsets = capOffsets();
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    const KivVec3 tip =
        (segments.back().m_vPosition - segments[segments.size() - 2].m_vPosition).Normalized();
    std::set<float> depths;
    for (const auto& [position, displacements] : offsets)
    {
        // A point shared by several quads is displaced alike in all of them.
        ASSERT_EQ(displacements.size(), 1u);
        const KivVec3 d{(*displacements.begin())[0], (*displacements.begin())[1],
                        (*displacements.begin())[2]};
        EXPECT_NEAR(Cross(d, tip).Length(), 0.0f, 1e-6f);
        depths.insert(Dot(d, tip));
    }
    EXPECT_GT(*depths.rbegin() - *depths.begin(), 0.01f * segments.back().m_fRingRadius);
    // Copied before the relief is switched off, to be compared with the plain rim further down.
    const std::vector<KivVec3> reliefRim = topRing();

    // Without relief the dome keeps its shape and the rim lies level.
    SetConstant(m_rTrunk, "Displacement:Cap:Amount", 0.0f);
    // This call also recomputes the model without relief, which the plain rim below depends on.
    for (const auto& [position, displacements] : capOffsets())
    {
        EXPECT_EQ(*displacements.begin(), (std::array<float, 3>{0, 0, 0}));
    }

    // The rim moved along the tip, each vertex by the relief at its angle.
    const std::vector<KivVec3> plainRim = topRing();
    std::set<float> rises;
    for (int k = 0; k < 10; ++k)
    {
        const KivVec3 moved = reliefRim[k] - plainRim[k];
        EXPECT_NEAR(Cross(moved, tip).Length(), 0.0f, 1e-5f);
        rises.insert(Dot(moved, tip));
    }
    // A rim lifted evenly all round would pass the check of direction, so the rises must differ as
    // well.
    EXPECT_GT(*rises.rbegin() - *rises.begin(), 0.01f * segments.back().m_fRingRadius);
}

// Covers three separate things: the wind origin summed over the tree, the bones handed out for a
// level of detail, and the wind defaults restored by ResetWindProperties().
TEST_F(CSubDivTest, TheWindFindsItsOriginAndDefaultsOnSubdivisionBranches)
{
    CGenerator& limbs = SetCount(Add("SubDiv", m_rTrunk), 2);
    Set(m_rTrunk, "Wind:Apply", true);
    Set(limbs, "Wind:Apply", true);
    ASSERT_TRUE(Compute());

    // Only the trunk sways on its own at the first level; its children sway on it.
    SOriginSum sum;
    Root().AddOrigin(sum);
    EXPECT_EQ(sum.m_iCount, 1);
    EXPECT_EQ(sum.m_vecSum, Trunk().GetOrigin());
    EXPECT_EQ(sum.m_fLongest, Trunk().GetLength());
    // With the trunk pruned the count falls to 0, so the two limbs do not step in for it although
    // their wind is on too.
    Trunk().SetPruned(true);
    sum = {};
    Root().AddOrigin(sum);
    EXPECT_EQ(sum.m_iCount, 0);
    Trunk().SetPruned(false);

    // Bones come as one level's copies, and none from a branch that is not shown.
    std::vector<SBoneRecord> bones;
    Trunk().AppendBones(bones, 0);
    EXPECT_EQ(bones.size(), Trunk().GetBones(0).size());
    Trunk().SetHidden(true);
    Trunk().AppendBones(bones, 0);
    // The vector is appended to and was filled before, so an unchanged size means that the hidden
    // branch added nothing.
    EXPECT_EQ(bones.size(), Trunk().GetBones(0).size());
    Trunk().SetHidden(false);

    // Values unlike the defaults, so that the reset has something to undo.
    Set(m_rTrunk, "Wind:Weight", 0.25f);
    Set(m_rTrunk, "Wind:Rotation", 0.5f);
    Trunk().ResetWindProperties(m_rTrunk);
    const CSplineProperty& weight = *m_rTrunk.GetCurveProperty(SSubDivSlot::WindWeight);
    const CSplineProperty& rotation = *m_rTrunk.GetCurveProperty(SSubDivSlot::WindRotation);
    EXPECT_EQ(weight.GetValue(), 1.0f);
    EXPECT_EQ(weight.GetVariance(), 0.0f);
    EXPECT_EQ(rotation.GetValue(), 0.0f);
    EXPECT_EQ(rotation.GetVariance(), 1.0f);
    // Stiff at the base, free at the tip, and as long among siblings as the length says.
    ASSERT_NE(weight.GetProfileSpline(), nullptr);
    EXPECT_NEAR(weight.GetProfileSpline()->Evaluate(0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(weight.GetProfileSpline()->Evaluate(1.0f), 1.0f, 1e-4f);
    EXPECT_LT(weight.GetProfileSpline()->Evaluate(0.5f), 0.5f);
    const KivBezierSpline& lengthCurve =
        *m_rTrunk.GetCurveProperty(SSubDivSlot::SpineLength)->GetParentSpline();
    for (const float along : {0.0f, 0.3f, 1.0f})
    {
        // The wind weight takes over the parent curve of the length, here compared at both ends
        // and at one point between.
        EXPECT_EQ(weight.GetParentSpline()->Evaluate(along), lengthCurve.Evaluate(along));
    }
}

// The quads between the hole's rim in the trunk and the child's first ring count as branch
// surface. There is one per hole vertex, and they stand ahead of the ring quads in the child's
// cage.
TEST_F(CSubDivTest, TheJunctionTakesTheChildsReliefAndContinuesItsTextureDownToTheRim)
{
    CGenerator& child = Add("SubDiv", m_rTrunk);
    SetCount(child, 1);
    RemoveVariances(child);
    SetConstant(child, "Spine:Start angle", 0.5f);
    SetConstant(child, "Spine:Length", 8.0f);
    SetConstant(child, "Branch:Relative radius", 0.4f);
    Set(child, "Texture Coordinates:Detail:Clamp:Style", 3);
    SetConstant(child, "Texture Coordinates:Detail:V tile", 3.0f);

    const auto junctionQuads = [&]
    {
        EXPECT_TRUE(Compute());
        const auto& branch = Node<CSubDivNode>(child);
        EXPECT_FALSE(branch.HasJunctionFailed());
        const size_t holeSize = branch.GetHole().size();
        EXPECT_GT(holeSize, 2u);
        // Returns a copy of the first quads, so the rough set stays valid when the cage is
        // computed again without displacement.
        return std::vector<SCageQuad>(branch.GetCageQuads().begin(),
                                      branch.GetCageQuads().begin() + holeSize);
    };

    // The rim corners are displaced along the normals of the first ring, one relief per vertex.
    const std::vector<SCageQuad> rough = junctionQuads();
    const auto& branch = Node<CSubDivNode>(child);

    // The rings have the hole's vertex count, and the junction quads come first: on the branch's
    // surface, but no grandchild may join on them.
    EXPECT_EQ(branch.GetSegments().front().m_iRingCount, static_cast<int>(rough.size()));
    for (const SCageQuad& quad : rough)
    {
        EXPECT_EQ(quad.m_ePart, ECagePart::Branch);
        EXPECT_FALSE(quad.m_bRingQuad);
    }
    EXPECT_TRUE(branch.GetCageQuads()[rough.size()].m_bRingQuad);
    const std::vector<SCageVertex>& firstRing = branch.GetCageVertices();
    float largest = 0.0f;
    for (size_t k = 0; k < rough.size(); ++k)
    {
        SCOPED_TRACE(k);
        // Corner 2 is the lower one at column k, which lies on the rim, below vertex k of the
        // first ring.
        const SCageQuadCorner& rim = rough[k].m_aCorners[2];
        EXPECT_NEAR(Cross(rim.m_vDisplacement, firstRing[k].m_vNormal).Length(), 0.0f, 1e-5f);
        // The same rim vertex seen from the quad before it. Adding the size first keeps the index
        // from going negative: for 8 quads and k = 0 it is 7.
        EXPECT_EQ(rim.m_vDisplacement,
                  rough[(k + rough.size() - 1) % rough.size()].m_aCorners[3].m_vDisplacement);
        largest = std::max(largest, rim.m_vDisplacement.Length());

        // Both layers run down to the rim at their own rates: the detail layer at three times
        // the base's.
        const SSpinePoint& first = branch.GetSegments().front();
        EXPECT_NEAR(first.m_fDetailV - rim.m_vDetailUV.y, 3.0f * (first.m_fBaseV - rim.m_vBaseUV.y),
                    1e-4f);
        EXPECT_NE(rim.m_vDetailUV.y, rim.m_vBaseUV.y);
    }
    // Zero displacements would pass the checks of direction and agreement above, so at least one
    // has to be real.
    EXPECT_GT(largest, 0.0f);

    SetConstant(child, "Displacement:Branch:Amount", 0.0f);
    for (const SCageQuad& quad : junctionQuads())
    {
        EXPECT_EQ(quad.m_aCorners[2].m_vDisplacement, KivVec3{});
    }
}

// The surface exists once, but its vertices are bound to bones separately for each level of
// detail, as bone numbers may differ between levels.
TEST_F(CSubDivTest, EachLevelOfDetailBindsTheSurfaceToItsOwnBones)
{
    SetConstant(m_rTrunk, "Physics:Bones", 4.0f);
    ASSERT_TRUE(Compute());
    // Numbers the bones of level 0; level 1 is then walked by hand to give it a start of its own.
    m_cModel.UpdateBones();

    // A second level numbers its bones from elsewhere, as when the branches walked before this
    // one have more or fewer bones there.
    SBoneWalk second{.m_iLod = 1, .m_iNextId = 100};
    SBoneRecord ground;
    m_cModel.GetRootNode()->CollectBones(second, ground);

    const CSkin& skin = *Trunk().GetSubDivSkin(0);
    for (int lod = 0; lod < 2; ++lod)
    {
        SCOPED_TRACE(lod);
        std::set<int> ids;
        for (const SBoneRecord& bone : Trunk().GetBones(lod))
        {
            ids.insert(bone.m_iId);
        }
        ASSERT_GE(ids.size(), 2u);
        // Only the second walk began at 100, so the lowest number tells which level the bones
        // belong to.
        EXPECT_EQ(*ids.begin() >= 100, lod == 1);
        const std::span<const int> bound = Trunk().GetVertexBones(lod, 0);
        ASSERT_EQ(static_cast<int>(bound.size()), skin.GetVertexCount());
        std::set<int> used(bound.begin(), bound.end());
        // Vertices may carry 0, which is not among the branch's bones. After it is dropped,
        // equality says two things: each bone moves some vertex, and no vertex names a bone from
        // elsewhere.
        used.erase(0);
        EXPECT_EQ(used, ids);
    }

    // The skin itself keeps the first level's, which growth frames and drawing read.
    for (int i = 0; i < skin.GetVertexCount(); ++i)
    {
        ASSERT_EQ(skin.GetExtra(i).m_iBoneId, Trunk().GetVertexBones(0, 0)[i]);
    }
}

// Leaves stand below the trunk, which stands below the cage. Pruning either of the two has to
// silence the markers of everything underneath.
TEST_F(CSubDivTest, ABranchThatIsNotDrawnMarksNothingBelowIt)
{
    SetCount(Add("Leaf", m_rTrunk), 5);
    ASSERT_TRUE(Compute());

    // Starts with empty buffers on each call, so points from an earlier walk cannot be mistaken
    // for new ones.
    const auto marks = [this]
    {
        SImmediateBufferSet buffers;
        m_cModel.GetRootNode()->CollectNodeMarkers(
            {.m_pBuffers = &buffers, .m_bUnselectedToo = true});
        return !buffers.m_cPoints.IsEmpty();
    };
    // Shows that there are markers to lose; otherwise the checks in the loop would prove nothing.
    EXPECT_TRUE(marks());
    for (CNode* node : {static_cast<CNode*>(&Trunk()), static_cast<CNode*>(&Cage())})
    {
        node->SetPruned(true);
        EXPECT_FALSE(marks());
        node->SetPruned(false);
    }
    EXPECT_TRUE(marks());
}

// A subdivision branch set directly on the tree has no cage to belong to. Compute() still
// succeeds, and the branch stays empty with an invalid box, while the regular trunk is not
// affected.
TEST_F(CSubDivTest, ABranchOnNeitherACageNorABranchIsNotPlacedAndHasNoExtent)
{
    CGenerator& loose = SetCount(Add("SubDiv", Tree()), 1);
    ASSERT_TRUE(Compute());
    const auto& branch = Node<CSubDivNode>(loose);
    EXPECT_FALSE(branch.HasValidPosition());
    EXPECT_TRUE(branch.GetSegments().empty());
    EXPECT_TRUE(branch.GetCageQuads().empty());
    EXPECT_FALSE(branch.GetBoundingBox().IsValid());
    EXPECT_TRUE(Trunk().GetBoundingBox().IsValid());
}

TEST_F(CSubDivTest, ABranchBetweenTheCageAndASubdivisionBranchLeavesItUnplacedUnderThatCage)
{
    CGenerator& between = SetCount(Add("Spine", m_rCage), 1);
    CGenerator& loose = SetCount(Add("SubDiv", between), 1);
    ASSERT_TRUE(Compute());
    const auto& branch = Node<CSubDivNode>(loose);
    // The search for an ancestor passes over the ordinary branch and reaches the cage. Having such
    // an ancestor is therefore not enough for placement: the branch stays unplaced with an
    // ordinary branch in between.
    EXPECT_EQ(branch.FindSubDivAncestor(), &Cage());
    EXPECT_FALSE(branch.HasValidPosition());
    EXPECT_TRUE(branch.GetCageQuads().empty());
    EXPECT_TRUE(Trunk().GetBoundingBox().IsValid());
}

TEST_F(CSubDivTest, AChildsDistanceFromTheTreeBaseRunsOnThroughItsParents)
{
    const CGenerator& twigs = SetCount(Add("SubDiv", m_rTrunk), 1);
    ASSERT_TRUE(Compute());
    const auto& twig = Node<CSubDivNode>(twigs);
    ASSERT_GT(twig.GetBaseDistance(), 0.0f);
    SChildFrame tip;
    // Position 1 is the tip, so the distance there is the twig's whole length plus the distance at
    // which it starts.
    ASSERT_TRUE(twig.ComputeChildFrame({.m_fPosition = 1.0f}, tip));
    EXPECT_FLOAT_EQ(tip.m_fBaseDistance,
                    twig.GetSegments().back().m_fCumulativeLength + twig.GetBaseDistance());
}

TEST_F(CSubDivTest, ChildrenStandWithinTheRingsAndSinkWithTheBranch)
{
    ASSERT_TRUE(Compute());
    const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
    const float middle = segments[5].m_fCumulativePercent;

    // The refined surface lies inside the cage's rings, and children stand on that.
    EXPECT_FLOAT_EQ(Trunk().GetAttachmentRadius(middle, 0).m_fRadius,
                    0.85f * segments[5].m_fRingRadius);

    // Starts with an entry that does not belong there: the size and first point checked below show
    // that the profile replaces what is in the vector.
    std::vector<KivVector2> profile{{9.0f, 9.0f}};
    Trunk().BuildChildProfile(profile);
    ASSERT_EQ(profile.size(), segments.size());
    EXPECT_EQ(profile.front(), (KivVector2{0.0f, 0.0f}));
    EXPECT_EQ(profile.back(), (KivVector2{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(profile[5].x, middle);

    // A sunken branch grows its spine sunken; its surface, children and bones all stand on it.
    SChildFrame upright;
    // Taken before the branch is sunk, as the reference for how far the same place moves.
    ASSERT_TRUE(Trunk().ComputeChildFrame({.m_fPosition = middle}, upright));
    Trunk().CreateNodeProperties().m_pSink->SetReal(2.0);
    SetConstant(m_rTrunk, "Physics:Bones", 3.0f);
    ASSERT_TRUE(Compute());
    m_cModel.UpdateBones();
    const std::vector<SSpinePoint>& sunkenSegments = Trunk().GetSegments();
    SChildFrame sunken;
    ASSERT_TRUE(Trunk().ComputeChildFrame({.m_fPosition = middle}, sunken));
    // Measured along the third axis of the spine's frame: a sink of 2 moves the place back by 2
    // times the node's scale.
    EXPECT_NEAR(Dot(upright.m_vecPosition - sunken.m_vecPosition, sunkenSegments[1].m_mFrame[2]),
                2.0f * Trunk().GetScale(), 1e-3f);
    EXPECT_NEAR(Distance(sunken.m_vecPosition, sunkenSegments[5].m_vPosition), 0.0f, 1e-5f);
    ASSERT_FALSE(Trunk().GetBones(0).empty());
    EXPECT_EQ(Trunk().GetBones(0).front().m_vecStart, sunkenSegments[0].m_vPosition);
}

TEST_F(CSubDivTest, TheCapIsALipADomeAndQuadsClosingAtTheApex)
{
    // A segment count of 1 is raised to the least of two, so the trunk has three rings and 20 ring
    // quads, which keeps the offsets below small.
    SetConstant(m_rTrunk, "Segments:Radial", 10.0f);
    SetConstant(m_rTrunk, "Segments:Absolute length", 1.0f);
    SetConstant(m_rTrunk, "Cap:Offset", 0.5f);
    struct SCase
    {
        float m_fLip;
        int m_iCapRings;
        // A lip of width 0 is a single step and gives one row; the others give three.
        int m_iLipRows;
    };
    for (const SCase& test :
         {SCase{0.05f, 2, 3}, SCase{0.0f, 2, 1}, SCase{0.05f, 1, 3}, SCase{0.05f, 3, 3}})
    {
        SCOPED_TRACE(testing::Message()
                     << "lip " << test.m_fLip << ", cap rings " << test.m_iCapRings);
        SetConstant(m_rTrunk, "Cap:Lip", test.m_fLip);
        SetConstant(m_rTrunk, "Segments:Cap rings", static_cast<float>(test.m_iCapRings));
        const auto capPositions = [this]
        {
            EXPECT_TRUE(Compute());
            std::vector<KivVec3> positions;
            for (const SCageQuad& quad : Trunk().GetCageQuads())
            {
                for (const SCageQuadCorner& corner : quad.m_aCorners)
                {
                    positions.push_back(corner.m_vPosition);
                }
            }
            return positions;
        };
        SetConstant(m_rTrunk, "Cap:Lip sharpness", 0.0f);
        const std::vector<KivVec3> plain = capPositions();
        SetConstant(m_rTrunk, "Cap:Lip sharpness", 1.0f);
        const std::vector<KivVec3> sharp = capPositions();
        // Equality is expected exactly when there is no lip: sharpness must change the cage in the
        // other cases and leave it untouched in this one.
        EXPECT_EQ(plain == sharp, test.m_fLip == 0.0f) << "a lip of one step has no sharpness";

        // Two segments: two rows of nine quads and the seam quad, then the cap.
        ASSERT_EQ(Trunk().GetSegments().size(), 3u);
        const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
        const auto count = [&quads](ECagePart part, bool ringQuad)
        {
            return std::ranges::count_if(
                quads, [&](const SCageQuad& quad)
                { return quad.m_ePart == part && quad.m_bRingQuad == ringQuad; });
        };
        EXPECT_EQ(count(ECagePart::Branch, true), 20);
        EXPECT_EQ(count(ECagePart::Branch, false), 10 * test.m_iLipRows);
        EXPECT_EQ(count(ECagePart::Cap, true), 0);
        // n cap rings give n - 1 dome rows of ten and always five closing quads: 5, 15 and 25 for
        // one, two and three rings.
        EXPECT_EQ(count(ECagePart::Cap, false), 10 * (test.m_iCapRings - 1) + 5);

        // The first dome row starts on the lip's inner edge, and every dome point lies on the
        // straight line from there to the apex.
        const size_t firstDome = 20 + 10 * static_cast<size_t>(test.m_iLipRows);
        const size_t firstClosing = quads.size() - 5;
        const KivVec3 apex = quads[firstClosing].m_aCorners[1].m_vPosition;
        // With one cap ring there is no dome row, and the quads at this index are already the
        // closing ones, so the loop is skipped.
        for (size_t k = 0; k < 10 && test.m_iCapRings > 1; ++k)
        {
            const auto& innerEdge = quads[firstDome - 10 + k].m_aCorners;
            const auto& dome = quads[firstDome + k].m_aCorners;
            EXPECT_EQ(dome[2].m_vPosition, innerEdge[1].m_vPosition);
            EXPECT_EQ(dome[3].m_vPosition, innerEdge[0].m_vPosition);
            // The first dome ring lies 1/n of the way to the apex: half the way for two cap rings,
            // a third for three.
            const KivVec3 halfway =
                innerEdge[1].m_vPosition +
                (apex - innerEdge[1].m_vPosition) * (1.0f / static_cast<float>(test.m_iCapRings));
            EXPECT_NEAR(Distance(dome[1].m_vPosition, halfway), 0.0f, 1e-5f);
        }

        // The closing quads meet at the apex, the middle of the cap's texture; without dome rings
        // the other corners lie on the texture's rim, as the coverage is whole.
        for (size_t q = firstClosing; q < quads.size(); ++q)
        {
            const auto& corners = quads[q].m_aCorners;
            EXPECT_EQ(corners[1].m_vPosition, apex);
            EXPECT_EQ(corners[1].m_vBaseUV, (KivVector2{0.5f, 0.5f}));
            // Corner 1 is the apex; the other three lie on the innermost ring, which is 0.5/n from
            // the middle of the texture: 0.5, 0.25 or a sixth.
            for (const int k : {0, 2, 3})
            {
                const KivVector2 fromMiddle = corners[k].m_vBaseUV - KivVector2{0.5f, 0.5f};
                EXPECT_NEAR(std::hypot(fromMiddle.x, fromMiddle.y),
                            0.5f / static_cast<float>(test.m_iCapRings), 1e-5f);
            }
        }
    }
}

TEST_F(CSubDivTest, EachLipColumnTakesTheReliefOfTheLastRowCornerBelowIt)
{
    SetConstant(m_rTrunk, "Segments:Radial", 10.0f);
    for (const float direction : {0.0f, 0.5f})
    {
        SCOPED_TRACE(testing::Message() << "direction offset " << direction);
        // An offset in direction shifts the relief around the branch, so a lip that looked it up
        // at the wrong column would differ from the ring below.
        SetConstant(m_rTrunk, "Displacement:Branch:Direction offset", direction);
        ASSERT_TRUE(Compute());
        const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
        // With 21 rings there are 20 rows, the last starting at quad 190; the lip follows at 200.
        const int lastRow = (static_cast<int>(Trunk().GetSegments().size()) - 2) * 10;
        // The lip's rows follow the last ring row, up to the dome.
        int lipRows = 0;
        // Ends at the first cap quad, so the number of lip rows is counted here and not assumed.
        for (int row = lastRow + 10; quads[row].m_ePart == ECagePart::Branch; row += 10, ++lipRows)
        {
            for (int k = 0; k < 10; ++k)
            {
                SCOPED_TRACE(testing::Message() << "lip row " << row << ", column " << k);
                const auto& below = quads[lastRow + k].m_aCorners;
                const auto& lip = quads[row + k].m_aCorners;
                // Corners 0 and 3 lie on column k + 1, which for the last quad is the seam: the
                // same point as column 0, so that the two weld with one relief.
                for (const int corner : {0, 3})
                {
                    EXPECT_EQ(lip[corner].m_vDisplacement, below[0].m_vDisplacement);
                }
                for (const int corner : {1, 2})
                {
                    EXPECT_EQ(lip[corner].m_vDisplacement, below[1].m_vDisplacement);
                }
            }
        }
        EXPECT_EQ(lipRows, 3);
    }
}

TEST_F(CSubDivTest, WithoutDomeRingsTheCapClosesTheLipWithItsRelief)
{
    SetConstant(m_rTrunk, "Segments:Radial", 10.0f);
    SetConstant(m_rTrunk, "Segments:Cap rings", 1.0f);
    ASSERT_TRUE(Compute());

    // Every point of the closing quads but the apex is a point of the lip's top row, and moves
    // as the lip does there.
    std::map<std::array<float, 3>, KivVec3> lip;
    const std::vector<SCageQuad>& quads = Trunk().GetCageQuads();
    for (const SCageQuad& quad : quads)
    {
        // Branch quads that are not ring quads are the lip here, since the trunk has no junction.
        if (quad.m_ePart == ECagePart::Branch && !quad.m_bRingQuad)
        {
            for (const SCageQuadCorner& corner : quad.m_aCorners)
            {
                const KivVec3& p = corner.m_vPosition;
                lip[{p.x, p.y, p.z}] = corner.m_vDisplacement;
            }
        }
    }
    int closing = 0;
    for (const SCageQuad& quad : quads)
    {
        if (quad.m_ePart != ECagePart::Cap)
        {
            continue;
        }
        ++closing;
        for (const int k : {0, 2, 3})
        {
            const KivVec3& p = quad.m_aCorners[k].m_vPosition;
            // Looked up before operator[] is used, which would insert a zero displacement for an
            // unknown point. Positions must match exactly, as they do where surfaces weld.
            ASSERT_TRUE(lip.contains({p.x, p.y, p.z}));
            EXPECT_EQ(quad.m_aCorners[k].m_vDisplacement, (lip[{p.x, p.y, p.z}]));
        }
    }
    // The cap consists of the closing quads alone, so each of its quads has gone through the
    // checks above.
    EXPECT_EQ(closing, 5);
}

TEST_F(CSubDivTest, BoneCountsSpinesAndBoundsFollowTheirOwnSettings)
{
    // A whole number of bones unless the bone style makes it a share of the length, whatever the
    // style of the segments.
    for (const auto& [boneStyle, integer] : {std::pair{0, true}, {1, false}})
    {
        SCOPED_TRACE(boneStyle);
        Set(m_rTrunk, "Physics:Bone style", boneStyle);
        ASSERT_TRUE(Compute());
        // The node's edits have to exist before the flags are updated, because the integer flag is
        // checked on the node's own curve edit as well as on the generator's curve.
        Trunk().CreateNodeProperties();
        Trunk().UpdatePropertyFlags(m_rTrunk);
        Trunk().UpdatePropertyEnables();
        EXPECT_EQ(m_rTrunk.GetCurveProperty(SSubDivSlot::Bones)->GetFeatures().m_bInteger, integer);
        ASSERT_NE(Trunk().Value(SSubDivSlot::Bones).GetCurveEdit(), nullptr);
        EXPECT_EQ(Trunk().Value(SSubDivSlot::Bones).GetCurveEdit()->GetFeatures().m_bInteger,
                  integer);
    }

    // The fewest points a spine can have are two.
    for (const float accuracy : {0.0f, 1.0f})
    {
        Set(m_rTrunk, "Segments:Accuracy", accuracy);
        ASSERT_TRUE(Compute());
        // Both ends of the accuracy come out at the minimum of two points, and such a spine still
        // has to give a surface.
        EXPECT_EQ(Trunk().GetSpinePoints().size(), 2u) << accuracy;
        EXPECT_TRUE(Trunk().GetSubDivSkin(0)->HasIndices());
    }

    // A branch that becomes shorter gives up the room it took.
    const float tall = Trunk().GetBoundingBox().m_vecMax.z;
    SetConstant(m_rTrunk, "Spine:Length", 5.0f);
    ASSERT_TRUE(Compute());
    // The box has to be built afresh on each Compute(); one that only ever grew would keep the old
    // height.
    EXPECT_LT(Trunk().GetBoundingBox().m_vecMax.z, 0.5f * tall);
}

TEST_F(CSubDivTest, AnAbsoluteBoneCountGivesThatManyBonesUnlessTheyShareASegment)
{
    struct SCase
    {
        float m_fBones;
        size_t m_uiExpected;
    };
    // Positions that fall into the segment of the one before add no bone.
    const size_t segments = 21;
    for (const SCase& test : {SCase{1.0f, 1}, SCase{2.0f, 2}, SCase{4.0f, 4}, SCase{7.0f, 7},
                              SCase{0.0f, 0}, SCase{300.0f, segments - 1}})
    {
        SCOPED_TRACE(test.m_fBones);
        SetConstant(m_rTrunk, "Physics:Bones", test.m_fBones);
        ASSERT_TRUE(Compute());
        m_cModel.UpdateBones();
        ASSERT_EQ(Trunk().GetSegments().size(), segments);
        const std::span<const SBoneRecord> bones = Trunk().GetBones(0);
        EXPECT_EQ(bones.size(), test.m_uiExpected);
        for (const SBoneRecord& bone : bones)
        {
            // However thin the part of the branch it stands for, a bone's mass does not fall below
            // this floor.
            EXPECT_GE(bone.m_fMass, 0.0001f);
            EXPECT_FALSE(bone.m_bBreakable);
        }
    }
}

TEST_F(CSubDivTest, ASegmentCountGivesThatManySpansBetweenRings)
{
    // Like an ordinary branch, n segments span n + 1 rings from base to tip, and a branch
    // never has fewer than two.
    struct SCase
    {
        int m_iStyle;
        float m_fLength;
        size_t m_iRings;
    };
    SetConstant(m_rTrunk, "Spine:Length", 10.0f);
    // Absolute counts of 20 and 5 give 21 and 6 rings. A count of 1, and a relative length that
    // comes to almost nothing, are raised to two segments and thus three rings.
    for (const SCase& row : {SCase{1, 20.0f, 21}, {1, 5.0f, 6}, {1, 1.0f, 3}, {0, 0.01f, 3}})
    {
        SCOPED_TRACE(row.m_fLength);
        Set(m_rTrunk, "Segments:Length Style", row.m_iStyle);
        SetConstant(m_rTrunk,
                    row.m_iStyle == 1 ? "Segments:Absolute length" : "Segments:Relative length",
                    row.m_fLength);
        ASSERT_TRUE(Compute());
        const std::vector<SSpinePoint>& segments = Trunk().GetSegments();
        ASSERT_EQ(segments.size(), row.m_iRings);
        EXPECT_FLOAT_EQ(segments.front().m_fCumulativePercent, 0.0f);
        EXPECT_FLOAT_EQ(segments.back().m_fCumulativePercent, 1.0f);
        EXPECT_EQ(Trunk().GetCageVertices().size(), row.m_iRings * 10);
    }

    // A relative count of 2.9 is 2 segments.
    Set(m_rTrunk, "Segments:Length Style", 0);
    const float unscaled = 10.0f / Trunk().GetScale();
    // The count is the relative length times the unscaled length times 0.04, so dividing by the
    // last two yields 2.9 segments. The fraction is cut off: rounding would give three segments
    // and four rings.
    SetConstant(m_rTrunk, "Segments:Relative length", 2.9f / (unscaled * 0.04f));
    ASSERT_TRUE(Compute());
    EXPECT_EQ(Trunk().GetSegments().size(), 3u);
}
