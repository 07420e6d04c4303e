#pragma once

// Private to the XML interface.

#include "xml/KivXMLInterface.h"

#include <pugixml.hpp>

/// The parts of a document whose markup has yet to be made. In the tree, a numbered processing
/// instruction holds the place of each.
class KivXMLDeferred
{
public:
    using Sink = std::function<void(std::string_view)>;

    bool Add(pugi::xml_node parent, size_t expectedSize, KivXMLInterface::MarkupWriter writer);

    /// Puts real elements in the places that are held among the children. Answers `parent`.
    pugi::xml_node Expand(pugi::xml_node parent) const;

    /// Streams the text of the whole document. `sink` is called in order, by one thread at a time.
    void Save(const pugi::xml_document& tree, const char* indent, const Sink& sink) const;

private:
    struct SPart
    {
        size_t m_uiExpectedSize;
        KivXMLInterface::MarkupWriter m_fnWrite;
    };

    static void WritePart(const SPart& part, std::string& markup);

    std::vector<std::string_view> SplitIntoJobs(std::string_view outline) const;

    template <typename TText, typename TPart>
    void Scan(std::string_view outline, TText onText, TPart onPart) const;

    std::vector<SPart> m_vParts;
};
