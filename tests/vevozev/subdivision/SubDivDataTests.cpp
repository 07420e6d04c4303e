// The templates and the sample tree of subdivision surfaces that ship with the program.

#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Lists the branches in the order of the generators and, within one, of its nodes. The tests below
// rely on this when they take the first entry for the trunk.
std::vector<CSubDivNode*> ListBranches(CTreeModel& model)
{
    std::vector<CSubDivNode*> branches;
    for (const CGenerator* generator : model.GetGenerators())
    {
        for (CNode* node : generator->GetNodes())
        {
            if (node->IsSubDivNode())
            {
                // The check just made is what allows the static cast.
                branches.push_back(static_cast<CSubDivNode*>(node));
            }
        }
    }
    return branches;
}

// Finds `text` anywhere within a message, so the tests need not know the full wording; an empty
// list gives false.
bool AnyMessageHas(const std::vector<std::string>& messages, const std::string& text)
{
    return std::ranges::any_of(messages, [&](const std::string& message)
                               { return message.find(text) != std::string::npos; });
}

} // namespace

TEST(SubDivData, TheSampleTreeRefinesIntoOneSurfaceWithLeaves)
{
    CHeadlessApp app(StagedPath("bin"));
    ASSERT_TRUE(app.GetDocument().Load(StagedPath("samples/Trees/SubD Tree.qpm")));
    app.Settle();

    // Taken after settling, so that messages from the work done there are included.
    const std::vector<std::string> messages = app.TakeMessages();
    EXPECT_FALSE(AnyMessageHas(messages, "cannot be subdivided"));
    EXPECT_FALSE(AnyMessageHas(messages, "displaying cage instead"));

    const std::vector<CSubDivNode*> branches = ListBranches(app.GetModel());
    ASSERT_GT(branches.size(), 2u);
    for (CSubDivNode* branch : branches)
    {
        EXPECT_FALSE(branch->HasCageFailed());
        // A surface without indices is accepted only where the branch reports that its junction
        // failed.
        EXPECT_TRUE(branch->GetSubDivSkin(0)->HasIndices() || branch->HasJunctionFailed());
        // Each ends in a capped tip, not a needle.
        ASSERT_FALSE(branch->GetSegments().empty());
        // With a base radius of 1, the last ring must be wider than 0.2.
        EXPECT_GT(branch->GetSegments().back().m_fRingRadius, 0.2f * branch->GetBaseRadius());
    }
    // The one trunk stands at the middle of the ground.
    const CSubDivNode& trunk = *branches.front();
    ASSERT_TRUE(trunk.GetParentNode()->IsCageNode());
    // Measures the distance from the middle in the ground plane only, so the height of the origin
    // does not matter.
    EXPECT_LT(std::hypot(trunk.GetOrigin().x, trunk.GetOrigin().y), 1e-4f);
    // One branch with a hole is enough, since the loop above lets junctions fail.
    EXPECT_GT(std::ranges::count_if(branches, [](const CSubDivNode* branch)
                                    { return !branch->GetHole().empty(); }),
              0);

    int leaves = 0;
    for (const CGenerator* generator : app.GetModel().GetGenerators())
    {
        leaves += generator->GetTemplate()->IsLeafNode() ? std::ssize(generator->GetNodes()) : 0;
    }
    EXPECT_GT(leaves, 0);
}

// A first stroke looks for one of these by name, by what it is drawn on.
TEST(SubDivData, TheHandDrawnTemplatesHoldOneGeneratorEach)
{
    // The names are used as file names as they stand, leading underscores included: the first
    // becomes "templates/_Hand Drawn/__SubD Trunk.qtt".
    const std::pair<const char*, const char*> templates[] = {{"__SubD Trunk", "SubDiv"},
                                                             {"_SubD Branch", "SubDiv"},
                                                             {"Trunk", "Spine"},
                                                             {"Branch", "Spine"}};
    for (const auto& [name, type] : templates)
    {
        SCOPED_TRACE(name);
        // A fresh program for each template keeps the generators of one from being counted with
        // the next.
        CHeadlessApp app(StagedPath("bin"));
        // A document may hold generators before anything is loaded, so the growth is checked and
        // not the total.
        const size_t before = app.GetModel().GetGenerators().size();
        ASSERT_TRUE(app.GetDocument().LoadInternalTemplate(
            StagedPath(std::string("templates/_Hand Drawn/") + name + ".qtt")));
        const auto& generators = app.GetModel().GetGenerators();
        ASSERT_EQ(generators.size(), before + 1);
        EXPECT_EQ(generators.back()->GetTemplate()->GetTypeName(), type);
        EXPECT_EQ(app.TakeMessages(), std::vector<std::string>{});
    }
}

TEST(SubDivData, ADocumentKeepsTheOcclusionOfTheSurface)
{
    CTempFolder folder;
    const std::string path = folder.Path("occluded.qpm");
    // Outlives the first program, which is gone before the file is read back by a second one. The
    // value can therefore only come from the file or from a new computation.
    float visibility = 0.0f;
    {
        CHeadlessApp app(StagedPath("bin"));
        ASSERT_TRUE(app.GetDocument().Load(StagedPath("samples/Trees/SubD Tree.qpm")));

        // Small documents leave out what the generators would make again.
        CGenerator& tree = *app.GetModel().GetTreeGenerator();
        tree.FindProperty("File:Maximize compatibility")->SetBool(true);
        tree.UpdateIfPending();
        app.Settle();
        CSubDivNode& trunk = *ListBranches(app.GetModel()).front();
        CSkin& skin = *trunk.GetSubDivSkin(0);
        // Vertex 5 is read below, so the skin must be large enough to have it.
        ASSERT_GT(skin.GetVertexCount(), 10);
        for (int i = 0; i < skin.GetVertexCount(); ++i)
        {
            // All vertices get the same value, so the check still holds if loading puts them in
            // another order.
            skin.GetExtra(i).m_sOcclusion.m_fVisibility = 0.25f;
        }
        visibility = skin.GetExtra(5).m_sOcclusion.m_fVisibility;
        ASSERT_TRUE(app.GetDocument().Save(path));
    }

    CHeadlessApp app(StagedPath("bin"));
    ASSERT_TRUE(app.GetDocument().Load(path));
    // Computing after the load must not replace the occlusion that was read from the file.
    app.GetModel().Compute();
    const CSkin& skin = *ListBranches(app.GetModel()).front()->GetSubDivSkin(0);
    ASSERT_GT(skin.GetVertexCount(), 10);
    // The tolerance accepts a value stored more coarsely than a float: steps of 1/255, about
    // 0.004, would still pass.
    EXPECT_NEAR(skin.GetExtra(5).m_sOcclusion.m_fVisibility, visibility, 0.01f);
}
