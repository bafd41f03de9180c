// A sequence of bytes that is read and written at a position. One owner uses a stream at a time.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/Encoding.h"
#include "runtime/Object.h"

namespace Quorvel {

enum class SeekOrigin { Begin, Current, End };

class Stream : public virtual Object {
public:
    virtual bool CanRead() const { return true; }
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;

    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
    virtual int64_t Seek(int64_t offset, SeekOrigin from = SeekOrigin::Begin) = 0;

    /// Returns how many bytes it filled; 0 means the end.
    virtual int Read(std::span<uint8_t> target) = 0;
    virtual Stream& Write(ByteSpan bytes) = 0;
    virtual void Flush() {}
};

namespace StreamExtensions {

inline bool IsNullOrEmpty(const Stream* stream) {
    return !stream || stream->Length() == 0;
}
inline bool IsNotNullOrEmpty(const Stream* stream) {
    return !IsNullOrEmpty(stream);
}

/// Everything from the position on.
ByteArray ReadToEnd(Stream& stream);

}  // namespace StreamExtensions
}  // namespace Quorvel
