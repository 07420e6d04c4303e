// What cards and meshes have in common: their levels of detail, their lighting and their wind.

#include "branch/LodBuild.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "leaf/LeafNode.h"
#include "model/TreeModel.h"
#include "nodes/NodeLevel.h"
#include "nodes/SplineProperty.h"

using enum SLeafSlot::E;

void CLeafNode::ComputeGeometry()
{
    // Cleared first, so that it stays false if the leaf returns early, has no valid position or is
    // dropped at every level.
    m_bHasSkin = false;
    const SDegradationSettings& settings = GetModelSettings();
    if (settings.IsInteracting() && !settings.m_bInteractiveSkinCompute)
    {
        return;
    }

    if (HasValidPosition())
    {
        const SLodState& lods = GetModel()->GetLodState();
        // With levels of detail off, or a count of 0, there is still one level; WriteMorphTargets
        // depends on that when it reads the front. The list is rebuilt only if the count changes,
        // so BuildLevels can reuse the skins.
        if (const size_t count = lods.m_bEnabled ? std::max(lods.m_nCount, 1) : 1;
            count != m_vLods.size())
        {
            m_vLods.clear();
            m_vLods.resize(count);
        }

        m_bFlipped = DecideFlip();
        GetMeshAsset() == c_iNoAsset ? BuildCards() : BuildMeshes();
    }
    // Runs for a leaf without a valid position too.
    UpdateBounds();
}

// For example, 500 listed vertices at 3 levels are weighed as 1500. The factors are doubles so
// that a large product can't overflow an integer.
size_t CLeafNode::WeighChild(const CGenerator& generator, const CNode* /*parent*/) const
{
    // A leaf of a mesh holds a copy of one of its levels at each level of detail; a card holds
    // hardly more than the node.
    return WeighVertices(double(generator.CountListedMeshVertices(LeafType)) *
                         double(CountLodLevels(*generator.GetModel())));
}

// A linked override of On flips the leaf whatever its number; otherwise the switch flips the even
// ones.
bool CLeafNode::DecideFlip() const
{
    const SNodePropertyValue flip = Value(Flip);
    return ELeafOverride(flip.GetLinkedInt()) == ELeafOverride::On ||
           (flip.GetBool() && GetNumber() % 2 == 0);
}

void CLeafNode::BuildLevels(const std::function<void(CSkin&, float)>& build)
{
    for (size_t lod = 0; lod < m_vLods.size(); ++lod)
    {
        // Runs from 0 for the finest level to 1 for the coarsest: three levels give 0, 0.5 and 1.
        // SafeRatio is there for a single level, where the divisor is 0.
        const float level =
            SafeRatio(static_cast<float>(lod), static_cast<float>(m_vLods.size() - 1));
        LodSkin& skin = m_vLods[lod];
        if (IsDroppedAtLod(level))
        {
            skin.reset();
            continue;
        }

        // An existing skin is handed back to the builder, so `build` must overwrite what the last
        // run left in it.
        build(skin ? *skin : skin.emplace(), level);
        skin->SetAnchor(m_vLeafPosition, !m_bCameraFacing);
        skin->ApplyVertexRecords(false, GetModel()->HasComputedOnce());
        m_bHasSkin = true;
    }
    // Has to wait until all levels are settled, because each one looks at whether the next exists.
    WriteMorphTargets();
}

bool CLeafNode::IsDroppedAtLod(float level) const
{
    const auto kept = ELeafOverride(Value(LodKeepOverride).GetLinkedInt());
    // An override settles the matter: On keeps the leaf everywhere, Off drops it only at the
    // coarsest level.
    if (kept != ELeafOverride::Generated)
    {
        return kept == ELeafOverride::Off && level == 1.0f;
    }

    float smallness = 1.0f;
    if (const SLodBasis* const basis = GetLodBasisData(*GetGenerator()))
    {
        // Gives 1 to the smallest leaf and 0 to the largest. With sizes from 2 to 6, a leaf of 3
        // gets 0.75.
        smallness -= SafeRatio(Value(Size).GetFloat() - basis->m_fSmallestSize,
                               basis->m_fLargestSize - basis->m_fSmallestSize);
    }
    // The size influence blends from a rank by position to one by size; fuzziness then shifts the
    // result.
    const float rank = Lerp(1.0f - Value(LodPositionInfluence).GetFloat(), smallness,
                            Value(LodSizeInfluence).GetFloat()) +
                       Value(LodFuzziness).GetFloat();

    const SNodePropertyValue keep = Value(LodKeep);
    // Only the fraction of the rank is used, so a rank of 1.3 wraps round to 0.3 and does not pile
    // up at the end.
    const float endurance = Clamp01(keep.GetCurveValue(Clamp01(rank - std::floor(rank))));
    // With a keep of 0.25 and a curve value of 0.5 at this level, the share is 0.75 * 0.5 = 0.375.
    // A leaf with an endurance of 0.3 goes, one with 0.4 stays.
    const float droppedShare = (1.0f - keep.GetFloat()) * (1.0f - keep.GetCurveValue(level));
    return droppedShare > endurance;
}

