// CFan: the properties of older documents. They exist only to be read, and the few that still mean
// something pass their values on.

#include "wind/Fan.h"

#include <algorithm>

namespace
{

using enum SFanSlot::E;

/// What a property that is passed on holds until a document gives it a value.
constexpr float c_fNotRead = -1.0f;

/// One property of older documents.
struct SLegacyProperty
{
    // The name is also the key for FindProperty. The transfer tables below repeat it, and their
    // lookups are dereferenced untested, so a name must be spelled alike in both places.
    const char* m_pName;
    bool m_bSwitch = false;
    /// The reset sets it to -1, which tells that no document gave it a value.
    bool m_bMarkedUnread = false;
};

/// In the order of creation, which is the order older documents listed them in.
constexpr SLegacyProperty c_aLegacyProperties[] = {
    {"Global:Enabled", true},
    {"Global:Strength"},
    {"Global:Strength response time"},
    {"Global:Direction response time"},
    {"Effects:Rolling", true},
    {"Effects:Twitching", true},
    {"Effects:Leaf tumbling", true},
    {"Primary:Strength exponent"},
    {"Primary:Height"},
    {"Primary:Height exponent", false, true},
    {"Primary:Height offset"},
    {"Primary:Distance:Low wind"},
    {"Primary:Distance:High wind", false, true},
    {"Primary:Frequency:Low wind"},
    {"Primary:Frequency:High wind", false, true},
    {"Secondary:Strength exponent"},
    {"Secondary:Distance:Low wind"},
    {"Secondary:Distance:High wind", false, true},
    {"Secondary:Frequency:Low wind"},
    {"Secondary:Frequency:High wind", false, true},
    {"Secondary:Rolling:Max scale"},
    {"Secondary:Rolling:Min scale"},
    {"Secondary:Rolling:Speed"},
    {"Secondary:Rolling:Wavelength"},
    {"Leaves:Strength exponent"},
    {"Leaves:Lighting change"},
    {"Leaves:Windward scalar"},
    {"Leaves:Tile"},
    {"Leaves:Distance:Low wind"},
    {"Leaves:Distance:High wind", false, true},
    {"Leaves:Frequency:Low wind"},
    {"Leaves:Frequency:High wind", false, true},
    {"Leaves:Rolling:Max scale"},
    {"Leaves:Rolling:Min scale"},
    {"Leaves:Rolling:Speed"},
    {"Leaves:Rolling:Wavelength"},
    {"Leaves:Twitch:Amount"},
    {"Leaves:Twitch:Sharpness"},
    {"Leaves:Twitch:Freq 1"},
    {"Leaves:Twitch:Freq 2"},
    {"Leaves:Tumble:Enabled", true},
    {"Leaves:Tumble:X amount", false, true},
    {"Leaves:Tumble:Y amount", false, true},
    {"Leaves:Tumble:Z amount", false, true},
    {"Leaves:Tumble:Separation"},
    {"Frond Ripple:Strength exponent"},
    {"Frond Ripple:Distance:Low wind"},
    {"Frond Ripple:Distance:High wind", false, true},
    {"Frond Ripple:Frequency:Low wind"},
    {"Frond Ripple:Frequency:High wind", false, true},
    {"Frond Ripple:V Tile"},
    {"Frond Ripple:U Tile"},
    {"Gust:Frequency", false, true},
    {"Gust:Primary distance"},
    {"Gust:Secondary distance scale"},
    {"Gust:Strength:Min", false, true},
    {"Gust:Strength:Max", false, true},
    {"Gust:Duration:Min", false, true},
    {"Gust:Duration:Max", false, true},
    {"Gust:Direction adjustment"},
    {"Gust:Unison"},
};

// Sends one old number to one current slot, multiplied by a factor that is 1 unless the row gives
// another.
struct SNumberTransfer
{
    const char* m_pName;
    SFanSlot::E m_eSlot;
    float m_fFactor = 1.0f;
};

// Of the pairs for low and high wind only the high value is passed on. Each source here is marked
// unread in the table above, and a new row needs that mark too, or its reset value could not be
// told from one that was read. A tumble X amount of 0.5 arrives as a flip of 5.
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

// Joins two old bounds into one current curve, which holds a middle value and a variance instead.
struct SIntervalTransfer
{
    const char* m_pMinimum;
    const char* m_pMaximum;
    SFanSlot::E m_eSlot;
};

// All four bounds are marked unread in the table above, which lets the transfer notice when a
// document gave only one of a pair.
constexpr SIntervalTransfer c_aIntervalTransfers[] = {
    {"Gust:Strength:Min", "Gust:Strength:Max", GustStrength},
    {"Gust:Duration:Min", "Gust:Duration:Max", GustDuration},
};

/// The switches of older documents that chose effects, as the current effect switches do.
constexpr const char* c_aLegacyEffectSwitches[] = {
    "Effects:Rolling", "Effects:Twitching", "Effects:Leaf tumbling", "Leaves:Tumble:Enabled"};

} // namespace

// One changed switch is enough. The four names all stand in the property table, so each lookup
// finds its property.
bool CFan::IsLegacyEffectChanged() const
{
    return std::ranges::any_of(c_aLegacyEffectSwitches, [this](const char* name)
                               { return FindProperty(name)->IsChanged(); });
}

// Has to run before the other legacy methods, which look these properties up by name and use the
// result without a test.
void CFan::CreateLegacyProperties()
{
    for (const SLegacyProperty& legacy : c_aLegacyProperties)
    {
        // Switches become booleans and the rest real numbers. The type matters to the methods
        // below, which use the real accessors on the numbers.
        AddProperty(legacy.m_pName, legacy.m_bSwitch ? KPT_BOOLEAN : KPT_REAL, KPF_NONE);
    }
}

void CFan::ResetLegacyProperties()
{
    for (const SLegacyProperty& legacy : c_aLegacyProperties)
    {
        // Unmarked properties keep whatever they hold, as none of them is a source in the transfer
        // tables.
        if (legacy.m_bMarkedUnread)
        {
            FindProperty(legacy.m_pName)->SetReal(c_fNotRead);
        }
    }
}

// Called from each update of the fan after construction. It acts only on sources that have
// changed, so later edits of the current properties are not overwritten by old values that stand
// still.
void CFan::TransferLegacyProperties()
{
    for (const SNumberTransfer& transfer : c_aNumberTransfers)
    {
        const KivProperty& source = *FindProperty(transfer.m_pName);
        // Both tests are needed: the reset can itself mark a property as changed, but it leaves -1
        // there, which the sign test turns away. Zero is a real value and is passed on.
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
        // A change to either bound is enough, but both must have been read. If a document gives
        // only the minimum, the maximum is still -1 and the pair is skipped, since a middle taken
        // with -1 would mean nothing.
        if ((minimum.IsChanged() || maximum.IsChanged()) && low >= 0.0f && high >= 0.0f)
        {
            // The middle becomes the value and half the width the variance. Bounds of 0.2 and 0.6
            // give 0.4 with a variance of 0.2, which spans the same interval.
            Apply(SFanSetting(transfer.m_eSlot, (low + high) / 2.0f)
                      .WithVariance((high - low) / 2.0f));
        }
    }
}
