/*
 * Maps parameter numbers to the document's members, its time settings, the chosen value set and
 * its information container. Both methods first test the runs of consecutive numbers that index
 * arrays, then the single numbers, and leave the rest to `BaseList2D`. Some parameters have no
 * storage of their own and are composed from information entries when read. Times and the frame
 * rate are set through `DocumentPref`, which clamps them, so a value read back can differ from the
 * one set.
 */
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/nodes/VectorParameters.h"
#include "c4d_exporter/document/scene/BaseDocument.h"

#include <bit>
#include <string>

namespace c4d
{
namespace
{
// Parameters answered from members
constexpr int32_t c_iValue = 1006;
// Each first and last number must span exactly its array, five flags, two paths and four set
// values, because the index is not checked again.
constexpr int32_t c_iFirstFlag = 1007;
constexpr int32_t c_iLastFlag = 1011;
constexpr int32_t c_iFirstPath = 1012;
constexpr int32_t c_iLastPath = 1013;
constexpr int32_t c_iFirstSetValue = 1014;
constexpr int32_t c_iLastSetValue = 1017;
constexpr int32_t c_iParam1019 = 1019;
// Has no member; it is the negation of the entry below.
constexpr int32_t c_iNegatedSwitch = 1022;
constexpr int32_t c_iSwitchEntry = 100004828;

// Parameters composed from the information
constexpr int32_t c_iCreatorText = 2002;
constexpr int32_t c_iWriterText = 2005;
constexpr int32_t c_iCreationText = 2021;
constexpr int32_t c_iWriteText = 2023;
constexpr int32_t c_iBackground = 2112;
constexpr int32_t c_iBackgroundScheme = 2113;

/// A name followed by its number, unless that is 0.
WideString ComposeNamed(const GeContainer& information, int32_t textId, int32_t numberId)
{
    // The name "Editor" with number 7 gives "Editor (#7)", number 7 without a name gives "#7", and
    // a name with number 0 stands alone. With neither, the text is empty.
    std::string text = information.GetString(textId).ToText();
    if (const int32_t number = information.GetInt32(numberId); number != 0)
    {
        text += text.empty() ? "#" + std::to_string(number) : " (#" + std::to_string(number) + ")";
    }
    return WideString::FromText(text);
}

/// The date of a day number that is stored as the bits of a double; empty for none.
WideString ComposeDate(const GeContainer& information, int32_t id)
{
    const int64_t bits = information.GetInt64(id);
    // Zero bits are also the double 0.0, so day number 0 counts as no date.
    if (bits == 0)
    {
        return {};
    }
    // Undoes the bit cast with which the constructor stored the date, in UTC. If the conversion to
    // local time yields nothing, the text is empty.
    const std::optional<DateTime> local =
        DateTime::FromDayNumber(std::bit_cast<double>(bits)).UtcToLocal();
    return local ? FormatDateTime("%Y/%m/%d %H:%M:%S", *local) : WideString();
}
} // namespace

bool BaseDocument::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const GeContainer& parameters = GetDataInstance();
    const int32_t id = path.GetLevel(0).m_iId;
    // The distance from the first number is the index: 1009 reaches `m_aFlags[2]`.
    if (id >= c_iFirstFlag && id <= c_iLastFlag)
    {
        value = m_cPrefs.m_aFlags[id - c_iFirstFlag];
        return true;
    }
    if (id >= c_iFirstPath && id <= c_iLastPath)
    {
        value = m_aPaths[id - c_iFirstPath];
        return true;
    }
    // The same number reaches another set once the selector changes; 1016 is the third value of
    // whichever set is chosen now.
    if (id >= c_iFirstSetValue && id <= c_iLastSetValue)
    {
        value = GetValueSet()[id - c_iFirstSetValue];
        return true;
    }

