/*
 * Runs a tree window's commands, keys, script commands and named properties on a headless
 * application, and checks that each change arrives in the model, the display system, the status
 * text or the undo history. The fixture makes its window the application's active document, and
 * most tests run a command, read the state back and compare the command's check mark with it.
 * Tests that draw make an offscreen GL context first and attach the window to it. EndUndoAction
 * closes a step before a test undoes it or reads its description. A test that opens a second
 * window points the application at it and back again before it ends.
 */
#include "gl/Gl.h"

#include "document/HeadlessApp.h"
#include "document/RawFile.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "math/PackedColor.h"
#include "nodes/ObjectManager.h"
#include "nodes/RenderPass.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/tree_window/DrawnTreeWindow.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/TransformManipulator.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/TreeWindowCommands.h"
#include "xml/KivMasterXMLInterface.h"

#include <QTemporaryDir>
#include <fstream>

#include <variant>

#include <gmock/gmock.h>

namespace
{

using enum ETreeCommand;
using testing::HasSubstr;
using testing::Not;

/// The test's document is the window itself, so that undo steps reach it.
class CWindowApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;
    // Null until the fixture's constructor body runs, since the application is built before the
    // window it points to.
    CTreeDocument* GetActiveDocument() const override { return m_pWindow; }
    void SelectAll(bool select) override
    {
        m_pWindow->GetModel().SetAllSelected(select, true);
        // The light gets a call of its own, so that it ends with the same selection state as the
        // rest whatever SetAllSelected covers.
        m_pWindow->GetModel().GetLight()->SetSelected(select);
    }
    // One key at a time can be held. The default 0 matches no real key, and a test stores a space
    // here to act as if the Space bar were down.
    bool IsKeyDown(char key) const override { return key == m_cKeyDown; }
    CTreeWindow* m_pWindow = nullptr;
    char m_cKeyDown = 0;
};

class TreeWindowCommands : public testing::Test
{
protected:
    TreeWindowCommands() { m_cApp.m_pWindow = &m_cWindow; }

    CTreeModel& Model() { return m_cWindow.GetModel(); }
    C3dDisplaySystem& Display() { return m_cWindow.GetDisplaySystem(); }
    bool Checked(ETreeCommand command) { return IsTreeCommandChecked(m_cWindow, command); }
    void Run(ETreeCommand command) { RunTreeCommand(m_cWindow, command); }

    /// A trunk with one child generator, the trunk selected.
    std::pair<CGenerator*, CGenerator*> BuildTrunkAndLimbs()
    {
        m_cWindow.BuildNewTree();
        // The trunk is read as the last generator of the new tree, so this must come before the
        // limbs are created, which could take the last place.
        CGenerator* const trunk = Model().GetGenerators().back();
        CGenerator* const limbs = CreateGenerator(&Model(), Model().FindNodeTemplate("Spine"));
        CreateLink(&Model(), trunk, limbs);
        // Closes the step here, so that what a test does next is recorded by itself and not joined
        // to the building of the tree.
        m_cWindow.EndUndoAction();
        trunk->SetSelected(true);
        return {trunk, limbs};
    }

    // Declared ahead of the window, so the application exists while the window is built and is
    // still there while the window is destroyed.
    CWindowApp m_cApp{StagedPath("bin")};
    CTreeWindow m_cWindow;
};

TEST_F(TreeWindowCommands, EachCommandHasItsOwnEntry)
{
    const std::span<const STreeCommand> commands = GetTreeCommands();
    // An enumerator without a row, or a row too many, stops the test before anything is looked up.
    ASSERT_EQ(commands.size(), static_cast<size_t>(Count));
    std::set<std::string> shortcuts;
    for (const STreeCommand& row : commands)
    {
        // Addresses are compared, not contents: the lookup must return this very row, so two rows
        // for the same command could not both pass.
        EXPECT_EQ(&GetTreeCommand(row.m_eCommand), &row);
        EXPECT_STRNE(row.m_pText, "");
        // Commands may go without a shortcut, and the empty ones stay out of the set. For the
        // others, insert reports false as soon as a shortcut comes up twice.
        if (*row.m_pShortcut != '\0')
        {
            EXPECT_TRUE(shortcuts.insert(row.m_pShortcut).second) << row.m_pShortcut;
        }
    }
}

