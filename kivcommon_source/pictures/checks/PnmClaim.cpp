#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

#include <algorithm>

namespace
{
/// "P1" to "P6": bitmaps, grey maps and colour maps, each written as text or as bytes.
bool IsPnm(std::string_view head, bool)
{
    return head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6';
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

/// Reads the header's numbers as the most lenient of its decoders does: whatever stands before a
/// digit is passed over, and a '#' starts a comment that runs to the end of its line.
class CHeaderNumbers
{
public:
    explicit CHeaderNumbers(std::string_view head) : m_svHead(head) {}

    /// The next number, saturated; nothing when the head ends first.
    std::optional<uint64_t> Next()
    {
        while (m_uiAt < m_svHead.size() && !IsDigit(m_svHead[m_uiAt]))
        {
            if (m_svHead[m_uiAt] == '#')
            {
                m_uiAt = std::min(m_svHead.find_first_of("\n\r", m_uiAt), m_svHead.size());
                continue;
            }
            ++m_uiAt;
        }
        if (m_uiAt == m_svHead.size())
        {
            return std::nullopt;
        }
        uint64_t value = 0;
        for (; m_uiAt < m_svHead.size() && IsDigit(m_svHead[m_uiAt]); ++m_uiAt)
        {
            value = SaturatingSum(SaturatingProduct(value, 10), uint64_t(m_svHead[m_uiAt] - '0'));
        }
        return value;
    }

    /// Where the digits of the last number end.
    size_t End() const { return m_uiAt; }

private:
    std::string_view m_svHead;
    size_t m_uiAt = 2; ///< After the signature.
};

/// The fewest bytes that can hold the samples. A text sample takes at least a digit; those of grey
/// and colour maps stand apart by a separator, while the digits of a bitmap may touch. Plain
/// samples over 255 take two bytes, and a plain bitmap packs each row into whole bytes.
uint64_t LeastSampleBytes(char kind, uint64_t width, uint64_t height, uint64_t maxValue)
{
    const uint64_t channels = kind == '3' || kind == '6' ? 3 : 1;
    const uint64_t samples = SaturatingProduct(SaturatingProduct(width, height), channels);
    switch (kind)
    {
    case '1':
        return samples;
    case '2':
    case '3':
        return samples == 0 ? 0 : SaturatingProduct(samples, 2) - 1;
    case '4':
        return SaturatingProduct(width / 8 + (width % 8 != 0 ? 1 : 0), height);
    default:
        return SaturatingProduct(samples, maxValue > 255 ? 2 : 1);
    }
}

std::optional<SPictureClaim> PnmClaim(std::string_view head)
{
    const char kind = head[1];
    const bool bitmap = kind == '1' || kind == '4';
    CHeaderNumbers numbers(head);
    const std::optional<uint64_t> width = numbers.Next();
    const std::optional<uint64_t> height = numbers.Next();
    const std::optional<uint64_t> maxValue = bitmap ? std::optional<uint64_t>(1) : numbers.Next();
    if (!width || !height || !maxValue)
    {
        return CutShort(head);
    }
    SPictureClaim claim = {*width, *height};
    // One separator ends the header.
    claim.m_uiLeastFileBytes =
        SaturatingSum(numbers.End() + 1, LeastSampleBytes(kind, *width, *height, *maxValue));
    return claim;
}
} // namespace

constinit const SPictureFormat c_sPnmPictures = {IsPnm, PnmClaim};
