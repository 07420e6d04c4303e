#include "assets/SceneTextCheck.h"
#include "math/Saturate.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <pugixml.hpp>

namespace
{

constexpr const char* c_szSpaces = " \t\r\n";
constexpr const char* c_szIntegerCharacters = "0123456789+- \t\r\n";
/// Reals may also be written as "NaN", "INF" and "-INF".
constexpr const char* c_szRealCharacters = "0123456789+-.eE \t\r\n NaInIF";

/// The lists of whole numbers, and the one of reals, that the scene reader parses by count.
bool IsIntegerList(std::string_view name)
{
    return name == "p" || name == "vcount" || name == "v" || name == "h" || name == "int_array";
}

constexpr uint64_t c_uiMost = std::numeric_limits<uint64_t>::max();

/// A whole number written plainly, or nothing for other text or one too large to hold.
std::optional<uint64_t> PlainNumber(std::string_view text)
{
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty()
               ? std::optional(value)
               : std::nullopt;
}

size_t CountWords(std::string_view text)
{
    size_t words = 0;
    size_t at = text.find_first_not_of(c_szSpaces);
    while (at != std::string_view::npos)
    {
        ++words;
        at = text.find_first_of(c_szSpaces, at);
        at = at == std::string_view::npos ? at : text.find_first_not_of(c_szSpaces, at);
    }
    return words;
}

/// Without angle brackets, which messages take as their own markup.
std::string Describe(const pugi::xml_node& element)
{
    const std::string id = element.attribute("id").value();
    return std::string("the element \"") + element.name() + "\"" +
           (id.empty() ? "" : " named \"" + id + "\"");
}

std::string RefuseElement(const pugi::xml_node& element, size_t fileBytes)
{
    const std::string_view name = element.name();
    const std::string_view text = element.child_value();
    const bool isReals = name == "float_array";
    if ((IsIntegerList(name) || isReals) &&
        text.find_first_not_of(isReals ? c_szRealCharacters : c_szIntegerCharacters) !=
            std::string_view::npos)
    {
        return Describe(element) + " holds something other than numbers";
    }

    const pugi::xml_attribute countAttribute = element.attribute("count");
    if (!countAttribute)
    {
        return {};
    }
    const std::string_view countText = countAttribute.value();
    uint64_t count = 0;
    const auto [end, error] =
        std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (error != std::errc() || end != countText.data() + countText.size())
    {
        return Describe(element) + " has a count that is no number";
    }
    // Every item takes at least a byte of the file; an array holds exactly what it counts.
    if (count > fileBytes)
    {
        return Describe(element) + " counts " + std::string(countText) +
               " items, more than the file's " + std::to_string(fileBytes) + " bytes hold";
    }
    if ((name.ends_with("_array")) && count > CountWords(text))
    {
        return Describe(element) + " counts " + std::string(countText) + " values but holds " +
               std::to_string(CountWords(text));
    }
    return {};
}

uint64_t NumberAttribute(const pugi::xml_node& element, const char* name, uint64_t fallback)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? attribute.as_ullong(fallback) : fallback;
}

/// How many values of its array one parameter of an accessor reads.
uint64_t ParamComponents(std::string_view type)
{
    if (type == "float4x4")
    {
        return 16;
    }
    if (type == "float3x3")
    {
        return 9;
    }
    const char last = type.empty() ? '\0' : type.back();
    return type.starts_with("float") && last >= '2' && last <= '4' ? uint64_t(last - '0') : 1;
}

/// A source of values is read through its accessor, from its one array; the reader takes values
/// from nowhere otherwise.
std::string RefuseSource(const pugi::xml_node& source)
{
    int arrays = 0;
    std::string arrayId;
    for (const pugi::xml_node& child : source.children())
    {
        if (std::string_view(child.name()).ends_with("_array"))
        {
            ++arrays;
            arrayId = child.attribute("id").value();
        }
    }
    if (arrays == 0)
    {
        return {};
    }
    const pugi::xml_node accessor = source.child("technique_common").child("accessor");
    if (arrays > 1)
    {
        return Describe(source) + " holds more than one array";
    }
    if (!accessor)
    {
        return Describe(source) + " holds values without an accessor";
    }
    if (std::string_view(accessor.attribute("source").value()) != "#" + arrayId)
    {
        return Describe(source) + " has an accessor of another array";
    }
    return {};
}

/// The sum of a list of whole numbers, which the element check has found to be only numbers; the
/// most a number holds when one of them has a sign or is too large, which no list then matches.
uint64_t SumWords(std::string_view text)
{
    uint64_t sum = 0;
    size_t at = text.find_first_not_of(c_szSpaces);
    while (at != std::string_view::npos)
    {
        const size_t end = std::min(text.find_first_of(c_szSpaces, at), text.size());
        sum = SaturatingSum(sum, PlainNumber(text.substr(at, end - at)).value_or(c_uiMost));
        at = text.find_first_not_of(c_szSpaces, end);
    }
    return sum;
}

