/*
 * Builds property records for a table of branch parameters, with one small function per kind of
 * row. The functions stack: `MakeRecord` turns the flag word into fields, `Number` adds a default
 * and a range, `Curve` adds variance and curve presets to that, and `IntegerCurve` and `Profile`
 * adjust what `Curve` returns. Records are returned by value and no state is shared, so rows can
 * be made in any order.
 */
#include "branch/RecordMakers.h"

namespace record_makers
{
namespace
{

// `WITH_MESH` sets two fields, and `COMMAND` also makes the row a plain boolean override. `BASIC`
// and `UNSAVED` are negated, so a row with `NO_FLAGS` comes out advanced and saved.
SPropertyRecord MakeRecord(int slot, const char* name, KivPropertyType kind, uint32_t flags)
{
    const auto has = [flags](EFlag flag) { return (flags & flag) != 0; };
    // The low three bits hold one number, not separate switches, so they are read together and
    // moved to start at 0. `FROND_SEED` is 3 and gives seed 2; with all three bits clear the
    // record gets `c_iNoSeed`.
    return {.m_iSlot = slot,
            .m_strName = name,
            .m_eKind = kind,
            .m_iSeed =
                has(SEED_MASK) ? static_cast<int>((flags & SEED_MASK) - SPINE_SEED) : c_iNoSeed,
            .m_bVarianceApart = has(VARIANCE_APART),
            .m_bClampNodeCurve = has(CLAMPED),
            .m_bDistributionCurve = has(DISTRIBUTION),
            .m_bLodCurve = has(OVER_LODS),
            .m_fParentCascade = has(CASCADE) ? 1.0f : 0.0f,
            .m_bGeometryColumn = has(WITH_MESH),
            .m_bOfferInherited = has(WITH_MESH),
            .m_bRecomputeNode = has(NODE),
            .m_bRecomputeGeometry = has(GEOMETRY),
            .m_bRefitHandDrawn = has(REFIT),
            .m_bInvalidateRenderBatches = has(BATCHES),
            .m_bUpdateEnables = has(ENABLES),
            .m_bRefreshBar = has(BAR_ONLY),
            .m_bRefreshBarIfSelected = has(BAR),
            .m_bCommand = has(COMMAND),
            .m_bPlainBooleanOverride = has(COMMAND) || has(PLAIN_EDIT),
            .m_bAdvanced = !has(BASIC),
            .m_bSaved = !has(UNSAVED)};
}

} // namespace

SPropertyRecord Switch(int slot, const char* name, bool on, uint32_t flags)
{
    SPropertyRecord record = MakeRecord(slot, name, KPT_BOOLEAN, flags);
    record.m_vDefault = on;
    return record;
}

SPropertyRecord Choice(int slot, const char* name, std::vector<std::string> choices, int chosen,
                       uint32_t flags)
{
    SPropertyRecord record = MakeRecord(slot, name, KPT_INTEGER, flags);
    record.m_vChoices = std::move(choices);
    record.m_vDefault = chosen;
    return record;
}

SPropertyRecord Number(int slot, const char* name, const KivVariant& value, KivRange range,
                       uint32_t flags)
{
    // The type held by the variant picks the kind, so the caller chooses between integer and real
    // by what it passes.
    SPropertyRecord record = MakeRecord(slot, name, value.GetType(), flags);
    record.m_vDefault = value;
    record.m_fMin = range.m_fMinimum;
    record.m_fMax = range.m_fMaximum;
    return record;
}

SPropertyRecord Curve(int slot, const char* name, SDefault value, KivRange range, SPresets presets,
                      uint32_t flags)
{
    SPropertyRecord record = Number(slot, name, value.m_fValue, range, flags);
    record.m_bHasVariance = value.m_fVariance.has_value();
    // A missing variance also becomes 0 here; `m_bHasVariance` tells it apart from a variance
    // given as 0.
    record.m_vDefaultVariance = value.m_fVariance.value_or(0.0f);

    record.m_bParentCurve = presets.m_eAlongParent != KivCurvePreset::None;
    if (record.m_bParentCurve)
    {
        record.m_eParentCurvePreset = presets.m_eAlongParent;
    }
    record.m_bNodeCurve = presets.m_eAlongNode != KivCurvePreset::None;
    if (record.m_bNodeCurve)
    {
        record.m_eNodeCurvePreset = presets.m_eAlongNode;
    }
    return record;
}

SPropertyRecord IntegerCurve(int slot, const char* name, SDefault value, KivRange range,
                             SPresets presets, uint32_t flags)
{
    SPropertyRecord record = Curve(slot, name, value, range, presets, flags);
    // `Curve` took the kind from a float, so it is replaced afterwards. Default, variance and
    // range stay as `Curve` stored them.
    record.m_eKind = KPT_INTEGER;
    return record;
}

SPropertyRecord Profile(int slot, const char* name, KivRange range, KivCurvePreset preset,
                        uint32_t flags)
{
    // The empty braces are an `SDefault` of 0 without variance, and the preset along the parent
    // stays `None`.
    SPropertyRecord record = Curve(slot, name, {}, range, {.m_eAlongNode = preset}, flags);
    record.m_bHasValue = false;
    return record;
}

SPropertyRecord MaterialChoice(int slot, const char* name, uint32_t flags)
{
    SPropertyRecord record = MakeRecord(slot, name, KPT_INTEGER, flags);
    record.m_bMaterialChoice = true;
    return record;
}

SPropertyRecord MaterialList(int slot, const char* name, int displacementSlot, uint32_t flags)
{
    SPropertyRecord record = MaterialChoice(slot, name, flags);
    record.m_bMultiProperty = true;
    record.m_iLinkedProperty = displacementSlot;
    return record;
}

SPropertyRecord DisplacementChoice(int slot, const char* name, uint32_t flags)
{
    SPropertyRecord record = MakeRecord(slot, name, KPT_INTEGER, flags);
    record.m_bDisplacementChoice = true;
    return record;
}

} // namespace record_makers
