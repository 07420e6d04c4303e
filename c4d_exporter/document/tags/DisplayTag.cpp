/*
 * Sets the default parameters of two tags and splits the first one's settings over two stores.
 * DisplayTag keeps eleven settings as fields of m_sSettings; the two ID tables decide whether a
 * field answers a request, integers first and floats second, and any other ID goes on to BaseTag.
 * A field added to Settings therefore needs a table row before GetParameter and SetParameter can
 * reach it. CompositingTag has no such split and fills just its container.
 */
#include "c4d_exporter/document/tags/DisplayTag.h"

#include <array>
#include <chrono>

namespace c4d
{
namespace
{
using Settings = DisplayTag::Settings;

// Channels count from 0 to 255: Rgb(255, 170, 24) gives about (1.0, 0.667, 0.094).
constexpr Vector Rgb(double red, double green, double blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0};
}
// Pairs a parameter ID with the field that holds its value; the field's type keeps integer and
// float tables apart.
template <class TField>
struct Member
{
    int32_t m_iId;
    TField DisplayTag::Settings::*m_pField;
};
using IntMember = Member<int32_t>;
using FloatMember = Member<double>;

template <class TMember, size_t Count>
const TMember* FindMember(const std::array<TMember, Count>& members, int32_t id)
{
    // The result points into the table itself, which lives as long as the program, so callers may
    // hold on to it.
    const auto found = std::ranges::find(members, id, &TMember::m_iId);
    return found == members.end() ? nullptr : &*found;
}

constexpr std::array<IntMember, 9> c_aIntMembers = {{
    {1001, &Settings::m_i1001},
    {1002, &Settings::m_i1002},
    {1007, &Settings::m_i1007},
    {1008, &Settings::m_i1008},
    {1009, &Settings::m_i1009},
    {1010, &Settings::m_i1010},
    {1012, &Settings::m_i1012},
    {1014, &Settings::m_i1014},
    {1015, &Settings::m_i1015},
}};

constexpr std::array<FloatMember, 2> c_aFloatMembers = {{
    {1004, &Settings::m_f1004},
    {1006, &Settings::m_f1006},
}};
} // namespace

DisplayTag::DisplayTag() : BaseTag(c_iType)
{
    // The literal's type picks the type of the stored value, so int32_t{1} and 1.0 are not
    // interchangeable. IDs found in the tables above take their defaults from Settings instead:
    // GetParameter answers 1015 from its field, which also starts at 1.
    GetDataInstance() = {
        {1015, int32_t{1}},
        {10000, int32_t{0}},
        {10001, BaseTime()},
        {10002, BaseTime::FromFraction(3.0, 1.0)},
        {10003, int32_t{12}},
        {10004, int32_t{12}},
        {10005, int32_t{3}},
        {10006, int32_t{40}},
        {10007, int32_t{40}},
        {10009, WideString()},
        {20000, Rgb(142, 173, 203)},
        {20001, Rgb(255, 170, 24)},
        {20002, Rgb(85, 223, 143)},
        {20003, Rgb(229, 91, 91)},
        {20004, Rgb(169, 153, 255)},
        {30000, int32_t{1}},
        {30002, int32_t{0}},
        {30006, int32_t{0}},
        {10010, 1.0},
        {10011, int32_t{5}},
        {30007, int32_t{0}},
        {30008, int32_t{0}},
        {30009, int32_t{2}},
        {30010, int32_t{0}},
    };
}

bool DisplayTag::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (const IntMember* const member = FindMember(c_aIntMembers, id))
    {
        value = m_sSettings.*member->m_pField;
        return true;
    }
    if (const FloatMember* const member = FindMember(c_aFloatMembers, id))
    {
        value = m_sSettings.*member->m_pField;
        return true;
    }
    return BaseTag::GetParameter(path, value);
}

// Looks the ID up in the same order as GetParameter, so a value written here is read back from the
// same store.
bool DisplayTag::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (const IntMember* const member = FindMember(c_aIntMembers, id))
    {
        m_sSettings.*member->m_pField = value.GetInt32();
        return true;
    }
    if (const FloatMember* const member = FindMember(c_aFloatMembers, id))
    {
        m_sSettings.*member->m_pField = value.GetFloat();
        return true;
    }
    return BaseTag::SetParameter(path, value);
}

bool DisplayTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    // Copies the fields alone, since the parameters are not part of m_sSettings. The cast is
    // unchecked: the destination has to be a DisplayTag.
    static_cast<DisplayTag&>(destination).m_sSettings = m_sSettings;
    return true;
}

CompositingTag::CompositingTag() : BaseTag(c_iType)
{
    // A steady clock counts from an arbitrary start, so 1157 holds no time of day. It differs
    // between tags made at different moments, which matters when two fresh tags are compared.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    GetDataInstance() = {
        {1158, int32_t{0}},  {1150, 1.0},
        {1151, 1.0},         {1152, 1.0},
        {1159, 1.0},         {1153, int32_t{0}},
        {1154, int32_t{0}},  {1155, int32_t{0}},
        {1156, int32_t{0}},  {1157, static_cast<int32_t>(milliseconds)},
        {1110, int32_t{1}},  {1111, int32_t{2}},
        {1112, int32_t{3}},  {1113, int32_t{4}},
        {1114, int32_t{5}},  {1115, int32_t{6}},
        {1120, int32_t{7}},  {1121, int32_t{8}},
        {1122, int32_t{9}},  {1123, int32_t{10}},
        {1124, int32_t{11}}, {1125, int32_t{12}},
        {1004, int32_t{0}},  {1016, 0.1},
        {1006, int32_t{0}},  {1007, int32_t{2}},
        {1005, int32_t{0}},  {1000, int32_t{1}},
        {1126, int32_t{1}},  {1001, int32_t{1}},
        {1127, int32_t{1}},  {1128, int32_t{1}},
        {1142, int32_t{1}},  {1017, int32_t{1}},
        {1003, int32_t{1}},  {1002, int32_t{1}},
        {1129, int32_t{1}},  {1131, int32_t{1}},
        {1143, int32_t{0}},  {1144, Vector{}},
    };
}
} // namespace c4d
