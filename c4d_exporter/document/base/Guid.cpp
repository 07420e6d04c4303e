/*
 * Makes random 16-byte IDs from a generator that each thread seeds on its first call, so threads
 * share no state and need no lock.
 */
#include "c4d_exporter/document/base/Guid.h"

#include <bit>
#include <random>

namespace c4d
{
Guid CreateGuid()
{
    thread_local std::mt19937_64 generator = []
    {
        std::random_device device;
        std::seed_seq seeds = {device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seeds);
    }();
    return std::bit_cast<Guid>(std::array<uint64_t, 2>{generator(), generator()});
}
} // namespace c4d