TEST_F(TreeWindowCommands, RenderModesAreOneChoiceAndToggleBackToTheLast)
{
    struct SCase
    {
        ETreeCommand m_eCommand;
        ERenderMode m_eMode;
        const char* m_pShortcut;
    };
    const std::vector<SCase> cases = {
        {RenderRealistic, ERenderMode::Realistic, "Ctrl+1"},
        {RenderRealisticNoShadows, ERenderMode::RealisticNoShadows, "Ctrl+2"},
        {RenderUnlit, ERenderMode::Unlit, "Ctrl+3"},
        {RenderUntextured, ERenderMode::Untextured, "Ctrl+4"},
        {RenderWireframe, ERenderMode::Wireframe, "Ctrl+5"},
        {RenderOcclusion, ERenderMode::Occlusion, "Ctrl+6"},
        {RenderNormalMap, ERenderMode::NormalMap, "Ctrl+7"},
        {RenderGeometryNormals, ERenderMode::GeometryNormals, "Ctrl+8"},
        {RenderOverdraw, ERenderMode::Overdraw, "Ctrl+9"},
    };
    for (const SCase& mode : cases)
    {
        Run(mode.m_eCommand);
        EXPECT_EQ(Model().GetRenderMode(), mode.m_eMode);
        EXPECT_STREQ(GetTreeCommand(mode.m_eCommand).m_pShortcut, mode.m_pShortcut);
        // Both loops refer to elements of the same vector, so comparing addresses tells whether
        // this is the mode just run. After RenderUnlit, for example, the Ctrl+3 row must be
        // checked and the eight others must not.
        for (const SCase& other : cases)
        {
            EXPECT_EQ(Checked(other.m_eCommand), &other == &mode) << other.m_pShortcut;
        }
    }

    // Starts from a mode that is neither the first nor the last of the table. The first toggle
    // goes to Wireframe, and the second must return to Unlit and not to a fixed default.
    Run(RenderUnlit);
    Run(ToggleWireframe);
    EXPECT_EQ(Model().GetRenderMode(), ERenderMode::Wireframe);
    Run(ToggleWireframe);
    EXPECT_EQ(Model().GetRenderMode(), ERenderMode::Unlit);
    Run(RenderNormalMap);
    // Unlit was the mode in force before RenderNormalMap, so that is what the exchange has to
    // bring back.
    Run(ExchangeRenderModes);
    EXPECT_EQ(Model().GetRenderMode(), ERenderMode::Unlit);
}

// Each Show command runs twice against a baseline of check marks, face counts and draw flags. The
// first run may change its own mark and its own passes and nothing more; the second must bring the
// flags back.
TEST_F(TreeWindowCommands, ShowCommandsHideWhatTheyNameAndNothingElse)
{
    COffscreenGl gl(64, 64);
    ASSERT_TRUE(m_cWindow.Load(StagedPath("samples/Trees/Oak.qpm")));
    DrawInto(m_cWindow, gl);
    // Draws a frame before reading, so that the counts belong to the present flags, and returns
    // them by value, so that later frames cannot change the baseline.
    const auto faces = [&]
    {
        m_cWindow.Draw();
        std::map<ERenderPass, int> counts;
        for (int pass = 0; pass < c_iRenderPassCount; ++pass)
        {
            const auto each = static_cast<ERenderPass>(pass);
            counts[each] = Model().GetStatistics()[each].m_nFaces;
        }
        return counts;
    };
    // Gathered from the table by menu, so a Show command added later is tested without a change
    // here.
    std::vector<ETreeCommand> commands;
    for (const STreeCommand& row : GetTreeCommands())
    {
        if (row.m_eMenu == ETreeMenu::Show)
        {
            commands.push_back(row.m_eCommand);
        }
    }
    // The marks come in the order of the commands, so one index serves both lists.
    const auto checks = [&]
    {
        std::vector<bool> checked;
        for (const ETreeCommand command : commands)
        {
            checked.push_back(Checked(command));
        }
        return checked;
    };

    // The faces that each hides; the others show overlays that the sample does not draw. The ring
    // around the root goes with the zones.
    const std::map<ETreeCommand, std::set<ERenderPass>> hidden = {
        {ShowBranches, {ERenderPass::Branches, ERenderPass::Caps}},
        {ShowZones, {ERenderPass::Zones, ERenderPass::Outlines}},
        {ShowLeaves,
         {ERenderPass::LeafCards1, ERenderPass::LeafCards2, ERenderPass::LeafMeshes1,
          ERenderPass::LeafMeshes2}},
    };
    const std::map<ERenderPass, int> shownFaces = faces();
    // Without branch and leaf faces in the baseline, a command that hides nothing would still find
    // the zeros it expects.
    ASSERT_GT(shownFaces.at(ERenderPass::Branches), 0);
    ASSERT_GT(shownFaces.at(ERenderPass::LeafCards1) + shownFaces.at(ERenderPass::LeafMeshes1), 0);
    const uint32_t shownFlags = Model().GetDrawFlags();
    const std::vector<bool> shownChecks = checks();
    for (size_t index = 0; index < commands.size(); ++index)
    {
        const ETreeCommand command = commands[index];
        const char* name = GetTreeCommand(command).m_pText;
        Run(command);
        // The expected marks are the baseline with one entry flipped, so a command that also moves
        // another command's mark fails.
        std::vector<bool> expected = shownChecks;
        expected[index] = !expected[index];
        EXPECT_EQ(checks(), expected) << name << " alone changes";

        const std::map<ERenderPass, int> now = faces();
        for (const auto& [pass, count] : shownFaces)
        {
            // A pass must drop to zero if the command is listed as hiding it and was on at the
            // start; otherwise its count must not move. With ShowBranches on at first, Branches
            // and Caps go to 0 while LeafCards1 keeps its faces. The contains test comes first
            // because at would throw for a command that is not in the map.
            const bool gone =
                hidden.contains(command) && hidden.at(command).contains(pass) && shownChecks[index];
            EXPECT_EQ(now.at(pass), gone ? 0 : count) << name << " " << static_cast<int>(pass);
        }
        // Also restores the starting state for the next command, which is compared with the same
        // baseline.
        Run(command);
        EXPECT_EQ(Model().GetDrawFlags(), shownFlags) << name << " twice changes nothing";
    }

    // Leaves half shown come on whole, rather than swapping which half is on.
    Model().SetDrawFlags((Model().GetDrawFlags() & ~DRAW_LEAF_MESHES) | DRAW_LEAF_CARDS);
    // The mark stands for both leaf flags together: with cards on and meshes off it is clear, and
    // one run then sets both.
    EXPECT_FALSE(Checked(ShowLeaves));
    Run(ShowLeaves);
    EXPECT_EQ(Model().GetDrawFlags() & (DRAW_LEAF_CARDS | DRAW_LEAF_MESHES),
              DRAW_LEAF_CARDS | DRAW_LEAF_MESHES);
}

