/*
 * Fills a light's lens effects from a preset number and stores them as a plain run of values.
 * SetPreset first restores the base look and then lays one of two other looks over it, or none.
 * Write and Read share ForEachField, which fixes the file order in one place; Read pays no heed to
 * the level.
 */
#include "c4d_exporter/document/data/LightEffectData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
using ElementB = LightEffectData::ElementB;

constexpr int32_t c_iFirstStyledPreset = 3;
constexpr int32_t c_iLastStyledPreset = 23;

// Fields left out here keep the defaults of ElementB, so the second element is entirely default.
constexpr std::array<ElementB, 5> c_aBaseElementsB = {{
    {.m_aSwitches = {true, true, false}},
    {},
    {.m_aSwitches = {false, false, false}, .m_aInts = {50, 10}},
    {.m_aSwitches = {false, false, true},
     .m_aInts = {4, 0},
     .m_aFloats = {0.3, 1.0, 0.5, 0.016, 0.0},
     .m_cColor = {0.35, 0.35, 0.35}},
    {.m_aSwitches = {false, false, true}, .m_aInts = {12, 0}, .m_cColor = {0.35, 0.35, 0.35}},
}};

void SwitchOn(ElementB& element, double firstFloat)
{
    // The other fields keep their base values: element 3 gets 0.17 as its first float but keeps
    // its 0.016 and its grey.
    element.m_aFloats[0] = firstFloat;
    element.m_iKind = 1;
}

/// Hands `use` the fields in the order of the file.
void ForEachField(auto& data, auto use)
{
    // The tail comes first, then the B elements, then the A elements, which is not the order of
    // declaration. A change here changes the stored layout.
    const auto useA = [&](auto& a) { use(a.m_fA0, a.m_fA1, a.m_cColor, a.m_iKind); };
    useA(data.m_sTail);
    for (auto& b : data.m_aElementsB)
    {
        use(b.m_aSwitches, b.m_aInts, b.m_aFloats, b.m_cColor, b.m_iKind);
    }
    std::ranges::for_each(data.m_aElementsA, useA);
}
} // namespace

void LightEffectData::SetPreset(int32_t preset)
{
    if (preset == c_iUnchangedPreset)
    {
        return;
    }

    // Everything is reset first, so that nothing of an earlier preset shows through.
    m_aElementsA = {};
    m_aElementsB = c_aBaseElementsB;
    m_sTail = {.m_fA0 = 0.1};
    if (preset >= c_iFirstStyledPreset && preset <= c_iLastStyledPreset)
    {
        m_aElementsA[0] = {.m_fA0 = 0.2, .m_cColor = {0.15, 0.15, 0.15}, .m_iKind = 2};
        m_aElementsA[1] = {.m_fA0 = 0.1, .m_cColor = {1.0, 0.6, 0.6}, .m_iKind = 4};
        SwitchOn(m_aElementsB[3], 0.17);
        SwitchOn(m_aElementsB[4], 0.14);
        m_sTail = {.m_fA0 = 0.1, .m_cColor = {0.4, 0.0, 0.0}, .m_iKind = 1};
    }
    else if (preset != c_iBasePreset)
    {
        // Reached by 2 and by numbers outside the known ones, such as -5 or 24.
        m_aElementsA[0] = {.m_iKind = 1};
        m_aElementsA[1] = {.m_fA0 = 0.18, .m_cColor = {0.3, 0.0, 0.0}, .m_iKind = 3};
        SwitchOn(m_aElementsB[0], 0.35);
        m_sTail = {.m_fA0 = 0.1, .m_cColor = {0.25, 0.0, 0.0}, .m_iKind = 1};
    }
}

// Both answer 1 whatever the single values did; their errors stay in the file.
bool LightEffectData::Write(HyperFile& file) const
{
    ForEachField(*this, [&](const auto&... fields) { file.WriteValues(fields...); });
    return true;
}

bool LightEffectData::Read(HyperFile& file, int32_t)
{
    ForEachField(*this, [&](auto&... fields) { file.ReadValues(fields...); });
    return true;
}
} // namespace c4d
