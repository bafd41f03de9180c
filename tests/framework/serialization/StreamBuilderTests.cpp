/*
 * Checks the builders that stack layers such as encryption, compression and Base64 over a stream,
 * for writing and for reading. A layer added later lies further from the target: written text
 * passes through the last one first, and a reader names the layers in the same order to undo them.
 * A final call such as Write, ReadString or ReadJson runs the data through the stack. The tests
 * also hold the builders to their promises on failure, namely that the old file stays, the layers
 * and the builder are disposed, and no extra file remains. The fixture gives each test its own
 * folder with one target file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "framework/core/CryptoHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/pooled_streams/StreamBuilders.h"
#include "runtime/Files.h"
#include "runtime/Guards.h"
#include "runtime/GzipHelper.h"
#include "runtime/Text.h"
#include "runtime/TypeBuilder.h"

namespace Quorvel {
namespace {

struct Grave : Object {
    // The order of the fields here is the order of the members in the JSON that the tests expect.
    static void Describe(TypeBuilder<Grave> type) { type.Fields(FIELD(Name), FIELD(Depth)); }
    std::string Name;
    int Depth = 0;
};

/// Not registered, so that no JSON can be written of it.
struct Stranger : Object {};

/// A layer of the caller's that fails at one step, and records whether it was disposed.
class FailingLayer final : public Stream, public virtual IDisposable {
public:
    // Names the one call that throws; the other two then behave normally.
    enum Step { AtWrite, AtFlush, AtClose };

    FailingLayer(Ref<Stream> inner, Step step) : inner(std::move(inner)), step(step) {}

    bool CanSeek() const override { return false; }
    bool CanWrite() const override { return true; }
    int64_t Length() const override { return 0; }
    int64_t Position() const override { return 0; }
    int64_t Seek(int64_t, SeekOrigin) override { return 0; }
    int Read(std::span<uint8_t>) override { return 0; }
    Stream& Write(ByteSpan bytes) override {
        // Throws before anything is passed on, so the inner stream sees none of the bytes.
        if (step == AtWrite) throw IOException("write");
        inner->Write(bytes);
        return *this;
    }
    void Flush() override {
        if (step == AtFlush) throw IOException("flush");
    }
    void Dispose() override {
        // Set before the throw, so the flag shows that disposal was attempted even when it fails.
        disposed = true;
        if (step == AtClose) throw IOException("close");
    }

    Ref<Stream> inner;
    Step step;
    bool disposed = false;
};

class StreamBuilders : public testing::Test {
protected:
    // JSON of Grave depends on this registration. It runs again for each test, as the fixture is
    // built anew.
    StreamBuilders() { RegisterTypes<Grave>(); }

    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder =
            std::filesystem::temp_directory_path() / ("stream_builders_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string File() const { return (folder / "table.gz").string(); }

    std::filesystem::path folder;
};

TEST_F(StreamBuilders, UndoOnReadingWhatTheLayersDidOnWriting) {
    // The text holds a two-byte character, to show that bytes pass unharmed, and 2000 equal
    // letters, to make it compress well.
    const std::string text = "gr\xC3\xA4ves " + std::string(2000, 'x');
    // The text is compressed first and then encrypted on its way to the file. The other order
    // would gain little, as encrypted bytes hardly compress.
    WriteStreamBuilder::ToFile(File()).Encrypted().GZip().Write(text);
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted().GZip().ReadString(), text);
    EXPECT_LT(Files::Read(File()).size(), text.size());

    // The base class Exception is expected, so the test leaves open whether decryption or
    // decompression notices the wrong key.
    const ByteArray otherKey(16, 7);
    EXPECT_THROW(ReadStreamBuilder::FromFile(File()).Encrypted(otherKey).GZip().ReadString(), Exception);

    // Here the text becomes Base64 first and the result is then compressed, so the file itself is
    // not Base64.
    WriteStreamBuilder::ToFile(File()).Brotli().Base64().Write(text);
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Brotli().Base64().ReadString(), text);

    // An owner that writes through the top itself has its disposal finish every layer into the file.
    WriteStreamBuilder builder = WriteStreamBuilder::ToFile(File());
    builder.Encrypted().GZip().Top().Write(AsBytes(std::string_view("written by hand")));
    builder.Dispose();
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted().GZip().ReadString(), "written by hand");
}

TEST_F(StreamBuilders, ReadFilesWrittenByHandAsAesOverGzip) {
    const ByteArray key(16, 3);
    const std::string json = R"({"Rows":[1,2]})";
    // Builds by hand what Encrypted(key).GZip() should produce, zipping first and encrypting the
    // result. This pins the file format independently of the builders, which a mere round trip
    // could not do.
    Files::Write(File(), std::string(AsText(CryptoHelper::EncryptAes(key, GzipHelper::Zip(json)))));
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted(key).GZip().ReadString(), json);

    const auto memory = Make<BinaryStream>();
    // The flag keeps the memory stream open after the write, so that its content can still be
    // examined.
    WriteStreamBuilder(memory, true).Encrypted(key).GZip().Write(json);
    EXPECT_EQ(GzipHelper::Unzip(CryptoHelper::DecryptAes(key, memory->Content())), json);
}

TEST_F(StreamBuilders, KeepOpenTargetsAndTheShortcuts) {
    const auto stream = Make<BinaryStream>();
    StreamBuilderStringExtensions::Write(stream, "abc");
    // The shortcut leaves the stream at its start, ready to be read without a seek.
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->ToString(), "abc");

    const auto grave = Make<Grave>();
    grave->Name = "Old Tom";
    grave->Depth = 6;
    const auto json = Make<BinaryStream>();
    StreamBuilderExtensions::WriteJson(json, grave);
    EXPECT_EQ(json->Position(), 0);
    EXPECT_EQ(json->ToString(), R"({"Name":"Old Tom","Depth":6})");
    // The type is given as a run-time value here, so the result must be cast; the template used
    // further down returns the type itself.
    const auto read = Cast<Grave>(StreamExtensions::ReadJson(Make<BinaryStream>(json->ToString()), TypeOf<Grave>()));
    EXPECT_EQ(read->Name, "Old Tom");
    EXPECT_EQ(read->Depth, 6);
    EXPECT_EQ(StreamExtensions::ReadJson<std::vector<int>>(Make<BinaryStream>("[4,5]")), (std::vector{4, 5}));

    EXPECT_EQ(ReadStreamBuilder::FromString("").ReadString(), "");
    // The hash comes as upper-case hexadecimal digits, and the comparison depends on the case.
    EXPECT_EQ(ReadStreamBuilder::FromString("").ComputeSha256(),
              "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

    ReadStreamBuilder builder = ReadStreamBuilder::FromString("x");
    builder.Dispose();
    // A second disposal must do nothing, while using the builder afterwards must throw.
    builder.Dispose();
    EXPECT_THROW(builder.Top(), ObjectDisposedException);
}

TEST_F(StreamBuilders, CarryJsonAsBase64OverGzip) {
    const std::vector<int> table{1, 2, 3};
    // The callback fills a builder whose output becomes the source of the returned reader. The
    // JSON is zipped and then turned into Base64, so the result is plain text.
    const std::string text = ReadStreamBuilder::FromWriter([&](WriteStreamBuilder& writer) {
                                 writer.Base64().GZip().WriteJson(table);
                             }).ReadString();
    // Finding no other character also rules out line breaks within the Base64 text.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(ReadStreamBuilder::FromString(text).Base64().GZip().ReadJson<std::vector<int>>(), table);
    // Equal hashes show that the JSON is exactly the seven bytes of [1,2,3], with no blanks and no
    // byte-order mark.
    EXPECT_EQ(ReadStreamBuilder::FromJson(table).ComputeSha256(),
              ReadStreamBuilder::FromString("[1,2,3]").ComputeSha256());

    // Caught by hand because the message is checked too; ADD_FAILURE reports the case in which
    // nothing is thrown.
    try {
        ReadStreamBuilder::FromString("null").ReadJson<CustomTable>();
        ADD_FAILURE();
    } catch (const NullReferenceException& error) {
        EXPECT_EQ(error.Message, "JSON deserialization returned null");
    }
    EXPECT_THROW(ReadStreamBuilder::FromWriter([](WriteStreamBuilder&) { throw IOException("full"); }), IOException);
}

TEST_F(StreamBuilders, AFailedWriteLeavesTheOldFileAndDisposesTheBuilder) {
    struct Case {
        const char* name;
        std::function<void(WriteStreamBuilder&)> write;
        /// The kind of error the write raises.
        std::string error;
    };
    // Returns an action that puts a FailingLayer on top of a gzip layer and writes through both.
    const auto failing = [](FailingLayer::Step step) {
        return [step](WriteStreamBuilder& builder) {
            const auto layer = Make<FailingLayer>(Ref<Stream>(&builder.GZip().Top()), step);
            // Runs as the action is left, also by an exception. The caller's builder is still
            // alive then, so the layer must have been disposed by the failing write and not by the
            // builder's destructor.
            const Finally check([&] { EXPECT_TRUE(layer->disposed); });
            builder.Add(layer).Write("new text");
        };
    };
    // Together the cases fail while layers are added, while data is written, while it is flushed
    // and while the stack is finished, since the old file must survive a failure at any of these
    // points.
    const std::vector<Case> cases{
        {"a key that AES refuses",
         [](WriteStreamBuilder& builder) { builder.Encrypted(ByteArray(10, 1)).GZip().Write("new text"); },
         "CryptographicException"},
        {"a layer that cannot be made",
         [](WriteStreamBuilder& builder) { StreamBuilderEncodeExtensions::Crypto(builder.GZip(), nullptr); },
         "ArgumentNullException"},
        {"a layer that fails at its write", failing(FailingLayer::AtWrite), "IOException"},
        {"a layer that fails at its flush", failing(FailingLayer::AtFlush), "IOException"},
        {"a layer that fails as it finishes", failing(FailingLayer::AtClose), "IOException"},
        {"a transform that fails as it finishes",
         [](WriteStreamBuilder& builder) {
             // The transform does not fail when the layer is made, but when it is called with the
             // data.
             const auto fails = [](ByteSpan) -> ByteArray { throw InvalidDataException("transform"); };
             StreamBuilderEncodeExtensions::Crypto(builder, fails).Write("new text");
         },
         "InvalidDataException"},
        {"JSON that cannot be written",
         [](WriteStreamBuilder& builder) { builder.GZip().WriteJson(Ref<Object>(Make<Stranger>())); }, "JsonException"},
        {"a write cancelled before it began",
         [](WriteStreamBuilder& builder) {
             // The failure is held in the task, and Result raises it here, so this case fits the
             // same pattern as the synchronous ones.
             builder.GZip().WriteAsync("new text", CancellationToken::Canceled()).Result();
         },
         "OperationCanceledException"},
    };
    for (const Case& test : cases) {
        // Restores the old content for each case, so that one case cannot hide damage done by
        // another.
        Files::Write(File(), "precious old content");
        WriteStreamBuilder builder = WriteStreamBuilder::ToFile(File());
        // Stays empty if nothing is thrown, which then differs from the expected name and fails
        // the case.
        std::string error;
        try {
            test.write(builder);
        } catch (const Exception& failure) {
            error = failure.TypeName();
        }
        EXPECT_EQ(error, test.error) << test.name;
        EXPECT_EQ(Files::Read(File()), "precious old content") << test.name;
        EXPECT_THROW(builder.Top(), ObjectDisposedException) << test.name;
        // The target is the single entry left in the folder, so a failed write leaves no temporary
        // file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << test.name;
    }
}

/// The text in the given encoding, behind its byte-order mark.
ByteArray Encoded(std::string_view text, int unitSize, std::endian order) {
    ByteArray bytes;
    // Appends the lowest unitSize bytes of a unit in the given order. For U+FEFF in two bytes,
    // little-endian shifts by 0 and then 8, giving FF FE; big-endian shifts by 8 and then 0,
    // giving FE FF.
    const auto append = [&](char32_t unit) {
        for (int index = 0; index < unitSize; index++) {
            const int shift = 8 * (order == std::endian::little ? index : unitSize - 1 - index);
            bytes.push_back(static_cast<uint8_t>(unit >> shift));
        }
    };
    append(U'\uFEFF');
    // A size of 2 means UTF-16, where a character beyond U+FFFF becomes two units; otherwise each
    // code point is one unit, which calls for a size of 4.
    if (unitSize == 2) {
        for (const char16_t unit : Text::ToUtf16(text)) append(unit);
    } else {
        for (const char32_t code : Text::ToUtf32(text)) append(code);
    }
    return bytes;
}

TEST_F(StreamBuilders, ReadTextInTheEncodingThatItsByteOrderMarkNames) {
    // The last character is U+1F480, which takes four bytes in UTF-8 and the pair D83D DC80 in
    // UTF-16, so the cases cover surrogates as well.
    const std::string text = "gr\xC3\xA4ves \xF0\x9F\x92\x80";
    // The little-endian marks overlap: FF FE 00 00 for UTF-32 begins with the FF FE of UTF-16, so
    // a reader has to consider the longer one first.
    const std::vector<std::pair<std::string, ByteArray>> cases{
        {"no mark", ToByteArray(text)},
        {"UTF-8", ToByteArray("\xEF\xBB\xBF" + text)},
        {"UTF-16, little-endian", Encoded(text, 2, std::endian::little)},
        {"UTF-16, big-endian", Encoded(text, 2, std::endian::big)},
        {"UTF-32, little-endian", Encoded(text, 4, std::endian::little)},
        {"UTF-32, big-endian", Encoded(text, 4, std::endian::big)},
    };
    for (const auto& [encoding, bytes] : cases) {
        // Whatever the encoding, the result is the same UTF-8 text without its mark.
        EXPECT_EQ(ReadStreamBuilder::FromBytes(bytes).ReadString(), text) << encoding;
        EXPECT_EQ(ReadStreamBuilder::FromBytes(bytes).ReadStringAsync().Result(), text) << encoding;
    }
}

TEST_F(StreamBuilders, WriteAndReadAsynchronously) {
    const std::string text = "gr\xC3\xA4ves " + std::string(3000, 'x');
    WriteStreamBuilder::ToFile(File()).Encrypted().GZip().WriteAsync(text).Result();
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted().GZip().ReadStringAsync().Result(), text);

    const auto memory = Make<BinaryStream>();
    // With no layer added, the bytes must reach the target unchanged.
    StreamBuilderRawExtensions::WriteAsync(WriteStreamBuilder(memory, true), ByteArray{1, 2, 3}).Result();
    EXPECT_EQ(memory->ToArray(), (ByteArray{1, 2, 3}));

    // A callback that returns a task takes its builder by value and makes FromWriter return a task
    // as well. The three bytes of "abc" become the four characters YWJj, without padding.
    const Task<ReadStreamBuilder> written = ReadStreamBuilder::FromWriter(
        [](WriteStreamBuilder builder) -> Task<> { co_await builder.Base64().WriteAsync("abc"); });
    EXPECT_EQ(written.Result().ReadString(), "YWJj");
    // The call itself must not throw, as it stands outside the check; the callback's exception
    // waits in the task until Result is called.
    const Task<ReadStreamBuilder> failed =
        ReadStreamBuilder::FromWriter([](WriteStreamBuilder) -> Task<> { throw IOException("full"); });
    EXPECT_THROW(failed.Result(), IOException);

    EXPECT_EQ(ReadStreamBuilder::FromStringAsync("abc").Result().ReadString(), "abc");
    const CancellationTokenSource cancel;
    // Cancelled before the call, so the outcome does not depend on timing. The task must count as
    // cancelled, not merely as failed.
    cancel.Cancel();
    const Task<ReadStreamBuilder> canceled = ReadStreamBuilder::FromStringAsync("abc", cancel.Token());
    EXPECT_THROW(canceled.Result(), OperationCanceledException);
    EXPECT_TRUE(canceled.IsCanceled());
}

}  // namespace
}  // namespace Quorvel
