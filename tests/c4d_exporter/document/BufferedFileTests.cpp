/*
 * Runs BufferedFile over three kinds of source: files in a temporary folder, a caller's
 * InputStream and a pair of connected sockets. The FilePath decides which one is used, through the
 * stream or channel handle it carries, so the calls stay the same. An error stays with the file
 * once it is set, which is why many checks chain their steps and look at GetError last.
 */
#include "c4d_exporter/document/file/InputStream.h"
#include "c4d_exporter/document/file/SocketConnection.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using namespace c4d;

namespace
{
// Returns what could be read, so asking for more than is left, such as 99 bytes, gives the rest
// and sets no error.
std::string ReadText(BufferedFile& file, size_t count)
{
    std::string text(count, '\0');
    text.resize(file.ReadSome(text.data(), count));
    return text;
}

/// Byte n is the nth letter.
class CAlphabet : public InputStream
{
public:
    size_t Read(std::span<uint8_t> bytes) override
    {
        // Fills the whole span every time and goes on past 'z', so GetSize is the only thing that
        // tells where the alphabet ends.
        std::ranges::generate(bytes, [this] { return 'a' + m_iPosition++; });
        return bytes.size();
    }

    int64_t Seek(int64_t position) override { return m_iPosition = position; }
    int64_t GetSize() override { return 26; }

private:
    int64_t m_iPosition = 0;
};

class SocketFile : public testing::Test
{
protected:
    SocketFile()
    {
        int sockets[2] = {-1, -1};
        socketpair(AF_UNIX, SOCK_STREAM, 0, sockets);
        m_sSender.m_iSocket = sockets[0];
        m_sReceiver.m_iSocket = sockets[1];
        // The paths carry the addresses of the two connections, which are members so that they
        // last as long as the paths do.
        m_cSendPath.SetChannelHandle(&m_sSender);
        m_cReceivePath.SetChannelHandle(&m_sReceiver);
    }

    ~SocketFile() override
    {
        close(m_sSender.m_iSocket);
        close(m_sReceiver.m_iSocket);
    }

    SocketConnection m_sSender;
    SocketConnection m_sReceiver;
    FilePath m_cSendPath;
    FilePath m_cReceivePath;
};
} // namespace

TEST(BufferedFile, WritesAppendsAndUpdates)
{
    const CTempFolder folder;
    const FilePath path = FilePath::FromText(folder.Path("file"));
    BufferedFile file;

    ASSERT_TRUE(file.Open(path, OpenMode::Write));
    // Position 3 less 2 is 1, so "b" replaces the question mark and the file holds "abc".
    EXPECT_TRUE(file.Write("a?c", 3) && file.Seek(-2, SeekMode::Relative) && file.Write("b", 1));
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path, OpenMode::Append));
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_TRUE(file.Write("def", 3) && file.Close());

    ASSERT_TRUE(file.Open(path, OpenMode::Update));
    EXPECT_EQ(ReadText(file, 2), "ab");
    // Reads and writes share one position without a seek in between: "C" lands at 2, right after
    // "ab", the next read starts at 3, and "g" goes to the end at 6.
    EXPECT_TRUE(file.Write("C", 1));
    EXPECT_EQ(ReadText(file, 9), "def");
    EXPECT_TRUE(file.Write("g", 1));
    EXPECT_EQ(file.GetLength(), 7);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(folder.Read("file"), "abCdefg");

    for (const OpenMode reading : {OpenMode::ReadDenyWrite, OpenMode::ReadShared})
    {
        ASSERT_TRUE(file.Open(path, reading));
        EXPECT_EQ(ReadText(file, 3), "abC");
        EXPECT_EQ(file.GetLength(), 7);
        EXPECT_TRUE(file.Close());
    }
}

TEST(BufferedFile, KeepsItsFirstError)
{
    const CTempFolder folder;
    const FilePath path = FilePath::FromText(folder.Write("file", "abc"));
    char bytes[4] = {};
    // After `step`, a read and the closing must fail too, and neither may replace the error that
    // came first. The result of Open is left unchecked because some cases fail right there.
    const auto errorAfter = [&](const FilePath& opened, OpenMode mode, auto step)
    {
        BufferedFile file;
        file.Open(opened, mode);
        step(file);
        EXPECT_FALSE(file.Read(bytes, 1));
        EXPECT_FALSE(file.Close());
        return file.GetError();
    };
    const auto nothing = [](BufferedFile&) {};

    EXPECT_EQ(errorAfter(FilePath::FromText(folder.Path("none")), OpenMode::Read, nothing),
              FileError::Open);
    EXPECT_EQ(errorAfter(FilePath::FromText(folder.Path("no/file")), OpenMode::Write, nothing),
              FileError::Open);
    EXPECT_EQ(errorAfter(FilePath::FromText(folder.Path()), OpenMode::Read, nothing),
              FileError::Open);
    // The file has three bytes. Read treats a short result as an error, unlike ReadSome.
    EXPECT_EQ(errorAfter(path, OpenMode::Read, [&](auto& file) { file.Read(bytes, 4); }),
              FileError::Read);
    EXPECT_EQ(errorAfter(path, OpenMode::Read, [&](auto& file) { file.Write(bytes, 1); }),
              FileError::Usage);
    EXPECT_EQ(
        errorAfter(path, OpenMode::Read, [](auto& file) { file.Seek(-1, SeekMode::Relative); }),
        FileError::Usage);
}

