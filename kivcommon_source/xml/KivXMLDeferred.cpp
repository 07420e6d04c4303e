/*
 * Keeps parts of an XML document as functions and makes their markup only when it is needed. Each
 * part leaves a numbered processing instruction in the tree, and the number is its index in the
 * shared list of parts. A reader gets real elements through `Expand`, for the children of one
 * parent at a time. `Save` prints the tree with its placeholders, cuts that text into jobs and
 * lets threads fill in the parts, while the sink receives the jobs in document order.
 */
#include "xml/KivXMLDeferred.h"

#include "core/KivNumberText.h"

#include <utility>

namespace
{

// A "<" in a text or an attribute is escaped, so no value can be mistaken for a placeholder.
constexpr const char* c_strPlaceholderName = "deferred";
// pugixml prints a processing instruction as "<?", name, space, value and "?>", so this must
// change together with `c_strPlaceholderName`.
constexpr std::string_view c_strPlaceholderStart = "<?deferred ";
constexpr std::string_view c_strPlaceholderEnd = "?>";

/// About how many bytes a thread makes before it waits for its turn to write.
constexpr size_t c_uiJobSize = 1 << 20;

void Print(const pugi::xml_document& tree, const char* indent, const KivXMLDeferred::Sink& sink)
{
    struct SWriter : pugi::xml_writer
    {
        explicit SWriter(const KivXMLDeferred::Sink& sink) : m_fnSink(sink) {}

        void write(const void* data, size_t size) override
        {
            m_fnSink(std::string_view(static_cast<const char*>(data), size));
        }

        const KivXMLDeferred::Sink& m_fnSink;
    };

    SWriter writer(sink);
    tree.save(writer, indent, pugi::format_indent | pugi::format_no_declaration,
              pugi::encoding_utf8);
}

} // namespace

bool KivXMLDeferred::Add(pugi::xml_node parent, size_t expectedSize,
                         KivXMLInterface::MarkupWriter writer)
{
    pugi::xml_node placeholder = parent.append_child(pugi::node_pi);
    if (!placeholder)
    {
        return false;
    }
    placeholder.set_name(c_strPlaceholderName);
    // The size before the push is the index the part is about to get, so the first is number 0.
    // `Expand` leaves the list as it is, since removing a part would shift the indices that other
    // placeholders hold.
    placeholder.set_value(std::to_string(m_vParts.size()).c_str());
    m_vParts.push_back({expectedSize, std::move(writer)});
    return true;
}

pugi::xml_node KivXMLDeferred::Expand(pugi::xml_node parent) const
{
    for (pugi::xml_node next = m_vParts.empty() ? pugi::xml_node() : parent.first_child(); next;)
    {
        // The successor is taken before the child can be removed. New elements go in front of the
        // child, so the walk does not visit them.
        const pugi::xml_node child = std::exchange(next, next.next_sibling());
        if (child.type() != pugi::node_pi)
        {
            continue;
        }

        std::string markup;
        m_vParts[*ParseStrictInt(child.value())].m_fnWrite(markup);
        pugi::xml_document elements;
        // These nodes point into `markup`, which is declared first and so outlives them; the real
        // tree gets copies.
        elements.load_buffer_inplace(markup.data(), markup.size());
        for (const pugi::xml_node element : elements)
        {
            parent.insert_copy_before(element, child);
        }
        parent.remove_child(child);
    }
    return parent;
}

/// Passes on, in order, the stretches of plain text and the parts whose places lie between them.
template <typename TText, typename TPart>
void KivXMLDeferred::Scan(std::string_view outline, TText onText, TPart onPart) const
{
    for (size_t start; (start = outline.find(c_strPlaceholderStart)) != outline.npos;)
    {
        const size_t number = start + c_strPlaceholderStart.size();
        // In "<?deferred 12?>" the number runs from 11 up to 13, which names part 12, and the
        // search goes on at 15.
        const size_t end = outline.find(c_strPlaceholderEnd, number);
        const SPart& part = m_vParts[*ParseStrictInt(outline.substr(number, end - number))];

        // The text must go first, because `WritePart` reads the indentation off the end of it.
        onText(outline.substr(0, start));
        outline.remove_prefix(end + c_strPlaceholderEnd.size());
        onPart(part, outline.data());
    }
    onText(outline);
}

std::vector<std::string_view> KivXMLDeferred::SplitIntoJobs(std::string_view outline) const
{
    std::vector<std::string_view> jobs;
    const char* jobStart = outline.data();
    size_t jobSize = 0;
    Scan(
        outline, [&](std::string_view text) { jobSize += text.size(); },
        [&](const SPart& part, const char* behind)
        {
            jobSize += part.m_uiExpectedSize;
            if (jobSize >= c_uiJobSize)
            {
                // The cut falls right behind a placeholder, so none is ever split. With three
                // parts of 400,000 expected bytes, the sum passes 1,048,576 at the third, and all
                // three form one job.
                jobs.emplace_back(std::exchange(jobStart, behind), behind);
                jobSize = 0;
            }
        });
    jobs.emplace_back(jobStart, outline.data() + outline.size());
    return jobs;
}

void KivXMLDeferred::WritePart(const SPart& part, std::string& markup)
{
    // The place holder stands at the start of its line, after the indentation of its depth; every
    // further element of the part starts its line with the same.
    const size_t lineStart = markup.rfind('\n') + 1;
    if (lineStart == markup.size())
    {
        part.m_fnWrite(markup);
        return;
    }

    const std::string indentation = markup.substr(lineStart);
    std::string elements;
    part.m_fnWrite(elements);
    for (size_t start = 0;;)
    {
        const size_t end = elements.find('\n', start);
        // With an indentation of two spaces, "<a/>\n<b/>" adds "<a/>\n", then the spaces, then
        // "<b/>"; the first element uses the indentation already there.
        markup.append(elements, start, end == elements.npos ? end : end + 1 - start);
        if (end == elements.npos)
        {
            break;
        }
        markup += indentation;
        start = end + 1;
    }
}

void KivXMLDeferred::Save(const pugi::xml_document& tree, const char* indent,
                          const Sink& sink) const
{
    if (m_vParts.empty())
    {
        Print(tree, indent, sink);
        return;
    }

    std::string outline;
    // pugixml delivers its output in chunks that may cut through a placeholder, so the outline is
    // collected whole before it is searched.
    Print(tree, indent, [&](std::string_view text) { outline += text; });
    const std::vector<std::string_view> jobs = SplitIntoJobs(outline);

#pragma omp parallel if (jobs.size() > 1)
    {
        std::string markup;
#pragma omp for ordered schedule(dynamic)
        for (size_t job = 0; job < jobs.size(); ++job)
        {
            markup.clear();
            Scan(
                jobs[job], [&](std::string_view text) { markup += text; },
                [&](const SPart& part, const char*) { WritePart(part, markup); });
#pragma omp ordered
            // A thread with a finished job waits here for its turn, so each holds the markup of
            // one job at most.
            sink(markup);
        }
    }
}
