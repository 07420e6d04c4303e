#pragma once

#include "c4d_exporter/document/base/LibraryError.h"

#include <algorithm>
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

/// Counts an allocation of a standard container that failed as a failed host allocation, and
/// reports it to the library's error channel from `file` and `line`.
void NoteFailedAllocation(const char* file, int line);

/// What `body` answers, or `failed` when memory runs out on the way: the library's containers
/// throw as standard containers must, and every operation that grows one answers instead, as the
/// host's allocators do. A container that could not grow keeps what it held.
template <class TAnswer, class TBody>
TAnswer AnswerWithoutMemory(TAnswer failed, TBody&& body, const char* file = __builtin_FILE(),
                            int line = __builtin_LINE())
{
    try
    {
        return std::forward<TBody>(body)();
    }
    catch (const std::bad_alloc&)
    {
        NoteFailedAllocation(file, line);
        return failed;
    }
}

/// The same for an operation that answers nothing: it leaves its object as it was.
template <class TBody>
void DoWithoutMemory(TBody&& body, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    AnswerWithoutMemory(
        false,
        [&]
        {
            std::forward<TBody>(body)();
            return true;
        },
        file, line);
}

/// Room for one more element, so that the next insertion cannot run out of memory half way. The
/// capacity doubles, as a growing vector's would. Throws as the vector does.
template <class TVector>
void MakeRoomForOne(TVector& elements)
{
    if (elements.size() == elements.capacity())
    {
        elements.reserve(std::max<size_t>(2 * elements.capacity(), 1));
    }
}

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
    return AnswerWithoutMemory<std::unique_ptr<TNode>>(
        nullptr,
        [&]
        {
            std::unique_ptr<TNode> node(new (std::nothrow) TNode(std::forward<TArgs>(args)...));
            if (node == nullptr)
            {
                ReportLibraryError();
            }
            return node;
        });
}
} // namespace c4d
