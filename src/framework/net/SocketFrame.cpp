#include "framework/net/SocketFrame.h"

#include <charconv>

#include "framework/core/TimeExtensions.h"
#include "framework/io/BinaryStream.h"
#include "runtime/Format.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

int64_t MilliSecondsSince2000(DateTime time) {
    return (time.Ticks() - DateTimeHelper::MileniumValue.Ticks()) / TimeSpan::TicksPerMillisecond;
}

void PutLittleEndian(std::span<uint8_t> target, uint64_t value, int count) {
    for (int index = 0; index < count; index++)
        target[static_cast<size_t>(index)] = static_cast<uint8_t>(value >> (8 * index));
}

uint64_t GetLittleEndian(ByteSpan source, int count) {
    uint64_t value = 0;
    for (int index = count - 1; index >= 0; index--) value = (value << 8) | source[static_cast<size_t>(index)];
    return value;
}

bool EndsLineEarly(std::string_view text) {
    return text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos;
}

}  // namespace

int64_t SocketFrame::WriteHeader(BinaryStream& s, OpCodes oc, int32_t length, DateTime time, int64_t value, bool v1,
                                 bool seekToBegin) {
    const int64_t t = MilliSecondsSince2000(time);
    int64_t u = 0;
    if (v1 && (oc == OpCodes::Request || oc == OpCodes::Response)) {
        oc = oc == OpCodes::Request ? OpCodes::RequestV1 : OpCodes::ResponseV1;
        u = t + UnixToMilenium;
    }
    s.SetLength(0, true);
    s.EnsureCapacity(HEADER_LENGTH);
    s.SetLength(HEADER_LENGTH, true);
    const auto header = s.Content().first(HEADER_LENGTH);
    header[0] = static_cast<uint8_t>(oc);
    PutLittleEndian(header.subspan(1), static_cast<uint32_t>(length), 3);
    PutLittleEndian(header.subspan(4), static_cast<uint64_t>(t), 8);
    PutLittleEndian(header.subspan(12), static_cast<uint64_t>(value), 8);
    s.SetPosition(seekToBegin ? 0 : HEADER_LENGTH);
    return u > 0 ? u : t;
}

void SocketFrame::WriteHeaderLength(BinaryStream& s, int32_t length, bool seekToBegin) {
    if (length < 0 || length > MAX_LENGTH) {
        throw ArgumentOutOfRangeException(
            Format("A frame holds at most {0} bytes after its header, not {1}.", MAX_LENGTH, length), "length");
    }
    if (s.Length32() < 4) s.SetLength(4);
    PutLittleEndian(s.Content().subspan(1), static_cast<uint32_t>(length), 3);
    if (seekToBegin) s.SeekToBegin();
}

SocketFrame::Header SocketFrame::ParseHeader(ByteSpan bytes) {
    if (bytes.size() < HEADER_LENGTH) throw IndexOutOfRangeException("A frame header has 20 bytes.");
    Header header;
    header.Code = static_cast<OpCodes>(bytes[0]);
    header.Length = static_cast<int32_t>(GetLittleEndian(bytes.subspan(1), 3));
    const auto t = static_cast<int64_t>(GetLittleEndian(bytes.subspan(4), 8));
    header.Time = DateTimeHelper::MileniumValue.AddClamped(TimeSpan::FromMilliseconds(static_cast<double>(t)));
    header.Value = static_cast<int64_t>(GetLittleEndian(bytes.subspan(12), 8));
    header.Key = t;
    if (header.Code == OpCodes::RequestV1 || header.Code == OpCodes::ResponseV1) {
        header.Code = header.Code == OpCodes::RequestV1 ? OpCodes::Request : OpCodes::Response;
        header.Key = t + UnixToMilenium;
    }
    return header;
}

void SocketFrame::WriteHeaders(BinaryStream& s, const HeaderTable& headers) {
    for (const auto& [name, value] : headers.Entries()) {
        if (name.find(':') != std::string::npos || EndsLineEarly(name) || EndsLineEarly(value.value_or(""))) {
            throw ArgumentException(
                Format("The header '{0}' cannot go into a frame.", EndsLineEarly(name) ? std::string("?") : name),
                "headers");
        }
    }
    constexpr uint8_t lineFeed[] = {'\n'};
    s.Write("X-RM:" + std::to_string(static_cast<int>(headers.Method())), ByteSpan(lineFeed));
    for (const auto& [name, value] : headers.Entries()) s.Write(name + ":" + value.value_or(""), ByteSpan(lineFeed));
    s.WriteByte(0);
}

Ref<HeaderTable> SocketFrame::ReadHeaders(BinaryStream& s, Ref<HeaderTable> headers) {
    if (!headers) headers = Make<HeaderTable>();
    const auto content = s.Content();
    const auto begin = content.begin() + s.Position32();
    const auto terminator = std::find(begin, content.end(), uint8_t{0});
    if (terminator == content.end()) throw ApplicationException("The frame's header lines have no end.");
    const int end = static_cast<int>(terminator - content.begin());

    int position = s.Position32();
    while (position < end) {
        const auto from = content.begin() + position;
        const auto lineEnd = std::find(from, terminator, uint8_t{'\n'});
        if (lineEnd == terminator) break;
        const std::string line(AsText(ByteSpan(&*from, static_cast<size_t>(lineEnd - from))));
        position = static_cast<int>(lineEnd - content.begin()) + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw ApplicationException("Cannot parse '" + line + "'!");
        const std::string_view name = std::string_view(line).substr(0, colon);
        const std::string_view value = std::string_view(line).substr(colon + 1);
        if (Text::EqualsIgnoreCase(name, "X-RM")) {
            int method = 0;
            std::from_chars(value.data(), value.data() + value.size(), method);
            headers->SetMethod(static_cast<RestMethod>(method));
        } else {
            headers->Add(name, value);
        }
    }
    s.SetPosition(end + 1);
    return headers;
}

}  // namespace Quorvel
