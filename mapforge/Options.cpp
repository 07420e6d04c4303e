#include "mapforge/Options.h"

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
    changes.m_fMixWeight = std::strtof(weight.c_str(), nullptr);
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
            if (i + 1 < arguments.size())
            {
                options.m_uiPixelLimit = std::strtoull(arguments[++i].c_str(), nullptr, 10);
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