TEST_F(TreeWindowCommands, DrawingStylesAreOneChoiceEach)
{
    const std::vector<std::pair<ETreeCommand, ETransparencyStyle>> transparencies = {
        {TransparencyNone, ETransparencyStyle::None},
        {TransparencyTest, ETransparencyStyle::AlphaTest},
        {TransparencyBlend, ETransparencyStyle::Blend},
        {TransparencyBlendAndTest, ETransparencyStyle::BlendAndTest},
        {TransparencyCoverage, ETransparencyStyle::AlphaToCoverage},
    };
    for (const auto& [command, style] : transparencies)
    {
        Run(command);
        EXPECT_EQ(Model().GetDrawState().m_eTransparencyStyle, style);
        EXPECT_TRUE(Checked(command));
    }

    Run(SelectionBox);
    EXPECT_EQ(Model().GetDrawState().m_eSelectionStyle, ESelectionStyle::Box);
    EXPECT_TRUE(Checked(SelectionBox));
    EXPECT_FALSE(Checked(SelectionOutline));

    // A wire overlay that was never given a colour must still be seen.
    Run(WireOverlay);
    EXPECT_TRUE(Model().GetDrawState().m_bWireOverlay);
    // The fourth component acts as the opacity, so an overlay switched on with 0 here could not be
    // seen.
    EXPECT_EQ(Model().GetDrawState().m_vWireColor.w, 1.0f);

    // The command is a toggle: the first run leaves the mark on, the second clears the flag in the
    // draw state.
    Run(HighlightSelection);
    EXPECT_TRUE(Checked(HighlightSelection));
    Run(HighlightSelection);
    EXPECT_FALSE(Model().GetDrawState().m_bSelectionHighlight);
}

TEST_F(TreeWindowCommands, DetailCommandsSwitchTheRootsSettings)
{
    const std::vector<std::pair<ETreeCommand, CStartNode::ESlot>> cases = {
        {Degradation, CStartNode::DegradationEnabled},
        {InteractiveDegradation, CStartNode::InteractiveEnabled},
        {LowDetailNavigation, CStartNode::LowDetailNavigation},
        {LevelOfDetail, CStartNode::LodEnabled},
        {NearAndFarPreview, CStartNode::LodPreviewStyle},
    };
    // The commands write the root's properties, so the loop reads those; what the model makes of
    // them is checked after it.
    const CGenerator* const root = Model().GetTreeGenerator();
    for (const auto& [command, slot] : cases)
    {
        const int before = root->GetProperty(slot)->GetValue().GetInt();
        Run(command);
        EXPECT_NE(root->GetProperty(slot)->GetValue().GetInt(), before)
            << GetTreeCommand(command).m_pText;
        // The mark follows whether the new value is non-zero. A slot that held 0 must have changed
        // and be checked now; a slot that held 1 must have changed and be unchecked.
        EXPECT_EQ(Checked(command), before == 0);
    }
    // The model never builds more than one level, whatever the root asks.
    EXPECT_FALSE(Model().GetLodState().m_bEnabled);
    // The root hands its interactive switch to the model.
    EXPECT_TRUE(Model().GetDegradationSettings().m_bInteractive);

    // These two are not read from the root: the window answers for the memory setting, and the
    // model for the pause.
    Run(ConserveGraphicsMemory);
    EXPECT_TRUE(m_cWindow.ConservesGraphicsMemory());
    Run(PauseComputing);
    EXPECT_TRUE(Model().IsComputeDisabled());
}

