// What a subdivision branch offers the rest of the tree: room for children, and its two skins.

#include "assets/Assets.h"
#include "branch/PathLocation.h"
#include "branch/SpineSkeleton.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ImmediateBufferSet.h"
#include "nodes/RenderPass.h"
#include "nodes/SplineProperty.h"
#include "subdivision/SubDivNode.h"

using enum SSubDivSlot::E;

namespace
{

/// Which property a style hides, and at which of its values.
struct SStyleRule
{
    int m_iStyle;
    int m_iHidden;
    int m_iHiddenAt;
};
// A slot that appears in no row here is never hidden by a style. With LengthStyle at 1,
// RelativeLength is hidden and AbsoluteLength shown, and at 0 the reverse; the two radius rows
// pair their values the other way round.
constexpr std::array<SStyleRule, 6> c_aStyleRules = {{
    {LengthStyle, RelativeLength, 1},
    {LengthStyle, AbsoluteLength, 0},
    {SpineLengthStyle, SpineLength, 1},
    {SpineLengthStyle, SpineLengthPercent, 0},
    {RadiusStyle, RelativeRadius, 0},
    {RadiusStyle, AbsoluteRadius, 1},
}};
constexpr std::array<int, 3> c_aPerturbance = {Disturbance, JinkFrequency, JinkAmount};

/// The same rules for a node and for its generator: `find` gives the property of a slot, `style`
/// the choice of a style and `perturbed` whether the spine is perturbed.
template <typename TFind, typename TStyle>
bool IsShownBy(const KivProperty* property, TFind find, TStyle style, bool perturbed)
{
    // Null has to be answered first: further down it would compare equal to a slot for which
    // `find` also gives null, and be shown or hidden by that slot's rule.
    if (!property)
    {
        return true;
    }
    for (const int slot : c_aPerturbance)
    {
        if (property == find(slot))
        {
            // Asking for visibility also sets the enabled state here, hence the cast from const.
            // The three perturbance slots appear in no style rule, so they stay visible and are
            // merely disabled while the spine is not perturbed.
            const_cast<KivProperty*>(property)->SetEnabled(perturbed);
        }
    }
    // Hidden under every style, for the node and for its generator alike.
    if (property == find(BreakableChance))
    {
        return false;
    }
    for (const SStyleRule& rule : c_aStyleRules)
    {
        if (property == find(rule.m_iHidden))
        {
            // The first matching row decides, so a property can depend on one style only; a second
            // row for the same slot would never be reached.
            return style(rule.m_iStyle) != rule.m_iHiddenAt;
        }
    }
    return true;
}

} // namespace

// The property is matched against this node's edits of the slots, while the styles are read from
// the node's values, so an edited style on the node decides what it shows.
bool CSubDivNode::IsPropertyVisible(const KivProperty* property) const
{
    return IsShownBy(
        property, [this](int slot) { return Value(slot).GetEdit(); },
        [this](int slot) { return Value(slot).GetInt(); }, Value(PerturbanceEnabled).GetBool());
}

bool CSubDivNode::IsGeneratorPropertyVisible(const KivProperty* property,
                                             const CGenerator& generator) const
{
    return IsShownBy(
        property, [&](int slot) { return generator.GetProperty(slot); },
        [&](int slot) { return generator.GetProperty(slot)->GetInt(); },
        generator.GetProperty(PerturbanceEnabled)->GetBool());
}

// Under style 1 the length is a share of the parent generator's reference length, found by asking
// that generator's template, which may in turn ask its own parent. A parent length of 10 and a
// percent of 0.3 give 3.
float CSubDivNode::GetReferenceLength(const CGenerator& generator) const
{
    if (generator.GetProperty(SpineLengthStyle)->GetInt() != 1)
    {
        return generator.GetProperty(SpineLength)->GetReal();
    }
    CTreeModel::Generators parents;
    generator.GetModel()->GetLinkSources(&generator, parents);
    // A share needs exactly one parent to refer to; with none, or with several, the answer is 0.
    if (parents.size() != 1)
    {
        return 0.0f;
    }
    const float parentLength = parents.front()->GetTemplate()->GetReferenceLength(*parents.front());
    return std::max(parentLength * generator.GetProperty(SpineLengthPercent)->GetReal(), 0.0f);
}

