/*
 * Encodes a tree of records as a binary FBX file. For version 7 the large arrays are first
 * compressed in parallel, then the records are written depth first into a buffer that is flushed
 * to the file whenever it has grown large. A record begins with the offset of its own end, which
 * is known only after its children, so that field is filled in later, either in the buffer or in
 * the file. The tree must stay unchanged throughout, as the compressed arrays are found again by
 * their address.
 */
#include "fbx_exporter/scene/FbxRecord.h"

#include "core/KivAtomicFile.h"
#include "core/KivByteWriter.h"

#include <functional>
#include <limits>
#include <map>

#define ZLIB_CONST
#include <zlib.h>

using namespace std::string_view_literals;

namespace
{
// The suffix keeps the zero bytes. Without it the view would end at the first one, after 20 of the
// 23 bytes.
constexpr std::string_view c_strMagic = "Kaydara FBX Binary  \0\x1A\0"sv;
constexpr std::string_view c_strFooterMagic =
    "\xF8\x5A\x8C\x6A\xDE\xF5\xD9\x7E\xEC\xE9\x0C\xE3\x75\x8F\x29\x0B";

// Strict readers check these three against each other. A fixed set also makes files repeatable.
constexpr std::string_view c_strCreationTime = "1970-01-01 10:00:00:000";
constexpr std::string_view c_strFileId =
    "\x28\xB3\x2A\xEB\xB6\x24\xCC\xC2\xBF\xC8\xB0\x2A\xA9\x2B\xFC\xF1";
constexpr std::string_view c_strFooterId =
    "\xFA\xBC\xAB\x09\xD0\xC8\xD4\x66\xB1\x76\xFB\x83\x1C\xF7\x26\x7E";

// Checked only where a record starts, so the buffer can grow past this by the values of one
// record.
constexpr size_t c_uiFlushSize = 1 << 20;
// An end record is a record header of zeros: three 32-bit fields and one byte for the length of
// the keyword, 3 * 4 + 1 = 13.
constexpr size_t c_uiEndRecordSize = 13;
constexpr size_t c_uiFooterAlignment = 16;
constexpr size_t c_uiFooterGap = 120;

/// Shorter arrays do not repay the start of a compressor.
constexpr size_t c_uiMinDeflatedCount = 256;
// A slice of doubles takes 8192 * 8 = 65536 bytes before compression.
constexpr size_t c_uiDeflatedSliceCount = 8192;

enum class EArrayEncoding : uint32_t
{
    Plain = 0,
    Deflated = 1
};

// Integers of any width are stored in 32 bits, so their values must fit; everything else becomes a
// double.
template <typename T>
using StoredType = std::conditional_t<std::is_integral_v<T>, int32_t, double>;

template <typename T>
void WriteNumbers(KivByteWriter& out, std::span<const T> values)
{
    out.WriteArray(std::vector<StoredType<T>>(values.begin(), values.end()));
}

/// Appends all that the stream has to give for its input; answers zlib's last result.
int Drain(z_stream& stream, int flush, std::string& deflated)
{
    std::array<Bytef, 16384> output;
    int result = Z_OK;
    do
    {
        stream.next_out = output.data();
        stream.avail_out = output.size();
        result = deflate(&stream, flush);
        deflated.append(output.begin(), output.end() - stream.avail_out);
    } while (stream.avail_out == 0 && result == Z_OK);
    return result;
}

/// Compresses a slice at a time, so the stored form is never held whole. Empty when zlib fails.
template <typename T>
std::string Deflate(std::span<const T> values)
{
    // Zeroed allocator fields make zlib use its own default ones.
    z_stream stream = {};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
    {
        return {};
    }

    std::string deflated;
    KivByteWriter slice;
    int result = Z_OK;
    while (!values.empty())
    {
        const size_t count = std::min(values.size(), c_uiDeflatedSliceCount);
        slice.Clear();
        WriteNumbers(slice, values.first(count));
        values = values.subspan(count);

        stream.next_in = reinterpret_cast<const Bytef*>(slice.Bytes().data());
        stream.avail_in = static_cast<uInt>(slice.Size());
        // Only the last slice finishes the stream: 20000 values go in as 8192, 8192 and 3616, the
        // last with Z_FINISH. The result of each slice replaces the one before, and only a
        // finished stream ends with Z_STREAM_END.
        result = Drain(stream, values.empty() ? Z_FINISH : Z_NO_FLUSH, deflated);
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END ? std::move(deflated) : std::string();
}

/// The large arrays of a document, compressed on all cores. Compression is most of the work of
/// writing, and the layers of a mesh share one index array, which is compressed once.
class CDeflatedArrays
{
public:
    void Prepare(const SFbxRecord& root)
    {
        // All jobs are collected before the threads start, so the vector no longer moves. Each
        // thread then writes only the bytes of its own job. The schedule is dynamic because the
        // arrays differ widely in size.
        Collect(root);
#pragma omp parallel for schedule(dynamic)
        for (SJob& job : m_vJobs)
        {
            job.m_strBytes = job.m_fnDeflate();
        }
    }

    /// Empty for an array that is stored as it is.
    template <typename T>
    std::string_view Find(std::span<const T> values) const
    {
        // The key is the address and length, not the content, so the lookup must be given the same
        // storage that Prepare saw. A job that failed also answers an empty view, and its array is
        // then stored plain.
        const auto found = m_mapJobs.find({values.data(), values.size()});
        return found == m_mapJobs.end() ? ""sv : m_vJobs[found->second].m_strBytes;
    }

private:
    struct SJob
    {
        std::function<std::string()> m_fnDeflate;
        std::string m_strBytes;
    };

    void Collect(const SFbxRecord& record)
    {
        for (const FbxValue& value : record.m_vValues)
        {
            std::visit([this](const auto& typed) { CollectValue(typed); }, value);
        }
        for (const SFbxRecord& child : record.m_vChildren)
        {
            Collect(child);
        }
    }

    // Takes each value that is not an array; for arrays the more specialised overload below wins.
    void CollectValue(const auto&) {}

    template <typename T>
    void CollectValue(const SFbxArray<T>& array)
    {
        const std::span<const T> values = array.m_vValues;
        if (values.size() >= c_uiMinDeflatedCount &&
            m_mapJobs.try_emplace({values.data(), values.size()}, m_vJobs.size()).second)
        {
            m_vJobs.push_back({[values] { return Deflate(values); }});
        }
    }

    std::vector<SJob> m_vJobs;
    std::map<std::pair<const void*, size_t>, size_t> m_mapJobs;
};

class CBinaryEncoder
{
public:
    CBinaryEncoder(EFbxVersion version, KivAtomicFile& file) : m_eVersion(version), m_cFile(file) {}

    /// Answers the size of the file.
    size_t Encode(const SFbxRecord& root)
    {
        if (m_eVersion == EFbxVersion::Fbx7)
        {
            m_cDeflated.Prepare(root);
        }

        m_cOut.WriteBytes(c_strMagic);
        m_cOut.Write<uint32_t>(static_cast<uint32_t>(m_eVersion));
        for (const SFbxRecord& record : root.m_vChildren)
        {
            WriteRecord(record);
            // The identity records belong right behind the first record, so the header must be the
            // root's first child.
            if (&record == &root.m_vChildren.front())
            {
                WriteIdentity();
            }
        }
        m_cOut.WriteZeros(c_uiEndRecordSize);
        WriteFooter();
        Flush();
        return Position();
    }

private:
    size_t Position() const { return m_uiFlushed + m_cOut.Size(); }

    void Flush()
    {
        m_cFile.Write(m_cOut.Bytes());
        // Must come before the buffer is cleared, as Position still counts what is in it.
        m_uiFlushed = Position();
        m_cOut.Clear();
    }

    /// Notes the current position in the record that starts at `start`, wherever that is by now.
    void PatchEndOffset(size_t start)
    {
        const auto end = static_cast<uint32_t>(Position());
        // With 1000 bytes flushed, a record that starts at 1200 is patched at 200 in the buffer,
        // while one that starts at 900 is rewritten in the file. The field never lies across the
        // border, because a flush comes only before a record starts or after the footer.
        if (start >= m_uiFlushed)
        {
            m_cOut.Patch<uint32_t>({start - m_uiFlushed}, end);
            return;
        }

        KivByteWriter offset;
        offset.Write<uint32_t>(end);
        m_cFile.Rewrite(start, offset.Bytes());
    }

    /// What only binary files have behind their header record.
    void WriteIdentity()
    {
        WriteRecord({"FileId", {SFbxBytes{c_strFileId}}});
        WriteRecord({"CreationTime", {std::string(c_strCreationTime)}});
    }

    void WriteFooter()
    {
        m_cOut.WriteBytes(c_strFooterId);
        m_cOut.Write<uint32_t>(0);
        // Adds 1 to 16 bytes, never none: position 165 gets 11, and position 160 gets a full 16.
        m_cOut.WriteZeros(c_uiFooterAlignment - Position() % c_uiFooterAlignment);
        m_cOut.Write<uint32_t>(static_cast<uint32_t>(m_eVersion));
        m_cOut.WriteZeros(c_uiFooterGap);
        m_cOut.WriteBytes(c_strFooterMagic);
    }

    void WriteRecord(const SFbxRecord& record)
    {
        // The only place to flush within the records. The count and size reserved below are
        // patched in the buffer, so it must not be emptied between here and those patches.
        if (m_cOut.Size() > c_uiFlushSize)
        {
            Flush();
        }

        const size_t start = Position();
        m_cOut.Write<uint32_t>(0);
        const auto valueCount = m_cOut.Reserve<uint32_t>();
        const auto valueBytes = m_cOut.Reserve<uint32_t>();
        m_cOut.Write<uint8_t>(static_cast<uint8_t>(record.m_strKeyword.size()));
        m_cOut.WriteBytes(record.m_strKeyword);

        const size_t valuesStart = m_cOut.Size();
        m_uiValueCount = 0;
        for (const FbxValue& value : record.m_vValues)
        {
            std::visit([this](const auto& typed) { WriteValue(typed); }, value);
        }
        // Must happen before the children are written, since each of them resets the shared count.
        m_cOut.Patch(valueCount, m_uiValueCount);
        m_cOut.Patch(valueBytes, static_cast<uint32_t>(m_cOut.Size() - valuesStart));

        for (const SFbxRecord& child : record.m_vChildren)
        {
            WriteRecord(child);
        }
        m_cOut.WriteZeros(record.HasBlock() ? c_uiEndRecordSize : 0);
        PatchEndOffset(start);
    }

    void BeginValue(char type)
    {
        ++m_uiValueCount;
        m_cOut.Write<char>(type);
    }

    template <typename T>
    void WriteScalar(char type, T value)
    {
        BeginValue(type);
        m_cOut.Write<T>(value);
    }

    void WriteValue(char value) { WriteScalar('C', value); }
    void WriteValue(int32_t value) { WriteScalar('I', value); }
    void WriteValue(int64_t value) { WriteScalar('L', value); }
    void WriteValue(double value) { WriteScalar('D', value); }

    void WriteValue(const std::string& text)
    {
        WriteScalar('S', static_cast<uint32_t>(text.size()));
        m_cOut.WriteBytes(text);
    }

    void WriteValue(const SFbxBytes& raw)
    {
        WriteScalar('R', static_cast<uint32_t>(raw.m_strBytes.size()));
        m_cOut.WriteBytes(raw.m_strBytes);
    }

    void WriteValue(const SFbxObjectName& name)
    {
        // The name comes first, then a zero byte, a one byte and the class: "Body" of class
        // "Model" takes 4 + 2 + 5 = 11 bytes. The count of the string is what keeps the zero from
        // ending it.
        WriteValue(std::string(name.m_strName).append("\0\x01"sv).append(name.m_strClass));
    }

    template <typename T>
    void WriteValue(const SFbxArray<T>& array)
    {
        // Version 6 has no array type, only records with many values.
        if (m_eVersion == EFbxVersion::Fbx6)
        {
            // Each element counts as a value of its own here, whereas a version 7 array counts as
            // one.
            for (const StoredType<T> value : array.m_vValues)
            {
                WriteValue(value);
            }
            return;
        }

        const size_t count = array.m_vValues.size();
        // The header holds the number of elements, then the encoding and the number of bytes that
        // follow. 100 plain integers give 100, 0 and 400.
        WriteScalar(std::is_integral_v<T> ? 'i' : 'd', static_cast<uint32_t>(count));
        if (const std::string_view deflated = m_cDeflated.Find(array.m_vValues); !deflated.empty())
        {
            WriteArrayHeader(EArrayEncoding::Deflated, deflated.size());
            m_cOut.WriteBytes(deflated);
        }
        else
        {
            WriteArrayHeader(EArrayEncoding::Plain, count * sizeof(StoredType<T>));
            WriteNumbers(m_cOut, array.m_vValues);
        }
    }

    void WriteArrayHeader(EArrayEncoding encoding, size_t byteCount)
    {
        m_cOut.Write<uint32_t>(static_cast<uint32_t>(encoding));
        m_cOut.Write<uint32_t>(static_cast<uint32_t>(byteCount));
    }

    EFbxVersion m_eVersion;
    KivAtomicFile& m_cFile;
    KivByteWriter m_cOut; ///< What the file has not been given yet.
    size_t m_uiFlushed = 0;
    CDeflatedArrays m_cDeflated;
    uint32_t m_uiValueCount = 0; ///< Of the record being written.
};
} // namespace

bool WriteFbxBinary(const SFbxRecord& root, EFbxVersion version, KivAtomicFile& file)
{
    // Offsets are stored in 32 bits and none is larger than the file, so a size that fits proves
    // that they all do. On false the file has already been written with cut offsets and must not
    // be kept.
    return CBinaryEncoder(version, file).Encode(root) <= std::numeric_limits<uint32_t>::max();
}
