/*
 * Checks the in-memory byte stream, the pooling of streams and text builders, and the compression
 * helpers that work on byte arrays and streams. A stream has one position shared by reads and
 * writes, so a test has to seek back before it reads what it wrote. The pooling cases need both
 * types registered beforehand, which their fixture does and undoes around each test. The
 * compression cases pass packed bytes through arrays and through a stream already moved past a
 * prefix.
 */
#include <gmock/gmock.h>

#include "framework/core/InstanceProvider.h"
#include "framework/core/pooling/InstanceLocator.h"
#include "framework/io/BinaryStream.h"
#include "framework/io/Compression.h"
#include "framework/texts/TextBuilder.h"
#include "runtime/Diagnostics.h"
#include "runtime/Text.h"
#include "runtime/Uri.h"

namespace Quorvel {
namespace {

using namespace CompressionExtensions;
using testing::ElementsAre;

TEST(BinaryStream, WritesAndReadsLittleEndianValues) {
    BinaryStream stream;
    // The values take 4, 2, 1, 2 and 8 bytes, 17 in all. Text goes in as bare UTF-8 with no length
    // or terminator, so the first nine bytes are everything before the double.
    stream.Write(int32_t{1}).Write(int16_t{-2}).Write(true).Write("é").Write(0.1).SeekToBegin();
    EXPECT_EQ(Hex::Encode(stream.ToArray(0, 9)), "01000000feff01c3a9");
    EXPECT_EQ(stream.ReadInt32(), 1);
    EXPECT_EQ(stream.ReadInt16(), -2);
    stream.Seek(-8, SeekOrigin::End);
    EXPECT_EQ(stream.ReadDouble(), 0.1);
    EXPECT_EQ(stream.ReadByte(), -1);
    // Reading the double left the position at 17, so 18 back would be -1.
    EXPECT_THROW(stream.Seek(-18, SeekOrigin::Current), IOException);
}

TEST(BinaryStream, ATypedWriteEndsTheContentAndAnArrayWriteDoesNot) {
    BinaryStream stream("0123456789");
    // The array write replaces bytes 0 and 1 and leaves the length at 10. The text write then
    // starts at position 2 and cuts the content off at 4.
    EXPECT_EQ(stream.Write(AsBytes("ab")).ToString(), "ab23456789");
    EXPECT_EQ(stream.Write("cd").ToString(), "abcd");
}

TEST(BinaryStream, NeverShowsAnEarlierUsersBytes) {
    BinaryStream stream;
    stream.Write("secret secret").Reset();
    EXPECT_THROW(stream.ReadInt16(), IndexOutOfRangeException);
    // Seeking past the end and lengthening both open gaps where the earlier text once lay: offsets
    // 0, 1, 3 and 4 must read as zero, not as its letters.
    stream.Seek(2);
    stream.Write(uint8_t{7}).SetLength(5);
    EXPECT_THAT(stream.ToArray(), ElementsAre(0, 0, 7, 0, 0));
}

TEST(BinaryStream, GrowsByAFifthUnlessItHasAnOrigin) {
    EXPECT_EQ(BinaryStream().Write(ByteArray(4097)).Capacity(), 4912);
    EXPECT_EQ(BinaryStream("").Write(ByteArray(10)).Capacity(), 304);

    ByteArray bytes = ToByteArray("0123456789");
    // The view covers "34567". IndexOf counts from the start of the array, not of the view, hence
    // 5 for "56"; "78" runs over the view's end and is not found.
    BinaryStream view(bytes, 3, 5);
    EXPECT_EQ(view.IndexOf(AsBytes("56")), 5);
    EXPECT_EQ(view.IndexOf(AsBytes("78")), -1);
    // Five bytes fill the view exactly and are reversed inside the caller's own array, whose other
    // bytes stay as they were. A view cannot grow, so one more byte throws.
    view.Write(AsBytes("abcde")).Reverse();
    EXPECT_EQ(AsText(bytes), "012edcba89");
    EXPECT_THROW(view.WriteByte(0), ApplicationException);
}

// Bytes taken from the stream's own buffer are written as they were before the write, whether the buffer must grow
// under them or the place written overlaps them.
TEST(BinaryStream, WritesBytesOfItsOwnBufferAsTheyWere) {
    const std::string filler(3000, 'x');
    // Each case copies `count` bytes found at `from` to position `at`. In the second, a plain
    // front-to-back copy would read bytes it had just written and give "ababab".
    struct Case {
        std::string content;
        int at, from, count;
        std::string expected;
    };
    for (const auto& [content, at, from, count, expected] :
         std::vector<Case>{{filler + "end", 3003, 0, 3003, filler + "end" + filler + "end"},  // Grows from 4,096 bytes.
                           {"abcdef", 2, 0, 4, "ababcd"},                                     // Overlaps, forwards.
                           {"abcdef", 0, 2, 4, "cdefef"},                                     // Overlaps, backwards.
                           {"abc", 3, 0, 3, "abcabc"}}) {
        BinaryStream stream;
        stream.Write(AsBytes(content));
        stream.Seek(at);
        stream.Write(stream.Content().subspan(static_cast<size_t>(from), static_cast<size_t>(count)));
        const std::string written = stream.ToString();
        // Compared as a bool so that a failure prints a short excerpt instead of some six thousand
        // characters.
        EXPECT_TRUE(written == expected) << written.substr(0, 12) << "... (" << written.size() << " bytes) from "
                                         << content.substr(0, 8) << " at " << at;
    }
}

class Pooling : public testing::Test {
protected:
    Pooling() {
        Pool<BinaryStream>();
        Pool<TextBuilder>();
    }
    // The registrations sit in the global provider and would otherwise outlast the test.
    ~Pooling() override { InstanceProvider::Reset(); }

