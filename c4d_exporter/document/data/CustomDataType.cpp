/*
 * Maps the type number of a custom record to a new, default-constructed record behind the
 * `CustomDataType` interface, by a linear search of a table built at compile time. A second list,
 * independent of that table, only answers whether a number is in it and creates nothing.
 */
#include "c4d_exporter/document/data/CustomDataType.h"

#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/data/ItemTreeData.h"
#include "c4d_exporter/document/data/LightEffectData.h"
#include "c4d_exporter/document/data/LinkListData.h"
#include "c4d_exporter/document/data/OpaqueRecords.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/data/SkyObjects.h"
#include "c4d_exporter/document/data/SplineData.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/data/ValueListData.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
struct KnownType
{
    int32_t m_iType;
    std::unique_ptr<CustomDataType> (*m_pfnAlloc)();
};

// Number and allocator both come from `TRecord`, so a row cannot pair one type's number with
// another's record. The lambda captures nothing, which lets it convert to the plain function
// pointer.
template <CustomData TRecord>
constexpr KnownType c_sKnown = {.m_iType = TRecord::c_iType,
                                .m_pfnAlloc = []() -> std::unique_ptr<CustomDataType>
                                { return std::make_unique<iCustomDataType<TRecord>>(); }};

// Order is free as long as the numbers differ: the search stops at the first match, so a second
// row with the same number would never be reached.
constexpr std::array c_aKnownTypes = {
    c_sKnown<CustomData1009369>, c_sKnown<CustomData1011153>, c_sKnown<CustomData1019660>,
    c_sKnown<DateTime>,          c_sKnown<DoubleArray>,       c_sKnown<Gradient>,
    c_sKnown<ItemTreeData>,      c_sKnown<LightEffectData>,   c_sKnown<LinkedValueListData>,
    c_sKnown<LinkListData>,      c_sKnown<PointAnimData>,     c_sKnown<SplineData>,
    c_sKnown<UnitScaleData>,     c_sKnown<ValueListData>,     c_sKnown<iBlendDataType>,
    c_sKnown<SkyObjects>,
};

constexpr std::array c_aTypesKeptFromOldFiles = {
    1000486, 1001053,   1009372,   1009617,   1011188,   1011190,   1019870,   1019918,
    1020497, 180000106, 200000027, 200000044, 200000157, 200000266, 465001521, 465001527};
} // namespace

std::unique_ptr<CustomDataType> AllocCustomData(int32_t type)
{
    // For example, 1011131 finds the row of `iBlendDataType`, whose new record has an empty layer
    // list and a counter of 2.
    const auto known = std::ranges::find(c_aKnownTypes, type, &KnownType::m_iType);
    if (known == c_aKnownTypes.end())
    {
        return nullptr;
    }
    // The allocator is passed uncalled, so that the allocation happens inside the wrapper, which
    // also receives the null answer.
    return AnswerWithoutMemory<std::unique_ptr<CustomDataType>>(nullptr, known->m_pfnAlloc);
}

bool KeepsRawCustomData(int32_t type)
{
    return std::ranges::count(c_aTypesKeptFromOldFiles, type) > 0;
}
} // namespace c4d
