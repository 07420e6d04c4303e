#include "math/Saturate.h"
#include "pictures/checks/PictureFormats.h"
#include <algorithm>
#include <cctype>

namespace
{
/// A bitmap written as C source starts with its first "#define", after blanks and comments.
bool IsSourceBitmap(std::string_view head, bool)
{
    size_t at = head.find_first_not_of(" \t\r\n");
    while (at != std::string_view::npos && head.substr(at, 2) == "/*")
    {
        const size_t end = head.find("*/", at + 2);
        at = end == std::string_view::npos ? end : head.find_first_not_of(" \t\r\n", end + 2);
    }
    return at != std::string_view::npos && head.substr(at).starts_with("#define");
}

/// Reads a bitmap written as C source as it should be written, and no other way: comments and
/// "#define NAME VALUE" lines, one of them for the width and one for the height, then the array's
/// declaration alone on its line, then its numbers, each "0x" and up to four hexadecimal digits,
/// between commas, up to the closing brace. Its decoder reads more loosely, and waits forever for
/// numbers that the size asks for and the file lacks; so the size is taken as read here, and the
/// numbers are counted only up to the first thing out of place.
class CSourceBitmapReader
{
public:
    explicit CSourceBitmapReader(std::string_view file) : m_strFile(file) {}

    SPictureClaim Read()
    {
        std::optional<uint64_t> width;
        std::optional<uint64_t> height;
        std::string_view line;
        while (NextLine(line))
        {
            if (line.empty())
            {
                continue;
            }
            if (line.starts_with("/*"))
            {
                if (!SkipComment(line))
                {
                    return Misdefined();
                }
                continue;
            }
            if (!line.starts_with("#define"))
            {
                break;
            }
            const std::optional<std::pair<std::string_view, uint64_t>> definition = Define(line);
            std::optional<uint64_t>* size =
                !definition ? nullptr
                : definition->first.ends_with("_width")
                    ? &width
                    : (definition->first.ends_with("_height") ? &height : nullptr);
            if (!definition || (size != nullptr && size->has_value()))
            {
                return Misdefined();
            }
            if (size != nullptr)
            {
                *size = definition->second;
            }
            line = {};
        }
        if (!width || !height || *width == 0 || *height == 0)
        {
            return Misdefined();
        }
        const std::optional<uint64_t> bytesANumber = Declaration(line);
        SPictureClaim claim = {*width, *height};
        if (!bytesANumber)
        {
            claim.m_strDamage = "its bytes are not declared as a static array of char or short";
            return claim;
        }
        const uint64_t pixelsANumber = 8 * *bytesANumber;
        claim.m_uiLeastFileBytes = SaturatingProduct(
            SaturatingProduct(SaturatingSum(*width, pixelsANumber - 1) / pixelsANumber, *height),
            *bytesANumber);
        claim.m_oListedBytes = SaturatingProduct(CountNumbers(), *bytesANumber);
        return claim;
    }

private:
    static constexpr std::string_view c_strBlanks = " \t\r";

    static SPictureClaim Misdefined()
    {
        SPictureClaim claim;
        claim.m_strDamage =
            "its width and height are not each defined once, and above 0, before its bytes";
        return claim;
    }

    static bool IsNamePart(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '_';
    }

    static std::string_view Trimmed(std::string_view text)
    {
        text.remove_prefix(std::min(text.find_first_not_of(c_strBlanks), text.size()));
        const size_t last = text.find_last_not_of(c_strBlanks);
        return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    }

    /// The next line without its surrounding blanks; false at the end of the file.
    bool NextLine(std::string_view& line)
    {
        if (m_uiOffset >= m_strFile.size())
        {
            return false;
        }
        const size_t end = std::min(m_strFile.find('\n', m_uiOffset), m_strFile.size());
        line = Trimmed(m_strFile.substr(m_uiOffset, end - m_uiOffset));
        m_uiOffset = end + 1;
        return true;
    }

    /// A comment that starts the line and ends at the end of a line, this one or a later one.
    bool SkipComment(std::string_view line)
    {
        while (!line.ends_with("*/"))
        {
            if (line.find("*/") != std::string_view::npos || !NextLine(line))
            {
                return false;
            }
        }
        return line.find("*/") == line.size() - 2;
    }