    template <class T>
    static void Pool() {
        InstanceProvider::Locator()->Register(typeid(T), &typeid(T), CreationMode::Pool, Make<T>);
    }
};

TEST_F(Pooling, StreamsAndBuildersComeBackEmptyUnlessHuge) {
    const auto stream = BinaryStream::GetFactory();
    stream->Write("used").Dispose();
    EXPECT_EQ(BinaryStream::GetFactory(), stream);
    EXPECT_EQ(stream->Length(), 0);
    // The stream was taken out again two lines up, so it may be written to. Two MiB is more than
    // the pool keeps, so the next caller gets another object.
    stream->Write(ByteArray(2 << 20)).Dispose();
    EXPECT_NE(BinaryStream::GetFactory(), stream);

    const auto text = TextBuilder::Get();
    text->Append('x', TextBuilder::MaxReusableCapacity).Dispose();
    EXPECT_EQ(TextBuilder::Get(), text);
    EXPECT_EQ(text->Length(), 0);
    // The limit itself is still reusable; one character more is not.
    text->Append('x', TextBuilder::MaxReusableCapacity + 1).Dispose();
    EXPECT_NE(TextBuilder::Get(), text);
}

TEST_F(Pooling, AStreamUsedAfterItWasGivenBackIsPassedOver) {
    const Diagnostics::Capture log;
    const auto stream = BinaryStream::GetFactory();
    stream->Dispose();
    stream->Write("7 bytes");
    // The write came after the return to the pool, so only a check on handing out can notice it.
    // The seven bytes written are the position named in the warning.
    EXPECT_NE(BinaryStream::GetFactory(), stream);
    EXPECT_THAT(log.Warnings(), ElementsAre(testing::HasSubstr("Pos: 7")));
}

TEST(Compression, RoundTripsAndNoticesACutOff) {
    const ByteArray plain = ToByteArray(Text::Repeat("skeleton ", 20'000));
    for (const auto type : {CompressionType::GZip, CompressionType::Deflate, CompressionType::Brotli}) {
        const ByteArray packed = Compress(plain, type);
        EXPECT_LT(packed.size(), plain.size() / 10);
        EXPECT_EQ(IsCompressed(packed), type == CompressionType::GZip);

        BinaryStream framed;
        BinaryStream body;
        // Decompression starts at the stream's current position, so the four bytes of "head" have
        // to be skipped first.
        framed.Write("head").Write(packed).Seek(4);
        Decompress(framed, body, type);
        EXPECT_EQ(StreamExtensions::ReadToEnd(body), plain);
        EXPECT_THROW(Decompress(ByteSpan(packed).first(packed.size() / 2), type), InvalidDataException);
    }
    // Empty input returns before the type is looked at; with content the same type throws.
    EXPECT_TRUE(Compress(ByteSpan(), CompressionType{3}).empty());
    EXPECT_THROW(Compress(plain, CompressionType{3}), NotSupportedException);
}

TEST(Compression, BrotliKeepsEachMessageApartWhateverTheSizesBeforeIt) {
    // The encoder's memory is kept from one message to the next: a small one after a large, a huge one past what is
    // kept, and the same sizes again must each unpack to themselves alone.
    std::vector<ByteArray> messages;
    for (const size_t size : {200'000u, 700u, 9'000'000u, 5'800u, 200'000u, 700u}) {
        std::string text;
        // Yields "0,7919,15838,..." and wraps at 100,003, so the text is repeatable but not one
        // short pattern. It may pass the wanted size by a few characters.
        for (size_t index = 0; text.size() < size; ++index) text += std::to_string(index * 7919 % 100'003) + ",";
        messages.push_back(ToByteArray(text));
    }
    for (int round = 0; round < 2; ++round) {
        for (const ByteArray& plain : messages) {
            EXPECT_EQ(Decompress(Compress(plain, CompressionType::Brotli), CompressionType::Brotli), plain);
        }
    }
}

TEST(Compression, ReadsTheOutputOfGzipItself) {
    const std::string member = "1f8b08000000000000034b4c4a0600c241243503000000";
    // Two gzip members in a row are one valid input, so reading must go on after the first one's
    // end.
    EXPECT_EQ(Decompress(Hex::Decode(member + member)), ToByteArray("abcabc"));
}

TEST(Compression, IsForLargeTextThatThePeerAccepts) {
    const ByteArray large(513);
    // The extension is taken from the path alone, in any letter case: neither the query's ".png"
    // nor the dot in "v1.2" counts. The accepted encodings, by contrast, are matched in lower
    // case.
    EXPECT_TRUE(CanCompress(large, Uri("http://a.b/file.JSON?x=y.png"), "gzip, br"));
    EXPECT_TRUE(CanCompress(large, Uri("http://a.b/v1.2/login"), "gzip"));
    EXPECT_FALSE(CanCompress(large, Uri("http://a.b/file.png"), "gzip"));
    EXPECT_FALSE(CanCompress(large, Uri("http://a.b/"), "GZIP"));
    EXPECT_FALSE(CanCompress(ByteArray(512)));
}

}  // namespace
}  // namespace Quorvel
