/*
 * Carries a file over a connected socket as a one-way stream of frames. One backing unpacks frames
 * as bytes are asked for; the other gathers written bytes into frames and sends them. Both move
 * their bytes through the same piecewise loop, where a count shorter than requested is the sign
 * that the connection stopped. They hold the connection by reference, so it must outlive them.
 */
#include "c4d_exporter/document/file/SocketConnection.h"

#include "c4d_exporter/document/file/FileBacking.h"

#include <cerrno>
#include <thread>

#include <sys/socket.h>

namespace c4d
{
namespace
{
constexpr size_t c_uPieceSize = 50000;
constexpr size_t c_uFrameSize = 256000;
constexpr std::chrono::milliseconds c_cRetryDelay(10);

using FrameHeader = std::array<uint8_t, sizeof(int32_t)>;

/// `movePiece(offset, size)` answers as `send` and `recv` do; 0 means that the other side is gone.
template <class TMovePiece>
size_t Transfer(SocketConnection& connection, size_t count, TMovePiece movePiece)
{
    // Moves at most one piece per round, so 120000 bytes take at least three: 50000, 50000 and
    // 20000. The socket number is looked at before each round, and a negative one ends the loop
    // with what has moved so far.
    size_t done = 0;
    while (done < count && connection.m_iSocket >= 0)
    {
        connection.m_cLastActivity = std::chrono::steady_clock::now();
        const ssize_t moved = movePiece(done, std::min(count - done, c_uPieceSize));
        if (moved > 0)
        {
            // A call may move less than was asked; the next round continues from the new offset.
            done += moved;
        }
        else if (moved < 0 && (errno == EAGAIN || errno == EINTR))
        {
            // Nothing moved, but the connection still stands, so the same piece is tried again
            // after a pause. `errno` counts only for negative results, since 0 does not set it.
            std::this_thread::sleep_for(c_cRetryDelay);
        }
        else
        {
            break;
        }
    }
    connection.m_cLastActivity = std::chrono::steady_clock::now();
    return done;
}

class FrameReader final : public FileBacking
{
public:
    explicit FrameReader(SocketConnection& connection) : m_cConnection(connection) {}

    // Frame borders are invisible to the caller: with 4 bytes left in a frame, a read of 10 takes
    // those, begins the next frame and takes 6 more. The end frame is fetched only when a read
    // wants more than the data before it.
    size_t Read(std::span<uint8_t> bytes) override
    {
        size_t done = 0;
        while (done < bytes.size() && (m_uLeftInFrame > 0 || BeginFrame()))
        {
            const size_t wanted = std::min(bytes.size() - done, m_uLeftInFrame);
            const size_t received = SocketReceive(m_cConnection, bytes.subspan(done, wanted));
            done += received;
            m_iPosition += received;
            m_uLeftInFrame -= received;
            if (received < wanted)
            {
                break;
            }
        }
        return done;
    }

    // Going forward means receiving and dropping the bytes between. Bytes already received are not
    // kept, so a position behind the current one is a usage error.
    FileError Seek(int64_t position) override
    {
        std::array<uint8_t, 1000> dropped;
        while (m_iPosition < position)
        {
            const size_t count = std::min<size_t>(position - m_iPosition, dropped.size());
            if (Read({dropped.data(), count}) < count)
            {
                return FileError::Read;
            }
        }
        return m_iPosition == position ? FileError::None : FileError::Usage;
    }

    // The length becomes known only when the end frame arrives.
    int64_t GetLength() override { return m_bEnded ? m_iPosition : INT32_MAX; }

private:
    bool BeginFrame()
    {
        FrameHeader header;
        if (m_bEnded || SocketReceive(m_cConnection, header) < header.size())
        {
            return false;
        }
        // A negative length counts as 0 and so ends the file; converted to `size_t` directly it
        // would become a huge count.
        m_uLeftInFrame = std::max(std::bit_cast<int32_t>(header), 0);
        m_bEnded = m_uLeftInFrame == 0;
        return !m_bEnded;
    }

    SocketConnection& m_cConnection;
    int64_t m_iPosition = 0;
    size_t m_uLeftInFrame = 0;
    bool m_bEnded = false;
};

class FrameWriter final : public FileBacking
{
public:
    explicit FrameWriter(SocketConnection& connection) : m_cConnection(connection) {}

    /// Even after a failure the reader must not be left waiting for the end.
    ~FrameWriter() override { Close(); }

    // The buffer is never full when a round starts, so each round makes progress. Writing 300000
    // bytes to an empty buffer sends one frame of 256000 and keeps 44000 for `Close` or later
    // writes.
    FileError Write(ByteView bytes) override
    {
        while (!bytes.empty())
        {
            const ByteView part =
                bytes.first(std::min(bytes.size(), c_uFrameSize - m_vFrame.size()));
            m_vFrame.insert(m_vFrame.end(), part.begin(), part.end());
            bytes = bytes.subspan(part.size());
            if (m_vFrame.size() == c_uFrameSize && !SendFrame())
            {
                return FileError::Write;
            }
        }
        return FileError::None;
    }

    FileError Seek(int64_t) override { return FileError::Usage; }

    FileError Close() override
    {
        if (m_bEnded)
        {
            return FileError::None;
        }
        // Set before sending, so that the destructor's call after an explicit `Close` does not
        // send a second end frame.
        m_bEnded = true;
        const bool sentPending = m_vFrame.empty() || SendFrame();
        // The buffer is empty by now, so this call sends a bare length of 0, the end frame.
        return sentPending && SendFrame() ? FileError::None : FileError::Write;
    }

private:
    bool SendFrame()
    {
        const auto header = std::bit_cast<FrameHeader>(static_cast<int32_t>(m_vFrame.size()));
        const bool sent = SocketSend(m_cConnection, header) == header.size() &&
                          SocketSend(m_cConnection, m_vFrame) == m_vFrame.size();
        // Cleared after a failure too, so that a later `Close` goes straight to the end frame.
        m_vFrame.clear();
        return sent;
    }

    SocketConnection& m_cConnection;
    MemoryBlock m_vFrame;
    bool m_bEnded = false;
};
} // namespace

size_t SocketSend(SocketConnection& connection, ByteView bytes)
{
    return Transfer(connection, bytes.size(),
                    [&](size_t offset, size_t size)
                    { return send(connection.m_iSocket, &bytes[offset], size, MSG_NOSIGNAL); });
}

size_t SocketReceive(SocketConnection& connection, std::span<uint8_t> bytes)
{
    return Transfer(connection, bytes.size(),
                    [&](size_t offset, size_t size)
                    {
                        // An abort answers 0, just as a closed connection does, so the transfer
                        // ends with a partial count. The question is asked again after each retry
                        // pause.
                        const bool aborted = connection.m_fnAbort && connection.m_fnAbort();
                        return aborted ? 0 : recv(connection.m_iSocket, &bytes[offset], size, 0);
                    });
}

std::unique_ptr<FileBacking> OpenSocket(SocketConnection& connection, OpenMode mode)
{
    if (mode == OpenMode::Read)
    {
        return std::make_unique<FrameReader>(connection);
    }
    return mode == OpenMode::Write ? std::make_unique<FrameWriter>(connection) : nullptr;
}
} // namespace c4d
