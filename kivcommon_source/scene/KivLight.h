#pragma once

#include "gl/KivTexture.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"

/// The light of a model. It sits at its parent's origin and shines along its local -Z axis, so
/// only its rotation can be edited. For the GUI thread only.
class KivLight : public KivDisplayObject, public CArbolixBaseObject
{
public:
    KivLight();
    ~KivLight() override;

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Light"; }

    KivVec4 GetDiffuse() const;
    KivVec4 GetAmbient() const;
    KivVec4 GetSpecular() const;

    /// A brightness that the shaders apply on top of the colours.
    float GetScalar() const;

    /// Colours, scalar and direction travel through one record that all models share.
    void CopyLight() const;
    void PasteLight();
    static bool CanPasteLight();

    bool IsActionProperty(const KivProperty* property) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    std::string GetPropertyTooltip(const KivProperty* property) const override;

    bool ContributesToExtents() const override { return false; }
    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }
    bool DrawFirst() const override { return true; }

    void InitializeGL() override;

    /// Shows the icon if the view wants it, and lights what is drawn afterwards.
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;

    /// Sets up the first free light of the fixed pipeline, in the current model-view frame.
    void ApplyGL() const;

    /// Draws a lamp, turned as the camera sees the light, in the top right corner of the view.
    void DrawIcon(const SViewRecord& view) const;

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    /// In the order of the property table.
    enum EProperty
    {
        Copy,
        Paste,
        Type,
        IconScale,
        ShowInfluence,
        AttenuationSegments,
        Diffuse,
        Ambient,
        Specular,
        Scalar,
        ConstantAttenuation,
        LinearAttenuation,
        QuadraticAttenuation,
        SpotAngle,
        SpotFocus,
        PropertyCount
    };

    enum class EType
    {
        Point = 0,
        Directional = 1,
        Spot = 2
    };

    EType GetLightType() const;
    void DrawLamp() const;

    std::array<KivProperty*, PropertyCount> m_apProperties{};
    KivTexture m_cIconTexture;

    /// GL display lists of the lamp's parts.
    struct SLampLists
    {
        uint32_t m_uiBody = 0;
        uint32_t m_uiDiffuse = 0;
        uint32_t m_uiAmbient = 0;
        uint32_t m_uiSpecular = 0;
    } m_sLampLists;
};