    /// The name and the decimal value of "#define NAME VALUE".
    static std::optional<std::pair<std::string_view, uint64_t>> Define(std::string_view line)
    {
        line.remove_prefix(std::string_view("#define").size());
        if (line.empty() || c_strBlanks.find(line.front()) == std::string_view::npos)
        {
            return std::nullopt;
        }
        line = Trimmed(line);
        const size_t nameEnd = std::min(line.find_first_of(c_strBlanks), line.size());
        const std::string_view name = line.substr(0, nameEnd);
        const std::string_view value = Trimmed(line.substr(nameEnd));
        uint64_t number = 0;
        for (const char digit : value)
        {
            if (digit < '0' || digit > '9')
            {
                return std::nullopt;
            }
            number =
                SaturatingSum(SaturatingProduct(number, 10), static_cast<uint64_t>(digit - '0'));
        }
        if (name.empty() || value.empty() || !std::ranges::all_of(name, IsNamePart))
        {
            return std::nullopt;
        }
        return std::pair(name, number);
    }

    /// The bytes a number of the array holds: "static", its kind of char or short, its name, "[]",
    /// "=" and "{" on one line, nothing after, or the brace first on the next line.
    std::optional<uint64_t> Declaration(std::string_view line)
    {
        std::optional<uint64_t> bytes;
        bool isStatic = false;
        size_t at = 0;
        while (at < line.size() && IsNamePart(line[at]))
        {
            size_t end = at;
            while (end < line.size() && IsNamePart(line[end]))
            {
                ++end;
            }
            const std::string_view word = line.substr(at, end - at);
            isStatic = isStatic || word == "static";
            bytes = word == "char" ? 1 : (word == "short" ? 2 : bytes);
            at = std::min(line.find_first_not_of(c_strBlanks, end), line.size());
        }
        std::string_view rest = line.substr(at);
        const size_t close = rest.find(']');
        if (!isStatic || !rest.starts_with('[') || close == std::string_view::npos)
        {
            return std::nullopt;
        }
        rest = Trimmed(rest.substr(close + 1));
        const std::string_view brace = rest.starts_with('=') ? Trimmed(rest.substr(1)) : "?";
        if (brace != "{" && !brace.empty())
        {
            return std::nullopt;
        }
        m_bBraceToCome = brace.empty();
        return bytes;
    }

    /// The numbers after the declaration, up to the closing brace or the first thing out of place.
    uint64_t CountNumbers() const
    {
        constexpr size_t c_uiMostDigits = 4;
        constexpr std::string_view c_strSeparators = " \t\r\n";
        uint64_t numbers = 0;
        size_t at =
            std::min(m_strFile.find_first_not_of(c_strSeparators, m_uiOffset), m_strFile.size());
        if (m_bBraceToCome)
        {
            if (at == m_strFile.size() || m_strFile[at] != '{')
            {
                return 0;
            }
            ++at;
        }
        bool wantComma = false;
        while (at < m_strFile.size())
        {
            at = std::min(m_strFile.find_first_not_of(c_strSeparators, at), m_strFile.size());
            const std::string_view rest = m_strFile.substr(at);
            if (rest.empty() || rest.front() == '}')
            {
                break;
            }
            if (wantComma)
            {
                if (rest.front() != ',')
                {
                    break;
                }
                ++at;
                wantComma = false;
                continue;
            }
            if (!rest.starts_with("0x") && !rest.starts_with("0X"))
            {
                break;
            }
            size_t digits = 2;
            while (digits < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[digits])))
            {
                ++digits;
            }
            if (digits == 2 || digits - 2 > c_uiMostDigits ||
                (digits < rest.size() && IsNamePart(rest[digits])))
            {
                break;
            }
            ++numbers;
            at += digits;
            wantComma = true;
        }
        return numbers;
    }

    std::string_view m_strFile;
    size_t m_uiOffset = 0;
    bool m_bBraceToCome = false;
};

std::optional<SPictureClaim> SourceBitmapClaim(std::string_view file)
{
    return CSourceBitmapReader(file).Read();
}
} // namespace

constinit const SPictureFormat c_sSourceBitmapPictures = {IsSourceBitmap, SourceBitmapClaim, true};
