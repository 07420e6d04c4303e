/*
 * Exercises the XML document class, the plain-or-gzip file reader and the Base64 routines through
 * real files in a temporary folder. The Xml fixture owns one folder and one document. Most of its
 * tests build or load a document, send it through a plain file, a gzip file or a memory buffer,
 * and compare what comes back. A load replaces what the document held, so tests that need several
 * stored forms write the content again or carry on with the loaded one. The reader and Base64
 * tests call free functions and need no fixture.
 */
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"
#include "xml/KivBase64.h"
#include "xml/KivCompression.h"
#include "xml/KivMasterXMLInterface.h"

#include <climits>
#include <tuple>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

#include <zlib.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

// GoogleTest builds a new fixture for each TEST_F, so no test sees the files, the cursor or the
// count of damaged numbers of another.
class Xml : public testing::Test
{
protected:
    bool LoadText(std::string_view text) { return m_cXml.Load(m_cFolder.Write("in.xml", text)); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The file stays
    // behind as out.xml, which lets a caller open it again, and the next call replaces it.
    std::string SavedBytes(bool compress)
    {
        EXPECT_TRUE(m_cXml.Save(m_cFolder.Path("out.xml"), compress));
        return m_cFolder.Read("out.xml");
    }

    CTempFolder m_cFolder;
    KivMasterXMLInterface m_cXml;
};

std::string Gunzip(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    std::string text(4096, '\0');
    // gzread gives -1 on an error, which becomes an empty text here. A text longer than 4096 bytes
    // would be cut.
    text.resize(std::max(0, gzread(file, text.data(), text.size())));
    // gzread also passes plain files through unchanged, so this check is what proves that the file
    // was compressed.
    EXPECT_FALSE(gzdirect(file));
    gzclose(file);
    return text;
}

/// Bytes that do not compress.
std::string Noise(size_t size)
{
    std::string bytes(size, '\0');
    // The generator has its default seed, so each run gets the same bytes and a shorter noise is
    // the beginning of a longer one.
    std::ranges::generate(bytes, std::minstd_rand());
    return bytes;
}

/// A gzip file of `size` zero bytes, which takes about a thousandth of that on disk.
std::string WriteZeros(const CTempFolder& folder, const std::string& name, size_t size)
{
    const std::string path = folder.Path(name);
    gzFile file = gzopen(path.c_str(), "wb9");
    const std::string block(64 * 1024, '\0');
    // The last block may be partial: 4194305 bytes are 64 blocks of 65536 and one of a single
    // byte. Taking the smaller of the two sizes keeps the unsigned count from wrapping below zero.
    for (size_t left = size; left > 0; left -= std::min(left, block.size()))
    {
        EXPECT_GT(gzwrite(file, block.data(), unsigned(std::min(left, block.size()))), 0);
    }
    // Closing writes out what zlib still holds, so the file is complete, and its size meaningful,
    // only after this.
    EXPECT_EQ(gzclose(file), Z_OK);
    return path;
}

} // namespace

TEST_F(Xml, WithoutADocumentNothingMovesAndReadsFallBack)
{
    // Each call has to return false for the next one to run, so a pass means that all of them were
    // tried.
    EXPECT_FALSE(m_cXml.BeginChild("A") || m_cXml.WriteInt("A", 1) ||
                 m_cXml.SetIntAttribute("A", 1) || m_cXml.GoToRoot() || m_cXml.Parent() ||
                 m_cXml.FirstChild() || m_cXml.Save(m_cFolder.Path("out.xml"), false));
    EXPECT_EQ(m_cXml.ReadInt("A", 7), 7);
    EXPECT_EQ(m_cXml.GetRootName() + m_cXml.GetText(), "");
    EXPECT_FALSE(m_cXml.LoadFromBuffer(m_cXml.SaveToBuffer()));
}

