/*
 * Takes ownership of an FBX scene, switches the view to its named camera and reads the scene frame
 * from the timeline.
 */
#include "tree_window/TreeWindow.h"

#include "assets/FbxScene.h"

void CTreeWindow::ShowFbxCamera(std::unique_ptr<CFbxScene> scene, const std::string& camera)
{
    m_pFbxScene = std::move(scene);
    m_cDisplay.SetProjectionType(EProjectionType::FbxCamera, nullptr, camera.c_str());
    RequestRedraw();
}

uint32_t CTreeWindow::GetSceneFrame() const
{
    return GetModel().GetTimelineData().m_uiCurrentFrame;
}
