#pragma once

#include "scene/Kiv3dCamera.h"

#include <array>
#include <memory>

class CNavigation;

/// The navigable camera: every perspective view owns one, and cameras placed in the scene are of
/// this class too. Its settings are properties saved with the document; one navigation scheme
/// turns mouse input into changes of its transform. A camera with a target keeps looking at it
/// and takes no navigation. For the GUI thread only.
class C3dCamera : public Kiv3dCamera
{
public:
    /// How the wheel and the zoom gesture zoom. The numbers are stored in documents.
    enum class EZoomHandling
    {
        MoveCamera = 0,
        ChangeFieldOfView = 1,
    };

    C3dCamera();
    ~C3dCamera() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Camera"; }
    std::array<float, 4> GetIconColor() const override;

    // The camera's settings

    int GetNavigationType() const;
    float GetTranslationScale() const;
    float GetRotationScale() const;
    float GetFieldOfView() const;
    EZoomHandling GetZoomHandling() const;
    KivDisplayObject* GetTarget() const;
    void SetTarget(KivDisplayObject* target);

    /// Never null.
    CNavigation& GetNavigation() const { return *m_pNavigation; }

    // What a view asks of its camera

    void SetupView(SViewRecord& view) override;
    EFreezeMode GetFreezeMode() const override;
    bool HasTarget() const override;
    float GetGridStep() const override;

    void Wheel(const KivMouseState& mouse, int delta) override;
    void MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat) override;
    void FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up,
                  float factor) override;

    /// Turns toward the middle of the parent's bounds ("Look at focal point").
    void FrameParent() override;
    void SelectFocalPoint() override;

    /// Takes a copy of another camera's navigation and its scales, and is no longer frozen.
    void CopyNavigationFrom(const Kiv3dCamera& other) override;
    KivProperty* GetNavigationTypeProperty() const override;
    void GetNavigationProperties(std::vector<KivProperty*>& properties) const override;

    /// Multiplies the camera's place and its pivot.
    void ScaleScene(float factor);

    /// Turns toward the target, keeping the camera's position.
    void LookAtTarget();

    // The scene graph

    bool ContributesToExtents() const override { return false; }
    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }

    /// Aims at the target, and shows the camera as a pyramid of sight in its "Color" where the
    /// view shows icons. The icon stays in picking passes, so that a click selects the camera.
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;
    void OnTransformChanged(bool fromParent) override;

    // Properties

    bool IsActionProperty(const KivProperty* property) const override;
    std::string GetPropertyTooltip(const KivProperty* property) const override;

    // Documents

    /// The navigation's keys.
    void WriteXml(KivXMLInterface& xml) override;
    void ReadXml(KivXMLInterface& xml) override;

    /// The navigation settings and the local matrix, in a child "Special_Camera_Attributes".
    void WriteSpecialAttributes(KivXMLInterface& xml) const;
    void ReadSpecialAttributes(KivXMLInterface& xml);

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    /// In the order of the property table.
    enum EProperty
    {
        ProjectionType,
        NavigationType,
        TranslationScale,
        RotationScale,
        GridSize,
        Frozen,
        Color,
        FieldOfView,
        IconSizeScale,
        Target,
        ZoomHandling,
        LookAtFocalPoint,
        PropertyCount
    };

    /// Replaces the scheme when "Navigation type" asks for another one.
    void SwitchNavigation(int type);
    void HandScalesToNavigation() const;

    /// The sign and factor by which a field-of-view zoom is scaled, from the keys held.
    float FieldOfViewStep() const;
    void AddToFieldOfView(float degrees);

    /// The centre of the parent's own bounds, or the origin when they are empty.
    KivVec3 ParentBoundsCentre() const;

    void DrawIcon(const SViewRecord& view) const;

    std::array<KivProperty*, PropertyCount> m_apProperties{};
    std::unique_ptr<CNavigation> m_pNavigation;
    int m_iNavigationType = 0;
    bool m_bAimingAtTarget = false; ///< Guards against the turn's own transform change.
};
