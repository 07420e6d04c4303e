#pragma once

// Where the converter puts the images that it makes besides the destination. The exporters rely
// on these names.

#include "core/KivPaths.h"

#include <string>

/// A height map's name takes the place of this and of whatever follows it.
inline constexpr const char* c_szNormalMapMark = "_Normal";

inline std::string MakeAlphaImagePath(const std::string& destination)
{
    return PathWithoutExtension(destination) + "_Alpha." + ExtensionOfPath(destination);
}

inline std::string MakeHeightMapPath(const std::string& destination)
{
    const std::string name = BaseNameOfPath(destination);
    return FolderOfPath(destination) + name.substr(0, name.find(c_szNormalMapMark)) + "_Height." +
           ExtensionOfPath(destination);
}
