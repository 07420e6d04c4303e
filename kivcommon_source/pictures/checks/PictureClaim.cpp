/*
 * Decides whether a picture file may go to a decoder, by comparing what its header claims with a
 * pixel limit and with the file's length. `CheckPictureFile` reads the head, finds the format in
 * the ordered table, reads the rest if that format needs it, and then runs the claim check and the
 * format's own walks until one refuses. An empty string means no refusal throughout. The limit and
 * the name of its setting are shared by the process: the limit is atomic, the name is guarded by a
 * mutex.
 */
#include "pictures/checks/PictureClaim.h"

#include "core/KivPaths.h"
#include "core/KivText.h"
#include "math/Saturate.h"
#include "pictures/checks/PictureFile.h"
#include "pictures/checks/PictureFormats.h"

#include <array>
#include <atomic>
#include <mutex>

namespace
{
/// Enough for every header that is read from the head, and for the blocks that a GIF puts before
/// its first frame.
constexpr size_t c_uiHeadBytes = 64 * 1024;

/// A file that is checked whole is read whole, and may be no longer than a picture at the limit,
/// at four bytes a pixel, and its head.
constexpr uint64_t c_uiWholeFileBytesAPixel = 4;

/// In the order in which they are told apart: the Targa format, which has no signature, comes
/// after all that have one, and an icon directory, whose signature a Targa file can share, after
/// it.
constexpr std::array c_apFormats = {
    &c_sDdsPictures,           &c_sBmpPictures,         &c_sNetworkPictures,
    &c_sGifPictures,           &c_sSgiPictures,         &c_sAnimationPictures,
    &c_sWaveletStreamPictures, &c_sWaveletFilePictures, &c_sInterchangePictures,
    &c_sSourceBitmapPictures,  &c_sPaintFilePictures,   &c_sLayeredPictures,
    &c_sPnmPictures,           &c_sTargaPictures,       &c_sIconPictures,
};

std::atomic<uint64_t> g_uiPixelLimit = c_uiDefaultPicturePixelLimit;

std::mutex& SettingNameLock()
{
    static std::mutex lock;
    return lock;
}

// Hands out a reference, so the caller must hold `SettingNameLock` for as long as it uses the
// name.
std::string& SettingName()
{
    static std::string name;
    return name;
}

bool IsNamedTarga(std::string_view path)
{
    const std::string extension = ExtensionOfPath(path);
    return EqualsNoCase(extension, "tga") || EqualsNoCase(extension, "targa");
}

// The first match wins, so the order of `c_apFormats` decides between formats that would both
// accept a head.
const SPictureFormat* FindFormat(std::string_view head, bool namedTarga)
{
    for (const SPictureFormat* format : c_apFormats)
    {
        if (format->m_pIsOfFormat(head, namedTarga))
        {
            return format;
        }
    }
    return nullptr;
}

// With the default limit this is 268435456 * 4 + 65536 = 1073807360 bytes.
uint64_t MostWholeFileBytes()
{
    return SaturatingSum(SaturatingProduct(GetPicturePixelLimit(), c_uiWholeFileBytesAPixel),
                         c_uiHeadBytes);
}
} // namespace

void SetPicturePixelLimit(uint64_t pixels, std::string settingName)
{
    // The limit is stored outside the lock, so a reader on another thread may briefly see the new
    // limit with the old name.
    g_uiPixelLimit = pixels != 0 ? pixels : c_uiDefaultPicturePixelLimit;
    const std::scoped_lock lock(SettingNameLock());
    SettingName() = std::move(settingName);
}

uint64_t GetPicturePixelLimit()
{
    return g_uiPixelLimit;
}

std::string DescribePixelLimit()
{
    // The mutex is not recursive. `GetPicturePixelLimit` may be called under it because it reads
    // only the atomic; a caller of this function must not already hold the lock.
    const std::scoped_lock lock(SettingNameLock());
    return "the limit of " + std::to_string(GetPicturePixelLimit()) + " pixels" +
           (SettingName().empty() ? "" : " (" + SettingName() + " raises it)");
}

// A looser bound than `MostWholeFileBytes`, at 16 bytes a pixel instead of 4, since it judges a
// length without knowing the format.
std::string RefusePictureFileLength(uint64_t fileBytes)
{
    constexpr uint64_t c_uiWidestPixelBytes = 16;
    const uint64_t most = SaturatingSum(
        SaturatingProduct(GetPicturePixelLimit(), c_uiWidestPixelBytes), c_uiHeadBytes);
    return fileBytes > most
               ? "it is " + std::to_string(fileBytes) + " bytes long, more than a picture within " +
                     DescribePixelLimit() + " takes"
               : std::string();
}

std::optional<SPictureClaim> ReadPictureClaim(std::string_view head, std::string_view path)
{
    const SPictureFormat* format = FindFormat(head, IsNamedTarga(path));
    // Nothing comes back both for an unknown format and for a known one that has no claim
    // function.
    return format != nullptr && format->m_pClaim != nullptr ? format->m_pClaim(head) : std::nullopt;
}