TEST_F(TreeWindowCommands, StatusTextNamesWhatNeedsAttention)
{
    EXPECT_THAT(m_cWindow.GetStatusText(), HasSubstr("triangles"));
    // The warning must be absent at first, so that its appearance below can be put down to the
    // distances set there.
    EXPECT_THAT(m_cWindow.GetStatusText(), Not(HasSubstr("level-of-detail")));

    // Written straight into the model's state, with near at 300 and far at 100. That is the wrong
    // way round, and with the near and far preview chosen the status has to say so.
    SLodState& lod = Model().GetLodState();
    lod.m_ePreviewStyle = ELodPreviewStyle::NearAndFar;
    lod.m_fNear = 300.0f;
    lod.m_fFar = 100.0f;
    EXPECT_THAT(m_cWindow.GetStatusText(), HasSubstr("level-of-detail distances"));

    // The distances are still reversed at this point, so the pause must be named even while the
    // other warning applies.
    Run(PauseComputing);
    EXPECT_THAT(m_cWindow.GetStatusText(), HasSubstr("paused"));
}

TEST_F(TreeWindowCommands, CameraCommandsReachTheCurrentViewport)
{
    const std::vector<std::pair<ETreeCommand, EProjectionType>> projections = {
        {XYPlane, EProjectionType::XYPlane},
        {XZPlane, EProjectionType::XZPlane},
        {YZPlane, EProjectionType::YZPlane},
        {Perspective, EProjectionType::Perspective},
    };
    for (const auto& [command, type] : projections)
    {
        Run(command);
        EXPECT_EQ(Display().GetCurrentProjectionType(), type);
        EXPECT_TRUE(Checked(command));
    }

    // The loop ends in Perspective, whose mark is therefore on. It has to go out when the camera
    // takes over, as a view looks through one or the other.
    Run(DemoCamera);
    EXPECT_EQ(m_cWindow.GetCurrentCamera(), &m_cWindow.GetDemoCamera());
    EXPECT_TRUE(Checked(DemoCamera));
    EXPECT_FALSE(Checked(Perspective));

    // The command is a toggle, so the test keeps the earlier value and asks for a change, not for
    // a fixed result.
    const bool background =
        Display().GetProjection(Display().GetCurrentViewport()).GetShowBackground();
    Run(DisableBackground);
    EXPECT_NE(Display().GetProjection(Display().GetCurrentViewport()).GetShowBackground(),
              background);
}

TEST_F(TreeWindowCommands, ScriptCommandsChooseProjectionsAndCameras)
{
    // The list shows a command's argument type in brackets after its name, while ExecuteCommand
    // below takes the bare name and the arguments separately.
    EXPECT_THAT(m_cWindow.GetCommandList(),
                testing::IsSupersetOf(
                    {std::string("Perspective"), std::string("SetCameraByName (string)")}));
    EXPECT_TRUE(m_cWindow.ExecuteCommand("XZ plane", {}));
    EXPECT_EQ(Display().GetCurrentProjectionType(), EProjectionType::XZPlane);
    EXPECT_TRUE(m_cWindow.ExecuteCommand("Perspective", {}));
    EXPECT_EQ(Display().GetCurrentProjectionType(), EProjectionType::Perspective);

    // Clears out what has been reported so far, so that the message found below comes from the
    // camera command.
    m_cApp.TakeMessages();
    std::vector<KivVariant> arguments;
    arguments.emplace_back(std::string("Nowhere"));
    // True means that the command is known, not that it succeeded. The missing camera is reported
    // by a message and the projection stays as it was; false is the answer for a name that matches
    // no command, such as the last one here.
    EXPECT_TRUE(m_cWindow.ExecuteCommand("SetCameraByName", arguments));
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Contains(HasSubstr("Camera 'Nowhere' not found")));
    EXPECT_EQ(Display().GetCurrentProjectionType(), EProjectionType::Perspective);
    EXPECT_FALSE(m_cWindow.ExecuteCommand("Fly away", {}));
}

