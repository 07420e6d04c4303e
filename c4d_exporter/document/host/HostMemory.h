#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace c4d
{
// The memory of a document: every node and list head is made from these blocks, so that running
// out of memory answers null to whoever asked, instead of unwinding through the document.

/// `size` bytes cleared to zero, or null when memory is exhausted.
void* HostAlloc(size_t size);

/// `size` bytes for a caller that fills them at once, or null.
void* HostAllocNoClear(size_t size);

/// Frees a block of either allocator and leaves `block` null. A null block is left alone.
void HostRelease(void*& block);

/// How many host allocations have failed since the program began. An export compares the count
/// before and after, so that a document with anything missing is never written.
int64_t HostFailedAllocations();

/// While one exists, every host allocation after the first `allowed` fails as if memory were
/// exhausted. Not nested.
class HostMemoryExhausted
{
public:
    explicit HostMemoryExhausted(int64_t allowed = 0);
    ~HostMemoryExhausted();

    HostMemoryExhausted(const HostMemoryExhausted&) = delete;
    HostMemoryExhausted& operator=(const HostMemoryExhausted&) = delete;
};

/// A new node, or null when its memory, or that of anything its constructor makes, cannot be had.
template <class TNode, class... TArgs>
std::unique_ptr<TNode> MakeNode(TArgs&&... args)
{
    try
    {
        return std::unique_ptr<TNode>(new (std::nothrow) TNode(std::forward<TArgs>(args)...));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
} // namespace c4d
