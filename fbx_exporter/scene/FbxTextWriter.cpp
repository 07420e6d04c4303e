/*
 * Turns a tree of records into FBX text and hands it to the given file in portions. Encode walks
 * the children of the root, WriteRecord recurses below them, and std::visit picks the WriteValue
 * overload for the type a value holds. They append to m_strText, which NewLine passes on once it
 * has grown large and Encode passes on at the end. m_uiDepth is the shared indentation, so an
 * OpenBlock needs its CloseBlock.
 */
#include "fbx_exporter/scene/FbxRecord.h"

#include "core/KivAtomicFile.h"
#include "core/KivNumberText.h"

#include <utility>

namespace
{
constexpr size_t c_uiFlushSize = 1 << 20;
constexpr size_t c_uiNumbersPerLine = 48;

class CTextEncoder
{
public:
    CTextEncoder(EFbxVersion version, KivAtomicFile& file) : m_eVersion(version), m_cFile(file) {}

    void Encode(const SFbxRecord& root)
    {
        m_strText = m_eVersion == EFbxVersion::Fbx7 ? "; FBX 7.4.0 project file\n"
                                                    : "; FBX 6.1.0 project file\n";
        for (const SFbxRecord& record : root.m_vChildren)
        {
            // The break before a record and the one after it together leave a blank line between
            // neighbours. The root's own keyword and values are not written.
            NewLine();
            WriteRecord(record);
            NewLine();
        }
        m_cFile.Write(m_strText);
    }

private:
    void NewLine()
    {
        // The size is tested only at line breaks, so a portion can exceed 1 MiB by the length of a
        // line.
        if (m_strText.size() > c_uiFlushSize)
        {
            m_cFile.Write(m_strText);
            m_strText.clear();
        }
        m_strText.append(1, '\n').append(m_uiDepth, '\t');
    }

    void OpenBlock()
    {
        m_strText += " {";
        ++m_uiDepth;
    }

    void CloseBlock()
    {
        // Lowered before the line break, so that the brace lines up with the line that opened the
        // block.
        --m_uiDepth;
        NewLine();
        m_strText += '}';
    }

    void WriteRecord(const SFbxRecord& record)
    {
        m_strText.append(record.m_strKeyword).append(": ");
        const char* separator = "";
        for (const FbxValue& value : record.m_vValues)
        {
            // Yields nothing before the first value and a comma before each later one.
            m_strText += std::exchange(separator, ", ");
            std::visit([this](const auto& typed) { WriteValue(typed); }, value);
        }

        if (record.HasBlock())
        {
            OpenBlock();
            for (const SFbxRecord& child : record.m_vChildren)
            {
                NewLine();
                WriteRecord(child);
            }
            CloseBlock();
        }
    }

    void WriteValue(char value) { m_strText += value; }
    void WriteValue(int32_t value) { AppendInt(m_strText, value); }
    void WriteValue(int64_t value) { AppendInt(m_strText, value); }
    void WriteValue(float value) { AppendExact(m_strText, value); }
    void WriteValue(double value) { AppendExact(m_strText, value); }
    // Raw bytes appear as an empty pair of quotes; their content is left out.
    void WriteValue(const SFbxBytes&) { m_strText += "\"\""; }

    void WriteValue(const SFbxObjectName& name)
    {
        WriteValue(std::string(name.m_strClass) + "::" + name.m_strName);
    }

    void WriteValue(const std::string& text)
    {
        m_strText += '"';
        for (const char character : text)
        {
            switch (character)
            {
            case '"':
                m_strText += "&quot;";
                break;
            case '\n':
                m_strText += "&lf;";
                break;
            case '\r':
                m_strText += "&cr;";
                break;
            default:
                m_strText += character;
            }
        }
        m_strText += '"';
    }

    template <typename T>
    void WriteValue(const SFbxArray<T>& array)
    {
        if (m_eVersion == EFbxVersion::Fbx6)
        {
            WriteNumbers(array.m_vValues);
            return;
        }

        // The numbers 1, 2 and 3 become "*3 {", then "a: 1,2,3" one tab deeper, then "}". Version
        // 6 has the bare list right after the keyword instead.
        m_strText.append("*").append(std::to_string(array.m_vValues.size()));
        OpenBlock();
        NewLine();
        m_strText += "a: ";
        WriteNumbers(array.m_vValues);
        CloseBlock();
    }

    template <typename T>
    void WriteNumbers(std::span<const T> values)
    {
        for (size_t index = 0; index < values.size(); ++index)
        {
            if (index > 0)
            {
                m_strText += ',';
                // The comma stays on the old line: the value at index 48 is the first of the
                // second line.
                if (index % c_uiNumbersPerLine == 0)
                {
                    NewLine();
                }
            }
            WriteValue(values[index]);
        }
    }

    EFbxVersion m_eVersion;
    KivAtomicFile& m_cFile;
    std::string m_strText; ///< What the file has not been given yet.
    size_t m_uiDepth = 0;
};
} // namespace

void WriteFbxText(const SFbxRecord& root, EFbxVersion version, KivAtomicFile& file)
{
    CTextEncoder(version, file).Encode(root);
}
