#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

/// A growable array of plain records for render batches, whose memory the allocator moves rather
/// than copies.
///
/// A batch grows to hundreds of megabytes one skin at a time. A vector that doubles holds its old
/// and its new block at once while it copies from one to the other, so for a moment the batch needs
/// twice its size. `realloc` of a block that large remaps its pages instead. Clearing keeps the
/// memory, since the next fill is about as large.
template <typename T>
class CBatchArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    CBatchArray() = default;
    CBatchArray(CBatchArray&& source) noexcept
        : m_pRecords(std::move(source.m_pRecords)), m_uiSize(std::exchange(source.m_uiSize, 0)),
          m_uiCapacity(std::exchange(source.m_uiCapacity, 0))
    {
    }
    CBatchArray& operator=(CBatchArray&& source) noexcept
    {
        m_pRecords = std::move(source.m_pRecords);
        m_uiSize = std::exchange(source.m_uiSize, 0);
        m_uiCapacity = std::exchange(source.m_uiCapacity, 0);
        return *this;
    }
    CBatchArray(const CBatchArray&) = delete;
    CBatchArray& operator=(const CBatchArray&) = delete;
    ~CBatchArray() = default;

    size_t size() const { return m_uiSize; }
    bool empty() const { return m_uiSize == 0; }
    T* data() { return m_pRecords.get(); }
    const T* data() const { return m_pRecords.get(); }
    T* begin() { return data(); }
    T* end() { return data() + m_uiSize; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_uiSize; }
    const T& front() const { return *data(); }

    operator std::span<const T>() const { return {data(), m_uiSize}; }

    void clear() { m_uiSize = 0; }

    /// Adds `count` records that hold no values yet; the caller writes all of them.
    std::span<T> Grow(size_t count)
    {
        const size_t first = m_uiSize;
        Reserve(first + count);
        m_uiSize = first + count;
        return {data() + first, count};
    }

    void push_back(const T& record) { Grow(1)[0] = record; }

private:
    struct SFree
    {
        void operator()(T* records) const { std::free(records); }
    };

    /// Doubles the capacity until it suffices.
    void Reserve(size_t count)
    {
        if (count <= m_uiCapacity)
        {
            return;
        }
        size_t capacity = std::max<size_t>(m_uiCapacity, c_uiFirstCapacity);
        while (capacity < count)
        {
            capacity *= 2;
        }
        void* const moved = std::realloc(m_pRecords.get(), capacity * sizeof(T));
        if (!moved)
        {
            throw std::bad_alloc();
        }
        (void)m_pRecords.release(); // realloc has freed or kept it
        m_pRecords.reset(static_cast<T*>(moved));
        m_uiCapacity = capacity;
    }

    static constexpr size_t c_uiFirstCapacity = 256;

    std::unique_ptr<T, SFree> m_pRecords;
    size_t m_uiSize = 0;
    size_t m_uiCapacity = 0;
};