TEST_F(TreeWindowCommands, LayoutsFollowTheViewportEvenAfterADoubleClick)
{
    Run(LayoutFour);
    EXPECT_EQ(Display().GetLayout(), ELayout::LO_FOUR);
    // The command also stores its choice as a property, where 1 is the number for the layout of
    // four.
    EXPECT_EQ(m_cWindow.GetWindowProperty("Viewport:Layout")->GetInt(), 1);

    // A double click changes the layout, but not the property, which still says "Four".
    Display().SetLayout(ELayout::LO_ONE);
    // The mark is taken from the display's actual layout, as the property still holds 1.
    EXPECT_TRUE(Checked(LayoutOne));
    // The property has this value already, so a command that relied on the property changing would
    // do nothing here. The layout itself has to be set again.
    Run(LayoutFour);
    EXPECT_EQ(Display().GetLayout(), ELayout::LO_FOUR);
    Run(LayoutSideBySide);
    EXPECT_EQ(Display().GetLayout(), ELayout::LO_TWO_VERTICAL);
}

TEST_F(TreeWindowCommands, LightCommandsCopyPasteSelectAndSetTheIcons)
{
    KivLight& light = *Model().GetLight();
    // Used up to the Undo. After it the light and its property are looked up afresh, so the test
    // does not depend on the same objects surviving the undo.
    KivProperty* const diffuse = light.FindProperty("Color:Diffuse");
    diffuse->SetColor(PackColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    Run(CopyLight);
    EXPECT_TRUE(IsTreeCommandEnabled(m_cWindow, PasteLight));

    // Blue goes in between copy and paste, so a paste that does nothing would leave blue behind.
    // Red afterwards shows that the copy kept the colour of the moment it was made.
    diffuse->SetColor(PackColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    Run(PasteLight);
    EXPECT_EQ(diffuse->GetColor(), PackColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    // Closes the paste as a step of its own. Its undo must give blue, the colour just before the
    // paste, and not the colour the light began with.
    m_cWindow.EndUndoAction();
    EXPECT_EQ(m_cWindow.GetUndoHistory().GetUndoDescription(), "paste light");
    m_cWindow.Undo();
    EXPECT_EQ(Model().GetLight()->FindProperty("Color:Diffuse")->GetColor(),
              PackColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));

    Run(SelectLight);
    EXPECT_TRUE(Model().GetLight()->IsSelected());

    // The lamp is drawn only while the window shows the light.
    const KivProperty* const shown = m_cWindow.GetWindowProperty("Viewport:Show light");
    EXPECT_FALSE(shown->GetBool());
    Run(ShowLight);
    EXPECT_TRUE(shown->GetBool());
    EXPECT_TRUE(Checked(ShowLight));
    Run(ShowLight);
    EXPECT_FALSE(shown->GetBool());
    EXPECT_FALSE(Checked(ShowLight));

    const std::vector<std::pair<ETreeCommand, EIconMode>> icons = {
        {IconsNever, EIconMode::None},
        {IconsWhenSelected, EIconMode::SelectedOnly},
        {IconsAlways, EIconMode::All},
    };
    for (const auto& [command, mode] : icons)
    {
        Run(command);
        // The mode is kept in two places, in the view record that the display uses and as a number
        // in the window property, and the command must bring both along.
        EXPECT_EQ(Display().GetViewRecord(0).m_eIconMode, mode);
        EXPECT_EQ(m_cWindow.GetWindowProperty("General Rendering:3D icons")->GetInt(),
                  static_cast<int>(mode));
        EXPECT_TRUE(Checked(command));
    }
}

TEST_F(TreeWindowCommands, ArrowKeysWalkTheGraphAndDeleteUndoes)
{
    auto [trunk, limbs] = BuildTrunkAndLimbs();
    // Up goes from the parent to its child and Down goes back, and the selection moves with each
    // step instead of growing.
    EXPECT_TRUE(RunTreeKey(m_cWindow, Qt::Key_Up));
    EXPECT_TRUE(limbs->IsSelected());
    EXPECT_FALSE(trunk->IsSelected());
    EXPECT_TRUE(RunTreeKey(m_cWindow, Qt::Key_Down));
    EXPECT_TRUE(trunk->IsSelected());
    // A key with no meaning here is answered with false, which tells the caller that it was not
    // used.
    EXPECT_FALSE(RunTreeKey(m_cWindow, Qt::Key_Q));

    CForceObject* const force = m_cWindow.AddForce(0);
    ASSERT_NE(force, nullptr);
    // Closes the step that added the force, so that the Undo below takes back the deletion alone
    // and the force is there again.
    m_cWindow.EndUndoAction();
    // The trunk is still selected from the walk above, and DeleteSelection would take it along
    // with the force.
    Model().SetAllSelected(false, true);
    force->SetSelected(true);
    Run(DeleteSelection);
    EXPECT_TRUE(Model().GetForces().empty());
    m_cWindow.EndUndoAction();
    m_cWindow.Undo();
    EXPECT_EQ(Model().GetForces().size(), 1u);
}

TEST_F(TreeWindowCommands, HidingRecordsNoStepAndShowAllShowsEverything)
{
    auto [trunk, limbs] = BuildTrunkAndLimbs();
    // The name of the last recorded step serves as the sign that hiding added nothing to the
    // history.
    const std::string lastStep = m_cWindow.GetUndoHistory().GetUndoDescription();
    Run(ToggleHidden);
    EXPECT_TRUE(trunk->IsHidden());
    // A step left pending by the hiding would enter the history here, so the comparison has to
    // wait until after this call.
    m_cWindow.EndUndoAction();
    EXPECT_EQ(m_cWindow.GetUndoHistory().GetUndoDescription(), lastStep);

    Run(ShowAll);
    EXPECT_FALSE(trunk->IsHidden());
}

TEST_F(TreeWindowCommands, FocusModesAndTheirEnd)
{
    EXPECT_FALSE(IsTreeCommandEnabled(m_cWindow, EndFocus));
    Run(ComputeFocus);
    EXPECT_EQ(m_cWindow.GetPickMode(), EPickMode::ComputeFocus);
    EXPECT_TRUE(Display().IsHoverEnabled());
    EXPECT_THAT(m_cWindow.GetStatusText(), HasSubstr("Click a node"));
    // Goes from one focus mode straight into the other, without ending the first in between.
    Run(NavigationFocus);
    EXPECT_EQ(m_cWindow.GetPickMode(), EPickMode::NavigationFocus);
    EXPECT_TRUE(IsTreeCommandEnabled(m_cWindow, EndFocus));
    // Escape does the work of EndFocus: the pick mode returns to plain selection, and the prompt
    // to click leaves the status text.
    EXPECT_TRUE(RunTreeKey(m_cWindow, Qt::Key_Escape));
    EXPECT_EQ(m_cWindow.GetPickMode(), EPickMode::Selection);
    EXPECT_THAT(m_cWindow.GetStatusText(), Not(HasSubstr("Click")));

    Run(NodeEditing);
    EXPECT_TRUE(Model().IsNodeEditing());
}

TEST_F(TreeWindowCommands, HandleCommandsScaleAndStep)
{
    // The manipulator starts out enabled, so the first run turns it off and the second turns it on
    // again.
    Run(NodeManipulator);
    EXPECT_FALSE(Display().GetNodeManipulator().IsEnabled());
    Run(NodeManipulator);
    EXPECT_TRUE(Display().GetNodeManipulator().IsEnabled());

    // Values above 1 are held at 1, so 1.5 arrives in the model as 1.0.
    m_cWindow.SetLodSliderValue(1.5f);
    EXPECT_EQ(Model().GetLodState().m_fManualValue, 1.0f);

    // A step up ends at 1.25 and a step down at 1.0, so the two cancel out. The comparison allows
    // for float rounding.
    Run(LargerHandles);
    EXPECT_FLOAT_EQ(Model().GetDrawState().m_fHandleScale, 1.25f);
    Run(SmallerHandles);
    EXPECT_FLOAT_EQ(Model().GetDrawState().m_fHandleScale, 1.0f);

    // The handle commands above may have raised the revision already, so Tab is measured against
    // the value just before it.
    const int revision = Model().GetDrawState().m_nHandleRevision;
    EXPECT_TRUE(RunTreeKey(m_cWindow, Qt::Key_Tab));
    EXPECT_EQ(Model().GetDrawState().m_nHandleRevision, revision + 1);
}

// A stroke has three stages: the display collects points, Draw turns them into a generator while
// Space is held, and the mouse release ends it. The first stage is written into the display by
// hand here.
TEST_F(TreeWindowCommands, SpaceAndADragDrawABranch)
{
    COffscreenGl gl(120, 160);
    m_cWindow.BuildNewTree();
    DrawInto(m_cWindow, gl);
    m_cWindow.Draw();
    // Counted after a first frame and before the stroke, as the number that both the frame without
    // Space and the final Undo must give.
    const size_t generators = Model().GetGenerators().size();

    // The renderer has recorded the start of a stroke on the ground beside the root.
    C3dDisplaySystem& display = Display();
    display.m_bStroking = true;
    display.m_pStrokeNode = Model().GetRootNode();
    display.m_fStrokePosition = 0.5f;
    display.m_vStrokePoints = {KivVec3(1.0f, 0.0f, 0.0f)};
    m_cWindow.Draw();
    EXPECT_EQ(Model().GetGenerators().size(), generators) << "Without Space nothing is drawn";

    // The frame without Space left the stroke in place, so the same recorded point now starts a
    // branch.
    m_cApp.m_cKeyDown = ' ';
    m_cWindow.Draw();
    EXPECT_GT(Model().GetGenerators().size(), generators);
    EXPECT_EQ(Model().GetHandDrawing().m_pStrokeParent, Model().GetRootNode());
    EXPECT_FALSE(display.IsHoverEnabled()) << "A hover would restart the stroke";

    // A second point 5 units away along the third axis gives the stroke some length before the
    // button goes up.
    display.m_vStrokePoints.emplace_back(1.0f, 0.0f, 5.0f);
    KivMouseState release;
    release.SetMode(KivMouseButton::Left);
    m_cWindow.MouseRelease(release);
    // Both the display's points and the model's parent node have to be cleared, or the next stroke
    // would carry on from this one.
    EXPECT_FALSE(display.m_bStroking);
    EXPECT_TRUE(display.m_vStrokePoints.empty());
    EXPECT_EQ(Model().GetHandDrawing().m_pStrokeParent, nullptr);

    // The whole stroke counts as one step, so a single Undo returns to the earlier number of
    // generators.
    m_cWindow.EndUndoAction();
    EXPECT_EQ(m_cWindow.GetUndoHistory().GetUndoDescription(), "hand drawn node");
    m_cWindow.Undo();
    EXPECT_EQ(Model().GetGenerators().size(), generators);
    // Releases the GL objects while the context still exists: gl is a local and is destroyed
    // before the fixture's window.
    m_cWindow.ReleaseObjectsGL();
}

TEST_F(TreeWindowCommands, WindowPropertiesReachTheRenderer)
{
    struct SCase
    {
        const char* m_pName;
        // The type held here decides the type of the KivVariant made from it, so a row must write
        // its literal to suit the property: false for a switch, 2 for a choice, 250.0f for a
        // distance.
        std::variant<bool, int, float> m_vValue;
        // Tells whether the row's value has reached the display. It must say no before the
        // property is set and yes after.
        std::function<bool(C3dDisplaySystem&)> m_fnReached;
    };
    // Some rows look at view record 1 or 2, which shows that a window property does not stop at
    // the view with index 0.
    const std::vector<SCase> cases = {
        {"Viewport:Show height", false, [](C3dDisplaySystem& d) { return !d.m_bShowHeight; }},
        {"Viewport:Show grid", false,
         [](C3dDisplaySystem& d) { return !d.IsGridRenderingEnabled(); }},
        {"Viewport:Show labels", 2, [](C3dDisplaySystem& d) { return d.m_iShowLabels == 2; }},
        {"Frustum:Automatic clipping planes", false,
         [](C3dDisplaySystem& d) { return !d.GetViewRecord(2).m_bAutoClipPlanes; }},
        {"Frustum:Manual far clipping plane", 250.0f,
         [](C3dDisplaySystem& d) { return d.GetViewRecord(2).m_fFar == 250.0f; }},
        {"General Rendering:3D icon scale", 2.0f,
         [](C3dDisplaySystem& d) { return d.GetViewRecord(1).m_fIconScale == 2.0f; }},
        {"General Rendering:Render States:Backface culling", true,
         [](C3dDisplaySystem& d) { return d.m_bBackfaceCulling; }},
        {"General Rendering:Initialize", 1,
         [](C3dDisplaySystem& d) { return !d.m_bResetRenderStates; }},
        {"Manipulator:Mode", 2,
         [](C3dDisplaySystem& d) { return d.GetTransformManipulator().IsRotateMode(); }},
        {"Hand Drawing:Spacing style", 1, [](C3dDisplaySystem& d) { return d.m_bAbsoluteSpacing; }},
        {"Hover:Enabled", false, [](C3dDisplaySystem& d) { return !d.IsHoverEnabled(); }},
        {"Miscellaneous:Zoom selected bias", 1.5f,
         [](C3dDisplaySystem& d) { return d.m_fZoomBias == 1.5f; }},
    };
    for (const SCase& row : cases)
    {
        // Fails for a row whose value is already in force, since such a row would pass below even
        // if setting the property did nothing.
        EXPECT_FALSE(row.m_fnReached(Display())) << row.m_pName;
        // The visitor is called with the bool, int or float that the row holds, so the matching
        // KivVariant constructor is chosen for each.
        const KivVariant value =
            std::visit([](auto plain) { return KivVariant(plain); }, row.m_vValue);
        EXPECT_TRUE(m_cWindow.SetWindowProperty(row.m_pName, value)) << row.m_pName;
        EXPECT_TRUE(row.m_fnReached(Display())) << row.m_pName;
    }
    EXPECT_FALSE(m_cWindow.SetWindowProperty("Viewport:No such thing", true));
}

TEST_F(TreeWindowCommands, WindowPropertiesAreSavedWithTheModel)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("tree.qpm").toStdString();
    m_cWindow.BuildNewTree();
    // Height is shown in a new window, so finding it off after the load proves that the file
    // carried the setting.
    m_cWindow.SetWindowProperty("Viewport:Show height", false);
    m_cWindow.SetWindowProperty("Manipulator:Size scale", 3.0f);
    Run(ConserveGraphicsMemory);
    Run(LowDetailNavigation);
    ASSERT_TRUE(m_cWindow.Save(path));

    CTreeWindow reopened;
    // The reopened window becomes the active document before it loads, as the fixture's window was
    // while it was edited.
    m_cApp.m_pWindow = &reopened;
    ASSERT_TRUE(reopened.Load(path));
    EXPECT_FALSE(reopened.GetWindowProperty("Viewport:Show height")->GetBool());
    EXPECT_FALSE(reopened.GetDisplaySystem().m_bShowHeight);
    // The property arrives as the model's handle scale, so loading has to apply the values and not
    // merely store them.
    EXPECT_FLOAT_EQ(reopened.GetModel().GetDrawState().m_fHandleScale, 3.0f);
    EXPECT_TRUE(reopened.ConservesGraphicsMemory());
    EXPECT_TRUE(IsTreeCommandChecked(reopened, LowDetailNavigation));
    EXPECT_FALSE(IsTreeCommandChecked(reopened, Degradation));
    // The reopened window ends with this scope, so the application is pointed back at the
    // fixture's window first.
    m_cApp.m_pWindow = &m_cWindow;
}

TEST_F(TreeWindowCommands, ADocumentSavedWithoutAWindowOpensWithTheViewsOfANewWindow)
{
    QTemporaryDir folder;
    // Writes the document's extra XML under a fresh root element, saves it and returns the file's
    // text, so that two documents can be compared as strings.
    const auto stored = [&](CTreeDocument& document, const char* name)
    {
        KivMasterXMLInterface xml;
        xml.New("Extra");
        document.WriteXml(xml);
        const std::string path = folder.filePath(name).toStdString();
        EXPECT_TRUE(xml.Save(path, false));
        std::ifstream file(path);
        return std::string{std::istreambuf_iterator<char>(file), {}};
    };
    Run(LowDetailNavigation);
    CTreeDocument windowless;
    // The document without a window gets the same switch directly on its root, because commands
    // need a window. Without it the two texts would differ for that reason alone.
    windowless.GetModel().GetRootNode()->SetLowDetailNavigation(true);
    const std::string written = stored(windowless, "windowless.xml");
    // Needed ahead of the comparison: two texts that both lacked the views would be equal as well.
    EXPECT_THAT(written, HasSubstr("<Projection_Types>"));
    EXPECT_EQ(written, stored(m_cWindow, "window.xml"));

    // The switches come back, and nothing of the views is missing.
    const std::string path = folder.filePath("tree.qpm").toStdString();
    ASSERT_TRUE(windowless.Save(path));
    CTreeWindow reopened;
    m_cApp.m_pWindow = &reopened;
    m_cApp.TakeMessages();
    ASSERT_TRUE(reopened.Load(path));
    EXPECT_TRUE(IsTreeCommandChecked(reopened, LowDetailNavigation));
    // A load can return true and still report trouble with a part, so the messages are searched
    // too.
    EXPECT_THAT(m_cApp.TakeMessages(), testing::Not(testing::Contains(HasSubstr("Failed"))));
    m_cApp.m_pWindow = &m_cWindow;
}

} // namespace

