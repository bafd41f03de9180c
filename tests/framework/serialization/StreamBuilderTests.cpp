#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/CryptoHelper.h"
#include "framework/io/BinaryStream.h"
#include "framework/serialization/CustomTable.h"
#include "framework/serialization/pooled_streams/StreamBuilders.h"
#include "runtime/Files.h"
#include "runtime/GzipHelper.h"

namespace Quorvel {
namespace {

class StreamBuilders : public testing::Test {
protected:
    void SetUp() override {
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
    const std::string text = "gr\xC3\xA4ves " + std::string(2000, 'x');
    WriteStreamBuilder::ToFile(File()).Encrypted().GZip().Write(text);
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted().GZip().ReadString(), text);
    EXPECT_LT(Files::Read(File()).size(), text.size());

    const ByteArray otherKey(16, 7);
    EXPECT_THROW(ReadStreamBuilder::FromFile(File()).Encrypted(otherKey).GZip().ReadString(), Exception);

    WriteStreamBuilder::ToFile(File()).Brotli().Base64().Write(text);
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Brotli().Base64().ReadString(), text);
}

TEST_F(StreamBuilders, ReadFilesWrittenByHandAsAesOverGzip) {
    const ByteArray key(16, 3);
    const std::string json = R"({"Rows":[1,2]})";
    Files::Write(File(), std::string(AsText(CryptoHelper::EncryptAes(key, GzipHelper::Zip(json)))));
    EXPECT_EQ(ReadStreamBuilder::FromFile(File()).Encrypted(key).GZip().ReadString(), json);

    const auto memory = Make<BinaryStream>();
    WriteStreamBuilder(memory, true).Encrypted(key).GZip().Write(json);
    EXPECT_EQ(GzipHelper::Unzip(CryptoHelper::DecryptAes(key, memory->Content())), json);
}

TEST_F(StreamBuilders, KeepOpenTargetsAndTheShortcuts) {
    const auto stream = Make<BinaryStream>();
    StreamBuilderStringExtensions::Write(stream, "abc");
    EXPECT_EQ(stream->Position(), 0);
    EXPECT_EQ(stream->ToString(), "abc");

    EXPECT_EQ(ReadStreamBuilder::FromString("").ReadString(), "");
    EXPECT_EQ(ReadStreamBuilder::FromString("").ComputeSha256(),
              "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

    ReadStreamBuilder builder = ReadStreamBuilder::FromString("x");
    builder.Dispose();
    builder.Dispose();
    EXPECT_THROW(builder.Top(), ObjectDisposedException);
}

TEST_F(StreamBuilders, CarryJsonAsBase64OverGzip) {
    const std::vector<int> table{1, 2, 3};
    const std::string text = ReadStreamBuilder::FromWriter([&](WriteStreamBuilder& writer) {
                                 writer.Base64().GZip().WriteJson(table);
                             }).ReadString();
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(ReadStreamBuilder::FromString(text).Base64().GZip().ReadJson<std::vector<int>>(), table);
    EXPECT_EQ(ReadStreamBuilder::FromJson(table).ComputeSha256(),
              ReadStreamBuilder::FromString("[1,2,3]").ComputeSha256());

    try {
        ReadStreamBuilder::FromString("null").ReadJson<CustomTable>();
        ADD_FAILURE();
    } catch (const NullReferenceException& error) {
        EXPECT_EQ(error.Message, "JSON deserialization returned null");
    }
    EXPECT_THROW(ReadStreamBuilder::FromWriter([](WriteStreamBuilder&) { throw IOException("full"); }), IOException);
}

}  // namespace
}  // namespace Quorvel