TEST_F(Xml, EachStoredFormHasItsLayoutInAnyLocale)
{
    const CDecimalCommaLocale locale;
    // Without this the test would pass on a machine that lacks the locale and prove nothing about
    // the decimal point.
    ASSERT_TRUE(locale.IsActive());

    m_cXml.New("Tree");
    m_cXml.SetIntAttribute("Size", 1);
    m_cXml.SetBoolAttribute("Alive", true);
    // Setting Size again replaces the 1 but keeps its place, which is why Size still stands before
    // Alive below.
    m_cXml.SetFloatAttribute("Size", 0.5f);
    m_cXml.BeginChild("Branch");
    m_cXml.WriteDouble("Angle", 3.14159265);
    // Six significant digits are stored, so the value that comes back is 3.14159 and not the one
    // that was written.
    EXPECT_EQ(m_cXml.ReadDouble("Angle"), 3.14159);

    // The plain file has line breaks but no indentation, while the compressed one is indented by a
    // space per level.
    EXPECT_EQ(SavedBytes(false), "<Tree Size=\"0.5\" Alive=\"true\">\n<Branch>\n"
                                 "<Angle>3.14159</Angle>\n</Branch>\n</Tree>\n");

    const std::string indented = "<Tree Size=\"0.5\" Alive=\"true\">\n <Branch>\n"
                                 "  <Angle>3.14159</Angle>\n </Branch>\n</Tree>\n";
    SavedBytes(true);
    EXPECT_EQ(Gunzip(m_cFolder.Path("out.xml")), indented);

    const std::vector<uint8_t> buffer = m_cXml.SaveToBuffer();
    // A buffer starts with the length of the indented text in four bytes, high byte first. The
    // text here is 85 bytes long, so the first three are zero.
    EXPECT_THAT(std::vector(buffer.begin(), buffer.begin() + 4),
                ElementsAre(0, 0, 0, indented.size()));
}

TEST_F(Xml, AwkwardValuesSurviveEveryStoredForm)
{
    // XML parsers turn a bare CR LF into LF, and text made of blanks or nothing is easily dropped.
    // The last text contains the marker that ends a document, which must not cut it short inside a
    // value.
    const std::string texts[] = {"Ahorn ü 楓 🍁", "a\r\nb\t<&>\"'", " ", "", "my QRT 06.0.0 tree"};
    const std::string block = Noise(300001);

    const auto write = [&](const std::string& text)
    {
        m_cXml.New("Tree", "A comment");
        m_cXml.SetStringAttribute("Name", text);
        m_cXml.WriteString("Name", text);
        // The large block goes with the empty text only, and the other rounds store one byte,
        // which keeps them quick. The check below picks its size by the same rule, so the two must
        // change together.
        m_cXml.WriteBinary("Block", block.data(), text.empty() ? block.size() : 1);
    };
    const auto check = [&](const std::string& text)
    {
        EXPECT_EQ(m_cXml.ReadStringAttribute("Name", "absent"), text);
        EXPECT_EQ(m_cXml.ReadString("Name", "absent"), text);
        std::string read(text.empty() ? block.size() : 1, '\0');
        EXPECT_TRUE(m_cXml.ReadBinary("Block", read.data(), read.size()));
        EXPECT_TRUE(block.starts_with(read));
    };

    for (const std::string& text : texts)
    {
        for (const bool compress : {false, true})
        {
            // The document holds what was loaded in the round before, so it is written afresh for
            // each form.
            write(text);
            ASSERT_TRUE(LoadText(SavedBytes(compress)));
            check(text);
        }
        // This saves the document just read from the gzip file, so the buffer is a second trip for
        // the same values.
        ASSERT_TRUE(m_cXml.LoadFromBuffer(m_cXml.SaveToBuffer()));
        check(text);
    }
}

TEST_F(Xml, MalformedValuesReadAsZeroAndAbsentOnesAsTheFallback)
{
    ASSERT_TRUE(LoadText("<R n='12abc' b='TRUE'><I>1.5</I><I>2</I><B>1</B>"
                         "<T>a<![CDATA[<b>]]><!-- no --><U>c</U></T></R>"));
    EXPECT_EQ(m_cXml.ReadInt("I", 7), 0);
    EXPECT_EQ(m_cXml.ReadFloat("I", 7.0f), 1.5f);
    EXPECT_EQ(m_cXml.ReadFloat("Absent", 0.1234567f), 0.1234567f);
    // The element exists, so its fallback of true does not apply: a 1 is simply not the word for
    // true. The attribute below shows that the case of that word does not matter.
    EXPECT_FALSE(m_cXml.ReadBool("B", true));
    // The text of the children is joined and the comment left out: "a", then "<b>" from the CDATA
    // section, then "c" from inside U.
    EXPECT_EQ(m_cXml.ReadString("T"), "a<b>c");
    EXPECT_EQ(m_cXml.ReadIntAttribute("n", 7), 0);
    EXPECT_TRUE(m_cXml.ReadBoolAttribute("b"));
    // The fallback of an attribute comes back rounded to six digits, unlike that of the element
    // above, which is returned exactly.
    EXPECT_EQ(m_cXml.ReadFloatAttribute("absent", 0.1234567f), 0.123457f);
}

