// Where a subdivision branch stands, and the spine that it grows.

#include "generation/ForceObject.h"
#include "math/Directions.h"
#include "math/Frames.h"
#include "math/RandomStream.h"
#include "nodes/HandDrawnPath.h"
#include "subdivision/CageJunction.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"

#include <cmath>

using enum SSubDivSlot::E;

namespace
{

/// The settings of the random turns of one growth.
struct SPerturbance
{
    float m_fDisturbance = 0.0f; ///< Degrees.
    float m_fJinkAmount = 0.0f;  ///< Degrees.
    float m_fJinkChance = 0.0f;
    float m_fReturn = 0.0f;
};

} // namespace

CSubDivNode::CSubDivNode() : CNode(GetSubDivClass()) {}

CNode* CSubDivNode::FindSubDivAncestor() const
{
    return FindCage();
}

CCageNode* CSubDivNode::FindCage() const
{
    for (CNode* ancestor = GetParentNode(); ancestor; ancestor = ancestor->GetParentNode())
    {
        if (ancestor->IsCageNode())
        {
            return static_cast<CCageNode*>(ancestor);
        }
        if (!ancestor->IsSubDivNode())
        {
            return nullptr;
        }
    }
    return nullptr;
}

CSkin* CSubDivNode::GetSubDivSkin(int index)
{
    switch (index)
    {
    case 0:
        return &m_cBranchSkin;
    case 1:
        return &m_cCapSkin;
    default:
        return nullptr;
    }
}

int CSubDivNode::GetPassMaterialName(int slot) const
{
    switch (slot)
    {
    case BranchMaterial:
        return m_iBranchMaterial;
    case CapMaterial:
        return m_iCapMaterial;
    default:
        return c_iNoAsset;
    }
}

float CSubDivNode::GetStartAngle() const
{
    return std::clamp(Value(StartAngle).GetFloat(), 0.0f, 1.0f) * 180.0f;
}

float CSubDivNode::ComputeBaseRadius() const
{
    const float parentRadius = m_fAttachmentRadius;
    float radius = Value(AbsoluteRadius).GetFloat();
    if (Value(RadiusStyle).GetInt() == 1)
    {
        radius = Value(RelativeRadius).GetFloat();
        if (parentRadius >= 0.0f)
        {
            radius *= parentRadius;
        }
    }
    return parentRadius >= 0.0f ? std::min(radius, parentRadius) : radius;
}

float CSubDivNode::ComputeSpineLength() const
{
    const CNode* const parent = GetParentNode();
    if (Value(SpineLengthStyle).GetInt() == 1 && parent)
    {
        const float parentScale = parent->GetScale();
        const float length =
            std::max(0.0f, std::abs(Value(SpineLengthPercent).GetFloat()) * parent->GetLength());
        return parentScale == 0.0f ? 0.0f : length / parentScale;
    }
    return std::abs(Value(SpineLength).GetFloat());
}

void CSubDivNode::ComputePlacement()
{
    m_bValidPosition = false;
    m_bHasSkin = false;
    m_bJunctionFailed = false;
    m_bCageFailed = false;

    m_vHole.clear();

    CNode* const parent = GetParentNode();
    const bool onCage = parent && parent->IsCageNode();
    const bool onBranch = parent && parent->IsSubDivNode() && FindCage();
    if ((onCage || onBranch) && ComputePlacementOnParent())
    {
        if (onBranch)
        {
            JoinParent();
        }
        m_pStroke ? BuildDrawnPath() : GrowSpine();
        m_bValidPosition = m_bValidPosition && !m_bJunctionFailed;
    }
    else
    {
        m_bValidPosition = false;
    }

    if (!m_bValidPosition)
    {
        m_vSpinePoints.clear();
        m_vSegments.clear();
        m_fSpineLength = 0.0f;
        m_cBounds = {};
    }
    SetBoundingBox(m_cBounds);
}

