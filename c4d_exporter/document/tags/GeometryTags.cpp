/*
 * Holds per-polygon, per-point and per-segment data in plain vectors and writes each as one chunk
 * of the tag's own type, after the chunks of BaseTag. Each chunk opens with a count that is
 * followed by arrays or single values, and the Read methods of the same classes expect exactly
 * that order. Texture coordinates are packed into two words a corner and normals into 16-bit
 * integers when they are set, so writing copies memory without converting it. Resize has to come
 * before the unchecked setters.
 */
#include "c4d_exporter/document/tags/GeometryTags.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "math/Saturate.h"

#include <bit>
#include <cmath>
#include <new>

namespace c4d
{
namespace
{
// Lies below 2^17, so the exponent of a clamped value is at most 16, which ShortExponent maps to
// 31, the largest number its five bits hold.
constexpr double c_fUVLimit = 100000.0;

/// The sign and the top 15 bits of a single's mantissa.
uint32_t ShortMantissa(uint32_t bits)
{
    // Sign to bit 15, mantissa bits 22 to 8 below it; the low eight are cut, not rounded. -1.5 is
    // 0xBFC00000 and gives 0xC000.
    return (bits >> 31) << 15 | ((bits >> 8) & 0x7FFF);
}

/// The exponent, from that of 2^-15 on, in five bits.
uint32_t ShortExponent(uint32_t bits)
{
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    // 0.5 has the biased exponent 126 and gives 14. Anything smaller than 2^-15 stops at 0 instead
    // of going negative, which would spill into the neighbouring fields once shifted.
    return static_cast<uint32_t>(std::clamp(biased - 112, 0, 31));
}

uint32_t SingleBits(double value)
{
    // NaN stays NaN; std::clamp would pass it through as well, but says nothing about it.
    const double clamped = std::isnan(value) ? value : std::clamp(value, -c_fUVLimit, c_fUVLimit);
    return std::bit_cast<uint32_t>(static_cast<float>(clamped));
}

int16_t StoreComponent(double component)
{
    // Normals are stored as given, unit or not. A component beyond the int16 range stops at its
    // limit rather than wrap, and one that is not finite has no direction to keep.
    return std::isfinite(component) ? SaturateToInt<int16_t>(component * NormalTag::c_fScale)
                                    : int16_t{0};
}

template <class TElement>
bool ResizeKeeping(std::vector<TElement>& elements, int32_t count)
{
    // A negative count empties the list, because resize takes an unsigned size and would see a
    // huge number. The elements that stay are kept and new ones are zero.
    return AnswerWithoutMemory(false,
                               [&]
                               {
                                   elements.resize(std::max(count, 0));
                                   return true;
                               });
}

/// A count and, when there are elements, one array per member of `TRecord` of type `TMember`, in
/// member order.
template <class TRecord, class TMember, size_t Count>
void WriteColumns(HyperFile& file, const std::vector<TRecord>& records, ArrayType type)
{
    file.WriteCount(records.size());
    // ReadColumns stops after a count of 0 as well, so arrays written here would be taken for the
    // next values.
    if (records.empty())
    {
        return;
    }
    // Steps through the records member by member: {0, 1, 2, 3} and {4, 5, 6, 7} are written as 0
    // 4, 1 5, 2 6, 3 7. This needs a TRecord that begins with Count members of type TMember
    // without gaps.
    const auto* const first = reinterpret_cast<const TMember*>(records.data());
    for (size_t column = 0; column < Count; ++column)
    {
        file.WriteArray(first + column, type, sizeof(TRecord), records.size());
    }
}
} // namespace

bool PolygonTag::Resize(int32_t count)
{
    // Unlike the other tags, a count of 0 does not empty the list, yet still counts as success.
    return count <= 0 || ResizeKeeping(m_vPolygons, count);
}

void PolygonTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    WriteColumns<PolygonCorners, int32_t, 4>(file, m_vPolygons, ArrayType::Int32);
    file.WriteChunkEnd();
}

bool PolygonTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    static_cast<PolygonTag&>(destination).m_vPolygons = m_vPolygons;
    return true;
}

UVWCell UVWTag::EncodeUV(const Vector& uvw)
{
    const uint32_t u = SingleBits(uvw.x);
    const uint32_t v = SingleBits(uvw.y);
    if (uvw.z == 0.0)
    {
        // Clearing bit 0 marks the flat form and costs v its lowest mantissa bit: 0.1 goes from
        // 0x3DCCCCCD to 0x3DCCCCCC.
        return {u, v & ~1u};
    }
    const uint32_t w = SingleBits(uvw.z);
    // The second word holds, from the top, w's mantissa, the exponents of u, v and w at bits 11, 6
    // and 1, and the mark in bit 0. For (0.5, 0.25, 1.0) the mantissas are 0 and the exponents 14,
    // 13 and 15, which gives 0 and 0x735F.
    return {ShortMantissa(u) << 16 | ShortMantissa(v),
            ShortMantissa(w) << 16 | ShortExponent(u) << 11 | ShortExponent(v) << 6 |
                ShortExponent(w) << 1 | 1u};
}

