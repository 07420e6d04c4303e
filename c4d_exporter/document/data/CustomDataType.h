#pragma once

#include <concepts>
#include <cstdint>
#include <memory>

namespace c4d
{
class HyperFile;
class TransArray;

/// A record that a `GeVariant` can hold beside its built-in values. It is written inside a chunk of
/// `c_iLevel`; `Read` gets the level that the file gives, and may leave the rest of the chunk.
///
/// A record that holds links also has `bool CopyTo(T&, TransArray*) const`; others are assigned.
/// A new one needs a row in the table of `AllocCustomData` to be read from files.
template <class T>
concept CustomData = requires(T record, const T constant, HyperFile& file)
{
    {
        T::c_iType
        } -> std::convertible_to<int32_t>;
    {
        T::c_iLevel
        } -> std::convertible_to<int32_t>;
    {
        constant == constant // NOLINT(misc-redundant-expression): asks for the operator
        } -> std::same_as<bool>;
    {
        constant.Write(file)
        } -> std::same_as<bool>;
    {
        record.Read(file, 0)
        } -> std::same_as<bool>;
};

/// Any such record, as a variant sees it.
class CustomDataType
{
public:
    virtual ~CustomDataType() = default;

    virtual int32_t GetType() const = 0;
    virtual int32_t GetChunkLevel() const = 0;

    /// Null when the record cannot be copied.
    virtual std::unique_ptr<CustomDataType> GetClone(TransArray* translation) const = 0;

    virtual bool Equal(const CustomDataType& other) const = 0;
    virtual bool Write(HyperFile& file) const = 0;
    virtual bool Read(HyperFile& file, int32_t level) = 0;
};

template <CustomData TRecord>
class iCustomDataType final : public CustomDataType
{
public:
    iCustomDataType() = default;
    explicit iCustomDataType(TRecord record) : m_cRecord(std::move(record)) {}

    TRecord& GetRecord() { return m_cRecord; }

    int32_t GetType() const override { return TRecord::c_iType; }
    int32_t GetChunkLevel() const override { return TRecord::c_iLevel; }

    std::unique_ptr<CustomDataType> GetClone(TransArray* translation) const override
    {
        auto clone = std::make_unique<iCustomDataType>();
        if constexpr (requires { m_cRecord.CopyTo(clone->m_cRecord, translation); })
        {
            return m_cRecord.CopyTo(clone->m_cRecord, translation) ? std::move(clone) : nullptr;
        }
        else
        {
            clone->m_cRecord = m_cRecord;
            return clone;
        }
    }

    bool Equal(const CustomDataType& other) const override
    {
        const auto* const same = dynamic_cast<const iCustomDataType*>(&other);
        return same && m_cRecord == same->m_cRecord;
    }

    bool Write(HyperFile& file) const override { return m_cRecord.Write(file); }
    bool Read(HyperFile& file, int32_t level) override { return m_cRecord.Read(file, level); }

private:
    TRecord m_cRecord;
};

/// A new record of the type; null for a type that the library does not know.
std::unique_ptr<CustomDataType> AllocCustomData(int32_t type);

/// Whether data of this unknown type is worth keeping even from a file older than 11600.
bool KeepsRawCustomData(int32_t type);
} // namespace c4d
