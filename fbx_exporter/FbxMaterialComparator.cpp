#include "fbx_exporter/FbxMaterialComparator.h"

#include <tuple>
#include <utility>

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
                           !material.windLeafGroup2, material.diffuseAdjustAmount,
                           material.detailAdjustAmount,
                           material.diffuseAdjustAmount > 0.0f ? material.diffuseAdjustColor : 0u,
                           material.detailAdjustAmount > 0.0f ? material.detailAdjustColor : 0u,
                           std::cref(material.textures));
}

/// Field by field with `<` alone: a field that neither side is less in, as a NaN is in neither,
/// leaves the decision to the next, where the tuple's own order would stop at it.
template <typename TKey, size_t... Fields>
bool IsBefore(const TKey& a, const TKey& b, std::index_sequence<Fields...> /*fields*/)
{
    int decided = 0;
    const auto decide = [&decided](const auto& left, const auto& right)
    {
        if (decided == 0)
        {
            decided = left < right ? -1 : right < left ? 1 : 0;
        }
    };
    (decide(std::get<Fields>(a), std::get<Fields>(b)), ...);
    return decided < 0;
}
} // namespace

bool CFbxMaterialComparator::Compare(const SRawMaterial& a, const SRawMaterial& b) const
{
    using Key = decltype(SortKey(a));
    return IsBefore(SortKey(a), SortKey(b), std::make_index_sequence<std::tuple_size_v<Key>>());
}
