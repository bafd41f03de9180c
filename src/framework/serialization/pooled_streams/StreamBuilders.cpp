#include "framework/serialization/pooled_streams/StreamBuilders.h"

#include "framework/core/CryptoHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/BytesExtensions.h"
#include "framework/io/Compression.h"
#include "runtime/Files.h"
#include "runtime/GzipHelper.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Transform = std::function<ByteArray(ByteSpan)>;

/// Collects what is written, and hands it on encoded when it is disposed.
class EncodingStream final : public Stream, public virtual IDisposable {
public:
    EncodingStream(Ref<Stream> inner, Transform encode) : inner(std::move(inner)), encode(std::move(encode)) {}

    bool CanRead() const override { return false; }
    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return !finished; }
    int64_t Length() const override { return static_cast<int64_t>(written.size()); }
    int64_t Position() const override { return Length(); }
    int64_t Seek(int64_t, SeekOrigin) override { throw NotSupportedException("An encoding layer cannot seek."); }
    int Read(std::span<uint8_t>) override { throw NotSupportedException("An encoding layer is only written."); }
    Stream& Write(ByteSpan bytes) override {
        if (finished) throw ObjectDisposedException("The layer has been finished.");
        written.insert(written.end(), bytes.begin(), bytes.end());
        return *this;
    }
    void Dispose() override {
        if (finished) return;
        finished = true;
        const ByteArray plain = std::exchange(written, {});
        inner->Write(encode(plain));
        inner->Flush();
    }
    /// Hands nothing on: for a write that failed.
    void Abandon() {
        finished = true;
        written = {};
    }

private:
    Ref<Stream> inner;
    Transform encode;
    ByteArray written;
    bool finished = false;
};

/// Decodes the whole of what lies below at the first read.
class DecodingStream final : public Stream {
public:
    DecodingStream(Ref<Stream> inner, Transform decode) : inner(std::move(inner)), decode(std::move(decode)) {}

    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return false; }
    int64_t Length() const override { return static_cast<int64_t>(Decoded().size()); }
    int64_t Position() const override { return static_cast<int64_t>(position); }
    int64_t Seek(int64_t, SeekOrigin) override { throw NotSupportedException("A decoding layer cannot seek."); }
    int Read(std::span<uint8_t> target) override {
        const ByteArray& content = Decoded();
        const size_t count = std::min(target.size(), content.size() - position);
        std::copy_n(content.begin() + static_cast<ptrdiff_t>(position), count, target.begin());
        position += count;
        return static_cast<int>(count);
    }
    Stream& Write(ByteSpan) override { throw NotSupportedException("A decoding layer is only read."); }

private:
    const ByteArray& Decoded() const {
        if (!decoded) decoded = decode(StreamExtensions::ReadToEnd(*inner));
        return *decoded;
    }

    Ref<Stream> inner;
    Transform decode;
    mutable std::optional<ByteArray> decoded;
    size_t position = 0;
};

/// Replaces the file as a whole, beside it, flushed and renamed, once every layer above it has finished well: at the
/// end of a terminal operation that succeeded, or of its owner's disposal. Abandoned, it leaves the file as it was.
class FileTarget final : public Stream, public virtual IDisposable {
public:
    explicit FileTarget(std::string path) : path(std::move(path)) {}

    bool CanRead() const override { return false; }
    bool CanSeek() const override { return true; }
    bool CanWrite() const override { return true; }
    int64_t Length() const override { return static_cast<int64_t>(content.size()); }
    int64_t Position() const override { return Length(); }
    int64_t Seek(int64_t offset, SeekOrigin) override {
        if (offset != 0 || !content.empty()) throw NotSupportedException("A file target is written from its start.");
        return 0;
    }
    int Read(std::span<uint8_t>) override { throw NotSupportedException("A file target is only written."); }
    Stream& Write(ByteSpan bytes) override {
        content.insert(content.end(), bytes.begin(), bytes.end());
        return *this;
    }
    void Commit() {
        if (done) return;
        done = true;
        Files::Write(path, std::string(AsText(std::exchange(content, {}))));
    }
    void Dispose() override {
        done = true;
        content = {};
    }

private:
    std::string path;
    ByteArray content;
    bool done = false;
};

