#include "fbx_exporter/FbxMaterialComparator.h"

#include <tuple>

namespace
{
/// The fields in the order in which they decide. One that is switched off counts as zero, and a
/// flag is negated so that materials with it come first. Whether the tints count is decided by
/// the amounts of `decider`, the material compared first, for both sides alike.
auto SortKey(const SRawMaterial& material, const SRawMaterial& decider)
{
    return std::make_tuple(material.diffuse, material.ambient, !material.useSpecular,
                           !material.useTransmission, material.useSpecular ? material.specular : 0u,
                           material.useSpecular ? material.shininess : 0.0f,
                           material.useTransmission ? material.transmission : 0u, material.culling,
                           !material.windLeafGroup2, material.diffuseAdjustAmount,
                           material.detailAdjustAmount,
                           decider.diffuseAdjustAmount > 0.0f ? material.diffuseAdjustColor : 0u,
                           decider.detailAdjustAmount > 0.0f ? material.detailAdjustColor : 0u,
                           std::cref(material.textures));
}

} // namespace

bool CFbxMaterialComparator::Compare(const SRawMaterial& a, const SRawMaterial& b) const
{
    return IsBeforeByFields(SortKey(a, a), SortKey(b, a));
}
