// The settings of the root and of the viewport, and what a change of each makes stale.

#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "model/SimpleLeaf.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"

namespace
{

/// The bits from `DRAW_WIREFRAME` to `DRAW_NORMAL_COLORS`.
constexpr uint32_t c_uiRenderModeFlags = 0x7F000;

} // namespace

// Some modes share their flags: Realistic and RealisticNoShadows give the same bits, as do the two
// untextured modes. Code that cares about shadows has to look at the mode itself. A mode without a
// case gives no bits.
uint32_t GetRenderModeFlags(ERenderMode mode)
{
    switch (mode)
    {
    case ERenderMode::Wireframe:
        return DRAW_WIREFRAME;
    case ERenderMode::GeometryNormals:
        return DRAW_NORMAL_COLORS | DRAW_LIGHTING;
    case ERenderMode::Occlusion:
        return DRAW_OCCLUSION;
    case ERenderMode::Untextured:
    case ERenderMode::UntexturedNoShadows:
        return DRAW_OCCLUSION | DRAW_LIGHTING;
    case ERenderMode::Overdraw:
        return DRAW_OVERDRAW;
    case ERenderMode::NormalMap:
        return DRAW_NORMAL_COLORS | DRAW_LIGHTING | DRAW_TEXTURES;
    case ERenderMode::Unlit:
        return DRAW_TEXTURES;
    case ERenderMode::UnlitWithOcclusion:
        return DRAW_TEXTURES | DRAW_OCCLUSION;
    case ERenderMode::RealisticNoShadows:
    case ERenderMode::Realistic:
        return DRAW_TEXTURES | DRAW_OCCLUSION | DRAW_LIGHTING;
    default:
        return 0;
    }
}

bool CTreeModel::GetUseCompression() const
{
    return m_pRootNode->Value(CStartNode::UseCompression).GetBool();
}

bool CTreeModel::GetFixLeafWinding() const
{
    return m_pRootNode->Value(CStartNode::FixLeafWinding).GetBool();
}

// The stored property has the opposite sense: smart saving is on while MaximizeCompatibility is
// off.
bool CTreeModel::IsSmartSave() const
{
    return !m_pRootNode->Value(CStartNode::MaximizeCompatibility).GetBool();
}

void CTreeModel::SetBranchQuads(bool quads)
{
    m_bBranchQuads = quads;
    OnQuadsChanged();
}

void CTreeModel::SetLeafQuads(bool quads)
{
    m_bLeafQuads = quads;
    // The simple leaf has its own shape to switch, which the shared steps in OnQuadsChanged do not
    // do.
    SetSimpleLeafQuad(*m_pSimpleLeaf, quads);
    OnQuadsChanged();
}

void CTreeModel::SetSubdivisionQuads(bool quads)
{
    m_bSubdivisionQuads = quads;
    OnQuadsChanged();
}

void CTreeModel::OnQuadsChanged()
{
    RequestBatchRebuild();
    InvalidateTree();
    KivSysApp::Get().RefreshMeshPane(true);
}

