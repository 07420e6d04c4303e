// KivXMLInterface: whole documents, in files and in buffers.

#include "core/KivAtomicFile.h"
#include "core/KivPrint.h"
#include "xml/KivCompression.h"
#include "xml/KivXMLDocument.h"

namespace
{

/// Some files carry other data behind the document, after one byte and this text.
constexpr std::string_view c_strTrailerMarker = "QRT 06.0.0";

/// A buffer starts with the length of its text, high byte first.
constexpr size_t c_uiBufferHeaderSize = 4;

// Even with an empty indent pugixml starts a new line for each element, so `WritePart` finds
// nothing to repeat and lets the part write straight into the job's markup.
constexpr const char* c_pPlainIndent = "";
constexpr const char* c_pCompressedIndent = " ";

/// Values come back as they were written: carriage returns stay, and so does a blank text.
constexpr unsigned c_uiParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

/// Streams the document's text into `sink`, and answers its length.
template <typename TSink>
size_t Serialize(const pugi::xml_document& tree, const KivXMLDeferred& deferred, const char* indent,
                 TSink& sink)
{
    // This counts the text before compression, which is the length that `SaveToBuffer` stores in
    // its header.
    size_t length = 0;
    deferred.Save(tree, indent,
                  [&](std::string_view text)
                  {
                      sink.Write(text);
                      length += text.size();
                  });
    return length;
}

bool SerializeAsGzip(const pugi::xml_document& tree, const KivXMLDeferred& deferred,
                     KivAtomicFile& file)
{
    KivDeflater deflater(KivDeflater::EFormat::Gzip,
                         [&file](std::string_view bytes) { file.Write(bytes); });
    Serialize(tree, deferred, c_pCompressedIndent, deflater);
    // Only this call ends the gzip stream and reports earlier failures, so it must come before the
    // file is committed.
    return deflater.Finish();
}

} // namespace

KivXMLInterface::KivXMLInterface() : m_pDocument(std::make_unique<SDocument>()) {}

KivXMLInterface::~KivXMLInterface() = default;

void KivXMLInterface::New(KivXMLName root, const std::string& comment)
{
    // Starting afresh also drops deferred parts, the sub-tree limit and the damage count of the
    // previous document.
    Clear();
    pugi::xml_document& tree = m_pDocument->m_cTree;
    if (!comment.empty())
    {
        // The comment is a sibling in front of the root, so the cursor, which starts on the root,
        // never meets it as a child.
        tree.append_child(pugi::node_comment).set_value(comment.c_str());
    }
    m_pDocument->m_cRoot = m_pDocument->m_cCurrent = tree.append_child(root.m_pName);
}

void KivXMLInterface::Clear()
{
    m_pDocument = std::make_unique<SDocument>();
}

bool KivXMLInterface::IsValid() const
{
    // `MoveTo` never stores a null element, so the cursor is null only while there is no document.
    return !m_pDocument->m_cCurrent.empty();
}

const std::string& KivXMLInterface::GetError() const
{
    return m_strError;
}

bool KivXMLInterface::Save(const std::string& path, bool compress)
{
    if (!IsValid())
    {
        return Fail("There is no document");
    }

    KivAtomicFile file(path);
    if (!compress)
    {
        Serialize(m_pDocument->m_cTree, m_pDocument->m_cDeferred, c_pPlainIndent, file);
    }
    else if (!SerializeAsGzip(m_pDocument->m_cTree, m_pDocument->m_cDeferred, file))
    {
        // Leaving here skips `Commit`, so the compressed data written so far does not become the
        // saved file.
        return Fail("The document could not be compressed");
    }
    return file.Commit() || Fail(file.GetError());
}

bool KivXMLInterface::Load(const std::string& path)
{
    Clear();
    std::optional<std::string> text = ReadPlainOrGzipFile(path, m_strError);
    if (!text)
    {
        return false;
    }

    // The marker may just as well be part of a name, so the whole text is tried first.
    const size_t marker = text->rfind(c_strTrailerMarker);
    if (Parse(std::move(*text)))
    {
        return true;
    }
    // When the marker is missing, the error from `Parse` stands. A marker at 0 has no byte before
    // it, and `marker - 1` below would wrap around.
    if (marker == std::string::npos || marker == 0)
    {
        return false;
    }

    // Parsing in place has used the text up.
    text = ReadPlainOrGzipFile(path, m_strError);
    if (!text)
    {
        return false;
    }
    // With the marker at 100, the first 99 bytes stay; the single byte in front of the marker goes
    // as well.
    text->resize(marker - 1);
    return Parse(std::move(*text));
}

std::vector<uint8_t> KivXMLInterface::SaveToBuffer() const
{
    std::vector<uint8_t> buffer(c_uiBufferHeaderSize);
    if (!IsValid())
    {
        // Without a document the result is a bare header of four zero bytes, which
        // `LoadFromBuffer` refuses because nothing follows it. A failure gives an empty buffer
        // instead.
        return buffer;
    }

    KivDeflater deflater(KivDeflater::EFormat::Zlib, [&buffer](std::string_view bytes)
                         { buffer.insert(buffer.end(), bytes.begin(), bytes.end()); });
    const size_t length =
        Serialize(m_pDocument->m_cTree, m_pDocument->m_cDeferred, c_pCompressedIndent, deflater);
    // The header has room for 32 bits only, so a longer text cannot be described and the result is
    // empty.
    if (!deflater.Finish() || length > UINT32_MAX)
    {
        return {};
    }

    for (size_t i = 0; i < c_uiBufferHeaderSize; ++i)
    {
        // The header was reserved at the start and is filled in now that the length is known. A
        // length of 70,000 is stored as 0, 1, 17, 112.
        buffer[i] = static_cast<uint8_t>(length >> (8 * (c_uiBufferHeaderSize - 1 - i)));
    }
    buffer.shrink_to_fit();
    return buffer;
}

bool KivXMLInterface::LoadFromBuffer(std::span<const uint8_t> buffer)
{
    Clear();
    if (buffer.size() <= c_uiBufferHeaderSize)
    {
        return Fail("There is no document");
    }

    size_t length = 0;
    for (const uint8_t byte : buffer.first(c_uiBufferHeaderSize))
    {
        // The bytes 0, 1, 17, 112 build up as 0, 1, 273 and 70,000.
        length = (length << 8) | byte;
    }
    std::optional<std::string> text = Inflate(buffer.subspan(c_uiBufferHeaderSize), length);
    return text ? Parse(std::move(*text)) : Fail("The compressed data is damaged");
}

bool KivXMLInterface::Parse(std::string text)
{
    SDocument& document = *m_pDocument;
    // The text moves into the document before it is parsed, because the nodes will point into it
    // for as long as the tree lives.
    document.m_strSource = std::move(text);
    const pugi::xml_parse_result result = document.m_cTree.load_buffer_inplace(
        document.m_strSource.data(), document.m_strSource.size(), c_uiParseOptions,
        pugi::encoding_utf8);
    if (!result)
    {
        // This drops a tree that may be half built and leaves `document` dangling, so only
        // `result`, which is a copy, may be used after it.
        Clear();
        return Fail(KivFormat("%s at byte %td", result.description(), result.offset));
    }
    // Taking the document element passes over comments in front of the root.
    document.m_cRoot = document.m_cCurrent = document.m_cTree.document_element();
    return true;
}

bool KivXMLInterface::Fail(std::string error)
{
    m_strError = std::move(error);
    // The constant false lets callers set the message and return in one expression, as in
    // `file.Commit() || Fail(...)`.
    return false;
}