// Adds up the triangles in the exported raw file and expects the status text to begin with the
// same number.
TEST_F(TreeWindowCommands, StatusCountsTheTrianglesThatAreWrittenOut)
{
    // The oak has tips that narrow to a point and forks whose rings are drawn together; the other
    // has caps and subdivided branches. Neither count takes in the ring around the root.
    for (const char* sample : {"samples/Trees/Oak.qpm", "samples/Trees/SubD Tree.qpm"})
    {
        COffscreenGl gl(64, 64);
        ASSERT_TRUE(m_cWindow.Load(StagedPath(sample)));
        DrawInto(m_cWindow, gl);
        m_cWindow.Draw();
        // Makes sure that the ring was really drawn, as its absence from the count would otherwise
        // show nothing.
        ASSERT_GT(Model().GetStatistics()[ERenderPass::Outlines].m_nFaces, 0);

        QTemporaryDir folder;
        const std::string path = folder.filePath("tree.xml").toStdString();
        ASSERT_TRUE(WriteRawFile(Model(), path));
        std::ifstream file(path);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        int written = 0;
        constexpr std::string_view tag = "<Indices Count=\"";
        // Each match is followed by an index count, of which up to 12 characters are taken; stoi
        // stops at the closing quote. Three indices make a triangle, so a count of 36 adds 12. The
        // next search starts one character further on, or it would find the same tag again.
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
        {
            written += std::stoi(text.substr(at + tag.size(), 12)) / 3;
        }
        // The number is matched from the very start of the text, so 120 written triangles cannot
        // pass for a status of 1120.
        EXPECT_THAT(m_cWindow.GetStatusText(),
                    testing::StartsWith(std::to_string(written) + " triangles"))
            << sample;
    }
}
