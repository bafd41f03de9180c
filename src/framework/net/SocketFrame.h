// The framework's socket frame: a 20-byte header (opcode, 24-bit length, time in milliseconds since 2000, request
// id), header lines of "name:value" each ended by a line feed, a byte 0, and the body. Everything after the header is
// scrambled with the frame key.
#pragma once

#include "framework/core/OpCodes.h"
#include "framework/net/HeaderTable.h"
#include "runtime/Encoding.h"

namespace Quorvel {

class BinaryStream;

namespace SocketFrame {

inline constexpr int HEADER_LENGTH = 20;
/// The most that the 24-bit length field can tell.
inline constexpr int MAX_LENGTH = 16'777'215;
/// Milliseconds from 1970 to 2000, which tell a version-1 frame key from a current one.
inline constexpr int64_t UnixToMilenium = 946'684'800'000;

struct Header {
    OpCodes Code = OpCodes::Ping;
    int32_t Length = 0;
    DateTime Time;
    int64_t Value = 0;
    /// What the bytes after the header are scrambled with.
    int64_t Key = 0;
};

/// Writes the header at the start of the buffer, ends the content there and returns the frame key.
int64_t WriteHeader(BinaryStream& s, OpCodes oc, int32_t length, DateTime time, int64_t value, bool v1,
                    bool seekToBegin = false);
/// Rewrites the length field; refuses a length over MAX_LENGTH.
void WriteHeaderLength(BinaryStream& s, int32_t length, bool seekToBegin = true);
/// Reads the first 20 bytes; a version-1 opcode reads as its current one.
Header ParseHeader(ByteSpan bytes);
/// The "X-RM" line with the method, a line for each entry, and the byte 0. Refuses a name that holds ':', and a name
/// or value that holds a line feed or a byte 0, which would end its line early.
void WriteHeaders(BinaryStream& s, const HeaderTable& headers);
/// Reads lines from the position up to the byte 0 and leaves the position at the body. A frame without the byte 0, or
/// a line without ':', raises the application error.
Ref<HeaderTable> ReadHeaders(BinaryStream& s, Ref<HeaderTable> headers = {});

}  // namespace SocketFrame
}  // namespace Quorvel
