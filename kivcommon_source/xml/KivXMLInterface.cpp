// KivXMLInterface: the cursor and the values.

#include "xml/KivXMLInterface.h"

#include "core/KivNumberText.h"
#include "core/KivText.h"
#include "xml/KivBase64.h"
#include "xml/KivXMLDocument.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace
{

/// `node` or the first of its later siblings that is an element.
pugi::xml_node ElementFrom(pugi::xml_node node)
{
    // Steps over text, comments and the placeholders of deferred parts. The result is null when no
    // element follows.
    while (node && node.type() != pugi::node_element)
    {
        node = node.next_sibling();
    }
    return node;
}

/// The joined text below an element. A lone run of text, the usual case, is viewed and not copied.
class CElementText : private pugi::xml_tree_walker
{
public:
    // For "<a>x<b>y</b>z</a>" the walk joins "xyz". A null element has no children, so it gives
    // empty text, which `ReadBinary` and `GetBinaryCapacity` rely on.
    explicit CElementText(pugi::xml_node element)
    {
        const pugi::xml_node first = element.first_child();
        if (IsText(first) && !first.next_sibling())
        {
            m_pLoneText = first.value();
        }
        else
        {
            element.traverse(*this);
        }
    }

    // The view points into the tree or into this object. It must not be used after the object is
    // gone, which is why callers that need it for more than one expression give the object a name.
    operator std::string_view() const { return m_pLoneText ? m_pLoneText : m_strJoined.c_str(); }

private:
    static bool IsText(pugi::xml_node node)
    {
        return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    }

    bool for_each(pugi::xml_node& node) override
    {
        // Elements add nothing themselves, but the walk goes on into them and meets their text as
        // nodes of its own.
        m_strJoined += IsText(node) ? node.value() : "";
        return true;
    }

    const char* m_pLoneText = nullptr;
    std::string m_strJoined;
};

const char* BoolText(bool value)
{
    return value ? "true" : "false";
}

/// The text of a number without white space or a leading "+", as `from_chars` takes it.
std::string_view NumberText(std::string_view text)
{
    text = Trimmed(text);
    return text.starts_with('+') ? text.substr(1) : text;
}

/// A whole number beyond 32 bits is clamped to the nearest one, and counted in `damaged`.
int IntFrom(std::string_view text, size_t& damaged)
{
    // The strict parse settles the usual case; what follows only sorts out why a text was refused.
    if (const auto value = ParseStrictInt(text))
    {
        return *value;
    }
    text = NumberText(text);
    int64_t wide = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
    // Text with anything left over, such as "12abc", and empty text are not numbers: they read as
    // 0 and are not counted. An overflow still consumes all its digits, so it passes this test.
    if (end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
    {
        return 0;
    }
    ++damaged;
    if (error == std::errc::result_out_of_range)
    {
        // Here the number did not fit even 64 bits and `wide` was not set, so the sign in the text
        // decides which limit applies.
        return text.starts_with('-') ? INT_MIN : INT_MAX;
    }
    // "3000000000" fits 64 bits and becomes 2147483647.
    return static_cast<int>(std::clamp<int64_t>(wide, INT_MIN, INT_MAX));
}

/// A real that is a NaN, infinite or beyond the range of `TReal` is refused for `fallback`, and
/// counted in `damaged`: no limit would make sense of it for a value that has none of its own.
template <typename TReal>
TReal RealFrom(std::string_view text, TReal fallback, size_t& damaged)
{
    std::optional<TReal> value;
    if constexpr (std::is_same_v<TReal, float>)
    {
        value = ParseStrictFloat(text);
    }
    else
    {
        value = ParseStrictDouble(text);
    }
    if (value)
    {
        return *value;
    }
    text = NumberText(text);
    double wide = 0.0;
    // The second parse is always in double, even for a float. For a float, "1e39" therefore
    // succeeds here and falls through to the fallback as damaged, and so do "nan" and "inf", which
    // `from_chars` accepts.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), wide);
    if (end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
    {
        return 0;
    }
    // `from_chars` reports the same error for too large and too small, so the sign of the exponent
    // tells them apart. "1e-400" reads as 0 and is not counted, while "1e400" is damaged.
    const bool tiny = error == std::errc::result_out_of_range &&
                      (text.find("e-") != text.npos || text.find("E-") != text.npos);
    if (tiny)
    {
        return 0;
    }
    ++damaged;
    return fallback;
}

bool BoolFrom(std::string_view text)
{
    return EqualsNoCase(text, "true");
}

} // namespace

bool KivXMLInterface::FirstChild()
{
    // Deferred parts have to become elements before the first child is looked up, or the cursor
    // would pass over their placeholders.
    return m_pDocument->MoveTo(ElementFrom(m_pDocument->Opened().first_child()));
}

bool KivXMLInterface::NextSibling()
{
    // Nothing is expanded here: a cursor that came down by `FirstChild` or `FindChild` finds its
    // siblings already made by that move.
    return m_pDocument->MoveTo(ElementFrom(m_pDocument->m_cCurrent.next_sibling()));
}

bool KivXMLInterface::FindChild(KivXMLName name)
{
    return m_pDocument->MoveTo(m_pDocument->Opened().child(name.m_pName));
}

bool KivXMLInterface::Parent()
{
    const pugi::xml_node parent = m_pDocument->m_cCurrent.parent();
    // The first test stops the cursor at the root of a sub-tree, whose parent is an ordinary
    // element. The type test refuses the document node, which is the parent of the outermost
    // element.
    return m_pDocument->m_cCurrent != m_pDocument->Top() && parent.type() == pugi::node_element &&
           m_pDocument->MoveTo(parent);
}

bool KivXMLInterface::GoToRoot()
{
    return m_pDocument->MoveTo(m_pDocument->Top());
}

void KivXMLInterface::BeginSubtree()
{
    // Since a second call is ignored, the first `EndSubtree` lifts the limit, however many calls
    // came before it.
    if (!m_pDocument->m_cSubtreeRoot)
    {
        m_pDocument->m_cSubtreeRoot = m_pDocument->m_cCurrent;
    }
}

void KivXMLInterface::EndSubtree()
{
    // The move has to come before the reset, which forgets the node. Without a sub-tree the node
    // is null, and the cursor stays where it is.
    m_pDocument->MoveTo(m_pDocument->m_cSubtreeRoot);
    m_pDocument->m_cSubtreeRoot = {};
}

std::string KivXMLInterface::GetNodeName() const
{
    return m_pDocument->m_cCurrent.name();
}

std::string KivXMLInterface::GetRootName() const
{
    return m_pDocument->Top().name();
}

std::string KivXMLInterface::GetText() const
{
    return std::string(CElementText(m_pDocument->m_cCurrent));
}

std::string KivXMLInterface::GetBoundedText(size_t mostBytes)
{
    const CElementText element(m_pDocument->m_cCurrent);
    return CopyBounded(element, mostBytes, {});
}

std::string KivXMLInterface::CopyBounded(std::string_view text, size_t mostBytes,
                                         std::string_view fallback)
{
    // The limit counts bytes of UTF-8, not characters, and is inclusive: with a limit of 4, "abcd"
    // is copied and "abcde" gives the fallback.
    if (text.size() > mostBytes)
    {
        NoteDamagedNumber();
        return std::string(fallback);
    }
    return std::string(text);
}

bool KivXMLInterface::BeginChild(KivXMLName name)
{
    // On an empty interface the append gives a null node, so `MoveTo` answers false and the cursor
    // does not change.
    return m_pDocument->MoveTo(m_pDocument->m_cCurrent.append_child(name.m_pName));
}

bool KivXMLInterface::AddChild(KivXMLName name)
{
    return WriteString(name, {});
}

bool KivXMLInterface::WriteInt(KivXMLName name, int value)
{
    return WriteString(name, std::to_string(value));
}

bool KivXMLInterface::WriteFloat(KivXMLName name, float value)
{
    // Widening adds digits, as 0.1f becomes 0.10000000149, but the six digits that are kept still
    // give "0.1".
    return WriteDouble(name, value);
}

bool KivXMLInterface::WriteDouble(KivXMLName name, double value)
{
    return WriteString(name, FormatGeneral(value));
}

bool KivXMLInterface::WriteBool(KivXMLName name, bool value)
{
    return WriteString(name, BoolText(value));
}

bool KivXMLInterface::WriteString(KivXMLName name, std::string_view text)
{
    pugi::xml_node element = m_pDocument->m_cCurrent.append_child(name.m_pName);
    // Empty text adds no text node, so the element stays without children; this is also how
    // `AddChild` makes its element.
    return element && (text.empty() || element.text().set(text.data(), text.size()));
}

bool KivXMLInterface::WriteBinary(KivXMLName name, const void* bytes, size_t length)
{
    return WriteString(name, Base64Encode(bytes, length));
}

bool KivXMLInterface::WriteDeferred(size_t expectedSize, MarkupWriter writer)
{
    // The cursor does not move, and the writer runs later, perhaps on another thread and at the
    // same time as other writers. It may also run more than once, as each save calls it again
    // until its placeholder is expanded.
    return m_pDocument->m_cDeferred.Add(m_pDocument->m_cCurrent, expectedSize, std::move(writer));
}

int KivXMLInterface::ReadInt(KivXMLName name, int fallback) const
{
    // Although the method is const, this may add elements to the tree, and the conversion below
    // may raise the damage count. Two threads must therefore not read the same document at once.
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    return child ? IntFrom(CElementText(child), m_pDocument->m_uiDamagedNumbers) : fallback;
}

float KivXMLInterface::ReadFloat(KivXMLName name, float fallback) const
{
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    return child ? RealFrom(CElementText(child), fallback, m_pDocument->m_uiDamagedNumbers)
                 : fallback;
}

double KivXMLInterface::ReadDouble(KivXMLName name, double fallback) const
{
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    return child ? RealFrom(CElementText(child), fallback, m_pDocument->m_uiDamagedNumbers)
                 : fallback;
}

size_t KivXMLInterface::CountDamagedNumbers() const
{
    return m_pDocument->m_uiDamagedNumbers;
}

void KivXMLInterface::NoteDamagedNumber()
{
    ++m_pDocument->m_uiDamagedNumbers;
}

bool KivXMLInterface::ReadBool(KivXMLName name, bool fallback) const
{
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    return child ? BoolFrom(CElementText(child)) : fallback;
}

std::string KivXMLInterface::ReadString(KivXMLName name, std::string_view fallback) const
{
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    return child ? std::string(CElementText(child)) : std::string(fallback);
}

std::string KivXMLInterface::ReadBoundedString(KivXMLName name, size_t mostBytes,
                                               std::string_view fallback)
{
    const pugi::xml_node child = m_pDocument->Opened().child(name.m_pName);
    if (!child)
    {
        return std::string(fallback);
    }
    const CElementText element(child);
    return CopyBounded(element, mostBytes, fallback);
}

bool KivXMLInterface::ReadBinary(KivXMLName name, void* buffer, size_t length) const
{
    const CElementText element(m_pDocument->Opened().child(name.m_pName));
    const std::string_view text = element;
    // A missing element and an empty one look the same here, as both give empty text; the buffer
    // is then not touched.
    return !text.empty() && Base64Decode(text, buffer, length);
}

size_t KivXMLInterface::GetBinaryCapacity(KivXMLName name) const
{
    return Base64Capacity(CElementText(m_pDocument->Opened().child(name.m_pName)));
}

bool KivXMLInterface::SetIntAttribute(KivXMLName name, int value)
{
    return SetStringAttribute(name, std::to_string(value));
}

bool KivXMLInterface::SetFloatAttribute(KivXMLName name, float value)
{
    return SetStringAttribute(name, FormatGeneral(value));
}

bool KivXMLInterface::SetBoolAttribute(KivXMLName name, bool value)
{
    return SetStringAttribute(name, BoolText(value));
}

bool KivXMLInterface::SetStringAttribute(KivXMLName name, const std::string& text)
{
    pugi::xml_node element = m_pDocument->m_cCurrent;
    // The lookup comes first because appending alone would leave two attributes of the same name.
    // Without an element both attempts give null, and `set_value` answers false.
    pugi::xml_attribute attribute = element.attribute(name.m_pName);
    if (!attribute)
    {
        attribute = element.append_attribute(name.m_pName);
    }
    return attribute.set_value(text.c_str());
}

int KivXMLInterface::ReadIntAttribute(KivXMLName name, int fallback) const
{
    // Attributes belong to the current element itself, so no deferred children have to be made
    // first.
    const pugi::xml_attribute attribute = m_pDocument->m_cCurrent.attribute(name.m_pName);
    return attribute ? IntFrom(attribute.value(), m_pDocument->m_uiDamagedNumbers) : fallback;
}

float KivXMLInterface::ReadFloatAttribute(KivXMLName name, float fallback) const
{
    const pugi::xml_attribute attribute = m_pDocument->m_cCurrent.attribute(name.m_pName);
    if (attribute)
    {
        return RealFrom(attribute.value(), RoundToGeneral(fallback),
                        m_pDocument->m_uiDamagedNumbers);
    }
    // A caller's default of 0.1234567f comes back as about 0.123457 when the attribute is missing,
    // but unrounded when there is no document at all.
    return IsValid() ? RoundToGeneral(fallback) : fallback;
}

bool KivXMLInterface::ReadBoolAttribute(KivXMLName name, bool fallback) const
{
    const pugi::xml_attribute attribute = m_pDocument->m_cCurrent.attribute(name.m_pName);
    return attribute ? BoolFrom(attribute.value()) : fallback;
}

std::string KivXMLInterface::ReadStringAttribute(KivXMLName name, std::string_view fallback) const
{
    const pugi::xml_attribute attribute = m_pDocument->m_cCurrent.attribute(name.m_pName);
    return std::string(attribute ? attribute.value() : fallback);
}

std::string KivXMLInterface::ReadBoundedStringAttribute(KivXMLName name, size_t mostBytes,
                                                        std::string_view fallback)
{
    const pugi::xml_attribute attribute = m_pDocument->m_cCurrent.attribute(name.m_pName);
    if (!attribute)
    {
        return std::string(fallback);
    }
    return CopyBounded(attribute.value(), mostBytes, fallback);
}