float CLeafNode::GetLodMagnification(int lod) const
{
    const float level = SafeRatio(static_cast<float>(lod), static_cast<float>(m_vLods.size() - 1));
    // A scale of 2 over three levels gives 1, 1.5 and 2. The level is capped at 1 because
    // WriteMorphTargets also asks for the level after the last.
    return Lerp(1.0f, std::max(Value(LodSizeScale).GetFloat(), 1.0f), std::min(level, 1.0f));
}

void CLeafNode::WriteMorphTargets()
{
    // The leaves that stay to the end grow, to make up for those that go.
    const bool staysToTheEnd = std::ranges::all_of(m_vLods, &LodSkin::has_value);
    const bool startsEmpty = !m_vLods.front() || !m_vLods.front()->HasVertices();
    const int count = static_cast<int>(m_vLods.size());
    for (int lod = 0; lod < count; ++lod)
    {
        if (!m_vLods[lod])
        {
            continue;
        }

        // The leaf has nothing to morph into if the next level dropped it. A leaf that is empty at
        // the finest level is treated the same way at all levels.
        const bool vanishes = startsEmpty || (lod + 1 < count && !m_vLods[lod + 1]);
        const float size = staysToTheEnd ? GetLodMagnification(lod) : 1.0f;
        const float nextSize = staysToTheEnd ? GetLodMagnification(lod + 1) : 1.0f;
        for (SSkinVertex& vertex : m_vLods[lod]->GetVertices())
        {
            // A leaf that shrinks to its anchor is drawn as built.
            if (vanishes)
            {
                vertex.m_vLodPosition = KivVec3();
                continue;
            }
            // Must come before the position is scaled, or the target would be magnified twice.
            vertex.m_vLodPosition = vertex.m_vPosition * nextSize;
            vertex.m_vPosition *= size;
        }
    }
}

const CSkin* CLeafNode::GetSkin(int lod) const
{
    return lod >= 0 && lod < std::ssize(m_vLods) && m_vLods[lod] ? &*m_vLods[lod] : nullptr;
}

std::optional<KivVec3> CLeafNode::GetGlobalLightingReference() const
{
    if (GetChoice<ELeafLightingStyle>(GlobalStyle) == ELeafLightingStyle::AnatomicalAnchor)
    {
        return GetAnatomicalAnchor(Value(GlobalAnchor).GetFloat());
    }

    const CNode* ancestor = this;
    // Climbs one node more than the parent level, so 0 means the parent and 1 the grandparent. It
    // stops at the topmost node if the tree is not that deep.
    for (int steps = GetGenerator()->GetCurveProperty(GlobalReference)->GetParentLevel();
         steps >= 0 && ancestor->GetParentNode(); --steps)
    {
        ancestor = ancestor->GetParentNode();
    }
    const SChildFrameQuery query{.m_fPosition = Clamp01(Value(GlobalReference).GetFloat()),
                                 .m_iNumber = static_cast<int>(GetNumber()),
                                 .m_pGenerator = GetGenerator(),
                                 .m_bPositionOnly = true};
    SChildFrame frame;
    return ancestor->ComputeChildFrame(query, frame) ? std::optional(frame.m_vecPosition)
                                                     : std::nullopt;
}

// Maps the height of the normal from -1..1 to 0..1, sends it through the curve and maps it back,
// so a height of 0 is looked up at 0.5. Normalizing restores the unit length that the new height
// upsets.
KivVec3 CLeafNode::RemapNormal(const KivVec3& normal) const
{
    const float height = Value(LightingRange).GetCurveValue(0.5f * normal.z + 0.5f);
    return KivVec3(normal.x, normal.y, 2.0f * (height - 0.5f)).Normalized();
}

// The leaf must have a parent; it is not checked here.
KivVec4 CLeafNode::GetParentWind() const
{
    return GetParentNode()
        ->GetParentDirectionAt(GetPosition(), static_cast<int>(GetNumber()))
        .m_vecWind;
}

float CLeafNode::GetUndimmedShare() const
{
    return Clamp01(1.0f - Value(OcclusionDimming).GetFloat());
}

// The slot's value is the seed, so equal values repeat the same stream: 0.5 becomes 1073741824.
// Going through a saturated 64-bit integer keeps negative values well defined; they wrap into the
// unsigned range.
CRandomStream CLeafNode::MakeRandomStream(int offsetSlot) const
{
    return CRandomStream(
        static_cast<uint32_t>(SaturateToInt<int64_t>(Value(offsetSlot).GetFloat() * 0x1p31f)));
}

// The force acts at the leaf's origin, which serves as both anchor and position. The caller's
// frame is the one that grows, while the leaf's own frame gives the force frame and the direction
// of return.
KivVec3 CLeafNode::ComputeForce(const SForceProperty& entry, const KivMatrix3& frame) const
{
    return entry.m_pForce->ComputeForce(entry.Evaluate(1.0f),
                                        {.m_vecAnchor = GetOrigin(),
                                         .m_matForceFrame = m_matFrame,
                                         .m_vecPosition = GetOrigin(),
                                         .m_matGrowthFrame = frame,
                                         .m_vecReturnDirection = m_matFrame[2]});
}
