#include "assets/FbxScene.h"
#include "document/HeadlessApp.h"
#include "tests/support/ProjectPaths.h"
#include "tests/support/TempFolder.h"
#include "tree_window/TreeWindow.h"

#include <gtest/gtest.h>

namespace
{

/// One camera, named "Eye", and no animation.
constexpr const char* c_pSceneFile = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <library_cameras>
    <camera id="eye-camera" name="Eye">
      <optics><technique_common><perspective>
        <yfov>40</yfov><aspect_ratio>2</aspect_ratio><znear>1</znear><zfar>100</zfar>
      </perspective></technique_common></optics>
    </camera>
  </library_cameras>
  <library_visual_scenes>
    <visual_scene id="scene" name="scene">
      <node id="Eye" name="Eye"><instance_camera url="#eye-camera"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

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
    auto scene = std::make_unique<CFbxScene>(folder.Write("scene.dae", c_pSceneFile));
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