TEST_F(Xml, NumbersOutOfRangeAreClampedOrRefusedAndCounted)
{
    // Puts the same text in an attribute and in an element, so that one document serves both kinds
    // of read.
    const auto load = [&](const char* text)
    { return LoadText(std::string("<R v='") + text + "'><V>" + text + "</V></R>"); };

    // Whole numbers clamp, read as an element and as an attribute.
    const std::tuple<const char*, int, bool> integers[] = {
        {"99999999999999999999", INT_MAX, true},
        {"-99999999999999999999", INT_MIN, true},
        {"-2147483648", INT_MIN, false},
        {"nan", 0, false},
    };
    for (const auto& [text, value, counted] : integers)
    {
        ASSERT_TRUE(load(text));
        EXPECT_EQ(m_cXml.ReadInt("V", 7), value) << text;
        EXPECT_EQ(m_cXml.ReadIntAttribute("v", 7), value) << text;
        // Both reads count on their own, hence 2. INT_MIN itself is in range, and "nan" is
        // malformed rather than too large, so neither is counted.
        EXPECT_EQ(m_cXml.CountDamagedNumbers(), counted ? 2u : 0u) << text;
    }

    // Reals that no limit makes sense of give the fallback, here 7.
    const std::tuple<const char*, float, double, size_t> reals[] = {
        {"nan", 7.0f, 7.0, 3},       {"-inf", 7.0f, 7.0, 3},   {"1e39", 7.0f, 1e39, 2},
        {"1e400", 7.0f, 7.0, 3},     {"1e-400", 0.0f, 0.0, 0}, {"abc", 0.0f, 0.0, 0},
        {"3.5e38", 7.0f, 3.5e38, 2},
    };
    for (const auto& [text, single, wide, counted] : reals)
    {
        ASSERT_TRUE(load(text));
        EXPECT_EQ(m_cXml.ReadFloat("V", 7.0f), single) << text;
        EXPECT_EQ(m_cXml.ReadFloatAttribute("v", 7.0f), single) << text;
        EXPECT_EQ(m_cXml.ReadDouble("V", 7.0), wide) << text;
        // One count for each of the three reads that fell back. 1e39 is too large for a float but
        // not for a double, which makes 2, and 1e400 is too large for both, which makes 3. 1e-400
        // becomes zero without being counted.
        EXPECT_EQ(m_cXml.CountDamagedNumbers(), counted) << text;
    }
    ASSERT_TRUE(load("1"));
    EXPECT_EQ(m_cXml.CountDamagedNumbers(), 0u) << "A load starts afresh";
}

TEST_F(Xml, TheCursorVisitsElementsOnly)
{
    ASSERT_TRUE(LoadText("<R>text<A>1</A><!-- c -->more<B/><A>2</A>end</R>"));
    EXPECT_FALSE(m_cXml.Parent() || m_cXml.FindChild("C"));

    std::vector<std::string> seen;
    // The cursor is back on R after the loop over the children, or FirstChild below would not find
    // the first A.
    m_cXml.ForEachChild("A", [&] { seen.push_back(m_cXml.GetText()); });
    for (bool more = m_cXml.FirstChild(); more; more = m_cXml.NextSibling())
    {
        seen.push_back(m_cXml.GetNodeName());
    }
    EXPECT_THAT(seen, ElementsAre("1", "2", "A", "B", "A"));
    // A NextSibling that finds nothing leaves the cursor where it was, on the second A.
    EXPECT_EQ(m_cXml.GetText(), "2");
}

