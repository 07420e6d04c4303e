#pragma once

#include "c4d_exporter/document/file/HyperFile.h"
#include "tests/c4d_exporter/support/ChunkTree.h"

#include <functional>

using FileWriter = std::function<void(c4d::HyperFile&)>;

/// The whole file that `write` fills; empty when writing fails.
std::string WriteToBytes(const FileWriter& write);

/// That file as the independent reader describes it.
std::string DescribeWritten(const FileWriter& write);

/// A file made by hand: a header, then `values` in hexadecimal digits.
std::string MakeFile(std::string_view values, int32_t version = 13000);

/// The same file under another version number.
std::string WithVersion(std::string file, int32_t version);

c4d::ByteView AsBytes(std::string_view bytes);

/// A file that is open for reading on its own copy of some bytes.
class CReadFile : public c4d::HyperFile
{
public:
    explicit CReadFile(std::string bytes, uint32_t loadFlags = 0);

private:
    std::string m_strBytes;
};
