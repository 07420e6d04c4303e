// CFan: reacting to changes, and the small commands.

#include "wind/Fan.h"

#include "core/KivSysApp.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "wind/WindState.h"

namespace
{

using enum SFanSlot::E;

void AnnounceSwitch()
{
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().UpdateToolbar();
}

} // namespace

CFan::CFan(CTreeModel* model) : m_pModel(model)
{
    KivBase::SetName("Fan");
    CreateWindProperties();
    AddTransformProperties(false, true, false);
    SetBoundingBox({{1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, -1.0f}});

    // While m_bConstructing is set, OnUpdate stops after the base class's part and
    // OnTransformChanged does nothing. The wind is therefore computed explicitly once the flag has
    // fallen, with notify off so that building a fan does not make the model reload its shaders.
    ResetToDefaults();
    Update();
    m_bConstructing = false;

    ComputeEffectOptions(m_pModel->GetWindState(), false);
    RefreshWind();
}

KivGuid CFan::GetClassId() const
{
    return {{0xb8c41d0a, 0x43974921, 0x46199dbf, 0xb024e22e}};
}

void CFan::ToggleWind()
{
    const bool wasOn = IsWindEnabled();
    GetProperty(Enabled).SetBool(!wasOn && m_pModel->AreShadersUsable());
    AnnounceSwitch();
}

void CFan::ToggleGusting()
{
    GetProperty(GustingEnabled).SetBool(!IsOn(GustingEnabled));
    AnnounceSwitch();
}

void CFan::SetGustingStrength(float strength)
{
    GetCurve(GustStrength).SetValue(strength);
}

float CFan::GetGustingStrengthVariance() const
{
    return GetCurve(GustStrength).GetVariance();
}

void CFan::SetGustingStrengthVariance(float variance)
{
    GetCurve(GustStrength).SetVariance(variance);
}

void CFan::SetGustingFrequency(float frequency)
{
    GetProperty(GustFrequency).SetReal(frequency);
}

// Distances grow with the factor, while values counted per distance shrink by it, so the motion
// keeps its proportion to the plant. With a factor of 2, a distance of 3 becomes 6 and a ripple of
// 4 becomes 2.
void CFan::ScaleProperties(float factor)
{
    const auto scale = [this, factor](SFanSlot::E distance) {
        Apply({distance, GetReal(distance) * factor});
    };
    const auto shrink = [this, factor](SFanSlot::E perDistance)
    {
        // A factor of zero cannot be divided by, so the values per distance then keep what they
        // hold.
        if (factor != 0.0f)
        {
            Apply({perDistance, GetReal(perDistance) / factor});
        }
    };

    scale(GlobalDistance);
    scale(BranchDistance);
    scale(SFanSlot::OfLevel(BranchDistance, 1));
    shrink(RollingRipple);
    for (int group = 0; group < c_iWindLeafGroups; ++group)
    {
        scale(SFanSlot::OfGroup(RippleDistance, group));
        shrink(SFanSlot::OfGroup(RollSeparation, group));
    }
    scale(FrondDistance);
}

void CFan::OnUpdate()
{
    KivDisplayObject::OnUpdate();
    if (m_bConstructing)
    {
        return;
    }

    // Values from older documents are passed on after the style has been applied. The property bar
    // and the shader options come next, so both work from the settled values.
    ApplyStyle();
    TransferLegacyProperties();
    UpdatePropertyBar();
    FlushEffectOptions();

    if (GetProperty(Enabled).IsChanged())
    {
        // The anchors are asked for only when the wind has just been switched on. The toolbar
        // follows the switch both ways.
        if (IsWindEnabled())
        {
            m_pModel->RequestWindAnchorUpdate();
        }
        KivSysApp::Get().UpdateToolbar();
    }
    // Runs last, so the model's wind state takes up what the steps above changed.
    RefreshWind();
}

/// Reloading the shaders is slow, so it waits until a drag is over.
void CFan::FlushEffectOptions()
{
    KivSysApp& app = KivSysApp::Get();
    // While the left button is down the flag stays set, and a later update makes up for the
    // reload.
    if (m_bEffectOptionsStale && !app.IsMouseButtonDown(KivMouseButton::Left))
    {
        // Cleared before the calls below, so an update that they might set off does not start a
        // second reload.
        m_bEffectOptionsStale = false;

        // The bar goes first: while a reload is pending it would show the page disabled.
        app.RefreshPropertyBar(true, true);
        ComputeEffectOptions(m_pModel->GetWindState(), true);
    }
}

void CFan::RefreshWind() const
{
    ComputeWindParams(m_pModel->GetWindState());
}

// Not passed on: what hangs below the wind source does not move with it.
void CFan::OnTransformChanged(bool /*fromParent*/)
{
    if (!m_bConstructing)
    {
        RefreshWind();
    }
}

void CFan::ResetWind()
{
    // Whoever asks for the reset opens the undo step, if there is to be one.
    ResetToDefaults();
    m_pModel->GetHost().MarkModified();
    // The reset is worked through at once, so the property bar refreshed next shows the resulting
    // values.
    UpdateIfPending();
    KivSysApp::Get().RefreshPropertyBar(false, false);
    KivSysApp::Get().RequestRedraw();
}

void CFan::ResetWindWeights()
{
    m_pModel->ResetWindProperties();
    m_pModel->GetHost().MarkModified();
    KivSysApp::Get().RequestRedraw();
}

void CFan::OnAction(KivProperty* property)
{
    KivDisplayObject::OnAction(property);
    switch (FindSlot(property))
    {
    case Import:
        ImportWind();
        break;
    case Export:
        ExportWind();
        break;
    case Copy:
        CopyWind();
        break;
    case Paste:
        PasteWind();
        break;
    case Reset:
        ResetWind();
        break;
    case ResetWeights:
        ResetWindWeights();
        break;
    case Wizard:
        RunWindWizard();
        break;
    default:
        // Reached by properties that are not command buttons, including those without a slot, for
        // which FindSlot gives SFanSlot::Count. Their change only has to reach the wind numbers.
        RefreshWind();
    }
}
