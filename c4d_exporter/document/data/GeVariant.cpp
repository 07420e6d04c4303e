#include "c4d_exporter/document/data/GeVariant.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/base/Overloaded.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "math/Saturate.h"

namespace c4d
{
namespace
{
// The types of editor controls stand for the type of their value.
constexpr int32_t c_iColorControl = 3;
constexpr int32_t c_iMultiLineTextControl = 7;
constexpr int32_t c_iLabelControl = 12;
constexpr int32_t c_iSwitchControl = 400006001;
} // namespace

GeVariant::GeVariant() : m_cValue(BareType{DataType::None}) {}
GeVariant::~GeVariant() = default;
GeVariant::GeVariant(GeVariant&& other) noexcept = default;
GeVariant& GeVariant::operator=(GeVariant&& other) noexcept = default;

GeVariant::GeVariant(int32_t value) : m_cValue(value) {}
GeVariant::GeVariant(int64_t value) : m_cValue(value) {}
GeVariant::GeVariant(double value) : m_cValue(value) {}
GeVariant::GeVariant(const BaseTime& time) : m_cValue(time) {}
GeVariant::GeVariant(const Vector& vector) : m_cValue(vector) {}
GeVariant::GeVariant(const Matrix& matrix) : m_cValue(matrix) {}
GeVariant::GeVariant(MemoryBlock bytes) : m_cValue(std::move(bytes)) {}
GeVariant::GeVariant(WideString text) : m_cValue(std::move(text)) {}
GeVariant::GeVariant(FilePath path) : m_cValue(std::move(path)) {}
GeVariant::GeVariant(const GeAliasLink& link) : m_cValue(link) {}

// A value whose heap part cannot be had is left empty, as a failed allocation leaves values.
GeVariant::GeVariant(GeContainer container) : GeVariant()
{
    DoWithoutMemory([&] { m_cValue = std::make_unique<GeContainer>(std::move(container)); });
}

GeVariant::GeVariant(CustomBox box) : GeVariant()
{
    if (box)
    {
        m_cValue = std::move(box);
    }
}

GeVariant::GeVariant(const GeVariant& other) : GeVariant()
{
    other.CopyTo(*this, nullptr);
}

GeVariant& GeVariant::operator=(const GeVariant& other)
{
    other.CopyTo(*this, nullptr);
    return *this;
}

GeVariant GeVariant::FromPointer(void* pointer)
{
    GeVariant variant;
    variant.m_cValue = pointer;
    return variant;
}

GeVariant GeVariant::FromType(int32_t type)
{
    switch (type)
    {
    case DataType::None:
    case DataType::RawCustomData:
        return {};
    case DataType::Pointer:
        return FromPointer(nullptr);
    case DataType::Int32:
    case c_iSwitchControl:
        return int32_t(0);
    case DataType::Int64:
        return int64_t(0);
    case DataType::Float:
        return 0.0;
    case DataType::Time:
        return BaseTime();
    case DataType::Vector:
    case c_iColorControl:
        return Vector();
    case DataType::Matrix:
        return Matrix();
    case DataType::Memory:
        return MemoryBlock();
    case DataType::String:
    case c_iMultiLineTextControl:
    case c_iLabelControl:
        return WideString();
    case DataType::FilePath:
        return FilePath();
    case DataType::Container:
        return GeContainer();
    case DataType::Link:
        return GeAliasLink();
    }

    if (type >= DataType::FirstCustom)
    {
        return GeVariant(AllocCustomData(type));
    }
    if (type != DataType::Marker)
    {
        ReportLibraryError();
    }
    GeVariant variant;
    variant.m_cValue = BareType{type};
    return variant;
}

int32_t GeVariant::GetTypeCode() const
{
    return std::visit(
        Overloaded{[](const BareType& bare) { return bare.m_iType; },
                   [](void*) { return DataType::Pointer; }, [](int32_t) { return DataType::Int32; },
                   [](int64_t) { return DataType::Int64; }, [](double) { return DataType::Float; },
                   [](const BaseTime&) { return DataType::Time; },
                   [](const Vector&) { return DataType::Vector; },
                   [](const Matrix&) { return DataType::Matrix; },
                   [](const MemoryBlock&) { return DataType::Memory; },
                   [](const WideString&) { return DataType::String; },
                   [](const FilePath&) { return DataType::FilePath; },
                   [](const ContainerBox&) { return DataType::Container; },
                   [](const GeAliasLink&) { return DataType::Link; },
                   [](const RawCustomData&) { return DataType::None; },
                   [](const CustomBox& box) { return box->GetType(); }},
        m_cValue);
}

template <class TValue>
const TValue& GeVariant::GetOrNeutral() const
{
    static const TValue neutral = {};
    const TValue* const value = std::get_if<TValue>(&m_cValue);
    if (!value && GetTypeCode() != DataType::None)
    {
        ReportLibraryError();
    }
    return value ? *value : neutral;
}

int32_t GeVariant::GetInt32() const
{
    const double* const real = std::get_if<double>(&m_cValue);
    return real ? SaturateToInt<int32_t>(*real) : GetOrNeutral<int32_t>();
}

double GeVariant::GetFloat() const
{
    const int32_t* const integer = std::get_if<int32_t>(&m_cValue);
    return integer ? *integer : GetOrNeutral<double>();
}

int64_t GeVariant::GetInt64() const
{
    return GetOrNeutral<int64_t>();
}

const BaseTime& GeVariant::GetTime() const
{
    return GetOrNeutral<BaseTime>();
}

const Vector& GeVariant::GetVector() const
{
    return GetOrNeutral<Vector>();
}

const Matrix& GeVariant::GetMatrix() const
{
    return GetOrNeutral<Matrix>();
}

const MemoryBlock& GeVariant::GetMemory() const
{
    return GetOrNeutral<MemoryBlock>();
}

const WideString& GeVariant::GetString() const
{
    return GetOrNeutral<WideString>();
}

const FilePath& GeVariant::GetFilePath() const
{
    return GetOrNeutral<FilePath>();
}

GeContainer* GeVariant::GetContainer()
{
    return GetOrNeutral<ContainerBox>().get();
}

const GeContainer* GeVariant::GetContainer() const
{
    return GetOrNeutral<ContainerBox>().get();
}

GeListNode* GeVariant::GetLinkedNode() const
{
    const GeAliasLink* const link = GetAliasLink();
    return link ? link->GetLink() : nullptr;
}

CustomDataType* GeVariant::GetCustomBox() const
{
    const CustomBox* const box = std::get_if<CustomBox>(&m_cValue);
    return box ? box->get() : nullptr;
}

void GeVariant::CopyTo(GeVariant& destination, TransArray* translation) const
{
    // This variant may lie inside the destination's container, so that is replaced last.
    GeVariant copy;
    DoWithoutMemory([&] { CopyValueTo(copy, translation); });
    destination = std::move(copy);
}

void GeVariant::CopyValueTo(GeVariant& copy, TransArray* translation) const
{
    std::visit(Overloaded{[&](const BareType& bare)
                          {
                              if (bare.m_iType == DataType::Marker)
                              {
                                  copy.m_cValue = bare;
                              }
                          },
                          [&](const ContainerBox& container)
                          {
                              copy = GeContainer();
                              if (GeContainer* const made = copy.GetContainer())
                              {
                                  container->CopyTo(*made, translation);
                              }
                          },
                          [&](const GeAliasLink& link)
                          { link.CopyTo(copy.m_cValue.emplace<GeAliasLink>(), translation); },
                          [&](const CustomBox& box)
                          { copy = GeVariant(box->GetClone(translation)); },
                          [&](const auto& value) { copy.m_cValue = value; }},
               m_cValue);
}

bool GeVariant::operator==(const GeVariant& other) const
{
    if (m_cValue.index() != other.m_cValue.index())
    {
        const auto isNumber = [](int32_t type)
        { return type == DataType::Int32 || type == DataType::Float; };
        return isNumber(GetTypeCode()) && isNumber(other.GetTypeCode()) &&
               GetFloat() == other.GetFloat();
    }

    return std::visit(
        Overloaded{
            [](const BareType&) { return false; }, [](const RawCustomData&) { return false; },
            [&](const MemoryBlock& bytes) { return bytes.size() == other.GetMemory().size(); },
            [&](const ContainerBox& container) { return *container == *other.GetContainer(); },
            [&](const CustomBox& box) { return box->Equal(*other.GetCustomBox()); },
            [&]<class TValue>(const TValue& value)
            { return value == std::get<TValue>(other.m_cValue); }},
        m_cValue);
}
} // namespace c4d
