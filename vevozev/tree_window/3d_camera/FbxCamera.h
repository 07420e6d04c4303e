#pragma once

#include "tree_window/3d_camera/Projection.h"

#include <cstdint>

class CFbxScene;

/// A display system that may hold a scene file whose cameras a viewport can look through. The
/// document window is one.
class CFbxSceneHost
{
public:
    virtual ~CFbxSceneHost() = default;

    /// Null while no scene is loaded.
    virtual CFbxScene* GetFbxScene() const = 0;

    /// The frame of the timeline, at which the scene's cameras are seen.
    virtual uint32_t GetSceneFrame() const = 0;
};

/// A view through a named camera of the scene file that the active window holds, at the frame of
/// the window's timeline. The wheel steps the timeline instead of zooming; the view itself cannot
/// be navigated. Without a scene it shows
/// the origin from (-30, -30, 30).
class CFbxCamera final : public CProjection
{
public:
    using CProjection::CProjection;

    EProjectionType GetProjectionType() const override { return EProjectionType::FbxCamera; }

    /// The camera's name, or "FbxCamera".
    std::string GetName() const override;

    void SetCameraName(const std::string& name) override { m_strCameraName = name; }

    void Apply(bool picking) override;
    void DrawGrid() override;

    /// The file camera's, or -1 without a scene.
    float GetAspectConstraint() const override;

    bool OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                     bool spaceNavigation) override;
    bool OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse, bool interactive,
                     bool& reseat) override;

    /// One timeline frame for every 120 of delta, five with Shift.
    bool OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive) override;

    /// The name follows the projection's keys as "CameraName", except while undoing.
    void WriteXml(KivXMLInterface& xml) override;
    bool ReadXml(KivXMLInterface& xml) override;

private:
    std::string m_strCameraName;
};

/// The scene of the active window, if it holds one.
CFbxScene* FindActiveFbxScene();