TEST_F(Xml, ASubtreeConfinesTheCursorAndDoesNotNest)
{
    ASSERT_TRUE(LoadText("<R><Object><Inner><Deep/></Inner></Object><Next/></R>"));
    m_cXml.FindChild("Object");
    m_cXml.BeginSubtree();
    // Object has a parent in the document, but the subtree makes it the top for as long as it
    // lasts.
    EXPECT_FALSE(m_cXml.Parent());

    m_cXml.FirstChild();
    // A second begin inside an open subtree changes nothing: the root stays Object and does not
    // become Inner. One EndSubtree is therefore enough, and it takes the cursor from Deep back to
    // Object.
    m_cXml.BeginSubtree();
    EXPECT_EQ(m_cXml.GetRootName(), "Object");
    m_cXml.FirstChild();
    m_cXml.EndSubtree();
    EXPECT_EQ(m_cXml.GetNodeName(), "Object");

    EXPECT_TRUE(m_cXml.NextSibling());
    // No subtree is open any more, so this end must leave the cursor on Next.
    m_cXml.EndSubtree();
    EXPECT_EQ(m_cXml.GetNodeName(), "Next");
    m_cXml.GoToRoot();
    EXPECT_EQ(m_cXml.GetNodeName(), "R");
}

TEST_F(Xml, DataBehindTheMarkerIsIgnored)
{
    m_cXml.New("Tree");
    // The value holds the marker text too, so a reader that cut at its first occurrence would lose
    // the end of the document.
    m_cXml.WriteString("Name", "QRT 06.0.0");
    for (const bool compress : {false, true})
    {
        ASSERT_TRUE(LoadText(SavedBytes(compress) + "\nQRT 06.0.0 </<junk" + Noise(100)));
        EXPECT_EQ(m_cXml.ReadString("Name"), "QRT 06.0.0");
    }
}

TEST_F(Xml, DamagedInputIsRefusedWithAReason)
{
    m_cXml.New("Tree");
    m_cXml.WriteString("Name", "Oak");
    const std::string gzip = SavedBytes(true);
    std::vector<uint8_t> buffer = m_cXml.SaveToBuffer();

    std::string wrongChecksum = gzip;
    // A gzip file ends with a checksum of four bytes and a length of four, so the sixth byte from
    // the end lies in the checksum. The compressed data itself stays intact.
    wrongChecksum[gzip.size() - 6] ^= 1;
    const std::string files[] = {
        "", "QRT 06.0.0", "<Tree><Name>", "<A></B>", gzip.substr(0, gzip.size() / 2), wrongChecksum,
    };
    for (const std::string& file : files)
    {
        KivMasterXMLInterface xml;
        // A failed load must also drop the document held before, which IsValid shows.
        xml.New("Earlier");
        EXPECT_FALSE(xml.Load(m_cFolder.Write("damaged", file)) || xml.IsValid()) << file;
        EXPECT_NE(xml.GetError(), "");
    }
    EXPECT_FALSE(m_cXml.Load(m_cFolder.Path()));
    EXPECT_FALSE(m_cXml.Load(m_cFolder.Path("missing")));
    EXPECT_THAT(m_cXml.GetError(), HasSubstr("No such file"));

    EXPECT_FALSE(m_cXml.LoadFromBuffer(std::span(buffer).first(buffer.size() - 1)));
    // The first byte is the highest of the stored length, which now claims more than four billion
    // bytes.
    buffer[0] = 0xFF;
    EXPECT_FALSE(m_cXml.LoadFromBuffer(buffer));
}

TEST_F(Xml, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    const std::string path = m_cFolder.Write("tree.qpm", "old");
    m_cXml.New("Tree");
    // Noise does not shrink, so the document is too large for the limit below when compressed as
    // well.
    m_cXml.WriteBinary("Block", Noise(2000).data(), 2000);

    for (const bool compress : {false, true})
    {
        // Made inside the loop, so the limit is gone again before the folder is read below.
        const CFullDisk disk(100);
        EXPECT_FALSE(m_cXml.Save(path, compress));
    }
    EXPECT_EQ(m_cFolder.Read("tree.qpm"), "old");
    // The old file is alone in the folder, so the failed saves left no partial file behind.
    EXPECT_THAT(m_cFolder.List(), ElementsAre("tree.qpm"));
}

