// Stacks of encoding layers over a byte stream, for one terminal operation through the whole stack:
//
//     WriteStreamBuilder::ToFile(path).Encrypted(key).GZip().WriteJson(table);   // compresses, then encrypts
//     ReadStreamBuilder::FromFile(path).Encrypted(key).GZip().ReadJson<Table>();  // decrypts, then decompresses
//
// Adding the layers in the same order on both sides makes the reader undo what the writer did. Copies of a builder
// share its stacks. The terminal operation disposes the builder, which finishes every layer from the top down; when
// anything on the way fails (a layer made, written, flushed or finished, or the value turned into JSON), the layers
// drop what they hold instead, so that nothing half written reaches the target.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/io/Stream.h"
#include "runtime/Json.h"
#include "runtime/Task.h"

namespace Quorvel {

class WriteStreamBuilder;

/// Only Optimal is offered by the compressors here; the others are accepted and compress as it does.
enum class CompressionLevel { Optimal, Fastest, NoCompression, SmallestSize };

namespace Detail {

/// How a builder's streams end: finished, by a terminal operation that succeeded or by its owner's disposal, every
/// layer into the one below and a file target written; or abandoned, after a failure on the way, with nothing handed
/// on.
enum class StreamEnding { Commit, Abandon };

/// What a builder owns: the streams from the bottom up, and helpers to dispose with them.
struct StreamStacks {
    std::vector<Ref<Stream>> Streams;
    std::vector<Ref<Object>> Extras;
    bool KeepsBottom = false;

    /// From the top down, each layer into the one below. A layer that fails to finish makes those below it abandon
    /// what they hold; the first failure is raised once all are disposed. A second call does nothing.
    void End(StreamEnding ending);
};

/// The terminal operations' own access to a builder's stacks.
struct StreamEnd;
/// An object's JSON for a write, or the failure that abandons it; compiled once for every type.
void WriteJson(WriteStreamBuilder builder, const TypeInfo& type, const void* value);
void WriteJsonTo(Ref<Stream> stream, const TypeInfo& type, const void* value);

}  // namespace Detail

class WriteStreamBuilder {
public:
    /// Writes go to `stream` from its beginning. With `dontDisposeOriginalStream`, it stays open afterwards.
    explicit WriteStreamBuilder(Ref<Stream> stream, bool dontDisposeOriginalStream = false);

    /// The file is replaced as a whole when the builder ends well: by a terminal operation that succeeds, or by its
    /// owner's Dispose once every layer has finished. A failure on the way leaves the file as it was.
    static WriteStreamBuilder ToFile(std::string path);
    /// An empty memory stream, given back to its pool with the builder.
    static WriteStreamBuilder GetTempMemory();

    WriteStreamBuilder& Add(Ref<Stream> stream, std::vector<Ref<Object>> extras = {});
    WriteStreamBuilder& AddExtras(std::vector<Ref<Object>> extras);
    /// Where data is written.
    Stream& Top() const;
    Ref<Stream> Bottom() const;
    /// For a builder that reaches no terminal operation: the layers are finished into the target, from the top down. A
    /// layer that fails to finish is raised, and a file target is then left as it was.
    void Dispose() const;

    // The layers and terminal operations below, as steps of a chain.
    WriteStreamBuilder& Base64();
    WriteStreamBuilder& Encrypted(std::optional<ByteArray> key = std::nullopt);
    WriteStreamBuilder& GZip(CompressionLevel level = CompressionLevel::Optimal);
    WriteStreamBuilder& Brotli(CompressionLevel level = CompressionLevel::Optimal);
    void Write(std::string_view text);
    Task<> WriteAsync(std::string text, CancellationToken token = {});
    template <class T>
    void WriteJson(const T& value);

private:
    friend struct Detail::StreamEnd;

    std::shared_ptr<Detail::StreamStacks> stacks;
};

class ReadStreamBuilder {
public:
    explicit ReadStreamBuilder(Ref<Stream> stream);

    static ReadStreamBuilder FromFile(const std::string& path);
    static ReadStreamBuilder FromBytes(ByteArray bytes);
    /// UTF-8 without a byte-order mark.
    static ReadStreamBuilder FromString(std::string_view text);
    /// A token cancelled before the text is written ends the task as cancelled.
    static Task<ReadStreamBuilder> FromStringAsync(std::string text, CancellationToken token = {});
    /// The JSON of the general mapper.
    template <class T>
    static ReadStreamBuilder FromJson(const T& value) {
        return FromString(ToJson(value));
    }
    /// Whatever `writer` writes into a builder over memory. It is disposed in every case.
    static ReadStreamBuilder FromWriter(const std::function<void(WriteStreamBuilder&)>& writer);
    /// The same with a writer that returns a task, such as `[](WriteStreamBuilder builder) -> Task<> {...}`: the
    /// builder is taken by value, since a coroutine must not hold a reference.
    template <class Writer>
        requires IsTask<std::invoke_result_t<Writer&, WriteStreamBuilder>>
    static Task<ReadStreamBuilder> FromWriter(Writer writer) {
        return FromAsyncWriter(std::move(writer));
    }

