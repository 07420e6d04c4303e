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
    const bool hasNext = m_pList && std::next(m_itPlace) != m_pList->m_lNodes.end();
    return hasNext ? std::next(m_itPlace)->get() : nullptr;
}

std::unique_ptr<GeToolNode2D> GeToolNode2D::Remove()
{
    if (!m_pList)
    {
        return nullptr;
    }
    std::unique_ptr<GeToolNode2D> self = std::move(*m_itPlace);
    std::exchange(m_pList, nullptr)->m_lNodes.erase(m_itPlace);
    return self;
}

void GeToolList2D::FreeAll()
{
    while (!IsEmpty())
    {
        m_lNodes.front()->Remove();
    }
}

GeToolNode2D& GeToolList2D::Link(std::unique_ptr<GeToolNode2D> node, const GeToolNode2D* previous)
{
    GeToolNode2D& linked = *node;
    const auto place = previous ? std::next(previous->m_itPlace) : m_lNodes.begin();
    linked.m_itPlace = m_lNodes.insert(place, std::move(node));
    linked.m_pList = this;
    return linked;
}
} // namespace c4d
