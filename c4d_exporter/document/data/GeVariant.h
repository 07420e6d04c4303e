#pragma once

#include "c4d_exporter/document/base/BaseTime.h"
#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/data/CustomDataType.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/GeAliasLink.h"

#include <variant>

namespace c4d
{
class GeContainer;

/// The type codes of variants. They are plain integers, since custom data brings its own.
namespace DataType
{
constexpr int32_t None = 0;
constexpr int32_t Pointer = 14;
constexpr int32_t Int32 = 15;
constexpr int32_t Float = 19;
constexpr int32_t Time = 22;
constexpr int32_t Vector = 23;
constexpr int32_t Matrix = 25;
constexpr int32_t Int64 = 26;
constexpr int32_t Memory = 128;
constexpr int32_t String = 130;
constexpr int32_t FilePath = 131;
constexpr int32_t Container = 132;
constexpr int32_t Link = 133;
constexpr int32_t Marker = 256;
constexpr int32_t RawCustomData = 257;
constexpr int32_t FirstCustom = 1000000;
} // namespace DataType

/// Custom data of an unknown type, kept so that it can be written back unchanged.
struct RawCustomData
{
    static constexpr int32_t c_iNothingKept = -1;

    int32_t m_iType = 0;
    int32_t m_iLevel = c_iNothingKept;
    MemoryBlock m_vBytes; ///< With the end code of the chunk.
};

/// The value of a parameter. It owns what it holds, and a copy is deep.
///
/// A getter answers a neutral value for an empty variant, and also for one of another type, which
/// it reports. Only Int32 and Float convert into each other.
class GeVariant
{
public:
    GeVariant();
    ~GeVariant();

    GeVariant(const GeVariant& other);
    GeVariant(GeVariant&& other) noexcept;
    GeVariant& operator=(const GeVariant& other);
    GeVariant& operator=(GeVariant&& other) noexcept;

    GeVariant(int32_t value);
    GeVariant(int64_t value);
    GeVariant(double value);
    GeVariant(const BaseTime& time);
    GeVariant(const Vector& vector);
    GeVariant(const Matrix& matrix);
    GeVariant(MemoryBlock bytes);
    GeVariant(WideString text);
    GeVariant(FilePath path);
    GeVariant(GeContainer container);
    GeVariant(const GeAliasLink& link);

    template <CustomData TRecord>
    static GeVariant FromCustomData(TRecord record)
    {
        CustomBox box;
        // Empty when the box cannot be had, as a failed allocation leaves values.
        DoWithoutMemory([&]
                        { box = std::make_unique<iCustomDataType<TRecord>>(std::move(record)); });
        return GeVariant(std::move(box));
    }

    /// The pointer is not owned, and never written to a file.
    static GeVariant FromPointer(void* pointer);

    /// The default value of a type; empty for unknown custom data.
    static GeVariant FromType(int32_t type);

    /// `RawCustomData` counts as `None`.
    int32_t GetTypeCode() const;

    int32_t GetInt32() const;
    int64_t GetInt64() const;
    double GetFloat() const;
    const BaseTime& GetTime() const;
    const Vector& GetVector() const;
    const Matrix& GetMatrix() const;
    const MemoryBlock& GetMemory() const;
    const WideString& GetString() const;
    const FilePath& GetFilePath() const;

    GeContainer* GetContainer();
    const GeContainer* GetContainer() const;

    // For any other type these answer null without a report.

    GeAliasLink* GetAliasLink() { return std::get_if<GeAliasLink>(&m_cValue); }
    const GeAliasLink* GetAliasLink() const { return std::get_if<GeAliasLink>(&m_cValue); }
    GeListNode* GetLinkedNode() const;

    template <CustomData TRecord>
    TRecord* GetCustomData()
    {
        auto* const box = dynamic_cast<iCustomDataType<TRecord>*>(GetCustomBox());
        return box ? &box->GetRecord() : nullptr;
    }

    template <CustomData TRecord>
    const TRecord* GetCustomData() const
    {
        return const_cast<GeVariant*>(this)->GetCustomData<TRecord>();
    }

    /// A copy whose links are translated through the table, if there is one.
    void CopyTo(GeVariant& destination, TransArray* translation) const;

    /// Like NaN, a variant without a known value equals nothing, not even itself. Numbers compare
    /// across Int32 and Float; memory blocks compare by length alone.
    bool operator==(const GeVariant& other) const;

    bool Write(HyperFile& file) const;

    /// A failure leaves the variant empty and the file failed.
    bool Read(HyperFile& file);

    /// Reads what follows the type code.
    bool ReadPayload(HyperFile& file, int32_t type);

private:
    /// A type code without a payload.
    struct BareType
    {
        int32_t m_iType;
    };

    using ContainerBox = std::unique_ptr<GeContainer>;
    using CustomBox = std::unique_ptr<CustomDataType>;

    explicit GeVariant(CustomBox box);

    /// The copy of the value alone, for `CopyTo`; may run out of memory half way.
    void CopyValueTo(GeVariant& copy, TransArray* translation) const;

    template <class TValue>
    const TValue& GetOrNeutral() const;

    CustomDataType* GetCustomBox() const;
    bool ReadCustomData(HyperFile& file, int32_t type);

    std::variant<BareType, void*, int32_t, int64_t, double, BaseTime, Vector, Matrix, MemoryBlock,
                 WideString, FilePath, ContainerBox, GeAliasLink, RawCustomData, CustomBox>
        m_cValue;
};
} // namespace c4d