// Estimates from the generator's largest curve values, before any child exists, so the weight is
// meant as an upper figure rather than the count of a particular branch.
size_t CSubDivNode::WeighChild(const CGenerator& generator, const CNode* parent) const
{
    // The cage's rings, as the spine's segments cut them, and the skin made from them once the
    // cage is refined or not; the refined surface of the whole cage has its own bound.
    const auto largest = [&](int slot)
    { return std::clamp(generator.GetCurveProperty(slot)->GetLargestValue(), 0.0f, 100000.0f); };
    // The absolute length stands in when the style asks for a percent but no parent is given.
    float length = largest(SpineLength);
    if (parent && generator.GetProperty(SpineLengthStyle)->GetInt() == 1)
    {
        // The parent's length is divided by its scale first, so the estimate is in unscaled units.
        length = largest(SpineLengthPercent) * SafeRatio(parent->GetLength(), parent->GetScale());
    }
    // In the absolute style the value is taken as the segment count itself. Otherwise the count
    // grows with the length: a relative value of 5 on a length of 100 gives 5 * 100 * 0.04 = 20
    // segments.
    const float segments = generator.GetProperty(LengthStyle)->GetInt() == 1
                               ? largest(AbsoluteLength)
                               : std::min(largest(RelativeLength) * length * 0.04f, 100000.0f);
    const double rings = std::max(segments, 2.0f) + std::max(largest(CapRings), 1.0f);
    const double ring = largest(Radial) + 2.0;
    const double points = std::max(generator.GetProperty(Accuracy)->GetReal(), 2.0f);
    // With 20 segments, 1 cap ring, a Radial of 8 and an Accuracy of 40, there are 21 rings of 10,
    // so 2 * 21 * 10 + 40 / 4 = 430 goes into the weight. The doubles keep the product in range
    // when the curves reach their 100000 limit.
    return WeighSkinVertices(2.0 * rings * ring + points / 4.0);
}

// On false the frame is left untouched, so callers must test the result before they use it.
// HitTestSpine relies on this to reject a point on a branch that has no valid place.
bool CSubDivNode::ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const
{
    if (!m_bValidPosition || m_bJunctionFailed)
    {
        return false;
    }
    const std::optional<SPathSpot> spot = LocateOnPath(m_vSegments, query.m_fPosition);
    if (!spot)
    {
        return false;
    }
    frame.m_vecPosition = spot->GetPosition() + GetDrawnSinkOffset();
    frame.m_matFrame = frame.m_matPathFrame = spot->GetFrame(query.m_fRoll);
    // The distance runs on from this branch's own base distance, so a child's value counts the way
    // along its ancestors and not just along this spine.
    frame.m_fBaseDistance = spot->Interpolate(&SSpinePoint::m_fCumulativeLength) + m_fBaseDistance;
    return true;
}

// Only a drawn branch with a sink has an offset. The size test also guards the access to the
// second segment below.
KivVec3 CSubDivNode::GetDrawnSinkOffset() const
{
    const float sink = GetScaledSink();
    if (!m_pStroke || sink == 0.0f || m_vSegments.size() < 2)
    {
        return {};
    }
    // Row 2 of a frame is its Out axis, so the offset points back along the spine: a sink of 0.5
    // with Out at (0, 0, 1) gives (0, 0, -0.5).
    return m_vSegments[1].m_mFrame[2] * -sink;
}

SAttachmentRadius CSubDivNode::GetAttachmentRadius(float position, int /*number*/) const
{
    const std::optional<SPathSpot> spot = LocateOnPath(m_vSegments, position);
    if (!spot)
    {
        // Without a spot on the spine there is nothing to attach to, and both radii are zero.
        return {0.0f, 0.0f};
    }
    // Within the cage's rings, where the refined surface lies.
    return {c_fAttachmentShare * spot->Interpolate(&SSpinePoint::m_fRingRadius),
            c_fAttachmentShare * spot->Interpolate(&SSpinePoint::m_fFullRadius)};
}

void CSubDivNode::BuildChildProfile(std::vector<KivVector2>& profile) const
{
    BuildBendProfile(m_vSegments, profile);
}

// The base class gets the request even when this branch adds nothing, so an inactive or hidden
// branch, or one whose material is refused, does not stop it.
void CSubDivNode::CollectSubDivBranchGeometry(const SGeometryRequest& request)
{
    SImmediateBufferSet* const buffers = ChooseBuffers(request);
    if (buffers && IsActive() && IsShown() && request.AcceptsMaterial(m_iBranchMaterial))
    {
        m_cBranchSkin.FillBatch(&buffers->m_cSurfaces);
    }
    CNode::CollectSubDivBranchGeometry(request);
}

