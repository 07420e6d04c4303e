/*
 * Links and unlinks nodes of an owning, doubly linked list, and gives the nodes their memory from
 * the host. Ownership runs forward, from the list to its first node and from each node to the
 * next, while the pointers back and to the last node are plain. Both operations therefore work on
 * the one owning pointer that leads to the node's place.
 */
#include "c4d_exporter/document/nodes/GeToolList2D.h"

#include "c4d_exporter/document/host/HostMemory.h"

#include <utility>

namespace c4d
{
void* GeToolNode2D::operator new(size_t size)
{
    void* const block = HostAllocNoClear(size);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}

void* GeToolNode2D::operator new(size_t size, const std::nothrow_t&) noexcept
{
    return HostAllocNoClear(size);
}

void GeToolNode2D::operator delete(void* block) noexcept
{
    HostRelease(block);
}

void GeToolNode2D::operator delete(void* block, const std::nothrow_t&) noexcept
{
    HostRelease(block);
}

GeToolNode2D* GeToolNode2D::GetNextNode() const
{
    return m_pNext.get();
}

std::unique_ptr<GeToolNode2D> GeToolNode2D::Remove()
{
    if (!m_pList)
    {
        return nullptr;
    }
    GeToolList2D& list = *std::exchange(m_pList, nullptr);
    // Whatever owns this node: the pointer in the node before, or the list's first pointer. It
    // must be emptied into `self` before it takes the next node, or that assignment would delete
    // this one.
    std::unique_ptr<GeToolNode2D>& holder = m_pPrevious ? m_pPrevious->m_pNext : list.m_pFirst;
    std::unique_ptr<GeToolNode2D> self = std::move(holder);
    holder = std::move(m_pNext);
    (holder ? holder->m_pPrevious : list.m_pLast) = std::exchange(m_pPrevious, nullptr);
    --list.m_uCount;
    return self;
}

void GeToolList2D::FreeAll()
{
    // Unlinking one node at a time keeps a long chain from being deleted by recursion through
    // `m_pNext`.
    while (!IsEmpty())
    {
        m_pFirst->Remove();
    }
}

GeToolNode2D& GeToolList2D::Link(std::unique_ptr<GeToolNode2D> node, const GeToolNode2D* previous)
{
    // The node before, as this list may change it: the one that the next node points back to.
    GeToolNode2D* before = nullptr;
    if (previous != nullptr)
    {
        before = previous->m_pNext ? previous->m_pNext->m_pPrevious : m_pLast;
    }
    std::unique_ptr<GeToolNode2D>& holder = before ? before->m_pNext : m_pFirst;
    GeToolNode2D& linked = *node;
    // To put B between A and C, B first takes C from A, C then points back to B, and last A takes
    // B. Were A to take B first, C would be deleted.
    linked.m_pNext = std::move(holder);
    linked.m_pPrevious = before;
    (linked.m_pNext ? linked.m_pNext->m_pPrevious : m_pLast) = &linked;
    holder = std::move(node);
    linked.m_pList = this;
    ++m_uCount;
    return linked;
}
} // namespace c4d
