#include "c4d_exporter/exporter/C4DMaterialComparator.h"

#include "common_source/RawMaterial.h"

#include <tuple>

namespace
{
/// The fields in the order in which they decide. One that is switched off counts as zero, and a
/// flag is negated so that materials with it come first.
auto SortKey(const SRawMaterial& material)
{
    return std::make_tuple(material.diffuse, material.ambient, !material.useSpecular,
                           !material.useTransmission, material.useSpecular ? material.specular : 0u,
                           material.useSpecular ? material.shininess : 0.0f,
                           material.useTransmission ? material.transmission : 0u, material.culling,
                           !material.windLeafGroup2, std::cref(material.textures),
                           material.diffuseAdjustAmount, material.detailAdjustAmount,
                           material.diffuseAdjustAmount > 0.0f ? material.diffuseAdjustColor : 0u,
                           material.detailAdjustAmount > 0.0f ? material.detailAdjustColor : 0u);
}
} // namespace

bool CC4DMaterialComparator::Compare(const SRawMaterial& a, const SRawMaterial& b) const
{
    return IsBeforeByFields(SortKey(a), SortKey(b));
}
