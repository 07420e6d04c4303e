#pragma once

#include "gl/KivTexture.h"
#include "scene/ArbolixBaseObject.h"
#include "scene/KivDisplayObject.h"
#include "wind/FanSetting.h"
#include "wind/WindOptions.h"
#include "wind/WindWizardAnswers.h"

class CSplineProperty;
class CTreeModel;
class CWindState;

/// The wind source of a model. Its properties are all that can be edited about the wind, and after
/// each change it turns them into the numbers and options of the model's `CWindState`. The wind
/// blows along its local +X axis. For the GUI thread only.
class CFan : public KivDisplayObject, public CArbolixBaseObject
{
public:
    explicit CFan(CTreeModel* model);

    KivGuid GetClassId() const override;
    std::string GetTypeName() const override { return "Fan"; }

    KivProperty& GetProperty(SFanSlot::E slot) const { return *m_apProperties[slot]; }

    // ---- Switches and gusts

    /// Not stored: a model always opens with its wind off.
    bool IsWindEnabled() const { return IsOn(SFanSlot::Enabled); }

    /// Only shaders can show the wind, so without them this switches it off.
    void ToggleWind();
    void ToggleGusting();

    float GetGustingStrength() const { return GetReal(SFanSlot::GustStrength); }
    void SetGustingStrength(float strength);
    float GetGustingStrengthVariance() const;
    void SetGustingStrengthVariance(float variance);
    float GetGustingFrequency() const { return GetReal(SFanSlot::GustFrequency); }
    void SetGustingFrequency(float frequency);

    // ---- Many properties at once. The caller records the undo step.

    void ResetToDefaults();
    void ScaleProperties(float factor);

    /// Also switches the wind on, where it can be shown.
    void ApplyGustConditions(EGustConditions conditions);

    /// Fits the wind, and the generators' part in it, to the plant. It computes the model to
    /// measure it.
    void ApplyPlantPreset(const SWindWizardAnswers& answers);

    // ---- Commands, which ask the user what they need and record their own undo steps

    void RunWindWizard();

    /// The reset to defaults, and that of every generator's share in the wind.
    void ResetWind();
    void ResetWindWeights();
    void ExportWind();

    /// The wind keeps its direction and its strength.
    void ImportWind();

    /// All models share one clipboard. Pasting keeps only the wind's direction.
    void CopyWind();
    void PasteWind();
    static bool HasWindClipboard();

    /// Takes all but the direction from the document's "Fan"; false when it has none.
    bool ReadWindXml(KivXMLInterface& xml);

    // ---- Feeding the running wind

    void ComputeWindParams(CWindState& state) const;

    /// With `notify`, a change has the model reload its shaders.
    void ComputeEffectOptions(CWindState& state, bool notify) const;

    // ---- The property bar

    bool IsActionProperty(const KivProperty* property) const override;

    /// Also decides whether the property can be edited, which none can while wind cannot be shown.
    bool IsPropertyVisible(const KivProperty* property) const override;

    // ---- As an object of the scene

    void OnTransformChanged(bool fromParent) override;
    bool ContributesToExtents() const override { return false; }
    bool Supports3DRendering() const override { return true; }
    bool IsCullable() const override { return false; }
    bool DrawFirst() const override { return true; }
    void InitializeGL() override;
    void Draw(int screenSize, bool culled, const SViewRecord& view) override;

    /// Draws a fan, turned as the camera sees the wind, below the top right corner of the view.
    void DrawWindIndicator(const SViewRecord& view) const;

protected:
    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    bool IsOn(SFanSlot::E slot) const { return GetProperty(slot).GetBool(); }
    int GetInt(SFanSlot::E slot) const { return GetProperty(slot).GetInt(); }
    float GetReal(SFanSlot::E slot) const { return GetProperty(slot).GetReal(); }
    CSplineProperty& GetCurve(SFanSlot::E slot) const;

    /// `SFanSlot::Count` for a property that has no slot.
    SFanSlot::E FindSlot(const KivProperty* property) const;

    void Apply(const SFanSetting& setting);

    /// The slots of the first level and group stand for those of `instance`.
    void Apply(const FanSettings& settings, int instance = 0);

    void CreateWindProperties();
    bool IsHiddenByStyle(SFanSlot::E slot) const;
    bool IsRelevant(SFanSlot::E slot) const;
    bool IsLeafSlotRelevant(SFanSlot::E first, int group) const;
    bool IsEditable(SFanSlot::E slot) const;
    void UpdatePropertyBar();

    void ApplyStyle();
    void SaveCustomStyle();
    void SelectCustomStyle();

    void CreateLegacyProperties();
    void ResetLegacyProperties();
    void TransferLegacyProperties();
    bool IsLegacyEffectChanged() const;

    WindCurve Sample(SFanSlot::E slot, float scale) const;
    void ComputeBranchParams(SWindParams& params) const;
    void ComputeLeafParams(SWindParams& params) const;
    void ComputeGustParams(SWindParams& params) const;
    WindOptions GetEffectOptions() const;
    void FlushEffectOptions();
    void RefreshWind() const;

    CTreeModel* m_pModel;
    std::array<KivProperty*, SFanSlot::Count> m_apProperties{};

    int m_iAppliedStyle = STYLE_CUSTOM;
    FanSettings m_vCustomStyle;  ///< The effects that were last chosen under the custom style.
    bool m_bConstructing = true; ///< The first values are no news to the application.
    bool m_bReadingWind = false;
    bool m_bEffectOptionsStale = false;

    KivTexture m_cTexture;
    uint32_t m_uiBodyList = 0; ///< GL display lists of the indicator.
    uint32_t m_uiBladesList = 0;
    float m_fBladeAngle = 0.0f; ///< Degrees.
    double m_fLastBladeTime = 0.0;
    bool m_bRecomputeOnDraw = true;
};
