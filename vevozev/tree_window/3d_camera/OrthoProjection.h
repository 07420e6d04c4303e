#pragma once

#include "math/KivRect.h"
#include "tree_window/3d_camera/Projection.h"

/// An orthographic view along a world axis, navigated in two dimensions through the viewport's
/// grid. A left drag draws a rubber band: a zoom box while Shift is held, else a selection box.
class COrthoProjection : public CProjection
{
public:
    using CProjection::CProjection;

    bool IsOrthographic() const override { return true; }

    void Apply(bool picking) override;
    void DrawOverlay(bool active, bool showLabel) override;

    /// Also sets the clip depth from the extents along the axis into the screen.
    void SetExtents(const KivBox& extents) override;

    void FrameExtents(const KivVec3& right, const KivVec3& up, float factor) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up,
                  float factor) override;

    bool OnLeftPress(int x, int y, const KivMouseState& mouse, bool interactive,
                     bool spaceNavigation) override;
    bool OnLeftRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddlePress(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMiddleRelease(int x, int y, const KivMouseState& mouse, bool interactive) override;
    bool OnMouseMove(int x, int y, int dx, int dy, const KivMouseState& mouse, bool interactive,
                     bool& reseat) override;
    bool OnWheel(int x, int y, int delta, const KivMouseState& mouse, bool interactive) override;

    bool GetDragBox(KivBox& box, bool& reversed) const override;

    void SetSize(unsigned width, unsigned height) override;

    float GetClipDepth() const { return m_fClipDepth; }

protected:
    /// The world axes that run right, up and into the screen: 0 x, 1 y, 2 z.
    struct SAxes
    {
        int m_iRight;
        int m_iUp;
        int m_iDepth;
    };
    virtual SAxes GetAxes() const = 0;

    /// Turns the grid's plane into the view's, on the model-view matrix.
    virtual void RotateIntoPlane() const = 0;

private:
    /// The rectangle that a box covers on the view's plane.
    KivRect PlaneRect(const KivBox& box) const;

    /// The grid's mouse position, in its units and snapped.
    KivVector2 m_vecPressPosition;
    KivVector2 m_vecReleasePosition;
    KivVector2 m_vecMovePosition;
    float m_fClipDepth = 0.0f;
};

/// Looks down -Z, with X to the right and Y up.
class CXYPlane final : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;
    EProjectionType GetProjectionType() const override { return EProjectionType::XYPlane; }
    std::string GetName() const override { return "xy plane"; }

private:
    SAxes GetAxes() const override { return {0, 1, 2}; }
    void RotateIntoPlane() const override {}
};

/// Looks along +Y, with X to the right and Z up.
class CXZPlane final : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;
    EProjectionType GetProjectionType() const override { return EProjectionType::XZPlane; }
    std::string GetName() const override { return "xz plane"; }

private:
    SAxes GetAxes() const override { return {0, 2, 1}; }
    void RotateIntoPlane() const override;
};

/// Looks along -X, with Y to the right and Z up.
class CYZPlane final : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;
    EProjectionType GetProjectionType() const override { return EProjectionType::YZPlane; }
    std::string GetName() const override { return "yz plane"; }

private:
    SAxes GetAxes() const override { return {1, 2, 0}; }
    void RotateIntoPlane() const override;
};
