#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"

namespace
{

bool IsBmp(std::string_view head, bool)
{
    return head.starts_with("BM");
}

std::optional<SPictureClaim> BmpClaim(std::string_view head)
{
    constexpr size_t c_uiCoreHeaderEnd = 26;
    constexpr size_t c_uiInfoHeaderEnd = 54;
    if (head.size() < c_uiCoreHeaderEnd)
    {
        return std::nullopt;
    }
    const uint64_t dataOffset = Little<uint32_t>(head, 10);
    const bool isCore = Little<uint32_t>(head, 14) == 12;
    if (!isCore && head.size() < c_uiInfoHeaderEnd)
    {
        return std::nullopt;
    }

    // Rows from the top down have a negative height.
    const auto side = [](uint64_t stored)
    {
        const auto value = static_cast<int32_t>(static_cast<uint32_t>(stored));
        return static_cast<uint64_t>(value < 0 ? -int64_t{value} : int64_t{value});
    };
    SPictureClaim claim =
        isCore ? SPictureClaim{Little<uint16_t>(head, 18), Little<uint16_t>(head, 20)}
               : SPictureClaim{side(Little<uint32_t>(head, 18)), side(Little<uint32_t>(head, 22))};
    const uint64_t bits = Little<uint16_t>(head, isCore ? 24 : 28);
    const uint64_t coding = isCore ? 0 : Little<uint32_t>(head, 30);

    // Plain rows and rows under bit masks; run-length and embedded pictures can be any length.
    constexpr uint64_t c_uiPlain = 0, c_uiBitFields = 3, c_uiAlphaBitFields = 6;
    if ((coding == c_uiPlain || coding == c_uiBitFields || coding == c_uiAlphaBitFields) &&
        claim.m_uiHeight > 0)
    {
        // Rows are padded to four bytes, except that the last row's padding may be missing.
        const uint64_t rowBits = SaturatingProduct(claim.m_uiWidth, bits);
        const uint64_t rowBytes = (rowBits + 31) / 32 * 4;
        claim.m_uiLeastFileBytes = SaturatingSum(
            dataOffset,
            SaturatingSum(SaturatingProduct(rowBytes, claim.m_uiHeight - 1), (rowBits + 7) / 8));
    }
    return claim;
}

std::optional<SPictureClaim> BmpOrCutShort(std::string_view head)
{
    return BmpClaim(head).value_or(CutShort(head));
}
} // namespace

constinit const SPictureFormat c_sBmpPictures = {IsBmp, BmpOrCutShort};