// Copies the fields one by one, because the rest do not follow the caller: a caller that passes
// m_bEnabled as true still ends up with false.
void CTreeModel::SetDegradationSettings(const SDegradationSettings& settings, bool invalidate)
{
    m_sDegradation.m_fSegmentsScalar = settings.m_fSegmentsScalar;
    m_sDegradation.m_bAllowWelding = settings.m_bAllowWelding;
    m_sDegradation.m_bAllowCollision = settings.m_bAllowCollision;
    m_sDegradation.m_fFrequencyScalar = settings.m_fFrequencyScalar;
    m_sDegradation.m_bProxiesAsSpikes = settings.m_bProxiesAsSpikes;
    m_sDegradation.m_bLowestLodMesh = settings.m_bLowestLodMesh;
    m_sDegradation.m_bInteractive = settings.m_bInteractive;

    // Whatever the root says, an edit is shown in full and only what depends on it waits.
    m_sDegradation.m_bEnabled = false;
    m_sDegradation.m_fInteractiveSegmentsScalar = 1.0f;
    m_sDegradation.m_bInteractiveWelding = true;
    m_sDegradation.m_bInteractiveSkinCompute = true;
    m_sDegradation.m_bInteractivePropagation = false;
    m_sDegradation.m_bLowDetailNavigation = false;
    m_sDegradation.m_bInteractiveCurveEdit = false;
    m_sDegradation.m_bForceComputeSuppressed = true;

    // Without invalidate the root is not marked dirty, but the batches are rebuilt and the view is
    // redrawn all the same.
    if (invalidate)
    {
        MarkRootDirty();
    }
    RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

// The requested count is ignored and one level is always set up. The forces are told each time, so
// that they agree with m_sLod.
void CTreeModel::SetupLods(int /*count*/)
{
    m_sLod.m_nCount = 1;
    m_sLod.m_nInUse = 1;
    for (CForceObject* force : GetForces())
    {
        force->SetLodState(m_sLod.m_nCount, m_sLod.m_bEnabled);
    }
    RequestBatchRebuild();
}

void CTreeModel::SetLodsEnabled(bool enabled)
{
    if (enabled)
    {
        KivSysApp::Get().WarnOnce(KivWarning::LevelsOfDetail);
    }
    // Levels stay off even when asked for; the request only leads to the warning. The flag is
    // written before SetupLods, which hands it on to the forces.
    m_sLod.m_bEnabled = false;
    SetupLods(1);
}

void CTreeModel::OnDrawStyleChanged()
{
    m_sDraw.m_bSelectionBatchesDirty = true;
    m_sDraw.m_bHintsDirty = true;
    KivSysApp::Get().RequestRedraw();
}

// Replaces the whole set, including the bits that follow from the render mode;
// UpdateDerivedDrawFlags overwrites those again from the current mode.
void CTreeModel::SetDrawFlags(uint32_t flags)
{
    m_sDraw.m_uiDrawFlags = flags;
    RequestBatchRebuild();
    OnDrawStyleChanged();
    KivSysApp::Get().UpdateActions();
}

void CTreeModel::SetRenderMode(ERenderMode mode)
{
    // The previous mode changes only on a real switch. If setting Wireframe twice also stored it
    // as the previous mode, ToggleWireframe could no longer return to Realistic.
    if (mode != m_sDraw.m_eRenderMode)
    {
        m_sDraw.m_ePreviousRenderMode = std::exchange(m_sDraw.m_eRenderMode, mode);
    }
    RequestBatchRebuild();
    KivSysApp::Get().FlagTreeWindowUpdate();
    OnDrawStyleChanged();
}

void CTreeModel::ToggleWireframe()
{
    SetRenderMode(GetRenderMode() == ERenderMode::Wireframe ? m_sDraw.m_ePreviousRenderMode
                                                            : ERenderMode::Wireframe);
}

void CTreeModel::ExchangeRenderModes()
{
    // The mode is passed by value, so SetRenderMode can overwrite the member it came from. With
    // Unlit current and Realistic before it, the two trade places, and a second call trades them
    // back.
    SetRenderMode(m_sDraw.m_ePreviousRenderMode);
}

void CTreeModel::SetSelectionStyle(ESelectionStyle style)
{
    if (style == m_sDraw.m_eSelectionStyle)
    {
        return;
    }

    // Leaving or entering style 0 invalidates every render batch.
    const int number = static_cast<int>(style);
    // Tested before the assignment below, since it needs the old style as well as the requested
    // one.
    if (number == 0 || static_cast<int>(m_sDraw.m_eSelectionStyle) == 0)
    {
        RequestBatchRebuild();
    }

    // Styles that stored settings may still name are shown as the nearest one that exists.
    m_sDraw.m_eSelectionStyle = number == 0                  ? ESelectionStyle::Outline
                                : number == 3 || number == 5 ? ESelectionStyle::Box
                                                             : style;
    OnDrawStyleChanged();
}

void CTreeModel::SetShadersEnabled(bool enabled)
{
    // A failed load outweighs the request, so enabling then still leaves the shaders off.
    m_sDraw.m_bShadersOff = !enabled || m_sDraw.m_bShaderLoadFailed;
    m_sDraw.m_bReloadShaders = true;
    m_sDraw.m_uiDrawFlags &= ~DRAW_SHADERS;
    if (!m_sDraw.m_bShadersOff)
    {
        m_sDraw.m_uiDrawFlags |= DRAW_SHADERS;
    }
    RequestBatchRebuild();
    KivSysApp::Get().RequestRedraw();
}

// After SetShadersEnabled this is false until m_bReloadShaders has been cleared, even if the
// shaders were switched on.
bool CTreeModel::AreShadersUsable() const
{
    return !m_sDraw.m_bShadersOff && !m_sDraw.m_bReloadShaders &&
           (m_sDraw.m_uiDrawFlags & DRAW_SHADERS) != 0;
}

void CTreeModel::UpdateDerivedDrawFlags()
{
    uint32_t& flags = m_sDraw.m_uiDrawFlags;
    // The mask covers bits 12 to 18. They are cleared first, or the bits of the mode before would
    // remain next to those of the new one; flags outside the mask are kept.
    flags = (flags & ~c_uiRenderModeFlags) | GetRenderModeFlags(GetRenderMode());
    if (!m_sDraw.m_bShadersOff && !m_sDraw.m_bShaderLoadFailed)
    {
        // The flag is only added here; SetShadersEnabled is what takes it away.
        flags |= DRAW_SHADERS;
    }
}

void CTreeModel::InvalidateRenderBatches()
{
    std::ranges::for_each(GetForces(), &CForceObject::InvalidateLodMeshes);
    // The general request is used up here and passed on as the separate flags below.
    m_bBatchesDirty = false;
    m_sDraw.m_bLodBatchesDirty = true;
    m_sDraw.m_bSelectionBatchesDirty = true;
    m_sDraw.m_bHintsDirty = true;
}