void CSubDivNode::CollectSubDivCapGeometry(const SGeometryRequest& request)
{
    SImmediateBufferSet* const buffers = ChooseBuffers(request);
    if (buffers && IsActive() && IsShown() && request.AcceptsMaterial(m_iCapMaterial))
    {
        m_cCapSkin.FillBatch(&buffers->m_cSurfaces);
    }
    CNode::CollectSubDivCapGeometry(request);
}

void CSubDivNode::ExpandBounds(KivBox& box) const
{
    CNode::ExpandBounds(box);
    // Being shown is not asked here, unlike when geometry is collected, so an active but hidden
    // branch still counts towards the bounds.
    if (IsActive())
    {
        m_cBranchSkin.ExpandBounds(box);
        m_cCapSkin.ExpandBounds(box);
    }
}

SOcclusionParams CSubDivNode::GetAmbientOcclusionParams() const
{
    return {Value(OcclusionOffset).GetFloat(), Value(OcclusionContrast).GetFloat(),
            Value(OcclusionMin).GetFloat(), Value(OcclusionMax).GetFloat()};
}

// The span looks into m_vBones without copying, so it must not be kept across a change of the
// bones. A level out of range gives an empty span.
std::span<const SBoneRecord> CSubDivNode::GetBones(int lod) const
{
    if (lod < 0 || lod >= static_cast<int>(m_vBones.size()))
    {
        return {};
    }
    return m_vBones[lod];
}

std::span<const int> CSubDivNode::GetVertexBones(int lod, int part) const
{
    if (lod < 0 || lod >= static_cast<int>(m_vVertexBones.size()) || part < 0 || part > 1)
    {
        return {};
    }
    return m_vVertexBones[lod][part];
}

void CSubDivNode::SetVertexBones(int lod, int part, std::vector<int> bones)
{
    if (lod < 0 || part < 0 || part > 1)
    {
        return;
    }
    if (static_cast<int>(m_vVertexBones.size()) <= lod)
    {
        // Levels may arrive in any order. Setting level 2 while one level is held grows the list
        // to three and leaves level 1 empty until it is set.
        m_vVertexBones.resize(lod + 1);
    }
    m_vVertexBones[lod][part] = std::move(bones);
}

void CSubDivNode::AppendBones(std::vector<SBoneRecord>& bones, int lod) const
{
    if (!IsActive())
    {
        return;
    }
    const std::span<const SBoneRecord> own = GetBones(lod);
    KivPrintf("num bones:%d\n", static_cast<int>(own.size()));
    // Appended at the end, so the bones that other nodes have put into the list keep their
    // indices.
    bones.insert(bones.end(), own.begin(), own.end());
}

std::vector<SToolbarGroup> CSubDivNode::GetPropertyGroups(const CGenerator* /*generator*/) const
{
    return {{"Gen", "Generation:"},
            {"Spine", "Segments:|Spine:|Forces:|Wind:"},
            {"Branch", "Segments:|Branch:"},
            {"Cap", "Segments:|Cap:|Texture Coordinates:Cap"},
            {"Material", "Texture|Material|Normal|Ambient|Light"},
            {"Animation", "Wind:|Growth:"}};
}

void CSubDivNode::UpdatePropertyFlags(CGenerator& generator) const
{
    const bool relative = generator.GetProperty(BoneStyle)->GetInt() == 1;
    CSplineProperty& bones = *generator.GetCurveProperty(Bones);
    bones.GetFeatures().m_bInteger = !relative;
    bones.SetValueRange({0.0f, FLT_MAX});
    // Comes after the integer flag and the range, so that the value already held is fitted to
    // both.
    bones.ClampAndNotify();
}

void CSubDivNode::UpdatePropertyEnables()
{
    // The bone style decides, as it does for the generator.
    if (CSplineProperty* bones = Value(Bones).GetCurveEdit())
    {
        bones->GetFeatures().m_bInteger = Value(BoneStyle).GetInt() != 1;
        bones->ClampAndNotify();
    }
}