/// The reader asserts that the indices of polygons, triangles and lines make exactly the count
/// of them that the element gives, and takes each polygon's corners from its list of counts.
std::string RefusePrimitives(const pugi::xml_node& primitives)
{
    // Lists with other bytes in them are refused as they come, by what they hold.
    const std::string_view indices = primitives.child("p").child_value();
    const std::string_view cornerCounts = primitives.child("vcount").child_value();
    if (indices.find_first_not_of(c_szIntegerCharacters) != std::string_view::npos ||
        cornerCounts.find_first_not_of(c_szIntegerCharacters) != std::string_view::npos)
    {
        return {};
    }
    const uint64_t count = NumberAttribute(primitives, "count", 0);
    const size_t words = CountWords(indices);
    // Each corner takes one index for every offset up to the largest, which must lie among them.
    uint64_t stride = 1;
    for (const pugi::xml_node& input : primitives.children("input"))
    {
        const pugi::xml_attribute attribute = input.attribute("offset");
        const std::optional<uint64_t> offset =
            attribute ? PlainNumber(attribute.value()) : std::optional<uint64_t>(0);
        if (!offset || (count > 0 && *offset >= words))
        {
            return Describe(primitives) +
                   " has an input whose offset is no number or lies beyond its indices";
        }
        stride = std::max(stride, *offset + 1);
    }
    const std::string_view name = primitives.name();
    uint64_t corners = 0;
    if (name == "polylist")
    {
        const pugi::xml_node counts = primitives.child("vcount");
        if (count > 0 && !counts)
        {
            return Describe(primitives) + " has polygons but no list of their corners";
        }
        if (CountWords(cornerCounts) != count)
        {
            return Describe(primitives) + " counts another number of polygons than it lists";
        }
        corners = SumWords(cornerCounts);
    }
    else
    {
        corners = SaturatingProduct(count, name == "triangles" ? 3 : 2);
    }
    if (count > 0 && words != SaturatingProduct(corners, stride))
    {
        return Describe(primitives) + " has another number of indices than its count asks";
    }
    return {};
}

/// The inputs that read names; every other input reads numbers.
bool ReadsNames(std::string_view semantic)
{
    return semantic == "INTERPOLATION" || semantic == "JOINT";
}

/// Walks the tree without recursion: a hostile file may nest elements a million deep. Notes the
/// length of every array and every accessor that reads one.
class CRefusingWalker : public pugi::xml_tree_walker
{
public:
    explicit CRefusingWalker(size_t fileBytes) : m_uiFileBytes(fileBytes) {}

    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
        {
            return true;
        }
        m_strRefusal = RefuseElement(node, m_uiFileBytes);
        // Each reference names one element; with two of an id the reader may take either.
        if (const char* const id = node.attribute("id").value();
            *id != '\0' && !m_setIds.insert(id).second && m_strRefusal.empty())
        {
            m_strRefusal = std::string("the id \"") + id + "\" is given twice";
        }
        const std::string_view name = node.name();
        if (name.ends_with("_array") && node.attribute("id"))
        {
            // The reader takes an array without a count as empty, whatever it holds.
            m_mArrayLengths[node.attribute("id").value()] = NumberAttribute(node, "count", 0);
        }
        else if (name == "accessor")
        {
            m_vAccessors.push_back(node);
        }
        else if (name == "source" && m_strRefusal.empty())
        {
            m_strRefusal = RefuseSource(node);
            for (const pugi::xml_node& child : node.children())
            {
                const std::string_view kind = child.name();
                if (kind == "Name_array" || kind == "IDREF_array")
                {
                    m_setNameSources.insert(node.attribute("id").value());
                }
            }
        }
        else if (name == "input")
        {
            m_vInputs.push_back(node);
        }
        else if ((name == "polylist" || name == "triangles" || name == "lines") &&
                 m_strRefusal.empty())
        {
            m_strRefusal = RefusePrimitives(node);
        }
        return m_strRefusal.empty();
    }

    /// Each value that an accessor reads must be in its array: the reader takes it unchecked.
    std::string RefuseAccessors() const
    {
        for (const pugi::xml_node& accessor : m_vAccessors)
        {
            const std::string_view source = accessor.attribute("source").value();
            const auto array =
                m_mArrayLengths.find(std::string(source.substr(source.find('#') + 1)));
            const uint64_t count = NumberAttribute(accessor, "count", 0);
            if (array == m_mArrayLengths.end() || count == 0)
            {
                continue;
            }
            const uint64_t stride = NumberAttribute(accessor, "stride", 1);
            const uint64_t offset = NumberAttribute(accessor, "offset", 0);
            if (!PlainNumber(accessor.attribute("stride").as_string("1")) ||
                !PlainNumber(accessor.attribute("offset").as_string("0")))
            {
                return Describe(accessor) +
                       " has a stride or an offset that is no number or too large";
            }
            uint64_t components = 0;
            for (const pugi::xml_node& param : accessor.children("param"))
            {
                components += ParamComponents(param.attribute("type").value());
            }
            components = std::max(components, stride);
            if (SaturatingSum(SaturatingSum(offset, SaturatingProduct(count - 1, stride)),
                              components) > array->second)
            {
                return Describe(accessor) + " reads past the end of its array";
            }
        }
        return {};
    }

    /// An input that reads numbers from a list of names finds none.
    std::string RefuseInputs() const
    {
        for (const pugi::xml_node& input : m_vInputs)
        {
            const std::string_view source = input.attribute("source").value();
            if (!ReadsNames(input.attribute("semantic").value()) &&
                m_setNameSources.contains(std::string(source.substr(source.find('#') + 1))))
            {
                return Describe(input) + " reads numbers from a list of names";
            }
        }
        return {};
    }

    std::string m_strRefusal;

private:
    size_t m_uiFileBytes;
    std::map<std::string, uint64_t> m_mArrayLengths;
    std::vector<pugi::xml_node> m_vAccessors;
    std::vector<pugi::xml_node> m_vInputs;
    std::set<std::string> m_setNameSources;
    std::set<std::string> m_setIds;
};

} // namespace

std::string RefuseSceneText(std::string_view text)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
    {
        return std::string("it is not well-formed: ") + parsed.description();
    }
    CRefusingWalker walker(text.size());
    document.traverse(walker);
    if (!walker.m_strRefusal.empty())
    {
        return walker.m_strRefusal;
    }
    std::string refusal = walker.RefuseAccessors();
    return refusal.empty() ? walker.RefuseInputs() : refusal;
}
