/*
 * Loads each staged sample in an application without windows and checks the resulting model, from
 * its messages and textures to its wind. The samples come from the parameter list at the end, so
 * another one is added there by name. The wind comes last because checking it resets the fan of
 * the loaded model.
 */
#include "assets/Assets.h"
#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"
#include "tests/support/ProjectPaths.h"
#include "wind/Fan.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace
{

std::vector<std::string> FanValues(const CFan& fan)
{
    // Text copies of the values stay as they were when the fan itself is changed later.
    std::vector<std::string> values;
    for (const KivProperty* property : fan.GetProperties())
    {
        values.push_back(property->GetValueString());
    }
    return values;
}

/// The staged samples, as a user opens them: each loads cleanly, finds its bark and foliage
/// textures with their normal maps, grows leaves or fronds, and has its wind fitted.
class SampleTree : public testing::TestWithParam<const char*>
{
};

TEST_P(SampleTree, OpensWithItsTexturesAndWind)
{
    const std::string path = StagedPath(std::string("samples/Trees/") + GetParam());
    CHeadlessApp app(StagedPath("bin"));
    ASSERT_TRUE(app.GetDocument().Load(path)) << path;
    // Must come before the messages are taken, so that those from work finished after loading are
    // included.
    app.Settle();
    for (const std::string& message : app.TakeMessages())
    {
        EXPECT_THAT(message, testing::Not(testing::ContainsRegex("<(error|warning|fatal)>")));
    }

    CTreeModel& model = app.GetModel();
    const std::vector<SMaterial>& materials = model.GetAssets().GetMaterials();
    ASSERT_GE(materials.size(), 2u);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const SMaterial& material : materials)
    {
        for (const int layer : {LAYER_DIFFUSE, LAYER_NORMAL})
        {
            const STextureLayer& texture = material.Layers[layer];
            EXPECT_TRUE(texture.Enabled) << material.Name;
            // A relative name is looked up beside the sample; the / operator keeps an absolute one
            // as it is.
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / texture.Filename))
                << texture.Filename;
        }
    }

    const bool foliage = std::ranges::any_of(
        model.GetGenerators(),
        [](const CGenerator* generator)
        {
            // Null for a generator without this property, hence the test before GetBool.
            const KivProperty* frond = generator->FindProperty("Geometry Types:Frond");
            return generator->FindProperty("Leaves:Type") || (frond && frond->GetBool());
        });
    EXPECT_TRUE(foliage);
    EXPECT_GT(model.GetRootNode()->CountNodes(), 10);
    // Nothing hangs below the ground that the tree stands on.
    EXPECT_GE(model.GetBoundingBox().m_vecMin.z, -0.02f * model.GetTreeSize());

    CFan& fan = *model.GetFan();
    const std::vector<std::string> fitted = FanValues(fan);
    fan.ResetToDefaults();
    EXPECT_NE(fitted, FanValues(fan)) << "The wind was left as a new model has it";
}

// The stem names each case, as in Staged/SampleTree.OpensWithItsTexturesAndWind/Oak, since test
// names may not hold the dot of "Oak.qpm".
INSTANTIATE_TEST_SUITE_P(Staged, SampleTree,
                         testing::Values("Oak.qpm", "Pine.qpm", "Palm.qpm", "Bush.qpm"),
                         [](const auto& info)
                         { return std::filesystem::path(info.param).stem().string(); });

} // namespace
