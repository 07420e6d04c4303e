// How large the branches of a generator can get, judged by its properties.

#include "branch/SpineNode.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"

using enum SSpineSlot::E;

float CSpineNode::GetReferenceLength(const CGenerator& generator) const
{
    const float absolute = generator.GetProperty(SpineLength)->GetReal();
    if (generator.GetProperty(SpineLengthStyle)->GetInt() != static_cast<int>(ESizeStyle::Relative))
    {
        return absolute;
    }

    CTreeModel::Generators parents;
    generator.GetModel()->GetLinkSources(&generator, parents);
    if (parents.size() != 1)
    {
        return 0.0f;
    }

    const float parentLength = parents.front()->GetTemplate()->GetReferenceLength(*parents.front());
    const float length =
        std::max(parentLength * generator.GetProperty(SpineLengthPercent)->GetReal(), 0.0f);
    return generator.GetProperty(SpineLimitLength)->GetBool() ? std::min(length, std::abs(absolute))
                                                              : length;
}

void CSpineNode::ResetLodBasisData(CGenerator& generator) const
{
    const auto largest = [&](int slot)
    {
        CSplineProperty& size = *generator.GetCurveProperty(slot);
        return std::min(std::abs(size.GetVariance()) +
                            size.EnsureParentSpline().GetSampleMax() * size.GetValue(),
                        c_fMaxSpineSize);
    };
    const float length = largest(SpineLength);
    const float radius = largest(BranchRadius);
    generator.SetLodBasis({.m_fVolume = radius * length * radius,
                           .m_fRadius = radius,
                           .m_fFrondArea = length * largest(FrondWidth) * 0.5f,
                           .m_fLength = length});
}