void Rewind(Stream& stream) {
    stream.Seek(0, SeekOrigin::Begin);
}

std::shared_ptr<Detail::StreamStacks> NewStacks(Ref<Stream> bottom, bool keepsBottom) {
    if (!bottom) throw ArgumentNullException("stream");
    Rewind(*bottom);
    auto stacks = std::make_shared<Detail::StreamStacks>();
    stacks->Streams.push_back(std::move(bottom));
    stacks->KeepsBottom = keepsBottom;
    return stacks;
}

Stream& TopOf(const std::shared_ptr<Detail::StreamStacks>& stacks) {
    if (stacks->Streams.empty()) throw ObjectDisposedException("The stream builder has been disposed.");
    return *stacks->Streams.back();
}

CompressionType Compressor(bool brotli) {
    return brotli ? CompressionType::Brotli : CompressionType::GZip;
}

/// Ends one stream of a stack in the way asked for: a layer abandoned hands nothing on, and a file is written only when
/// every layer above it has finished.
void EndStream(const Ref<Stream>& stream, Detail::StreamEnding ending) {
    if (const auto layer = As<EncodingStream>(stream); layer && ending == Detail::StreamEnding::Abandon) {
        layer->Abandon();
    } else if (const auto file = As<FileTarget>(stream); file && ending == Detail::StreamEnding::Commit) {
        file->Commit();
    } else if (const auto disposable = As<IDisposable>(stream)) {
        disposable->Dispose();
    }
}

}  // namespace

struct Detail::StreamEnd {
    template <class Builder>
    static void Commit(const Builder& builder) {
        builder.stacks->End(StreamEnding::Commit);
    }
    /// Never raises: the failure that led here is the one to pass on.
    template <class Builder>
    static void Abandon(const Builder& builder) {
        builder.stacks->End(StreamEnding::Abandon);
    }
};

namespace {

using Detail::StreamEnd;

/// Pushes the layer that `make` builds over the top. A layer that cannot be made abandons the builder, as a failed
/// write does, so that a chain that breaks off there leaves its target as it was and its streams disposed.
template <class Builder, class Maker>
Builder& Layer(Builder& builder, const Maker& make) {
    Ref<Stream> layer;
    try {
        layer = make(Ref<Stream>(&builder.Top()));
    } catch (...) {
        StreamEnd::Abandon(builder);
        throw;
    }
    return builder.Add(std::move(layer));
}

template <class Builder>
Builder& CryptoLayer(Builder& builder, Transform transform) {
    return Layer(builder, [&transform](Ref<Stream> inner) -> Ref<Stream> {
        if (!transform) throw ArgumentNullException("transform");
        if constexpr (std::is_same_v<Builder, WriteStreamBuilder>) {
            return Make<EncodingStream>(std::move(inner), std::move(transform));
        } else {
            return Make<DecodingStream>(std::move(inner), std::move(transform));
        }
    });
}

/// The given key or the default one, refused as AES refuses it when its length is none of AES's.
ByteArray AesKey(std::optional<ByteArray> key) {
    ByteArray bytes = key ? std::move(*key) : StreamBuilderEncodeExtensions::AesKeyBytes();
    if (bytes.size() != 16 && bytes.size() != 24 && bytes.size() != 32) {
        throw CryptographicException("Specified key is not a valid size for this algorithm.");
    }
    return bytes;
}

ByteArray Utf8(std::string_view text) {
    return ToByteArray(text);
}

/// Reads to the end through the top of the stack, and disposes the builder in every case.
template <class Use>
auto Finish(const ReadStreamBuilder& builder, const Use& use) {
    try {
        auto result = use(StreamExtensions::ReadToEnd(builder.Top()));
        builder.Dispose();
        return result;
    } catch (...) {
        builder.Dispose();
        throw;
    }
}

/// Writes through the whole stack and commits it, or abandons it on any failure on the way.
void WriteAll(const WriteStreamBuilder& builder, ByteSpan bytes, const CancellationToken& token = {}) {
    try {
        token.ThrowIfCancellationRequested();
        builder.Top().Write(bytes);
        builder.Top().Flush();
    } catch (...) {
        StreamEnd::Abandon(builder);
        throw;
    }
    StreamEnd::Commit(builder);
}

/// The writer's task, or a failed one for a writer that threw before it had one.
Task<> Started(const std::function<Task<>(WriteStreamBuilder)>& writer, const WriteStreamBuilder& builder) {
    try {
        return writer(builder);
    } catch (...) {
        return TaskFromException(std::current_exception());
    }
}

}  // namespace

