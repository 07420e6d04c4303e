#include "assets/AssetList.h"

#include "core/KivPaths.h"

#include <algorithm>
#include <charconv>

std::string MakeUniqueAssetName(const std::string& name, const AssetNames& taken)
{
    const auto isTaken = [&taken](const std::string& candidate)
    { return std::ranges::find(taken, candidate, &SAssetName::m_strName) != taken.end(); };
    if (!isTaken(name))
    {
        return name;
    }

    const std::string stem = PrefixBeforeLast(name, ' ');
    int highest = 0;
    for (const SAssetName& other : taken)
    {
        if (PrefixBeforeLast(other.m_strName, ' ') == stem)
        {
            const std::string suffix = SuffixAfterLast(other.m_strName, ' ');
            int number = 0;
            std::from_chars(suffix.data(), suffix.data() + suffix.size(), number);
            highest = std::max(highest, number);
        }
    }

    for (int64_t number = int64_t{highest} + 1;; ++number)
    {
        if (std::string candidate = stem + ' ' + std::to_string(number); !isTaken(candidate))
        {
            return candidate;
        }
    }
}
