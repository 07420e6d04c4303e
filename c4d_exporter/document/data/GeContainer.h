#pragma once

#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/ParamPath.h"

#include <list>

namespace c4d
{
/// The parameters of a node: values under integer IDs, in the order of insertion, which is their
/// order in the file.
///
/// An ID may occur more than once; lookups take the first. A value stays at its address until its
/// entry is removed.
class GeContainer
{
public:
    static constexpr int32_t c_iNoId = -1;

    struct Entry
    {
        int32_t m_iId;
        GeVariant m_cValue;
    };

    GeContainer() = default;

    /// From a table of entries, such as a node's defaults.
    GeContainer(std::initializer_list<Entry> entries);

    int32_t GetId() const { return m_iId; }
    void SetId(int32_t id) { m_iId = id; }

    /// Grows with every change, and wraps.
    uint16_t GetChangeCount() const { return m_uChangeCount; }

    bool IsEmpty() const { return m_lEntries.empty(); }
    size_t GetCount() const { return m_lEntries.size(); }
    std::list<Entry>::iterator begin() { return m_lEntries.begin(); }
    std::list<Entry>::iterator end() { return m_lEntries.end(); }
    std::list<Entry>::const_iterator begin() const { return m_lEntries.begin(); }
    std::list<Entry>::const_iterator end() const { return m_lEntries.end(); }

    // Looking up

    /// An empty variant when there is no such entry.
    const GeVariant& Find(int32_t id) const;

    /// Null when there is no such entry.
    GeVariant* FindData(int32_t id);
    const GeVariant* FindData(int32_t id) const;

    /// Both answer -1 when there is no such entry.
    int FindIndex(int32_t id) const;
    int32_t GetIdAt(int index) const;

    int32_t GetInt32(int32_t id, int32_t absent = 0) const;
    int64_t GetInt64(int32_t id, int64_t absent = 0) const;
    double GetFloat(int32_t id, double absent = 0.0) const;
    Vector GetVector(int32_t id, const Vector& absent = {}) const;
    WideString GetString(int32_t id, const WideString& absent = {}) const;
    GeListNode* GetLink(int32_t id) const { return Find(id).GetLinkedNode(); }
    GeContainer* GetContainer(int32_t id);
    const GeContainer* GetContainer(int32_t id) const { return Find(id).GetContainer(); }

    // Changing

    /// Appends even if the ID is in use. A negative ID becomes `c_iNoId`. Null, and the container
    /// unchanged, when the entry cannot be had.
    GeVariant* InsertData(int32_t id, GeVariant value);
    GeContainer* InsertContainer(int32_t id, GeContainer container);

    /// Replaces or appends. An Int32 or Float entry keeps its type when given the other of the two.
    /// Null when an entry to append cannot be had.
    GeVariant* SetData(int32_t id, GeVariant value);

    /// `SetData` on a value of this container that the caller has found already.
    GeVariant& SetFoundData(GeVariant& stored, GeVariant value);

    bool SetInt32(int32_t id, int32_t value) { return SetData(id, value) != nullptr; }
    bool SetInt64(int32_t id, int64_t value) { return SetData(id, value) != nullptr; }
    bool SetFloat(int32_t id, double value) { return SetData(id, value) != nullptr; }
    bool SetVector(int32_t id, const Vector& value) { return SetData(id, value) != nullptr; }
    bool SetString(int32_t id, const WideString& value) { return SetData(id, value) != nullptr; }
    bool SetFilePath(int32_t id, const FilePath& value) { return SetData(id, value) != nullptr; }
    bool SetContainer(int32_t id, GeContainer value)
    {
        return SetData(id, std::move(value)) != nullptr;
    }

    /// Null stores an empty link. Each setter answers false when memory runs out.
    bool SetLink(int32_t id, GeListNode* node) { return SetData(id, GeAliasLink(node)) != nullptr; }

    void MergeFrom(const GeContainer& other);

    /// Puts the entries of `defaults` first, in their order, each replaced by the entry of its ID
    /// here if there is one; entries without a default follow. The entries kept stay at their
    /// addresses, so links that a reader has yet to join are not lost.
    void PlaceOverDefaults(const GeContainer& defaults);
    bool RemoveData(int32_t id);
    void FreeEntries();

    // By path

    /// An absent entry gives an empty value; only a missing container on the way gives false.
    bool GetParameter(const ParamPath& path, GeVariant& value) const;

    /// Makes the containers on the way.
    bool SetParameter(const ParamPath& path, const GeVariant& value);

    /// A copy whose links are translated through the table, if there is one.
    void CopyTo(GeContainer& destination, TransArray* translation) const;

    /// Same ID, and the same entries of the same types in the same order.
    bool operator==(const GeContainer& other) const;

private:
    std::list<Entry> m_lEntries;
    int32_t m_iId = c_iNoId;
    uint16_t m_uChangeCount = 0;
};

/// The component that the level behind a vector addresses; null for any other ID.
double* SelectComponent(Vector& vector, int32_t id);
} // namespace c4d