double UVWTag::DecodeOldUV(int16_t component)
{
    static constexpr std::array c_aScales = {0.0002, 0.002, 0.02, 0.2};
    const auto bits = static_cast<uint16_t>(component);
    const int magnitude = bits & 0x1FFF;
    // Bit 15 is the sign, bits 13 and 14 choose the scale and the low 13 bits are the magnitude.
    // 0xA1F4 has the sign set, scale 1 and magnitude 500, so it decodes to -1.0.
    return c_aScales[(bits >> 13) & 3] * ((bits & 0x8000) != 0 ? -magnitude : magnitude);
}

bool UVWTag::Resize(int32_t count)
{
    return ResizeKeeping(m_vPolygons, count);
}

void UVWTag::SetPolygonUVs(int32_t polygon, const Vector& a, const Vector& b, const Vector& c,
                           const Vector& d)
{
    m_vPolygons[polygon] = {EncodeUV(a), EncodeUV(b), EncodeUV(c), EncodeUV(d)};
}

void UVWTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    // The level tells UVWTag::Read which layout follows; level 2 would make it expect singles
    // instead of packed words.
    file.WriteChunkStart(c_iType, c_iChunkLevel);
    file.WriteCount(m_vPolygons.size());
    // Eight words a polygon, written even for an empty list, because the reader expects the array
    // there in any case.
    file.WriteArray(m_vPolygons.data(), ArrayType::Int32, sizeof(uint32_t),
                    m_vPolygons.size() * sizeof(UVWPolygon) / sizeof(uint32_t));
    // Any flag other than 0 comes back as 1 after reading.
    file.WriteBool(m_iFlag != 0);
    file.WriteChunkEnd();
}

bool UVWTag::GetParameter(const ParamPath& path, GeVariant& value) const
{
    if (path.GetLevel(0).m_iId == c_iFlagParameter)
    {
        value = m_iFlag;
        return true;
    }
    return BaseTag::GetParameter(path, value);
}

bool UVWTag::SetParameter(const ParamPath& path, const GeVariant& value)
{
    if (path.GetLevel(0).m_iId == c_iFlagParameter)
    {
        m_iFlag = value.GetInt32();
        return true;
    }
    return BaseTag::SetParameter(path, value);
}

bool UVWTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    auto& copy = static_cast<UVWTag&>(destination);
    copy.m_vPolygons = m_vPolygons;
    copy.m_iFlag = m_iFlag;
    return true;
}

bool NormalTag::Resize(int32_t count)
{
    return ResizeKeeping(m_vPolygons, count);
}

void NormalTag::SetPolygonNormals(int32_t polygon, const PolygonNormals& normals)
{
    Components& components = m_vPolygons[polygon];
    size_t next = 0;
    for (const Vector& normal : {normals.a, normals.b, normals.c, normals.d})
    {
        for (const double component : {normal.x, normal.y, normal.z})
        {
            // Fills the twelve slots as x, y, z of corner a, then of b, c and d. A component of
            // 1.0 is stored as 32000 and one of 1.5 stops at 32767.
            components[next++] = StoreComponent(component);
        }
    }
}

void NormalTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    file.WriteCount(m_vPolygons.size());
    if (!m_vPolygons.empty())
    {
        // The count before the array is in polygons, the array's length in components: 3 polygons
        // make 36 values.
        file.WriteArray(m_vPolygons.data(), ArrayType::Int16, sizeof(int16_t),
                        m_vPolygons.size() * std::tuple_size_v<Components>);
    }
    file.WriteChunkEnd();
}

bool NormalTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    static_cast<NormalTag&>(destination).m_vPolygons = m_vPolygons;
    return true;
}

bool VertexMapTag::Resize(int32_t count)
{
    return ResizeKeeping(m_vValues, count);
}

void VertexMapTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    file.WriteCount(m_vValues.size());
    if (!m_vValues.empty())
    {
        file.WriteArray(m_vValues.data(), ArrayType::Float32, sizeof(float), m_vValues.size());
    }
    file.WriteChunkEnd();
}

bool VertexMapTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    static_cast<VertexMapTag&>(destination).m_vValues = m_vValues;
    return true;
}

void SegmentTag::Write(HyperFile& file)
{
    BaseTag::Write(file);
    file.WriteChunkStart(c_iType, 0);
    file.WriteCount(m_vSegments.size());
    for (const Segment& segment : m_vSegments)
    {
        // Segments go out one after the other, not as columns; SegmentTag::Read takes the two
        // values in this order.
        file.WriteValues(segment.m_iCount, segment.m_bClosed);
    }
    file.WriteChunkEnd();
}

bool SegmentTag::CopyTagData(BaseTag& destination, uint32_t, TransArray*) const
{
    static_cast<SegmentTag&>(destination).m_vSegments = m_vSegments;
    return true;
}
} // namespace c4d