TEST(BufferedFile, OldFileSurvivesAnUnfinishedWrite)
{
    const CTempFolder folder;
    const FilePath path = FilePath::FromText(folder.Write("tree.c4d", "old"));
    // Three ways to leave a write unfinished: destroying the file without closing it, an error set
    // before closing, and a disk that fills up during Close.
    const FileWriter endings[] = {
        [](HyperFile&) {},
        [](HyperFile& file)
        {
            file.SetError(FileError::Write);
            EXPECT_FALSE(file.WriteInt32(1));
            EXPECT_FALSE(file.Close());
        },
        [](HyperFile& file)
        {
            const CFullDisk disk(8);
            EXPECT_FALSE(file.Close());
            EXPECT_EQ(file.GetError(), FileError::Write);
        },
    };
    for (const FileWriter& end : endings)
    {
        {
            // The inner scope destroys the file before the folder is checked. By then the old
            // content must be in place and no other file may be left beside it.
            HyperFile file;
            ASSERT_TRUE(file.Open(c_iDocumentIdent, path, OpenMode::Write));
            end(file);
        }
        EXPECT_EQ(folder.Read("tree.c4d"), "old");
        EXPECT_THAT(folder.List(), testing::ElementsAre("tree.c4d"));
    }
}

TEST(BufferedFile, ReadsACallersStream)
{
    CAlphabet alphabet;
    FilePath path;
    path.SetStreamHandle(&alphabet);
    BufferedFile file;
    ASSERT_TRUE(file.Open(path, OpenMode::Read));
    EXPECT_EQ(ReadText(file, 2), "ab");
    // Two letters are read, so position 2 plus 3 is 5, the letter "f".
    EXPECT_TRUE(file.Seek(3, SeekMode::Relative));
    EXPECT_EQ(ReadText(file, 2), "fg");
}

TEST_F(SocketFile, SendsFramesAndAnEnd)
{
    BufferedFile file;
    // A socket can't be appended to. The same object can still be opened for writing afterwards.
    EXPECT_FALSE(file.Open(m_cSendPath, OpenMode::Append));
    EXPECT_TRUE(file.Open(m_cSendPath, OpenMode::Write) && file.Write("abc", 3) && file.Close());
    // Ends the sending side, so that a receive with room for 99 bytes can finish with the 11 that
    // were sent.
    shutdown(m_sSender.m_iSocket, SHUT_WR);

    MemoryBlock wire(99);
    wire.resize(SocketReceive(m_sReceiver, wire));
    // A frame is its length, lowest byte first, and then its bytes. Closing the file adds a frame
    // of length 0 as the end mark.
    EXPECT_EQ(std::string(wire.begin(), wire.end()), FromHex("03000000 616263 00000000"));
}

TEST_F(SocketFile, ReadsAcrossFramesAndSeeksOnlyForward)
{
    std::string sent = "across";
    sent.insert(0, 255998, '.');
    // Writing needs its own thread, because a socket may block the sender until somebody reads.
    // The thread is declared after `sent` and joins when destroyed, so the text outlives it.
    const std::jthread sender(
        [&]
        {
            BufferedFile file;
            EXPECT_TRUE(file.Open(m_cSendPath, OpenMode::Write) &&
                        file.Write(sent.data(), sent.size()) && file.Close());
        });

    BufferedFile file;
    file.Open(m_cReceivePath, OpenMode::Read);
    EXPECT_TRUE(file.Seek(255998, SeekMode::FromStart));
    EXPECT_EQ(ReadText(file, 99), "across");
    EXPECT_EQ(file.GetLength(), std::ssize(sent));
    // Bytes taken from a socket are gone, so only the forward seek above can work.
    EXPECT_FALSE(file.Seek(0, SeekMode::FromStart));
}

TEST_F(SocketFile, AbortEndsTheWait)
{
    // Nothing is ever sent here, so without an abort function that says yes the read would keep
    // waiting.
    m_sReceiver.m_fnAbort = [] { return true; };
    BufferedFile file;
    int32_t number = 0;
    EXPECT_FALSE(file.Open(m_cReceivePath, OpenMode::Read) && file.ReadNumber(number));
    EXPECT_EQ(file.GetError(), FileError::Read);
}