void Detail::StreamStacks::End(StreamEnding ending) {
    // Taken out first, so that a stream that ends this builder again meanwhile finds nothing to do.
    const std::vector<Ref<Stream>> streams = std::exchange(Streams, {});
    const std::vector<Ref<Object>> extras = std::exchange(Extras, {});
    std::exception_ptr failure;
    for (size_t i = streams.size(); i-- > 0;) {
        if (i == 0 && KeepsBottom) continue;
        try {
            EndStream(streams[i], failure ? StreamEnding::Abandon : ending);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    for (size_t i = extras.size(); i-- > 0;) {
        try {
            if (const auto disposable = As<IDisposable>(extras[i])) disposable->Dispose();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure && ending != StreamEnding::Abandon) std::rethrow_exception(failure);
}

// ---- Write side ----

WriteStreamBuilder::WriteStreamBuilder(Ref<Stream> stream, bool dontDisposeOriginalStream)
    : stacks(NewStacks(std::move(stream), dontDisposeOriginalStream)) {}

WriteStreamBuilder WriteStreamBuilder::ToFile(std::string path) {
    return WriteStreamBuilder(Make<FileTarget>(std::move(path)));
}

WriteStreamBuilder WriteStreamBuilder::GetTempMemory() {
    return WriteStreamBuilder(BinaryStream::GetFactory());
}

WriteStreamBuilder& WriteStreamBuilder::Add(Ref<Stream> stream, std::vector<Ref<Object>> extras) {
    TopOf(stacks);
    stacks->Streams.push_back(std::move(stream));
    return AddExtras(std::move(extras));
}

WriteStreamBuilder& WriteStreamBuilder::AddExtras(std::vector<Ref<Object>> extras) {
    for (Ref<Object>& extra : extras) stacks->Extras.push_back(std::move(extra));
    return *this;
}

Stream& WriteStreamBuilder::Top() const {
    return TopOf(stacks);
}

Ref<Stream> WriteStreamBuilder::Bottom() const {
    TopOf(stacks);
    return stacks->Streams.front();
}

void WriteStreamBuilder::Dispose() const {
    stacks->End(Detail::StreamEnding::Commit);
}

// ---- Read side ----

ReadStreamBuilder::ReadStreamBuilder(Ref<Stream> stream) : stacks(NewStacks(std::move(stream), false)) {}

ReadStreamBuilder ReadStreamBuilder::FromFile(const std::string& path) {
    return ReadStreamBuilder(Make<BinaryStream>(ToByteArray(Files::Read(path))));
}

ReadStreamBuilder ReadStreamBuilder::FromBytes(ByteArray bytes) {
    return ReadStreamBuilder(Make<BinaryStream>(std::move(bytes)));
}

ReadStreamBuilder ReadStreamBuilder::FromString(std::string_view text) {
    return FromBytes(Utf8(text));
}

Task<ReadStreamBuilder> ReadStreamBuilder::FromStringAsync(std::string text, CancellationToken token) {
    return FromWriter(BindAsync(
        [](std::string content, CancellationToken cancellation, WriteStreamBuilder builder) -> Task<> {
            co_await builder.WriteAsync(std::move(content), std::move(cancellation));
        },
        std::move(text), std::move(token)));
}

ReadStreamBuilder ReadStreamBuilder::FromWriter(const std::function<void(WriteStreamBuilder&)>& writer) {
    const Ref<BinaryStream> memory = BinaryStream::GetFactory();
    WriteStreamBuilder builder(memory, true);
    try {
        writer(builder);
    } catch (...) {
        StreamEnd::Abandon(builder);
        memory->Free();
        throw;
    }
    builder.Dispose();
    memory->SeekToBegin();
    return ReadStreamBuilder(memory);
}

Task<ReadStreamBuilder> ReadStreamBuilder::FromAsyncWriter(std::function<Task<>(WriteStreamBuilder)> writer) {
    const Ref<BinaryStream> memory = BinaryStream::GetFactory();
    const WriteStreamBuilder builder(memory, true);
    const Outcome<> written = co_await Try(Started(writer, builder));
    if (!written) {
        StreamEnd::Abandon(builder);
        memory->Free();
        written.ThrowIfFailed();
    }
    builder.Dispose();
    memory->SeekToBegin();
    co_return ReadStreamBuilder(memory);
}

ReadStreamBuilder& ReadStreamBuilder::Add(Ref<Stream> stream, std::vector<Ref<Object>> extras) {
    TopOf(stacks);
    stacks->Streams.push_back(std::move(stream));
    return AddExtras(std::move(extras));
}

ReadStreamBuilder& ReadStreamBuilder::AddExtras(std::vector<Ref<Object>> extras) {
    for (Ref<Object>& extra : extras) stacks->Extras.push_back(std::move(extra));
    return *this;
}

Stream& ReadStreamBuilder::Top() const {
    return TopOf(stacks);
}

void ReadStreamBuilder::Dispose() const {
    stacks->End(Detail::StreamEnding::Commit);
}

// ---- Layers ----

const ByteArray StreamBuilderEncodeExtensions::NullAesIv(16, 0);

ByteArray StreamBuilderEncodeExtensions::AesKeyBytes() {
    const uint64_t halves[] = {Settings::GetAs<uint64_t>("keys.stream_first"),
                               Settings::GetAs<uint64_t>("keys.stream")};
    ByteArray key;
    for (const uint64_t half : halves) {
        for (int shift = 0; shift < 64; shift += 8) key.push_back(static_cast<uint8_t>(half >> shift));
    }
    return key;
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Base64(WriteStreamBuilder& builder) {
    return Crypto(builder, [](ByteSpan bytes) { return Utf8(Quorvel::Base64::Encode(bytes)); });
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Base64(ReadStreamBuilder& builder) {
    return Crypto(builder, [](ByteSpan bytes) { return Quorvel::Base64::Decode(AsText(bytes)); });
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Encrypted(WriteStreamBuilder& builder,
                                                             std::optional<ByteArray> key) {
    return Layer(builder, [&key](Ref<Stream> inner) {
        return Make<EncodingStream>(std::move(inner), [aes = AesKey(std::move(key))](ByteSpan plain) {
            return CryptoHelper::EncryptAes(aes, plain, NullAesIv);
        });
    });
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Encrypted(ReadStreamBuilder& builder, std::optional<ByteArray> key) {
    return Layer(builder, [&key](Ref<Stream> inner) {
        return Make<DecodingStream>(std::move(inner), [aes = AesKey(std::move(key))](ByteSpan cipher) {
            return CryptoHelper::DecryptAes(aes, cipher, NullAesIv);
        });
    });
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Crypto(WriteStreamBuilder& builder, Transform transform) {
    return CryptoLayer(builder, std::move(transform));
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Crypto(ReadStreamBuilder& builder, Transform transform) {
    return CryptoLayer(builder, std::move(transform));
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::GZip(WriteStreamBuilder& builder, CompressionLevel) {
    return Crypto(builder, [](ByteSpan bytes) { return CompressionExtensions::Compress(bytes, Compressor(false)); });
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::GZip(ReadStreamBuilder& builder, CompressionLevel) {
    return Crypto(builder, [](ByteSpan bytes) {
        return CompressionExtensions::Decompress(bytes, Compressor(false), GzipHelper::DefaultSizeLimit);
    });
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Brotli(WriteStreamBuilder& builder, CompressionLevel) {
    return Crypto(builder, [](ByteSpan bytes) { return CompressionExtensions::Compress(bytes, Compressor(true)); });
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Brotli(ReadStreamBuilder& builder, CompressionLevel) {
    return Crypto(builder, [](ByteSpan bytes) {
        return CompressionExtensions::Decompress(bytes, Compressor(true), GzipHelper::DefaultSizeLimit);
    });
}

std::string StreamBuilderEncodeExtensions::ComputeSha256(ReadStreamBuilder builder) {
    return Finish(builder, [](const ByteArray& content) { return Hex::EncodeUpper(CryptoHelper::Sha256(content)); });
}

// ---- Terminal operations ----

void StreamBuilderStringExtensions::Write(WriteStreamBuilder builder, std::string_view text) {
    WriteAll(builder, AsBytes(text));
}

void StreamBuilderStringExtensions::Write(Ref<Stream> stream, std::string_view text) {
    Write(WriteStreamBuilder(stream, true), text);
    Rewind(*stream);
}

// The pool takes the encoding, and a file's replacement, off the caller's thread.
Task<> StreamBuilderStringExtensions::WriteAsync(WriteStreamBuilder builder, std::string text,
                                                 CancellationToken token) {
    co_await SwitchToThreadPool();
    WriteAll(builder, AsBytes(text), token);
}

std::string StreamBuilderStringExtensions::ReadString(ReadStreamBuilder builder) {
    return Finish(builder, [](const ByteArray& content) { return BytesExtensions::ToTextByMark(content); });
}

Task<std::string> StreamBuilderStringExtensions::ReadStringAsync(ReadStreamBuilder builder) {
    co_await SwitchToThreadPool();
    co_return ReadString(std::move(builder));
}

void StreamBuilderRawExtensions::Write(WriteStreamBuilder builder, ByteSpan bytes) {
    WriteAll(builder, bytes);
}

Task<> StreamBuilderRawExtensions::WriteAsync(WriteStreamBuilder builder, ByteArray bytes, CancellationToken token) {
    co_await SwitchToThreadPool();
    WriteAll(builder, bytes, token);
}

void Detail::WriteJson(WriteStreamBuilder builder, const TypeInfo& type, const void* value) {
    std::string json;
    try {
        json = ToJsonValue(type, value).ToString(Formatting::None);
    } catch (...) {
        StreamEnd::Abandon(builder);
        throw;
    }
    StreamBuilderStringExtensions::Write(std::move(builder), json);
}

void Detail::WriteJsonTo(Ref<Stream> stream, const TypeInfo& type, const void* value) {
    WriteJson(WriteStreamBuilder(stream, true), type, value);
    Rewind(*stream);
}

void StreamBuilderExtensions::ThrowIfNull(bool isNull) {
    if (isNull) throw NullReferenceException("JSON deserialization returned null");
}

Ref<Object> StreamBuilderExtensions::ReadJson(ReadStreamBuilder builder, const TypeInfo& type) {
    const Ref<Object> value = ObjectFromJson(StreamBuilderStringExtensions::ReadString(std::move(builder)), type);
    ThrowIfNull(!value);
    return value;
}

std::string StreamExtensions::ReadString(Ref<Stream> stream) {
    return StreamBuilderStringExtensions::ReadString(ReadStreamBuilder(std::move(stream)));
}

Ref<Object> StreamExtensions::ReadJson(Ref<Stream> stream, const TypeInfo& type) {
    return StreamBuilderExtensions::ReadJson(ReadStreamBuilder(std::move(stream)), type);
}

}  // namespace Quorvel
