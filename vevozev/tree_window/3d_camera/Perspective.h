#pragma once

#include "math/KivMatrix4.h"
#include "tree_window/3d_camera/Projection.h"

class C3dCamera;

/// A perspective view through a navigable camera of its own, named "Perspective Camera".
///
/// Views can be copied to and pasted from one clipboard that all views of the program share. A
/// view read from a document is also kept, so that the user can return to it after navigating.
class CPerspective final : public CProjection
{
public:
    CPerspective(KivGrid& grid, SViewRecord& view);
    ~CPerspective() override;

    EProjectionType GetProjectionType() const override { return EProjectionType::Perspective; }
    std::string GetName() const override { return "perspective"; }

    void Apply(bool picking) override;
    void DrawGrid() override;

    Kiv3dCamera* GetCamera() const override;
    C3dCamera& GetOwnCamera() const { return *m_pCamera; }

    void FrameExtents(const KivVec3& right, const KivVec3& up, float factor) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up,
                  float factor) override;
    void ScaleScene(float factor) override;
    void SetPivot(const KivVec3& pivot) override;

    bool CanCopyView() const override { return true; }
    bool CanPasteView() const override;
    bool CanRestoreView() const override { return m_oSavedView.has_value(); }
    void CopyView() override;
    void PasteView() override;
    void RestoreView() override;

    bool IdleStep() override;

    bool OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                     bool spaceNavigation) override;
    bool OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse, bool interactive,
                     bool& reseat) override;
    bool OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive) override;

    /// The camera's keys follow the projection's, in a child "Camera", except while undoing.
    void WriteXml(KivXMLInterface& xml) override;
    bool ReadXml(KivXMLInterface& xml) override;

    /// The camera's placement and the centre it turns about.
    struct SView
    {
        KivMatrix4 m_matCamera;
        KivVec3 m_vecPivot;
    };

private:
    void SetView(const SView& view);

    std::unique_ptr<C3dCamera> m_pCamera;
    std::optional<SView> m_oSavedView;
};
