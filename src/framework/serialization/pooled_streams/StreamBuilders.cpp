#include "framework/serialization/pooled_streams/StreamBuilders.h"

#include "framework/core/CryptoHelper.h"
#include "framework/io/BinaryStream.h"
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
        inner->Write(encode(written));
        inner->Flush();
        written.clear();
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

/// Replaces the file as a whole when disposed: beside it, flushed and renamed.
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
    void Dispose() override {
        if (done) return;
        done = true;
        Files::Write(path, std::string(AsText(content)));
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

template <class Builder>
Builder& Layer(Builder& builder, Ref<Stream> layer) {
    return builder.Add(std::move(layer));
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

void WriteAll(const WriteStreamBuilder& builder, ByteSpan bytes) {
    try {
        builder.Top().Write(bytes);
        builder.Top().Flush();
    } catch (...) {
        builder.Dispose();
        throw;
    }
    builder.Dispose();
}

}  // namespace

void Detail::StreamStacks::Dispose() {
    std::exception_ptr failure;
    for (size_t i = Streams.size(); i-- > 0;) {
        if (i == 0 && KeepsBottom) continue;
        try {
            if (const auto disposable = As<IDisposable>(Streams[i])) disposable->Dispose();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    for (size_t i = Extras.size(); i-- > 0;) {
        if (const auto disposable = As<IDisposable>(Extras[i])) disposable->Dispose();
    }
    Streams.clear();
    Extras.clear();
    if (failure) std::rethrow_exception(failure);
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
    stacks->Dispose();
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

Task<ReadStreamBuilder> ReadStreamBuilder::FromStringAsync(std::string text) {
    co_return FromString(text);
}

ReadStreamBuilder ReadStreamBuilder::FromWriter(const std::function<void(WriteStreamBuilder&)>& writer) {
    const Ref<BinaryStream> memory = BinaryStream::GetFactory();
    WriteStreamBuilder builder(memory, true);
    try {
        writer(builder);
    } catch (...) {
        builder.Dispose();
        memory->Free();
        throw;
    }
    builder.Dispose();
    memory->SeekToBegin();
    return ReadStreamBuilder(memory);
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
    stacks->Dispose();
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
    return Layer(builder, Make<EncodingStream>(Ref<Stream>(&builder.Top()),
                                               [](ByteSpan bytes) { return Utf8(Quorvel::Base64::Encode(bytes)); }));
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Base64(ReadStreamBuilder& builder) {
    return Layer(builder, Make<DecodingStream>(Ref<Stream>(&builder.Top()),
                                               [](ByteSpan bytes) { return Quorvel::Base64::Decode(AsText(bytes)); }));
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Encrypted(WriteStreamBuilder& builder,
                                                             std::optional<ByteArray> key) {
    return Crypto(builder, [key = key.value_or(AesKeyBytes())](ByteSpan plain) {
        return CryptoHelper::EncryptAes(key, plain, NullAesIv);
    });
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Encrypted(ReadStreamBuilder& builder, std::optional<ByteArray> key) {
    return Crypto(builder, [key = key.value_or(AesKeyBytes())](ByteSpan cipher) {
        return CryptoHelper::DecryptAes(key, cipher, NullAesIv);
    });
}

WriteStreamBuilder& StreamBuilderEncodeExtensions::Crypto(WriteStreamBuilder& builder, Transform transform) {
    return Layer(builder, Make<EncodingStream>(Ref<Stream>(&builder.Top()), std::move(transform)));
}

ReadStreamBuilder& StreamBuilderEncodeExtensions::Crypto(ReadStreamBuilder& builder, Transform transform) {
    return Layer(builder, Make<DecodingStream>(Ref<Stream>(&builder.Top()), std::move(transform)));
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

std::string StreamBuilderStringExtensions::ReadString(ReadStreamBuilder builder) {
    return Finish(builder,
                  [](const ByteArray& content) { return std::string(Text::WithoutByteOrderMark(AsText(content))); });
}

void StreamBuilderRawExtensions::Write(WriteStreamBuilder builder, ByteSpan bytes) {
    WriteAll(builder, bytes);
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

}  // namespace Quorvel