    ReadStreamBuilder& Add(Ref<Stream> stream, std::vector<Ref<Object>> extras = {});
    ReadStreamBuilder& AddExtras(std::vector<Ref<Object>> extras);
    /// Where data is read.
    Stream& Top() const;
    void Dispose() const;

    ReadStreamBuilder& Base64();
    ReadStreamBuilder& Encrypted(std::optional<ByteArray> key = std::nullopt);
    ReadStreamBuilder& GZip(CompressionLevel level = CompressionLevel::Optimal);
    ReadStreamBuilder& Brotli(CompressionLevel level = CompressionLevel::Optimal);
    std::string ReadString();
    Task<std::string> ReadStringAsync();
    std::string ComputeSha256();
    template <class T>
    auto ReadJson();

private:
    friend struct Detail::StreamEnd;

    static Task<ReadStreamBuilder> FromAsyncWriter(std::function<Task<>(WriteStreamBuilder)> writer);

    std::shared_ptr<Detail::StreamStacks> stacks;
};

/// The layers. Each wraps the top of the stack and becomes the new top.
namespace StreamBuilderEncodeExtensions {

/// The initialisation vector of every AES layer: sixteen zeros.
extern const ByteArray NullAesIv;
/// The key that a layer without one of its own uses: the settings "keys.stream_first" and "keys.stream", eight
/// little-endian bytes of each.
ByteArray AesKeyBytes();

/// Standard Base64 with padding and no line breaks; reading skips white space.
WriteStreamBuilder& Base64(WriteStreamBuilder& builder);
ReadStreamBuilder& Base64(ReadStreamBuilder& builder);
/// AES in cipher-block chaining with PKCS #7 padding; the key's length chooses AES-128, 192 or 256.
WriteStreamBuilder& Encrypted(WriteStreamBuilder& builder, std::optional<ByteArray> key = std::nullopt);
ReadStreamBuilder& Encrypted(ReadStreamBuilder& builder, std::optional<ByteArray> key = std::nullopt);
/// A transform of the caller's over the whole content.
WriteStreamBuilder& Crypto(WriteStreamBuilder& builder, std::function<ByteArray(ByteSpan)> transform);
ReadStreamBuilder& Crypto(ReadStreamBuilder& builder, std::function<ByteArray(ByteSpan)> transform);
WriteStreamBuilder& GZip(WriteStreamBuilder& builder, CompressionLevel level = CompressionLevel::Optimal);
ReadStreamBuilder& GZip(ReadStreamBuilder& builder, CompressionLevel level = CompressionLevel::Optimal);
WriteStreamBuilder& Brotli(WriteStreamBuilder& builder, CompressionLevel level = CompressionLevel::Optimal);
ReadStreamBuilder& Brotli(ReadStreamBuilder& builder, CompressionLevel level = CompressionLevel::Optimal);

/// The SHA-256 of what is left to read, as 64 upper-case hexadecimal digits.
std::string ComputeSha256(ReadStreamBuilder builder);

}  // namespace StreamBuilderEncodeExtensions

namespace StreamBuilderStringExtensions {

/// As UTF-8 without a byte-order mark.
void Write(WriteStreamBuilder builder, std::string_view text);
/// Writes into a stream that stays open, and rewinds it.
void Write(Ref<Stream> stream, std::string_view text);
/// The same off the caller's thread. A token cancelled before the write leaves the target as it was, and ends the task
/// as cancelled.
Task<> WriteAsync(WriteStreamBuilder builder, std::string text, CancellationToken token = {});
/// All that is left: UTF-8, or UTF-16 or UTF-32 in either byte order where a byte-order mark says so. The mark is
/// dropped, and what cannot be decoded reads as U+FFFD.
std::string ReadString(ReadStreamBuilder builder);
/// The same off the caller's thread.
Task<std::string> ReadStringAsync(ReadStreamBuilder builder);

}  // namespace StreamBuilderStringExtensions

namespace StreamBuilderRawExtensions {
void Write(WriteStreamBuilder builder, ByteSpan bytes);
/// As StreamBuilderStringExtensions::WriteAsync.
Task<> WriteAsync(WriteStreamBuilder builder, ByteArray bytes, CancellationToken token = {});
}  // namespace StreamBuilderRawExtensions

namespace StreamBuilderExtensions {

/// The general mapper's JSON of the value.
template <class T>
void WriteJson(WriteStreamBuilder builder, const T& value) {
    Detail::WriteJson(std::move(builder), TypeOf<T>(), std::addressof(value));
}
/// Writes into a stream that stays open, and rewinds it.
template <class T>
void WriteJson(Ref<Stream> stream, const T& value) {
    Detail::WriteJsonTo(std::move(stream), TypeOf<T>(), std::addressof(value));
}

void ThrowIfNull(bool isNull);

/// A JSON null, or nothing, raises the null-reference error.
template <class T>
auto ReadJson(ReadStreamBuilder builder) {
    auto value = Quorvel::FromJson<T>(StreamBuilderStringExtensions::ReadString(std::move(builder)));
    if constexpr (IsRef<decltype(value)>) ThrowIfNull(!value);
    return value;
}
/// An object of a type known at run time.
Ref<Object> ReadJson(ReadStreamBuilder builder, const TypeInfo& type);

}  // namespace StreamBuilderExtensions

namespace StreamExtensions {

inline WriteStreamBuilder AsWriteBuilder(Ref<Stream> stream, bool dontDisposeOriginalStream = false) {
    return WriteStreamBuilder(std::move(stream), dontDisposeOriginalStream);
}
inline ReadStreamBuilder AsReadBuilder(Ref<Stream> stream) {
    return ReadStreamBuilder(std::move(stream));
}
/// Reads the stream from its beginning; it is disposed afterwards.
std::string ReadString(Ref<Stream> stream);
/// As ReadString, into an object of the type.
template <class T>
auto ReadJson(Ref<Stream> stream) {
    return StreamBuilderExtensions::ReadJson<T>(ReadStreamBuilder(std::move(stream)));
}
Ref<Object> ReadJson(Ref<Stream> stream, const TypeInfo& type);

}  // namespace StreamExtensions

inline WriteStreamBuilder& WriteStreamBuilder::Base64() {
    return StreamBuilderEncodeExtensions::Base64(*this);
}
inline WriteStreamBuilder& WriteStreamBuilder::Encrypted(std::optional<ByteArray> key) {
    return StreamBuilderEncodeExtensions::Encrypted(*this, std::move(key));
}
inline WriteStreamBuilder& WriteStreamBuilder::GZip(CompressionLevel level) {
    return StreamBuilderEncodeExtensions::GZip(*this, level);
}
inline WriteStreamBuilder& WriteStreamBuilder::Brotli(CompressionLevel level) {
    return StreamBuilderEncodeExtensions::Brotli(*this, level);
}
inline void WriteStreamBuilder::Write(std::string_view text) {
    StreamBuilderStringExtensions::Write(*this, text);
}
inline Task<> WriteStreamBuilder::WriteAsync(std::string text, CancellationToken token) {
    return StreamBuilderStringExtensions::WriteAsync(*this, std::move(text), std::move(token));
}
template <class T>
void WriteStreamBuilder::WriteJson(const T& value) {
    StreamBuilderExtensions::WriteJson(*this, value);
}

inline ReadStreamBuilder& ReadStreamBuilder::Base64() {
    return StreamBuilderEncodeExtensions::Base64(*this);
}
inline ReadStreamBuilder& ReadStreamBuilder::Encrypted(std::optional<ByteArray> key) {
    return StreamBuilderEncodeExtensions::Encrypted(*this, std::move(key));
}
inline ReadStreamBuilder& ReadStreamBuilder::GZip(CompressionLevel level) {
    return StreamBuilderEncodeExtensions::GZip(*this, level);
}
inline ReadStreamBuilder& ReadStreamBuilder::Brotli(CompressionLevel level) {
    return StreamBuilderEncodeExtensions::Brotli(*this, level);
}
inline std::string ReadStreamBuilder::ReadString() {
    return StreamBuilderStringExtensions::ReadString(*this);
}
inline Task<std::string> ReadStreamBuilder::ReadStringAsync() {
    return StreamBuilderStringExtensions::ReadStringAsync(*this);
}
inline std::string ReadStreamBuilder::ComputeSha256() {
    return StreamBuilderEncodeExtensions::ComputeSha256(*this);
}
template <class T>
auto ReadStreamBuilder::ReadJson() {
    return StreamBuilderExtensions::ReadJson<T>(*this);
}

}  // namespace Quorvel