void CSubDivNode::GrowSpine()
{
    const int count = std::max(2, Value(Accuracy).GetIntWithEdit());
    m_fBaseRadius = ComputeBaseRadius();
    m_fSpineLength = ComputeSpineLength() * GetScale();
    if (m_fSpineLength == 0.0f)
    {
        m_bValidPosition = false;
        return;
    }

    const float step = m_fSpineLength / static_cast<float>(count - 1);
    KivMatrix3 frame = m_matFrame;
    const KivMatrix3 unrotated = m_matFrame;
    KivVec3 position = m_vecPosition;
    const float startAngle = GetStartAngle();
    if (GetParentNode()->IsSubDivNode())
    {
        position += unrotated[1].Normalized() *
                    (std::abs(std::cos(startAngle * c_fPi / 180.0f)) * m_fBaseRadius);
    }
    frame.Rotate({-1.0f, 0.0f, 0.0f}, startAngle);

    const float roll = Value(Roll).GetFloat();
    const float baseRoll = Value(Roll).GetCurveValue(0.0f);
    if (roll != 0.0f)
    {
        frame.Rotate({0.0f, 0.0f, 1.0f}, roll * 180.0f * baseRoll);
    }

    SPerturbance perturbance{.m_fDisturbance = Value(Disturbance).GetFloat() * 45.0f,
                             .m_fJinkAmount = Value(JinkAmount).GetFloat() * 90.0f,
                             .m_fJinkChance = std::pow(Value(JinkFrequency).GetFloat(), 4.0f),
                             .m_fReturn = Value(Return).GetFloat()};
    if (!Value(PerturbanceEnabled).GetBool())
    {
        perturbance.m_fDisturbance = perturbance.m_fJinkAmount = perturbance.m_fJinkChance = 0.0f;
    }
    const auto seed = static_cast<uint32_t>(Value(PerturbanceSeed).GetIntWithEdit());
    CRandomStream turns(seed);
    CRandomStream jinks(7u * seed);
    const int jinkSpacing = static_cast<int>(m_fSpineLength * 0.1f / step + 1.0f);
    int lastJink = 0;

    m_vSpinePoints.resize(count);
    position -= frame[2] * GetScaledSink();
    const KivVec3 initialOut = frame[2];
    for (int i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        SSpinePoint& point = m_vSpinePoints[i];
        point = {};
        point.m_vPosition = position;

        float jink = 0.0f;
        const float draw = jinks.Next();
        if (Value(JinkFrequency).GetCurveValue(t) * perturbance.m_fJinkChance > draw &&
            i > lastJink + jinkSpacing)
        {
            jink = Value(JinkAmount).GetCurveValue(t) * perturbance.m_fJinkAmount;
            lastJink = i;
        }

        KivVec3 steering =
            frame[2] + initialOut * (perturbance.m_fReturn * Value(Return).GetCurveValue(t));
        for (const SForceProperty& entry : GetForceProperties())
        {
            if (entry.IsEnabled())
            {
                steering += entry.m_pForce->ComputeForce(entry.Evaluate(t),
                                                         {.m_vecAnchor = m_vecPosition,
                                                          .m_matForceFrame = unrotated,
                                                          .m_vecPosition = position,
                                                          .m_matGrowthFrame = frame,
                                                          .m_vecReturnDirection = initialOut});
            }
        }
        steering.Normalize();
        const float turn = AngleBetween(frame[2], steering);
        if (turn > 0.0001f)
        {
            frame = frame * RotationBetween(frame[2], steering);
            frame.Orthonormalize();
        }

        if (roll != 0.0f)
        {
            frame.Rotate({0.0f, 0.0f, 1.0f},
                         (Value(Roll).GetCurveValue(t) - baseRoll) * roll * 180.0f);
        }
        point.m_mFrame = frame;

        const float disturbance = Value(Disturbance).GetCurveValue(t);
        const float a1 = turns.Next();
        const float b1 = jinks.Next();
        const float a2 = turns.Next();
        const float b2 = jinks.Next();
        frame.RotateY((2.0f * a1 - 1.0f) * perturbance.m_fDisturbance * disturbance +
                      (2.0f * b1 - 1.0f) * jink);
        frame.RotateX(disturbance * perturbance.m_fDisturbance * (2.0f * a2 - 1.0f) +
                      jink * (2.0f * b2 - 1.0f));
        position += frame[2] * step;
    }
}

void CSubDivNode::JoinParent()
{
    m_fBaseRadius = ComputeBaseRadius();
    const float startAngle = GetStartAngle();
    const float spreading = std::abs(startAngle - 90.0f) / 90.0f * 4.0f + 1.0f;
    SCageJunction junction{.m_vAnchor = m_vecPosition,
                           .m_mFrame = m_matFrame,
                           .m_fRadius = m_fBaseRadius,
                           .m_fUpperSpread = Value(UpperSpread).GetFloat(),
                           .m_fLowerSpread = Value(LowerSpread).GetFloat()};
    if (startAngle < 90.0f)
    {
        junction.m_fLowerSpread *= spreading;
    }
    if (startAngle > 90.0f)
    {
        junction.m_fUpperSpread *= spreading;
    }

    if (GetParentNode()->ComputeSubDivGeometry(junction))
    {
        m_vecPosition = junction.m_vAnchor;
        m_fJunctionAngle = junction.m_fAngle;
        m_fParentUPeriod = junction.m_fUPeriod;
        m_vHole = std::move(junction.m_vHole);
    }
    else
    {
        m_bJunctionFailed = true;
    }
}
