#pragma once

#include <iterator>
#include <list>
#include <memory>
#include <new>

namespace c4d
{
class GeToolList2D;

/// An element of a `GeToolList2D` that knows its own place, and so its neighbours.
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
    std::list<std::unique_ptr<GeToolNode2D>>::iterator m_itPlace;
};

/// A list that owns its nodes. `GeTempPublicList2D` is its typed face.
class GeToolList2D
{
public:
    GeToolList2D(const GeToolList2D&) = delete;
    GeToolList2D& operator=(const GeToolList2D&) = delete;

    bool IsEmpty() const { return m_lNodes.empty(); }
    size_t GetCount() const { return m_lNodes.size(); }

    /// Deletes the nodes in list order.
    void FreeAll();

protected:
    using Nodes = std::list<std::unique_ptr<GeToolNode2D>>;

    GeToolList2D() = default;
    ~GeToolList2D() { FreeAll(); }

    const Nodes& GetNodes() const { return m_lNodes; }

    /// Links behind `previous`, a node of this list, or at the front for null.
    GeToolNode2D& Link(std::unique_ptr<GeToolNode2D> node, const GeToolNode2D* previous);

private:
    friend GeToolNode2D;

    Nodes m_lNodes;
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
        explicit Iterator(Nodes::const_iterator place) : m_itPlace(place) {}

        TNode& operator*() const { return static_cast<TNode&>(**m_itPlace); }
        Iterator& operator++() { return *this = Iterator(std::next(m_itPlace)); }
        Iterator operator++(int) { return Iterator(m_itPlace++); }
        bool operator==(const Iterator&) const = default;

    private:
        Nodes::const_iterator m_itPlace;
    };

    Iterator begin() const { return Iterator(GetNodes().begin()); }
    Iterator end() const { return Iterator(GetNodes().end()); }

    TNode* GetFirst() const { return IsEmpty() ? nullptr : &*begin(); }
    TNode* GetLast() const { return IsEmpty() ? nullptr : &*Iterator(--GetNodes().end()); }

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
