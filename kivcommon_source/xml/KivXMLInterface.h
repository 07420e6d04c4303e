#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The name of an element or attribute, borrowed from a literal or a string for one call.
struct KivXMLName
{
    KivXMLName(const char* name) : m_pName(name) {}
    KivXMLName(const std::string& name) : m_pName(name.c_str()) {}

    const char* m_pName;
};

/// A cursor over an XML document; `KivMasterXMLInterface` is the class to construct.
///
/// Values are child elements or attributes of the current element. A read takes the first child of
/// the name and answers `fallback` when there is none; text that is not a number reads as 0. A
/// whole number beyond 32 bits reads as the nearest one; a real that is infinite, beyond the range
/// of its type or a NaN reads as `fallback`. Reals keep six
/// significant digits, all text is UTF-8, and nothing follows the locale.
///
/// Without a document, every move and write answers false and every read its fallback. A move that
/// answers false leaves the cursor where it was. Nothing is printed.
class KivXMLInterface
{
public:
    virtual ~KivXMLInterface();

    KivXMLInterface(const KivXMLInterface&) = delete;
    KivXMLInterface& operator=(const KivXMLInterface&) = delete;

    // The document. After `New` or a load the cursor is on the root; a failed load leaves none.

    void New(KivXMLName root, const std::string& comment = {});
    void Clear();
    bool IsValid() const;

    /// Replaces the file atomically, with gzip data or plain text.
    [[nodiscard]] bool Save(const std::string& path, bool compress);

    /// Reads either form.
    [[nodiscard]] bool Load(const std::string& path);

    /// Why the last `Save` or load failed, for the caller's message.
    const std::string& GetError() const;

    /// The document in compressed form, as undo snapshots keep it.
    std::vector<uint8_t> SaveToBuffer() const;
    [[nodiscard]] bool LoadFromBuffer(std::span<const uint8_t> buffer);

    // Moving

    bool FirstChild();
    bool NextSibling();
    bool FindChild(KivXMLName name);
    bool Parent();
    bool GoToRoot();

    /// Calls `visit` with the cursor on each child of that name, where `visit` must leave it.
    template <typename TVisit>
    void ForEachChild(std::string_view name, TVisit&& visit);

    /// Makes the current element the root, which an object's reader or writer cannot climb above.
    /// Sub-trees do not nest: a second call does nothing.
    void BeginSubtree();

    /// Puts the cursor back on the sub-tree's root and lifts the limit.
    void EndSubtree();

    std::string GetNodeName() const;
    std::string GetRootName() const;

    /// All text below the current element, joined.
    std::string GetText() const;
    /// The same, or nothing when it is longer than `mostBytes`, which counts as a damaged number.
    std::string GetBoundedText(size_t mostBytes);

    // Writing. Each of these appends a new element; only `BeginChild` moves into it.

    bool BeginChild(KivXMLName name);
    bool AddChild(KivXMLName name);
    bool WriteInt(KivXMLName name, int value);
    bool WriteFloat(KivXMLName name, float value);
    bool WriteDouble(KivXMLName name, double value);
    bool WriteBool(KivXMLName name, bool value);
    bool WriteString(KivXMLName name, std::string_view text);
    bool WriteBinary(KivXMLName name, const void* bytes, size_t length);

    /// Appends whole elements, as markup, to the string it is given. It owns all that it reads.
    /// The elements are separated by a line end, and the last is followed by none, so that a saved
    /// document reads as if they had been written one by one.
    using MarkupWriter = std::function<void(std::string&)>;

    /// Appends elements whose markup is made only when needed: on all cores while the document is
    /// saved, so that bulk data is never in memory as text, or when a reader looks for them.
    /// `expectedSize`, in bytes, balances the work.
    bool WriteDeferred(size_t expectedSize, MarkupWriter writer);

    // Reading children

    int ReadInt(KivXMLName name, int fallback = 0) const;
    float ReadFloat(KivXMLName name, float fallback = 0.0f) const;
    double ReadDouble(KivXMLName name, double fallback = 0.0) const;
    bool ReadBool(KivXMLName name, bool fallback = false) const;
    std::string ReadString(KivXMLName name, std::string_view fallback = {}) const;

    /// The same for text that is of no use beyond `mostBytes`: longer text is never copied, gives
    /// the fallback and counts as a damaged value.
    std::string ReadBoundedString(KivXMLName name, size_t mostBytes,
                                  std::string_view fallback = {});

    /// False when the element is missing or empty, or `Base64Decode` refuses its text.
    bool ReadBinary(KivXMLName name, void* buffer, size_t length) const;

    /// How many bytes `ReadBinary` can get at most. Check a count from a file against this before
    /// allocating for it.
    size_t GetBinaryCapacity(KivXMLName name) const;

    // Attributes. Setting one replaces any of the same name.

    bool SetIntAttribute(KivXMLName name, int value);
    bool SetFloatAttribute(KivXMLName name, float value);
    bool SetBoolAttribute(KivXMLName name, bool value);
    bool SetStringAttribute(KivXMLName name, const std::string& text);

    int ReadIntAttribute(KivXMLName name, int fallback = 0) const;

    /// The fallback too is rounded to six digits, as if it had been stored.
    float ReadFloatAttribute(KivXMLName name, float fallback = 0.0f) const;
    bool ReadBoolAttribute(KivXMLName name, bool fallback = false) const;
    std::string ReadStringAttribute(KivXMLName name, std::string_view fallback = {}) const;

    /// The same for an attribute of no use beyond `mostBytes`: a longer one is never copied,
    /// gives the fallback and counts as a damaged value.
    std::string ReadBoundedStringAttribute(KivXMLName name, size_t mostBytes,
                                           std::string_view fallback = {});

    /// How many numbers read since the last load were clamped into range or refused for the
    /// fallback. A reader that clamps a value to limits of its own counts it with
    /// `NoteDamagedNumber`, so that one message can tell of them all.
    size_t CountDamagedNumbers() const;
    void NoteDamagedNumber();

    /// Set by the document's owner to tell writers to leave out what can be computed again.
    bool m_bSmartSave = false;

protected:
    KivXMLInterface();

private:
    struct SDocument;

    bool Parse(std::string text);
    bool Fail(std::string error);
    /// `text` copied, unless it is longer than `mostBytes`: then the fallback, and a damaged value.
    std::string CopyBounded(std::string_view text, size_t mostBytes, std::string_view fallback);

    std::unique_ptr<SDocument> m_pDocument;
    std::string m_strError;
};

template <typename TVisit>
void KivXMLInterface::ForEachChild(std::string_view name, TVisit&& visit)
{
    if (!FirstChild())
    {
        return;
    }
    do
    {
        if (GetNodeName() == name)
        {
            visit();
        }
    } while (NextSibling());
    Parent();
}