    switch (id)
    {
    case c_iTime:
        value = m_cTime;
        return true;
    case c_iFramesPerSecond:
        value = m_cPrefs.GetFramesPerSecond();
        return true;
    case c_iMinTime:
        value = m_cPrefs.GetMinTime();
        return true;
    case c_iMaxTime:
        value = m_cPrefs.GetMaxTime();
        return true;
    case c_iRangeStart:
        value = m_cPrefs.GetRangeStart();
        return true;
    case c_iRangeEnd:
        value = m_cPrefs.GetRangeEnd();
        return true;
    case c_iValue:
        value = m_cPrefs.m_fValue;
        return true;
    case c_iParam1019:
        value = m_iParam1019;
        return true;
    case c_iValueSetSelector:
        value = m_iValueSetSelector;
        return true;
    case c_iNegatedSwitch:
        // An entry of 0 reads as 1, and any other as 0. The braces turn the bool into an integer,
        // so the variant gets an `int32_t`.
        value = int32_t{parameters.GetInt32(c_iSwitchEntry) == 0};
        return true;
    case c_iCreatorText:
        value = ComposeNamed(parameters, c_iCreatorName, c_iCreatorId);
        return true;
    case c_iWriterText:
        value = ComposeNamed(parameters, c_iWriterName, c_iWriterId);
        return true;
    case c_iCreationText:
        value = ComposeDate(parameters, c_iCreationDate);
        return true;
    case c_iWriteText:
        value = ComposeDate(parameters, c_iWriteDate);
        return true;
    case c_iBackground:
        // The scheme picks one of two fixed vectors, and the whole path goes along, since it may
        // say more than its first level. Any other scheme leaves `value` as the caller passed it,
        // and the parameter still counts as answered.
        switch (parameters.GetInt32(c_iBackgroundScheme))
        {
        case 0:
            GetVectorParameter(path, Vector{0.8, 0.8, 0.8}, value);
            break;
        case 1:
            GetVectorParameter(path, Vector{0.35, 0.38, 0.41}, value);
            break;
        default:
            break;
        }
        return true;
    default:
        return BaseList2D::GetParameter(path, value);
    }
}

// The order of calls matters for the times, as each is fitted to the bounds in force at that
// moment. To move the bounds of a new document from 0 to 3 seconds to 5 to 8, set the maximum
// first; a minimum of 5 set first would end at 3.
bool BaseDocument::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (id >= c_iFirstFlag && id <= c_iLastFlag)
    {
        m_cPrefs.m_aFlags[id - c_iFirstFlag] = value.GetInt32();
        return true;
    }
    if (id >= c_iFirstPath && id <= c_iLastPath)
    {
        m_aPaths[id - c_iFirstPath] = value.GetFilePath();
        return true;
    }
    if (id >= c_iFirstSetValue && id <= c_iLastSetValue)
    {
        // Writes into the set chosen now, so a caller that changes both has to set the selector
        // before the values.
        GetValueSet()[id - c_iFirstSetValue] = value.GetInt32();
        return true;
    }

    switch (id)
    {
    case c_iTime:
        m_cTime = value.GetTime();
        return true;
    case c_iFramesPerSecond:
        m_cPrefs.SetFramesPerSecond(value.GetInt32());
        return true;
    case c_iMinTime:
        m_cPrefs.SetMinTime(value.GetTime());
        return true;
    case c_iMaxTime:
        m_cPrefs.SetMaxTime(value.GetTime());
        return true;
    case c_iRangeStart:
        m_cPrefs.SetRangeStart(value.GetTime());
        return true;
    case c_iRangeEnd:
        m_cPrefs.SetRangeEnd(value.GetTime());
        return true;
    case c_iValue:
        m_cPrefs.m_fValue = value.GetFloat();
        return true;
    case c_iParam1019:
        m_iParam1019 = value.GetInt32();
        return true;
    case c_iValueSetSelector:
        // Switches sets without touching their values; going back to an earlier selector brings
        // its values back.
        m_iValueSetSelector = value.GetInt32();
        return true;
    case c_iNegatedSwitch:
        // Stored negated, to match `GetParameter`: setting 1 stores 0, and setting 0 stores 1.
        // Unlike the cases above, this one also passes the value on to `BaseList2D`.
        GetDataInstance().SetInt32(c_iSwitchEntry, value.GetInt32() == 0);
        return BaseList2D::SetParameter(path, value);
    // The composed texts and the background land here as well, but `GetParameter` goes on building
    // them from their source entries.
    default:
        return BaseList2D::SetParameter(path, value);
    }
}
} // namespace c4d
