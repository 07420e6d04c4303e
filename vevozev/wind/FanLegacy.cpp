// CFan: the properties of older documents. They exist only to be read, and the few that still mean
// something pass their values on.

#include "wind/Fan.h"

namespace
{

using enum SFanSlot::E;

/// What a property that is passed on holds until a document gives it a value.
constexpr float c_fNotRead = -1.0f;

constexpr const char* c_aIgnoredSwitches[] = {"Global:Enabled", "Effects:Rolling",
                                              "Effects:Twitching", "Effects:Leaf tumbling",
                                              "Leaves:Tumble:Enabled"};

constexpr const char* c_aIgnoredNumbers[] = {
    "Global:Strength",
    "Global:Strength response time",
    "Global:Direction response time",
    "Primary:Strength exponent",
    "Primary:Height",
    "Primary:Height offset",
    "Primary:Distance:Low wind",
    "Primary:Frequency:Low wind",
    "Secondary:Strength exponent",
    "Secondary:Distance:Low wind",
    "Secondary:Frequency:Low wind",
    "Secondary:Rolling:Max scale",
    "Secondary:Rolling:Min scale",
    "Secondary:Rolling:Speed",
    "Secondary:Rolling:Wavelength",
    "Leaves:Strength exponent",
    "Leaves:Lighting change",
    "Leaves:Windward scalar",
    "Leaves:Tile",
    "Leaves:Distance:Low wind",
    "Leaves:Frequency:Low wind",
    "Leaves:Rolling:Max scale",
    "Leaves:Rolling:Min scale",
    "Leaves:Rolling:Speed",
    "Leaves:Rolling:Wavelength",
    "Leaves:Twitch:Amount",
    "Leaves:Twitch:Sharpness",
    "Leaves:Twitch:Freq 1",
    "Leaves:Twitch:Freq 2",
    "Leaves:Tumble:Y amount",
    "Leaves:Tumble:Separation",
    "Frond Ripple:Strength exponent",
    "Frond Ripple:Distance:Low wind",
    "Frond Ripple:Frequency:Low wind",
    "Frond Ripple:V Tile",
    "Frond Ripple:U Tile",
    "Gust:Primary distance",
    "Gust:Secondary distance scale",
    "Gust:Direction adjustment",
    "Gust:Unison",
};

struct SNumberTransfer
{
    const char* m_pName;
    SFanSlot::E m_eSlot;
    float m_fFactor = 1.0f;
};

constexpr SNumberTransfer c_aNumberTransfers[] = {
    {"Primary:Height exponent", GlobalHeightExponent},
    {"Primary:Distance:High wind", GlobalDistance},
    {"Primary:Frequency:High wind", GlobalFrequency},
    {"Secondary:Distance:High wind", BranchDistance},
    {"Secondary:Frequency:High wind", BranchFrequency},
    {"Leaves:Distance:High wind", RippleDistance},
    {"Leaves:Frequency:High wind", RippleFrequency},
    {"Leaves:Tumble:X amount", TumbleFlip, 10.0f},
    {"Leaves:Tumble:Z amount", TumbleTwist, 20.0f},
    {"Frond Ripple:Distance:High wind", FrondDistance},
    {"Frond Ripple:Frequency:High wind", FrondFrequency},
    {"Gust:Frequency", GustFrequency},
};

struct SIntervalTransfer
{
    const char* m_pMinimum;
    const char* m_pMaximum;
    SFanSlot::E m_eSlot;
};

constexpr SIntervalTransfer c_aIntervalTransfers[] = {
    {"Gust:Strength:Min", "Gust:Strength:Max", GustStrength},
    {"Gust:Duration:Min", "Gust:Duration:Max", GustDuration},
};

std::vector<const char*> ListTransferredNames()
{
    std::vector<const char*> names;
    for (const SNumberTransfer& transfer : c_aNumberTransfers)
    {
        names.push_back(transfer.m_pName);
    }
    for (const SIntervalTransfer& transfer : c_aIntervalTransfers)
    {
        names.insert(names.end(), {transfer.m_pMinimum, transfer.m_pMaximum});
    }
    return names;
}

} // namespace

void CFan::CreateLegacyProperties()
{
    for (const char* name : c_aIgnoredSwitches)
    {
        AddProperty(name, KPT_BOOLEAN, KPF_NONE);
    }
    for (const char* name : c_aIgnoredNumbers)
    {
        AddProperty(name, KPT_REAL, KPF_NONE);
    }
    for (const char* name : ListTransferredNames())
    {
        AddProperty(name, KPT_REAL, KPF_NONE);
    }
}

void CFan::ResetLegacyProperties()
{
    for (const char* name : ListTransferredNames())
    {
        FindProperty(name)->SetReal(c_fNotRead);
    }
}

void CFan::TransferLegacyProperties()
{
    for (const SNumberTransfer& transfer : c_aNumberTransfers)
    {
        const KivProperty& source = *FindProperty(transfer.m_pName);
        if (source.IsChanged() && source.GetReal() >= 0.0f)
        {
            Apply({transfer.m_eSlot, source.GetReal() * transfer.m_fFactor});
        }
    }

    for (const SIntervalTransfer& transfer : c_aIntervalTransfers)
    {
        const KivProperty& minimum = *FindProperty(transfer.m_pMinimum);
        const KivProperty& maximum = *FindProperty(transfer.m_pMaximum);
        const float low = minimum.GetReal();
        const float high = maximum.GetReal();
        if ((minimum.IsChanged() || maximum.IsChanged()) && low >= 0.0f && high >= 0.0f)
        {
            Apply(SFanSetting(transfer.m_eSlot, (low + high) / 2.0f)
                      .WithVariance((high - low) / 2.0f));
        }
    }
}
