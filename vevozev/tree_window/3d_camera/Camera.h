#pragma once

#include "tree_window/3d_camera/Projection.h"

/// A view through a camera object of the scene, which it does not own. Mouse input and framing
/// go to the camera unless it is frozen or locked. Without a camera it is a plain perspective
/// view of the origin.
///
/// A document stores the camera as its place in the application's object list; a view read back
/// keeps that index until the list can resolve it.
class CCamera final : public CProjection
{
public:
    CCamera(Kiv3dCamera* camera, KivGrid& grid, SViewRecord& view);

    EProjectionType GetProjectionType() const override { return EProjectionType::SceneCamera; }

    /// The camera's name, or "No camera specified".
    std::string GetName() const override;

    void Apply(bool picking) override;
    void DrawGrid() override;

    Kiv3dCamera* GetCamera() const override;

    void FrameExtents(const KivVec3& right, const KivVec3& up, float factor) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up,
                  float factor) override;

    void OnObjectDeleted(const KivDisplayObject* object) override;
    bool IdleStep() override;

    bool OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                     bool spaceNavigation) override;
    bool OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse, bool interactive,
                     bool& reseat) override;
    bool OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive) override;

    /// Adds "Camera_Index", -1 for a camera that the list does not hold.
    void WriteXml(KivXMLInterface& xml) override;

    /// False unless an index was read.
    bool ReadXml(KivXMLInterface& xml) override;

private:
    /// Takes the camera that a stored index names, once the application's list holds it.
    void ResolvePendingCamera() const;

    /// The camera, when it may be steered.
    Kiv3dCamera* GetSteerableCamera() const;

    mutable Kiv3dCamera* m_pCamera;
    mutable int m_iPendingIndex = -1;
};
