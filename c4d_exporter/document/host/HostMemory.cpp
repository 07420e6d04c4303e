#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace c4d
{
namespace
{
constexpr int64_t c_iUnlimited = -1;

// Atomic, since the wind export fills point animation data in a parallel loop.
std::atomic<int64_t> g_iAllowed = c_iUnlimited;
std::atomic<int64_t> g_iFailures = 0;

void* Fail()
{
    g_iFailures.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

bool IsExhausted()
{
    int64_t allowed = g_iAllowed.load(std::memory_order_relaxed);
    while (allowed != c_iUnlimited)
    {
        if (allowed == 0)
        {
            return true;
        }
        if (g_iAllowed.compare_exchange_weak(allowed, allowed - 1, std::memory_order_relaxed))
        {
            return false;
        }
    }
    return false;
}
} // namespace

void* HostAlloc(size_t size)
{
    if (IsExhausted())
    {
        return Fail();
    }
    // A zero size still gives a block of its own, so that null always means failure.
    void* const block = std::calloc(size == 0 ? 1 : size, 1);
    return block == nullptr ? Fail() : block;
}

void* HostAllocNoClear(size_t size)
{
    if (IsExhausted())
    {
        return Fail();
    }
    void* const block = std::malloc(size == 0 ? 1 : size);
    return block == nullptr ? Fail() : block;
}

void HostRelease(void*& block)
{
    std::free(block);
    block = nullptr;
}

void NoteFailedAllocation(const char* file, int line)
{
    Fail();
    ReportLibraryError(file, line);
}

int64_t HostFailedAllocations()
{
    return g_iFailures.load(std::memory_order_relaxed);
}

HostMemoryExhausted::HostMemoryExhausted(int64_t allowed)
{
    g_iAllowed = std::max<int64_t>(allowed, 0);
}

HostMemoryExhausted::~HostMemoryExhausted()
{
    g_iAllowed = c_iUnlimited;
}
} // namespace c4d
