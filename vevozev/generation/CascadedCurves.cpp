/*
 * Evaluates a curve property at a place in the tree. At level 0 the property reads its own parent
 * curve; above that, its value is multiplied by a product of curve readings, taken from the given
 * node up through its ancestors. The entry points differ in the length of that walk, in mirroring
 * and in variance.
 */
#include "generation/CascadedCurves.h"

#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

namespace
{

/// The product of the parent curve over `first` and its ancestors, `length` nodes at most.
float CascadeProduct(const CNode& first, const CSplineProperty& property, int length,
                     bool mayMirror)
{
    const KivBezierSpline* const curve = property.GetParentSpline();
    if (!curve)
    {
        return 1.0f;
    }

    const float cascade = property.GetParentCascade();
    float product = 1.0f;
    const CNode* node = &first;
    for (int remaining = length; node && remaining > 0; --remaining, node = node->GetParentNode())
    {
        const float place = node->GetDistributionParameter();
        // The last node of the walk counts in full. If the tree ends sooner, no node does.
        if (remaining == 1)
        {
            product *= curve->Evaluate(place);
        }
        else if (mayMirror && cascade < 0.0f)
        {
            // A cascade of -0.5 weakens like 0.5, but reads the curve from its other end.
            product *= std::max(1.0f - (curve->Evaluate(1.0f - place) - 1.0f) * cascade, 0.0f);
        }
        else
        {
            // A reading of 0.5 with a cascade of 0.5 gives 0.75; a cascade of 0 gives 1.
            product *= std::max((curve->Evaluate(place) - 1.0f) * cascade + 1.0f, 0.0f);
        }
    }
    return product;
}

/// Documents may hold any level, and no tree is this deep.
int GetLevel(const CSplineProperty& property)
{
    return std::clamp(property.GetParentLevel(), 0, 1000);
}

} // namespace

float EvaluateForParent(const CNode& node, const CSplineProperty& property, CRandomStream* stream)
{
    if (!property.GetFeatures().m_bHasParentCurve)
    {
        return property.GetValue();
    }
    const int level = GetLevel(property);
    if (level == 0)
    {
        return property.Evaluate(node.GetDistributionParameter(), stream, false);
    }

    const float offset = stream ? property.GetVariance() * stream->SignedUnit() : 0.0f;
    // Level 2 walks three nodes: this one and its parent weakened, the grandparent in full.
    const float value =
        (property.GetValue() + offset) * CascadeProduct(node, property, level + 1, true);
    // The added half makes a later cut to a whole number round to the nearest.
    return property.GetFeatures().m_bInteger ? value + 0.5f : value;
}

float EvaluateAtPosition(const CNode& parent, const CSplineProperty& property, float distribution)
{
    const int level = GetLevel(property);
    return level == 0 ? property.Evaluate(distribution, nullptr, false)
                      : property.GetValue() * CascadeProduct(parent, property, level, false);
}

float EvaluateAtPositionRandom(const CNode& parent, const CSplineProperty& property,
                               CRandomStream& stream, float distribution)
{
    const int level = GetLevel(property);
    return level == 0 ? property.Evaluate(distribution, &stream, false)
                      : property.GetValue() * CascadeProduct(parent, property, level + 1, false);
}
