#pragma once

// The pieces that lines of OBJ and MTL files are made of.

#include "core/KivNumberText.h"

#include <algorithm>
#include <initializer_list>
#include <string>

/// `name` without the control characters that would end its line or confuse a reader.
inline std::string MakeObjName(std::string name)
{
    std::ranges::replace_if(
        name, [](unsigned char c) { return c < 0x20 || c == 0x7F; }, '_');
    return name;
}

/// Appends a line such as "v 0 1.5 -2".
inline void AppendObjLine(std::string& text, const char* keyword,
                          std::initializer_list<float> values)
{
    text += keyword;
    for (const float value : values)
    {
        text += ' ';
        AppendGeneral(text, value);
    }
    text += '\n';
}
