#include "assets/AssetList.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace
{

/// The leading decimal number of `text`, with an optional sign; 0 when it starts with none.
/// Numbers beyond the range saturate.
int64_t LeadingNumber(std::string_view text)
{
    if (text.starts_with('+'))
    {
        text.remove_prefix(1);
    }
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc::result_out_of_range)
    {
        return text.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                     : std::numeric_limits<int64_t>::max();
    }
    return number;
}

} // namespace

std::string MakeUniqueAssetName(const std::string& name, const AssetNames& taken)
{
    const size_t blank = name.rfind(' ');
    const std::string base = blank == std::string::npos ? name : name.substr(0, blank);

    // Each exact match counts one step; a numbered relative counts by its number.
    int64_t highest = -1;
    for (const SAssetName& other : taken)
    {
        const std::string& otherName = other.m_strName;
        const size_t otherBlank = otherName.rfind(' ');
        if (otherName == name)
        {
            highest = std::min(highest, std::numeric_limits<int64_t>::max() - 1) + 1;
        }
        else if (otherBlank != std::string::npos && otherBlank + 1 < otherName.size() &&
                 std::string_view(otherName).substr(0, otherBlank) == base)
        {
            highest = std::max(highest,
                               LeadingNumber(std::string_view(otherName).substr(otherBlank + 1)));
        }
    }
    if (highest < 0)
    {
        return name;
    }

    // A list holding a higher name before a lower one can still give a name in use.
    const auto isTaken = [&taken](const std::string& candidate)
    { return std::ranges::find(taken, candidate, &SAssetName::m_strName) != taken.end(); };
    std::string candidate;
    for (int64_t number = highest; number < std::numeric_limits<int64_t>::max(); ++number)
    {
        candidate = base + ' ' + std::to_string(number + 1);
        if (!isTaken(candidate))
        {
            break;
        }
    }
    return candidate;
}
