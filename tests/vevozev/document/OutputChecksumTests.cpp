// The bytes that the code writes for every sample and for the benchmarks' tree, held against
// checksums taken from an earlier build. Work that should change nothing a user keeps, such as
// making the regeneration faster, must leave them all as they were, on one thread or on eight.
//
// When a change is meant to alter what is written, record the checksums anew from the code just
// before it with `scripts/record-checksums`, which runs this test with ARBOLIX_RECORD_CHECKSUMS
// set.

#include "document/RawFile.h"
#include "tests/vevozev/document/DocumentTest.h"
#include "tests/vevozev/support/ReferenceTree.h"
#include "xml/KivCompression.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <regex>
#include <sstream>

namespace
{

/// 64-bit FNV-1a, as sixteen hexadecimal digits.
std::string Checksum(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes)
    {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::string ReplaceAll(std::string text, const std::string& part, const std::string& replacement)
{
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    {
        text.replace(at, part.size(), replacement);
    }
    return text;
}

/// The checksum of what was written of each source: its "document" or its "raw" file.
using Checksums = std::map<std::pair<std::string, std::string>, std::string>;

Checksums ReadChecksums()
{
    Checksums checksums;
    std::ifstream file(OUTPUT_CHECKSUMS);
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream words(line);
        std::string source;
        std::string output;
        std::string checksum;
        if (!line.starts_with('#') && words >> std::quoted(source) >> output >> checksum)
        {
            checksums[{source, output}] = checksum;
        }
    }
    return checksums;
}

class OutputChecksums : public CDocumentTest
{
protected:
    /// The samples, with their textures, in the test's folder.
    OutputChecksums()
    {
        std::filesystem::copy(SAMPLES_FOLDER, m_cFolder.Path("samples"),
                              std::filesystem::copy_options::recursive);
    }

    /// Saves the document and writes its raw file. What differs from run to run is replaced by a
    /// fixed text: the test's folder, the identifiers that objects get anew at each start, and the
    /// numbers of the colour sets and masks of a new document, which count on through the process.
    void Record(const std::string& source, int threads)
    {
        const std::string rawPath = m_cFolder.Path("tree.xml");
        ASSERT_TRUE(WriteRawFile(Model(), rawPath));
        ASSERT_TRUE(Document().Save(m_cFolder.Path("tree.qpm")));
        std::string error;
        const std::string document = ReadPlainOrGzipFile(m_cFolder.Path("tree.qpm"), error).value();
        for (const auto& [output, text] :
             {std::pair{"document", document}, std::pair{"raw", m_cFolder.Read("tree.xml")}})
        {
            const std::string fixed = std::regex_replace(
                std::regex_replace(ReplaceAll(text, m_cFolder.Path(), "FOLDER"),
                                   std::regex(R"(<(\w*GUID)>[^<]*</\1>)"), "<$1/>"),
                std::regex(R"(<(ColorSet|Mask) ID="\d+")"), "<$1 ID=\"\"");
            std::string& checksum = m_mapWritten[{source, output}];
            if (checksum.empty())
            {
                checksum = Checksum(fixed);
            }
            EXPECT_EQ(Checksum(fixed), checksum)
                << source << " " << output << " on " << threads << " threads";
        }
    }

    Checksums m_mapWritten;
};

} // namespace

TEST_F(OutputChecksums, EverySampleAndTheBenchmarkTreeAreWrittenAsBeforeOnAnyThreadCount)
{
    // The benchmarks' tree is saved, and then loaded as the samples are: a new document would take
    // the next numbers for its materials and colour sets. Its root draws seeds too.
    CGenerator::SetSeedSource(1);
    m_cApp.NewDocument();
    GrowReferenceTree(Model(), 3);
    m_cApp.Settle();
    ASSERT_TRUE(Document().Save(m_cFolder.Path("samples/Trees/Reference tree.qpm")));

    std::vector<std::string> samples;
    for (const auto& entry : std::filesystem::directory_iterator(m_cFolder.Path("samples/Trees")))
    {
        samples.push_back(entry.path().filename().string());
    }
    std::ranges::sort(samples);
    ASSERT_EQ(samples.size(), 6u);

    for (const int threads : {1, 8})
    {
        const CThreadCount threadCount(threads);
        for (const std::string& sample : samples)
        {
            ASSERT_TRUE(Document().Load(m_cFolder.Path("samples/Trees/" + sample)));
            m_cApp.Settle();
            Record(sample, threads);
        }
    }

    if (std::getenv("ARBOLIX_RECORD_CHECKSUMS"))
    {
        std::ofstream file(OUTPUT_CHECKSUMS);
        file << "# The document and the raw file of every sample and of the benchmarks' tree of "
                "three\n"
                "# limbs, as 64-bit FNV-1a checksums. Recorded by scripts/record-checksums.\n";
        for (const auto& [key, checksum] : m_mapWritten)
        {
            file << std::quoted(key.first) << " " << key.second << " " << checksum << "\n";
        }
        ASSERT_TRUE(file.good());
        return;
    }
    EXPECT_EQ(m_mapWritten, ReadChecksums());
}
