#include "model/ShaderSource.h"

#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"

#include <optional>

namespace
{

/// Only a file that includes itself goes deeper.
constexpr int c_iMaxIncludeDepth = 32;

class CIncludeExpander
{
public:
    CIncludeExpander(const std::string& path, std::string& source, std::string& error)
        : m_strPath(path), m_strSource(source), m_strError(error)
    {
    }

    bool Expand(std::string_view text, int depth)
    {
        const bool ends = text.ends_with('\n');
        while (!text.empty())
        {
            const std::string_view line = text.substr(0, text.find('\n'));
            text.remove_prefix(std::min(line.size() + 1, text.size()));
            if (line.find("#include") == std::string_view::npos)
            {
                m_strSource.append(line).push_back('\n');
                ++m_iLine;
            }
            else if (!Include(line, depth + 1))
            {
                return false;
            }
        }
        // A file that ends with a newline has an empty last line, which is counted though it
        // adds nothing to the source.
        if (ends)
        {
            ++m_iLine;
        }
        return true;
    }

private:
    bool Include(std::string_view line, int depth)
    {
        const size_t open = line.find('"');
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos || close == open + 1)
        {
            m_strError = KivFormat("Malformed #include directive, line %d of [%s]\n", m_iLine,
                                   m_strPath.c_str());
            return false;
        }

        // The folder keeps its separator and another follows, as the messages show it; a path
        // without a folder stays relative rather than pointing at the root.
        std::string included = FolderOfPath(m_strPath);
        if (!included.empty())
        {
            included.push_back('/');
        }
        included.append(line.substr(open + 1, close - open - 1));
        if (depth > c_iMaxIncludeDepth)
        {
            m_strError = KivFormat("Include file [%s] includes itself\n", included.c_str());
            return false;
        }
        const std::optional<std::string> text = ReadWholeFile(included);
        if (!text)
        {
            m_strError = KivFormat("Failed to read include file [%s] included from [%s]\n",
                                   included.c_str(), m_strPath.c_str());
            return false;
        }
        return Expand(*text, depth);
    }

    const std::string& m_strPath;
    std::string& m_strSource;
    std::string& m_strError;
    int m_iLine = 0; ///< From 0, in the expanded text.
};

} // namespace

bool LoadShaderSource(const std::string& path, std::string& source, std::string& error)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
    {
        error = KivFormat("Failed to read file [%s]\n", path.c_str());
        return false;
    }
    return CIncludeExpander(path, source, error).Expand(*text, 0);
}
