/*
 * Moves .c4d files through memory instead of the disk: a callback's output becomes bytes,
 * hexadecimal digits become a file, and bytes become an open HyperFile.
 */
#include "tests/c4d_exporter/support/MemoryFiles.h"

std::string WriteToBytes(const FileWriter& write)
{
    c4d::FilePath path;
    path.SetMemoryWriteMode();
    c4d::HyperFile file;
    file.Open(c4d::c_iDocumentIdent, path, c4d::OpenMode::Write);
    write(file);
    file.Close();

    const c4d::ByteView bytes = path.GetMemoryFile()->GetBytes();
    return {bytes.begin(), bytes.end()};
}

std::string DescribeWritten(const FileWriter& write)
{
    const std::optional<SChunkValue> tree = ParseChunkTree(WriteToBytes(write));
    return tree ? tree->Describe() : "malformed";
}

std::string MakeFile(std::string_view values, int32_t version)
{
    return WithVersion("QC4DC4D6" + FromHex("00000000 00") + FromHex(values), version);
}

std::string WithVersion(std::string file, int32_t version)
{
    constexpr size_t lastVersionByte = 11;
    for (size_t index = 0; index < sizeof(version); ++index)
    {
        // Writes bytes 11 down to 8, lowest first, so 13000 puts C8 at 11 and 32 at 10. A file too
        // short for this throws.
        file.at(lastVersionByte - index) = static_cast<char>(version >> 8 * index);
    }
    return file;
}

c4d::ByteView AsBytes(std::string_view bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

CReadFile::CReadFile(std::string bytes, uint32_t loadFlags)
    : HyperFile(loadFlags), m_strBytes(std::move(bytes))
{
    // Opening waits for the constructor's body because the view must point at the member, which
    // does not exist yet while the base class is built.
    c4d::FilePath path;
    path.SetMemoryReadMode(AsBytes(m_strBytes));
    Open(c4d::c_iDocumentIdent, path, c4d::OpenMode::Read);
}