// The order of the tests matters: damage makes the numbers meaningless, and the pixel limit holds
// whether or not the file is long enough.
std::string RefusePictureClaim(const SPictureClaim& claim, uint64_t fileBytes)
{
    const std::string size =
        std::to_string(claim.m_uiWidth) + " x " + std::to_string(claim.m_uiHeight) + " pixels";
    // Read once, so that the message names the same limit that the claim was compared with.
    const uint64_t limit = GetPicturePixelLimit();
    if (!claim.m_strDamage.empty())
    {
        return claim.m_strDamage;
    }
    // Saturation matters here, as a product that wrapped round could land below the limit.
    const uint64_t counted = SaturatingProduct(SaturatingProduct(claim.m_uiWidth, claim.m_uiHeight),
                                               claim.m_uiPixelCost);
    // A claim exactly at the limit passes: by default 16384 x 16384 at cost 1 does, 16385 x 16384
    // does not.
    if (counted > limit)
    {
        const std::string weighed =
            claim.m_uiPixelCost > 1 ? " of " + std::to_string(claim.m_uiPixelCost) +
                                          " channels, which take its decoder as much memory as " +
                                          std::to_string(counted) + " pixels"
                                    : std::string();
        // The text is put together here because `DescribePixelLimit` takes this same lock and
        // would deadlock.
        const std::scoped_lock lock(SettingNameLock());
        return "it claims " + size + weighed + ", more than the limit of " + std::to_string(limit) +
               (SettingName().empty() ? "" : " (" + SettingName() + " raises it)");
    }
    // Both outcomes return, so the file's length is not consulted for a format that lists its
    // bytes.
    if (claim.m_oListedBytes)
    {
        return claim.m_uiLeastFileBytes > *claim.m_oListedBytes
                   ? "it claims " + size + ", which take " +
                         std::to_string(claim.m_uiLeastFileBytes) +
                         " bytes, but the file lists only " + std::to_string(*claim.m_oListedBytes)
                   : std::string();
    }
    // `CutShort` gives such a claim: a whole file of 10 bytes claims 0 x 0 and at least 11 bytes.
    // The message then speaks of the header rather than of a picture without pixels.
    if (claim.m_uiLeastFileBytes > fileBytes && counted == 0)
    {
        return "its header is cut short";
    }
    if (claim.m_uiLeastFileBytes > fileBytes)
    {
        return "it claims " + size + ", which take " + std::to_string(claim.m_uiLeastFileBytes) +
               " bytes, but the file has only " + std::to_string(fileBytes);
    }
    return {};
}

std::string CheckPictureFile(const CPictureFile& file, const std::string& path,
                             std::optional<bool> targa)
{
    const uint64_t fileBytes = file.GetSize();
    std::optional<std::string> head = file.Read(0, c_uiHeadBytes);
    if (!head)
    {
        return {};
    }
    // A value in `targa`, even false, overrides the name.
    const bool namedTarga = targa.value_or(IsNamedTarga(path));
    const SPictureFormat* format = FindFormat(*head, namedTarga);
    if (format == nullptr)
    {
        return {};
    }
    // A file of up to 64 KiB is already whole in `head` and is not read again.
    if (format->m_bReadsWhole && head->size() < fileBytes)
    {
        if (fileBytes > MostWholeFileBytes())
        {
            return "it is " + std::to_string(fileBytes) +
                   " bytes long, more than a picture within " + DescribePixelLimit() + " takes";
        }
        head = file.Read(0, fileBytes);
        // `Read` returns fewer bytes when the file has shrunk since it was opened, and the walks
        // must not run on such a part.
        if (!head || head->size() != fileBytes)
        {
            return "it cannot be read whole";
        }
    }
    const std::optional<SPictureClaim> claim =
        format->m_pClaim != nullptr ? format->m_pClaim(*head) : std::nullopt;
    std::string refusal = claim ? RefusePictureClaim(*claim, fileBytes) : std::string();
    // Runs only after the claim has passed; for a format with `m_bReadsWhole` set, `head` holds
    // the entire file by now.
    if (refusal.empty() && format->m_pRefuseWhole != nullptr)
    {
        refusal = format->m_pRefuseWhole(*head);
    }
    if (refusal.empty() && format->m_pRefuseStored != nullptr)
    {
        refusal = format->m_pRefuseStored(file);
    }
    return refusal;
}

std::string CheckPictureFile(const std::string& path, std::optional<bool> targa)
{
    std::string refusal;
    const std::optional<CPictureFile> file = CPictureFile::Open(path, &refusal);
    // `refusal` stays empty when the file cannot be opened, and is filled when it is not a regular
    // one.
    return file ? CheckPictureFile(*file, path, targa) : refusal;
}

bool IsTakenForTarga(const CPictureFile& file, const std::string& path)
{
    const std::optional<std::string> head = file.Read(0, c_uiHeadBytes);
    // Passing true is right because the name was tested just before. The comparison still fails
    // when a format earlier in the table recognises the head.
    return head && IsNamedTarga(path) && FindFormat(*head, true) == &c_sTargaPictures;
}
