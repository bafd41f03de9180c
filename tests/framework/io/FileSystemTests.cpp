/*
 * Exercises the path, directory and file helpers on real files. Each test works in the fixture's
 * temporary folder and builds a small tree there, and later steps act on what earlier ones left
 * behind, so the steps cannot be reordered freely. Results are checked by listing the folder or
 * reading the files back, not only by what a call returns.
 */
#include <gmock/gmock.h>

#include "framework/io/BinaryStream.h"
#include "framework/io/BytesExtensions.h"
#include "framework/io/FileSystem.h"
#include "runtime/Diagnostics.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

// The test framework builds a new fixture for each test, so no files carry over. The run is
// declared last and therefore ends before the folder goes.
class FileSystem : public testing::Test {
protected:
    const TemporaryFolder folder;
    const SteppedRun run;
};

TEST_F(FileSystem, ConvertsAndSplitsPaths) {
    // Backslashes are turned only when the path also has a forward slash; a path with backslashes
    // alone stays as it is.
    EXPECT_EQ(PathHelper::ConvertToOsDelimiters("a\\b/c"), "a/b/c");
    EXPECT_EQ(PathHelper::ConvertToOsDelimiters("a\\b"), "a\\b");
    EXPECT_THAT(PathHelper::Split("a//b\\c"), ElementsAre("a", "", "b", "c"));
    EXPECT_EQ(DirectoryHelper::GetName("/a/b/"), "b");
    // The base is matched without regard to case, and the rest keeps its leading slash.
    EXPECT_EQ(DirectoryHelper::GetRelativeToDirectoryPath("/A/b", "/a/B/c.txt"), "/c.txt");

    // The application path is static and outlives the fixture, so the test sets it again at the
    // end.
    DirectoryHelper::SetAppPath(folder.Path());
    EXPECT_EQ(DirectoryHelper::GetData("list.jso", true), folder / "data/list.jso");
    EXPECT_THAT(DirectoryHelper::GetDirectories(folder.Path()), ElementsAre(folder / "data"));
    DirectoryHelper::SetAppPath("");
}

TEST_F(FileSystem, InsideMeansALeadingRunOfWholeSegments) {
    DirectoryHelper::Create(folder / "a/b");
    for (const char* path : {"a/b", "a/b/file.txt", "A/B/c/file.txt"}) {
        EXPECT_TRUE(DirectoryHelper::IsInside(folder / "a/b", folder / path)) << path;
    }
    // The first path shares the leading text but not the whole segment, the second climbs out
    // again through its dots, and the third holds the folder's path but does not begin with it.
    for (const auto& path : {folder / "a/bc/file.txt", folder / "a/b/../file.txt", "/x" + folder / "a/b/file.txt"}) {
        EXPECT_FALSE(DirectoryHelper::IsInside(folder / "a/b", path)) << path;
    }
}

TEST_F(FileSystem, AMoveThatHasNothingToMoveLeavesItsTarget) {
    Files::Write(folder / "to", "kept");
    DirectoryHelper::Move(folder / "missing", folder / "to", true);
    // Both paths name the same file. Removing the target first, as an overwriting move might,
    // would lose it.
    DirectoryHelper::Move(folder / "./to", folder / "to", true);
    Files::Write(folder / "from", "moved");
    // Without the overwrite flag an existing target stops the move, and the target keeps its
    // content.
    EXPECT_THROW(DirectoryHelper::Move(folder / "from", folder / "to"), IOException);
    EXPECT_EQ(Files::Read(folder / "to"), "kept");

    DirectoryHelper::Move(folder / "from", folder / "to", true);
    EXPECT_EQ(Files::Read(folder / "to"), "moved");
    // A size of -1 stands for a file that does not exist, so the move has left no source behind.
    EXPECT_EQ(FileHelper::GetSize(folder / "from"), -1);
}

TEST_F(FileSystem, CopiesListsAndDeletesTrees) {
    for (const char* name : {"a/2.txt", "a/1.txt", "a/3.png", "a/sub/4.txt"}) Files::SaveAsync(folder / name, "x");
    DirectoryHelper::Copy(folder / "a", folder / "b");
    EXPECT_THROW(DirectoryHelper::Copy(folder / "a", folder / "b"), IOException);
    // The list comes back sorted by name although 2.txt was saved first, and it leaves out the
    // picture and the subfolder.
    EXPECT_THAT(FileHelper::GetFiles(folder / "b", SearchOption::TopDirectoryOnly, "*.txt"),
                ElementsAre(folder / "b/1.txt", folder / "b/2.txt"));

    const Diagnostics::Capture log;
    // Removes the files at the top of the folder only. The folder itself stays because of its
    // subfolder, which is logged as an error and not thrown.
    FileHelper::DeleteFiles(folder / "b");
    EXPECT_EQ(log.Errors().size(), 1u) << "The folder still holds another.";
    DirectoryHelper::Delete(folder / "a");
    EXPECT_THAT(FileHelper::GetFiles(folder.Path()), ElementsAre(folder / "b/sub/4.txt"));
}

TEST_F(FileSystem, ReadsAndWritesWholeFiles) {
    const std::string path = folder / "file";
    const auto stream = BinaryStream::GetFactory();
    // Nothing has been put into the stream, and writing it with this flag leaves no file, as the
    // two reads below show: one answers with none, the other throws.
    FileHelper::WriteStreamAsync(path, stream, true).Wait();
    EXPECT_FALSE(FileHelper::ReadStringAsync(path, true).Result());
    EXPECT_THROW(FileHelper::ReadBytesAsync(path).Wait(), FileNotFoundException);

    FileHelper::WriteStringAsync(path, "é").Wait();
    EXPECT_EQ(FileHelper::ReadStringAsync(path).Result(), "é");
    // Five bytes for one letter: writing a string puts the three-byte UTF-8 mark in front of the
    // letter's two. The stream is left at its start, ready to be read.
    EXPECT_EQ(FileHelper::ReadStreamAsync(path, stream).Result(), 5);
    EXPECT_EQ(stream->ToString(EncodingMode::Hex), "EFBBBFC3A9");
    EXPECT_EQ(stream->Position(), 0);

    // The mark chooses the encoding: UTF-16 and UTF-32 in both orders, UTF-32's little-endian one beginning as
    // UTF-16's does.
    const std::vector<std::pair<ByteArray, std::string>> marked{
        {{0xFE, 0xFF, 0x01, 0x7E}, "ž"},
        {{0xFF, 0xFE, 0x7E, 0x01}, "ž"},
        {{0xFF, 0xFE, 0x00, 0x00, 0x7E, 0x01, 0x00, 0x00, 0x80, 0xF4, 0x01, 0x00}, "ž\U0001F480"},
        {{0x00, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x7E}, "ž"},
    };
    // The third entry fails if the shorter UTF-16 mark is tried before the UTF-32 one that begins
    // with the same two bytes.
    for (const auto& [bytes, text] : marked) {
        FileHelper::WriteBytesAsync(path, bytes).Wait();
        EXPECT_EQ(FileHelper::ReadStringAsync(path).Result(), text)
            << BytesExtensions::ToString(bytes, EncodingMode::Hex);
    }
}

}  // namespace
}  // namespace Quorvel
