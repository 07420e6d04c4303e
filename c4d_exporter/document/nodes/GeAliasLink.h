#pragma once

#include "c4d_exporter/document/base/WideString.h"

#include <cstdint>

namespace c4d
{
class GeAliasLink;
class GeListNode;
class HyperFile;
class TransArray;

/// The part of a node that links attach to. When it dies, they reach nothing.
class GeAliasGoal
{
public:
    explicit GeAliasGoal(GeListNode* owner = nullptr);
    ~GeAliasGoal() { DetachLinks(); }

    GeAliasGoal(const GeAliasGoal&) = delete;
    GeAliasGoal& operator=(const GeAliasGoal&) = delete;

    GeListNode* GetOwner() const { return m_pOwner; }
    bool HasLinks() const { return m_pFirstLink != nullptr; }

    /// A number that no other goal has; 0 while there are no links.
    uint64_t GetIdentity() const { return HasLinks() ? m_uSerial : 0; }

    void MoveLinksTo(GeAliasGoal& other);
    void DetachLinks();

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);

    /// Has the links that are copied through the same table lead to `destination`.
    void CopyTo(GeAliasGoal& destination, TransArray* translation) const;

private:
    friend GeAliasLink;

    GeListNode* m_pOwner;
    uint64_t m_uSerial;
    GeAliasLink* m_pFirstLink = nullptr; ///< The links chain through themselves, newest first.
};

/// A reference to a node that survives copying, writing and reading, and never dangles. A plain
/// copy reaches the same node.
class GeAliasLink
{
public:
    GeAliasLink() = default;
    explicit GeAliasLink(GeListNode* node) { SetLink(node); }
    ~GeAliasLink() { AttachToGoal(nullptr); }

    GeAliasLink(const GeAliasLink& other) noexcept { other.CopyTo(*this, nullptr); }
    GeAliasLink& operator=(const GeAliasLink& other) noexcept;

    /// Null unlinks.
    void SetLink(GeListNode* node);
    void AttachToGoal(GeAliasGoal* goal);

    GeAliasGoal* GetGoal() const { return m_pGoal; }
    GeListNode* GetLink() const { return m_pGoal ? m_pGoal->GetOwner() : nullptr; }

    /// Null also for a node of another class, which a file may well link.
    template <class TNode>
    TNode* GetLinkAs() const
    {
        return dynamic_cast<TNode*>(GetLink());
    }

    /// An optional display name.
    const WideString& GetName() const { return m_strName; }
    void SetName(WideString name) { m_strName = std::move(name); }

    void CopyTo(GeAliasLink& destination, TransArray* translation) const;

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);

    /// Whether both reach the same node, or both none.
    bool operator==(const GeAliasLink& other) const { return GetLink() == other.GetLink(); }

private:
    friend GeAliasGoal;

    uint64_t GetIdentity() const { return m_pGoal ? m_pGoal->GetIdentity() : 0; }

    GeAliasGoal* m_pGoal = nullptr;
    GeAliasLink* m_pNextLink = nullptr; ///< Of the same goal.
    GeAliasLink* m_pPreviousLink = nullptr;
    WideString m_strName;
};
} // namespace c4d