TEST(ReadPlainOrGzipFile, AFileThatExpandsBeyondTheLimitIsRefusedByName)
{
    CTempFolder folder;
    // 4194304 bytes. The limit itself is still accepted, and one byte more is refused.
    constexpr size_t limit = 4 << 20;
    const std::pair<size_t, bool> cases[] = {{limit - 1, true}, {limit, true}, {limit + 1, false}};
    for (const auto& [size, read] : cases)
    {
        const std::string path = WriteZeros(folder, "bomb.qpm", size);
        ASSERT_LT(std::filesystem::file_size(path), size / 500) << "A small file";
        std::string error;
        const std::optional<std::string> bytes = ReadPlainOrGzipFile(path, error, limit);
        EXPECT_EQ(bytes.has_value(), read) << size;
        EXPECT_EQ(bytes.value_or("").size(), read ? size : 0);
        EXPECT_EQ(error,
                  read ? "" : "bomb.qpm is over 4 MB when read, more than any document holds");
    }

    // Plain files are held to the same limit, and the usual one lets ordinary sizes through.
    std::string error;
    EXPECT_FALSE(
        ReadPlainOrGzipFile(folder.Write("plain.xml", std::string(limit + 1, ' ')), error, limit));
    EXPECT_THAT(error, HasSubstr("plain.xml is over 4 MB"));
    EXPECT_TRUE(ReadPlainOrGzipFile(WriteZeros(folder, "big.qpm", 3 * limit), error));
}

TEST(ReadPlainOrGzipFile, RunningOutOfMemoryIsAnErrorRatherThanACrash)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers reserve more address space than the limit allows";
#endif
    CTempFolder folder;
    const std::string path = WriteZeros(folder, "bomb.qpm", 64 << 20);
    const auto readWithLittleMemory = [&path]
    {
        // The address space in use now, and 16 MB more: the expanded file cannot fit.
        long pages = 0;
        // The first number in statm is the size of the whole address space, in pages.
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (16 << 20);
        const rlimit space = {.rlim_cur = limit, .rlim_max = limit};
        setrlimit(RLIMIT_AS, &space);
        std::string error;
        const bool read = ReadPlainOrGzipFile(path, error).has_value();
        std::exit(!read && error == "There is not enough memory to read bomb.qpm" ? 0 : 1);
    };
    // The lambda runs in a child process, so the lowered limit, which cannot be raised again, does
    // not reach the other tests.
    EXPECT_EXIT(readWithLittleMemory(), testing::ExitedWithCode(0), "");
}

TEST(Base64, EncodesAndDecodesEveryLengthOfTail)
{
    // The lengths 0 to 4 cover both kinds of padding and none. The bytes FB F0 split into the
    // six-bit groups 62, 63 and 0, which gives the two characters that are neither letters nor
    // digits.
    const std::pair<std::string, const char*> cases[] = {
        {"", ""}, {{'\0'}, "AA=="}, {"\xFB\xF0", "+/A="}, {"oak", "b2Fr"}, {"leaf", "bGVhZg=="},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(Base64Encode(bytes.data(), bytes.size()), text);
        std::string decoded(bytes.size(), '?');
        EXPECT_TRUE(Base64Decode(text, decoded.data(), decoded.size()));
        EXPECT_EQ(decoded, bytes);
    }
}

TEST(Base64, LooksOnlyAtTheCharactersItNeeds)
{
    std::string bytes = "????";
    // Four characters hold three bytes, so a request for four fails, and it does so before the
    // buffer is touched.
    EXPECT_FALSE(Base64Decode("b2Fr", bytes.data(), 4));
    EXPECT_EQ(bytes, "????");
    EXPECT_TRUE(Base64Decode("b2Fr !", bytes.data(), 3));
    EXPECT_EQ(bytes, "oak?");
    // One byte needs two characters. Y is 24 and the padding counts as 0, so the bits 011000 and
    // 00 make 0x60, the backquote.
    EXPECT_TRUE(Base64Decode("Y==", bytes.data(), 1));
    EXPECT_EQ(bytes, "`ak?");
    EXPECT_FALSE(Base64Decode("b2\xE9r", bytes.data(), 3));
}
