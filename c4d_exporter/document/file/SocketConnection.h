#pragma once

#include "c4d_exporter/document/base/Bytes.h"

#include <chrono>
#include <functional>

namespace c4d
{
/// A connected socket, to be attached to a `FilePath`. Its owner opens and closes it.
///
/// A file travels over it in frames, each a little-endian 32-bit length and that many bytes. A
/// frame of length 0 ends the file.
struct SocketConnection
{
    int m_iSocket = -1;
    std::chrono::steady_clock::time_point m_cLastActivity;
    std::function<bool()> m_fnAbort; ///< Optional; asked before each piece is received.
};

/// Both block until all bytes have moved or the connection stops, and answer how many moved.
size_t SocketSend(SocketConnection& connection, ByteView bytes);
size_t SocketReceive(SocketConnection& connection, std::span<uint8_t> bytes);
} // namespace c4d
