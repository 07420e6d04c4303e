// A generator's box in the generation editor, and what documents store of it.

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "xml/KivXMLInterface.h"

// Animates a generator's box in the generation editor and stores its flags, fade and rank in
// documents. `SetEditorPosition` sets where a move begins and ends, and `LerpEditorPosition`
// places the box between the two for the fraction that the caller passes. Collapsing joins such a
// move to a fade: it sets the policy that `GetFadeFactor` turns into a factor and settles once the
// fraction reaches 1. Collapsing and pulling both pass recursively to the generators that this one
// feeds.
void CGenerator::SetEditorPosition(const KivVector2& position, bool immediate)
{
    if (immediate)
    {
        m_vEditorCurrent = position;
    }
    // A new move begins where the box is now, so retargeting midway causes no jump: halfway from 0
    // to 10, a new target of 20 runs from 5 to 20.
    m_vEditorStart = m_vEditorCurrent;
    m_vEditorTarget = position;
}

KivVector2 CGenerator::LerpEditorPosition(float fraction)
{
    m_vEditorCurrent = m_vEditorStart + (m_vEditorTarget - m_vEditorStart) * fraction;
    return m_vEditorCurrent;
}

float CGenerator::GetFadeFactor(float fraction)
{
    // Finished fades are settled before the switch, so this getter also changes state, and `pow`
    // below never sees a negative base.
    if (fraction >= 1.0f && m_eFadePolicy == EFadePolicy::FadingIn)
    {
        m_eFadePolicy = EFadePolicy::Shown;
    }
    if (fraction >= 1.0f && m_eFadePolicy == EFadePolicy::FadingOut)
    {
        m_eFadePolicy = EFadePolicy::Hidden;
    }

    constexpr float easing = 1.5f;
    switch (m_eFadePolicy)
    {
    case EFadePolicy::Shown:
        return 1.0f;
    case EFadePolicy::FadingIn:
        // At a fraction of 0.75 this gives 1 - 0.125 = 0.875, while fading out gives 0.125.
        return 1.0f - std::pow(1.0f - fraction, easing);
    case EFadePolicy::Hidden:
        return 0.0f;
    case EFadePolicy::FadingOut:
        return std::pow(1.0f - fraction, easing);
    }
    // Reachable because `ReadXml` casts the stored number without a range check.
    KivPrintf("<error>INTERNAL ERROR:  Invalid fade policy for %s.\n", GetName().c_str());
    return 1.0f;
}

void CGenerator::ToggleCollapsed(float fraction)
{
    const std::vector<CGenerator*> targets = GetTargets();
    if (targets.empty())
    {
        return;
    }

    m_bCollapsed = !m_bCollapsed;
    const KivVector2 position = LerpEditorPosition(fraction);
    for (CGenerator* target : targets)
    {
        target->SetHiddenByCollapse(m_bCollapsed, position, fraction);
    }
}

void CGenerator::SetHiddenByCollapse(bool hidden, const KivVector2& position, float fraction)
{
    // Only a real change starts a fade, so a box that is already hidden does not fade out again.
    if (hidden != m_bHiddenByCollapse)
    {
        m_eFadePolicy = hidden ? EFadePolicy::FadingOut : EFadePolicy::FadingIn;
    }
    m_bHiddenByCollapse = hidden;

    // A box that goes slides into the collapsed one, and a box that comes starts from there.
    SetEditorPosition(position, !hidden);
    // Hiding reaches everything below, but showing stops at a box that is itself collapsed, whose
    // descendants stay hidden.
    if (hidden || !m_bCollapsed)
    {
        for (CGenerator* target : GetTargets())
        {
            target->SetHiddenByCollapse(hidden, position, fraction);
        }
    }
}

void CGenerator::PullCollapsedDescendants(float fraction)
{
    if (m_bCollapsed)
    {
        const KivVector2 position = LerpEditorPosition(fraction);
        CTreeModel::Generators descendants;
        m_pModel->GetAllDescendants(this, descendants);
        for (CGenerator* descendant : descendants)
        {
            descendant->SetEditorPosition(position, false);
        }
    }
    // Coming after the loop above, this lets a collapsed box further down aim its own descendants
    // at itself.
    for (CGenerator* target : GetTargets())
    {
        target->PullCollapsedDescendants(fraction);
    }
}

void CGenerator::WriteXml(KivXMLInterface& xml)
{
    xml.WriteBool("m_bHasDescendants", m_bHasDescendants);
    xml.WriteBool("m_bHandDrawn", m_bHandDrawn);
    xml.WriteBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
    xml.WriteBool("m_bHandDrawnSource", m_bHandDrawnSource);
    xml.WriteBool("m_bEverBeenLinked", m_bEverBeenLinked);
    xml.WriteBool("m_bCollapsed", m_bCollapsed);
    xml.WriteBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    xml.WriteInt("m_eFadePolicy", static_cast<int>(m_eFadePolicy));
    xml.WriteInt("m_nOrderValue", m_nOrderValue);
}

void CGenerator::ReadXml(KivXMLInterface& xml)
{
    if (const int level = xml.ReadInt("Level", -1); level >= 0)
    {
        SetLevel(level);
    }

    // The current value serves as the default, so a missing entry changes nothing.
    const auto readFlag = [&](const char* name, bool& flag) { flag = xml.ReadBool(name, flag); };
    readFlag("m_bHasDescendants", m_bHasDescendants);
    readFlag("m_bHandDrawn", m_bHandDrawn);
    readFlag("m_bCollapsed", m_bCollapsed);
    readFlag("m_bHiddenByCollapse", m_bHiddenByCollapse);
    m_eFadePolicy =
        static_cast<EFadePolicy>(xml.ReadInt("m_eFadePolicy", static_cast<int>(m_eFadePolicy)));

    // These concern the generator's place in its graph, which a pasted copy does not have.
    const KivSysApp& app = KivSysApp::Get();
    if (app.IsApplyingUndo() || app.IsLoadingFile())
    {
        readFlag("m_bHandDrawnTarget", m_bHandDrawnTarget);
        readFlag("m_bEverBeenLinked", m_bEverBeenLinked);
        readFlag("m_bHandDrawnSource", m_bHandDrawnSource);
    }
    m_nOrderValue = xml.ReadInt("m_nOrderValue", m_nOrderValue);
}
