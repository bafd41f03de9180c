/*
 * Checks the binary frames that carry requests and responses, and the records that named loggers
 * write. Payload turns a small request into a payload model and ResponseBytes wraps one in a
 * response; the tests then cut the bytes short or write a false length into them and expect a
 * refusal. Signed requests are changed bit by bit for the same purpose.
 */
#include <gmock/gmock.h>

#include <mutex>
#include <thread>

#include "Purse.h"
#include "communication/frames/Frames.h"
#include "framework/io/Compression.h"
#include "framework/logging/Log.h"
#include "framework/logging/LogMessage.h"
#include "runtime/Event.h"
#include "runtime/Settings.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick::Purse {
namespace {

using enum CommunicationMessageFormat;
using Frames = FrameworkTest;

// Where the payload's four-byte length begins in the bytes that ResponseBytes gives. A change to
// the fields written before the length must change this too, or withLength overwrites something
// else.
constexpr size_t ResponseLengthOffset = 29;

ICommunicationModel Payload(const Ref<SpendRequest>& request, CommunicationMessageFormat format = Json) {
    RegisterTypes<SpendRequest>();
    return SimpleCommunicationModel::New(request, format);
}

ByteArray ResponseBytes(CommunicationMessageFormat format) {
    return BinaryResponse::Ok(nullptr, 200, Payload(Spending(5, "bones"), format))->GetBytes();
}

TEST_F(Frames, ARequestIsSignedOverEveryByte) {
    const auto request = BinaryRequest::New(0x0102, 30, 2, Json);
    request->SentTimestamp = UnixTimestamp(7);
    const ByteArray bytes = request->GetBytes();
    ASSERT_EQ(bytes.size(), 57u);
    // Numbers lie lowest byte first: 30 and 2 become 1e and 02, 0x0102 becomes 0201 and six zero
    // bytes, and the timestamp 7 becomes 07 and seven zero bytes. The 32 bytes after these 25 are
    // the signature, which makes 57.
    EXPECT_EQ(Hex::Encode(ByteSpan(bytes).first(25)), "041e0202010000000000000700000000000000000100000000");
    EXPECT_TRUE(BinaryRequest::VerifySignature(bytes));

    for (size_t i = 0; i < bytes.size(); ++i) {
        ByteArray forged = bytes;
        forged[i] ^= 1;
        EXPECT_FALSE(BinaryRequest::VerifySignature(forged)) << i;
    }
    // Twenty bytes cannot hold even the signature, so this throws where a wrong signature gives
    // false.
    EXPECT_THROW(BinaryRequest::VerifySignature(ByteSpan(bytes).first(20)), InvalidOperationException);

    const Settings::Override otherKey("keys.request_signing", "other");
    EXPECT_FALSE(BinaryRequest::VerifySignature(bytes));
}

TEST_F(Frames, TheSignatureIsTheStandardKeyedSha256) {
    // The second and third cases of RFC 4231, which a server of another make checks a frame with.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"}};
    for (const auto& [key, data, expected] : cases) {
        EXPECT_EQ(Hex::Encode(BinaryRequest::GetArraySignature(AsBytes(key), AsBytes(data))), expected) << key;
    }
}

TEST_F(Frames, JsonIsCompressedAboveTheThresholdOrOnRequest) {
    const size_t wrapping = std::string_view(R"({"Note":""})").size();
    // The wrapping is 11 bytes, so a length of 512 takes a note of 501 characters. 512 bytes of
    // JSON stay plain and 513 get Brotli; a Gzip that was asked for is kept even at 20 bytes, and
    // no format at all means Json.
    const std::tuple<size_t, CommunicationMessageFormat, CommunicationMessageFormat> cases[] = {
        {512, Json, Json}, {513, Json, Json | Brotli}, {20, Json | Gzip, Json | Gzip}, {20, {}, Json}};
    for (const auto& [length, asked, expected] : cases) {
        const std::string note(length - wrapping, 'x');
        const ICommunicationModel model = Payload(Spending(0, note), asked);
        EXPECT_EQ(model.Format, expected) << length;
        EXPECT_EQ(SerializationTools::GetMessage<SpendRequest>(model)->Note, note);
    }
    EXPECT_THROW(Payload(Spending(1), Bson), ArgumentException);
}

TEST_F(Frames, ALengthFromTheWireIsNeverTrusted) {
    const auto withLength = [](std::string_view hex) {
        ByteArray bytes = ResponseBytes(Json);
        std::ranges::copy(Hex::Decode(hex), bytes.begin() + ResponseLengthOffset);
        return bytes;
    };
    // Lowest byte first, these two are -1 and 2147483647 as signed numbers.
    EXPECT_THROW(BinaryResponse::FromBytes(withLength("ffffffff")), InvalidDataException);
    EXPECT_THROW(BinaryResponse::FromBytes(withLength("ffffff7f")), InvalidDataException);
    // A short frame claims 16777216 bytes: the reader accepts it but reserves no room by the
    // claim.
    EXPECT_LT(BinaryResponse::FromBytes(withLength("00000001"))->Message.capacity(), 100u);

    // One byte over the limit once unpacked, though small when packed, so the limit has to count
    // the unpacked bytes.
    const ByteArray zeros(MAX_PAYLOAD_BYTES + 1);
    for (const auto& [flag, codec] : {std::pair(Gzip, CompressionType::GZip), {Brotli, CompressionType::Brotli}}) {
        const ICommunicationModel bomb{Json | flag, CompressionExtensions::Compress(zeros, codec)};
        EXPECT_THROW(SerializationTools::GetMessage<SpendRequest>(bomb), InvalidDataException);
    }
}

TEST_F(Frames, EveryTruncationIsAnError) {
    for (const auto format : {Json, Json | Gzip, Json | Brotli}) {
        const ByteArray bytes = ResponseBytes(format);
        for (size_t length = 0; length < bytes.size(); ++length) {
            const ByteSpan cut = ByteSpan(bytes).first(length);
            // Either step may throw: FromBytes can accept a payload shorter than its length says,
            // and GetMessage then has to fail on it.
            EXPECT_THROW(SerializationTools::GetMessage<SpendRequest>(*BinaryResponse::FromBytes(cut)), Exception)
                << length;
        }
    }
}

TEST_F(Frames, NamedLoggersFillTheirTemplatesAndSurviveABadOne) {
    const Logger logger = LogManager::GetLogger("Purse");
    logger.Error("{Who} owes {Sum:N0} {{gold}}", "Imp", 12500);
    logger.Error("{One} and {Two}", 1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("Imp owes 12,500 {gold}"),
                                                   testing::HasSubstr("--- Failed formatter ---")));
}

// A routine line, as the one that each request and each answer writes, is a record of the log like any other: whoever
// listens to the log hears it within the call, on the caller's thread, as a console that shows the lines in their
// place needs.
TEST_F(Frames, ANamedLoggersRoutineLineIsHeardWithinTheCall) {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> heard;
    const HandlerId handler = Log::OnMessageReceived().Add([&](const Ref<LogMessage>& record) {
        const std::lock_guard lock(mutex);
        heard.emplace_back(record->Message(), std::this_thread::get_id());
    });
    const Logger logger = LogManager::GetLogger("Purse");
    logger.Information("{Who} paid {Sum}", "Imp", 5);
    logger.Trace("sent");
    const std::lock_guard lock(mutex);
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::thread::id>>{{"Imp paid 5", std::this_thread::get_id()},
                                                                           {"sent", std::this_thread::get_id()}}));
    // The handler refers to the local mutex and list, so it has to go before they do; the check
    // above is an EXPECT so that a mismatch still gets here.
    Log::OnMessageReceived().Remove(handler);
}

}  // namespace
}  // namespace Tarnwick::Purse
