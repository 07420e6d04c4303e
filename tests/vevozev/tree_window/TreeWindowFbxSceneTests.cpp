/*
 * Hands a window a scene with a camera and checks that the window keeps the scene, looks through
 * that camera and reports the model's current frame as the scene's frame. The window is made the
 * application's active document first, since the active scene is looked up through it.
 */
#include "assets/FbxScene.h"
#include "document/HeadlessApp.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/tree_window/EyeCameraScene.h"
#include "tree_window/TreeWindow.h"

#include <gtest/gtest.h>

namespace
{

/// The window is the active display system, as the current tab is in the program.
class CWindowApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;
    CTreeDocument* GetActiveDocument() const override { return m_pWindow; }
    CTreeWindow* m_pWindow = nullptr;
};

TEST(TreeWindowFbxScene, TheWindowKeepsTheSceneAndLooksThroughItsCamera)
{
    CWindowApp app(StagedPath("bin"));
    CTreeWindow window;
    app.m_pWindow = &window;
    EXPECT_EQ(FindActiveFbxScene(), nullptr);

    CTempFolder folder;
    auto scene = std::make_unique<CFbxScene>(folder.Write("scene.dae", EyeCameraScene()));
    // Kept before the move, which leaves scene null. Comparing it later shows that the window
    // holds this very object and not a copy.
    const CFbxScene* held = scene.get();
    window.ShowFbxCamera(std::move(scene), "Eye");

    C3dDisplaySystem& display = window.GetDisplaySystem();
    EXPECT_EQ(display.GetCurrentProjectionType(), EProjectionType::FbxCamera);
    EXPECT_EQ(display.GetProjection(display.GetCurrentViewport()).GetName(), "Eye");
    EXPECT_EQ(FindActiveFbxScene(), held);

    window.GetModel().SetCurrentFrame(15);
    EXPECT_EQ(window.GetSceneFrame(), 15u);
}

} // namespace