void CSubDivNode::OnValuesChanged()
{
    // Taken before the base class runs, since that call may set the dirty marks. The cage is
    // marked only when this change turned a clean branch dirty.
    const bool wasClean = !IsPlacementDirty() && !IsGeometryDirty();
    CNode::OnValuesChanged();
    if (wasClean && (IsPlacementDirty() || IsGeometryDirty()))
    {
        if (CNode* cage = FindSubDivAncestor())
        {
            cage->MarkDirty();
        }
    }
}

// Both the collecting and the handing back of occlusion ask this, so they agree on whether the
// branch takes part.
bool CSubDivNode::WantsOcclusion(int lod, uint32_t mask) const
{
    // One surface serves every level of detail.
    return lod == 0 && (mask & OCCLUDE_BRANCHES) != 0 && IsActive();
}

void CSubDivNode::CollectGeometryFlags(SOcclusionSamples& samples) const
{
    CNode::CollectGeometryFlags(samples);
    if (!WantsOcclusion(samples.m_iLod, samples.m_uiMask))
    {
        return;
    }
    const CAssets& assets = GetModel()->GetAssets();
    // The order, branch skin before cap skin and vertex by vertex, must match CollectGeometryInfo,
    // which takes the results back purely by position.
    for (const auto& [skin, material] :
         {std::pair{&m_cBranchSkin, m_iBranchMaterial}, {&m_cCapSkin, m_iCapMaterial}})
    {
        const bool twoSided = assets.AreBackFacesVisible(material);
        for (const SSkinVertex& vertex : skin->GetVertices())
        {
            samples.Add(vertex.m_vPosition, vertex.m_vNormal, twoSided);
        }
    }
}

void CSubDivNode::CollectGeometryInfo(SOcclusionResults& results)
{
    CNode::CollectGeometryInfo(results);
    if (!WantsOcclusion(results.m_iLod, results.m_uiMask))
    {
        return;
    }
    for (CSkin* skin : {&m_cBranchSkin, &m_cCapSkin})
    {
        for (SSkinVertexExtra& extra : skin->GetExtras())
        {
            // Each Take moves on to the next result, so a skin needs as many extras as it gave
            // vertices; one too many or too few would shift the values of all that follow.
            extra.m_sOcclusion = results.Take();
        }
    }
}

SInheritedWind CSubDivNode::GetParentDirectionAt(float position, int /*number*/) const
{
    // The level is passed on even when no spot is found; the wind itself then stays at its zero
    // value.
    SInheritedWind wind{.m_vecWind{}, .m_iLevel = m_iWindLevel};
    if (const std::optional<SPathSpot> spot = LocateOnPath(m_vSegments, position))
    {
        wind.m_vecWind =
            LerpPackedWind(spot->m_pLower->m_vWind, spot->m_pUpper->m_vWind, spot->m_fFraction);
    }
    return wind;
}

void CSubDivNode::BindPassMaterial(ERenderPass pass, int /*lod*/)
{
    if (pass == ERenderPass::SubDivBranches)
    {
        GetModel()->BindMaterial(BranchMaterial, m_iBranchMaterial);
    }
    else if (pass == ERenderPass::SubDivCaps)
    {
        GetModel()->BindMaterial(CapMaterial, m_iCapMaterial);
    }
}

void CSubDivNode::CollectPickGeometry(const SBatchRequest& request)
{
    if (!IsActive() || !IsShown() || (request.m_bSelectedOnly && !IsHighlighted()))
    {
        return;
    }
    // While cages are shown, a selected branch is seen through its cage, not highlighted.
    if (request.m_bSelectedOnly && (GetModel()->GetDrawFlags() & DRAW_CAGES))
    {
        return;
    }
    for (const auto& [pass, skin, material] :
         {std::tuple{ERenderPass::SubDivBranches, &m_cBranchSkin, m_iBranchMaterial},
          std::tuple{ERenderPass::SubDivCaps, &m_cCapSkin, m_iCapMaterial}})
    {
        if (!skin->HasIndices())
        {
            continue;
        }
        // A selected-only request goes without the skin's attributes being set.
        if (!request.m_bSelectedOnly)
        {
            SetSkinAttributes(*skin);
        }
        GetModel()->AddToRenderBatch({.m_ePass = pass,
                                      .m_iLod = request.m_iLod,
                                      .m_iThread = request.m_iThread,
                                      .m_iMaterial = material,
                                      .m_pSkin = skin});
    }
}
