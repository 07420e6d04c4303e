#pragma once

#include "mapforge/Convert.h"

#include <cstdint>
#include <span>
#include <string>

/// What one run of the converter is asked to do.
struct SOptions
{
    std::string m_strSource;
    std::string m_strDestination;
    SPixelChanges m_sChanges;
    bool m_bSeparateAlpha = false;
    bool m_bInvertAlpha = false;
    bool m_bIsNormal = false;     ///< The two height options apply to normal maps only.
    bool m_bCreateHeight = false; ///< Heights come from the alpha channel if any, else computed.
    bool m_bForceHeight = false;  ///< Heights are always computed.
    uint64_t m_uiPixelLimit = 0;  ///< The most pixels that the source may have; 0 for the default.
    std::string m_strRefusal;     ///< Why the command line cannot be run; empty when it can.
};

/// Options and paths may stand in any order; whatever is not an option is a path.
SOptions ParseOptions(std::span<const std::string> arguments);
