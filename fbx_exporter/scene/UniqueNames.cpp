/*
 * Cuts a wanted name to the byte limit, then tries numbered variants until the set of taken names
 * accepts one.
 */
#include "fbx_exporter/scene/UniqueNames.h"

namespace
{
bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string Shorten(const std::string& name, size_t maxBytes)
{
    // A cut inside a character moves back to its lead byte, so that character is dropped whole.
    while (maxBytes > 0 && maxBytes < name.size() && IsContinuationByte(name[maxBytes]))
    {
        --maxBytes;
    }
    return name.substr(0, maxBytes);
}
} // namespace

std::string CUniqueNames::Take(const std::string& wanted)
{
    const std::string base = Shorten(wanted, m_uiMaxBytes);
    std::string name = base;
    while (!m_setTaken.insert(name).second)
    {
        const std::string number = "_" + std::to_string(++m_mapLastNumbers[base]);
        name = Shorten(base, m_uiMaxBytes - number.size()) + number;
    }
    return name;
}
