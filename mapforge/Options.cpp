#include "mapforge/Options.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace
{
/// The program never leaves the "C" locale, so the C library's parsers are safe here.
void ParseColorAdjustment(const std::string& color, const std::string& weight,
                          SPixelChanges& changes)
{
    char* end = nullptr;
    const unsigned long packed = std::strtoul(color.c_str(), &end, 10);
    if (end != color.c_str())
    {
        changes.m_uMixColor = static_cast<uint32_t>(packed);
    }
    // The weight is a double narrowed to a single, not a single read at once.
    changes.m_fMixWeight = static_cast<float>(std::strtod(weight.c_str(), nullptr));
}

/// A count in decimal digits alone: "1e20" must not pass for 1, nor "-5" for a huge number. Answers
/// why the text is refused, or nothing.
std::string ParsePixelLimit(const std::string& text, uint64_t& limit)
{
    const char* const end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, limit);
    if (failure == std::errc::result_out_of_range && stop == end)
    {
        return "-max_pixels " + text + " is more than the largest count, " +
               std::to_string(UINT64_MAX);
    }
    if (text.empty() || failure != std::errc() || stop != end)
    {
        return "-max_pixels takes a count of pixels in decimal digits, not \"" + text + "\"";
    }
    return {};
}
} // namespace

SOptions ParseOptions(std::span<const std::string> arguments)
{
    SOptions options;
    const std::map<std::string, bool*> switches = {
        {"-separate_alpha", &options.m_bSeparateAlpha},
        {"-invert_alpha", &options.m_bInvertAlpha},
        {"-flip_green", &options.m_sChanges.m_bFlipGreen},
        {"-is_normal", &options.m_bIsNormal},
        {"-create_height", &options.m_bCreateHeight},
        {"-force_height", &options.m_bForceHeight},
    };

    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (const auto found = switches.find(argument); found != switches.end())
        {
            *found->second = true;
        }
        else if (argument == "-max_pixels")
        {
            std::string refusal = i + 1 < arguments.size()
                                      ? ParsePixelLimit(arguments[++i], options.m_uiPixelLimit)
                                      : "-max_pixels needs a count of pixels";
            if (options.m_strRefusal.empty())
            {
                options.m_strRefusal = std::move(refusal);
            }
        }
        else if (argument == "-color_adj")
        {
            if (i + 2 < arguments.size())
            {
                ParseColorAdjustment(arguments[i + 1], arguments[i + 2], options.m_sChanges);
                i += 2;
            }
        }
        else if (options.m_strSource.empty())
        {
            options.m_strSource = argument;
        }
        else if (options.m_strDestination.empty())
        {
            options.m_strDestination = argument;
        }
    }
    return options;
}
