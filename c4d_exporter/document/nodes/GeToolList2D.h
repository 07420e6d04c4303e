#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace c4d
{
class GeToolList2D;

/// An element of a `GeToolList2D` that knows its own place, and so its neighbours. The links live
/// in the node, so that linking and unlinking never ask for memory and cannot fail.
class GeToolNode2D
{
public:
    GeToolNode2D() = default;
    virtual ~GeToolNode2D() = default;

    GeToolNode2D(const GeToolNode2D&) = delete;
    GeToolNode2D& operator=(const GeToolNode2D&) = delete;

    // Every node lives in a block of the host's memory. The plain form throws std::bad_alloc as
    // any allocation must; factories use the nothrow form and answer null.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    /// Null while the node is in no list.
    GeToolList2D* GetList() const { return m_pList; }

    /// Null at the end of the list, or in none.
    GeToolNode2D* GetNextNode() const;

    /// Takes the node out of its list, which hands over its ownership. Null when it is in none.
    std::unique_ptr<GeToolNode2D> Remove();

private:
    friend GeToolList2D;

    GeToolList2D* m_pList = nullptr;
    std::unique_ptr<GeToolNode2D> m_pNext; ///< Owned for the list, which owns the whole chain.
    GeToolNode2D* m_pPrevious = nullptr;
};

/// A list that owns its nodes. `GeTempPublicList2D` is its typed face.
class GeToolList2D
{
public:
    GeToolList2D(const GeToolList2D&) = delete;
    GeToolList2D& operator=(const GeToolList2D&) = delete;

    bool IsEmpty() const { return m_pFirst == nullptr; }
    size_t GetCount() const { return m_uCount; }

    /// Deletes the nodes in list order.
    void FreeAll();

protected:
    GeToolList2D() = default;
    ~GeToolList2D() { FreeAll(); }

    GeToolNode2D* GetFirstNode() const { return m_pFirst.get(); }
    GeToolNode2D* GetLastNode() const { return m_pLast; }

    /// Links behind `previous`, a node of this list, or at the front for null.
    GeToolNode2D& Link(std::unique_ptr<GeToolNode2D> node, const GeToolNode2D* previous);

private:
    friend GeToolNode2D;

    std::unique_ptr<GeToolNode2D> m_pFirst;
    GeToolNode2D* m_pLast = nullptr;
    size_t m_uCount = 0;
};

/// A list of `TNode`, walked as references. An insertion answers the node, under its own type.
template <class TNode>
class GeTempPublicList2D : public GeToolList2D
{
public:
    class Iterator
    {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = TNode;

        Iterator() = default;
        explicit Iterator(GeToolNode2D* node) : m_pNode(node) {}

        TNode& operator*() const { return static_cast<TNode&>(*m_pNode); }
        Iterator& operator++() { return *this = Iterator(m_pNode->GetNextNode()); }
        Iterator operator++(int) { return std::exchange(*this, Iterator(m_pNode->GetNextNode())); }
        bool operator==(const Iterator&) const = default;

    private:
        GeToolNode2D* m_pNode = nullptr;
    };

    Iterator begin() const { return Iterator(GetFirstNode()); }
    Iterator end() const { return Iterator(); }

    TNode* GetFirst() const { return static_cast<TNode*>(GetFirstNode()); }
    TNode* GetLast() const { return static_cast<TNode*>(GetLastNode()); }

    /// Behind `previous`, a node of this list, or at the front for null.
    template <std::derived_from<TNode> TNew>
    TNew& InsertAfter(std::unique_ptr<TNew> node, const TNode* previous)
    {
        return static_cast<TNew&>(Link(std::move(node), previous));
    }

    template <std::derived_from<TNode> TNew>
    TNew& InsertFirst(std::unique_ptr<TNew> node)
    {
        return InsertAfter(std::move(node), nullptr);
    }

    template <std::derived_from<TNode> TNew>
    TNew& AppendChunk(std::unique_ptr<TNew> node)
    {
        return InsertAfter(std::move(node), GetLast());
    }
};
} // namespace c4d
