/*
 * Makes random GUIDs from a generator that each thread seeds once, on its first call, with eight
 * draws from the random device.
 */
#include "core/KivGuid.h"

#include <bit>
#include <random>

namespace
{

std::mt19937_64 MakeGenerator()
{
    std::random_device device;
    std::seed_seq seed = {device(), device(), device(), device(),
                          device(), device(), device(), device()};
    return std::mt19937_64(seed);
}

} // namespace

KivGuid KivGuid::Generate()
{
    thread_local std::mt19937_64 generator = MakeGenerator();
    auto guid = std::bit_cast<KivGuid>(std::array<uint64_t, 2>{generator(), generator()});

    // The version and variant fields of RFC 4122.
    guid.m_aWords[1] = (guid.m_aWords[1] & 0x0FFFFFFFu) | 0x40000000u;
    // Only the top two bits of the lowest byte change: 0xFF becomes 0xBF.
    guid.m_aWords[2] = (guid.m_aWords[2] & 0xFFFFFF3Fu) | 0x00000080u;
    return guid;
}
