/*
 * Runs the player log against a temporary folder and reads its files back as text. Lines arrive
 * from the console, which the log hears while it is open, and through PlayerLog::Write; opening
 * moves the last run's file aside as the previous one. The tests cover that change of files, lines
 * that come both ways, the limit on size, and a folder claimed by another copy. Where a file is
 * read with the log still open, the line before it must be of a kind that is written out at once.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/device/Console.h"
#include "platform/device/PlayerLog.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

// A missing file reads as empty text, the same as an empty one.
std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class PlayerLogs : public testing::Test {
protected:
    PlayerLogs() { Console::SetEcho(false); }
    ~PlayerLogs() override {
        // The folder is a member and is deleted after this body, so the log lets go of its files
        // first. Tests that closed it themselves close it twice.
        PlayerLog::Close();
        Console::SetEcho(true);
    }
    fs::path Current() const { return fs::path(folder.Path()) / PlayerLog::FolderName / PlayerLog::FileName; }
    fs::path Previous() const { return fs::path(folder.Path()) / PlayerLog::FolderName / PlayerLog::PreviousFileName; }

    TemporaryFolder folder;
};

TEST_F(PlayerLogs, KeepsEveryLineOfThisRunAndTheLastRunBesideIt) {
    ASSERT_TRUE(PlayerLog::Open(folder.Path()));
    Console::Log("first run");
    Console::Warning("careful");
    PlayerLog::Close();
    Console::Log("after the close");
    // The pattern must match the whole file, so the line written after the close would make it
    // fail.
    EXPECT_THAT(ReadAll(Current()), testing::MatchesRegex(R"(....-..-.. ..:..:..\.... \[log\] first run
.* \[warning\] careful
)"));

    // The second opening turns the first run's file into the previous one and starts a new one.
    ASSERT_TRUE(PlayerLog::Open(folder.Path()));
    Console::Log("plain, for the pool to write out");
    Console::Error("second run");
    EXPECT_THAT(ReadAll(Current()), testing::MatchesRegex(R"(.* \[log\] plain, for the pool to write out
.* \[error\] second run
)")) << "Errors are written out at once, after the plain lines before them";
    EXPECT_THAT(ReadAll(Current()), testing::Not(testing::HasSubstr("first run")));
    EXPECT_THAT(ReadAll(Previous()), testing::HasSubstr("first run"));
    EXPECT_THAT(ReadAll(Previous()), testing::Not(testing::HasSubstr("after the close")));
}

TEST_F(PlayerLogs, ALineThatComesBothThroughTheConsoleAndThroughWriteIsKeptOnce) {
    ASSERT_TRUE(PlayerLog::Open(folder.Path()));
    // The two lists are separate, each for one way in, and compare just the beginning of a line.
    // Of each pair below, one copy is skipped and the other kept: the first pair keeps the written
    // line, the second the console's.
    PlayerLog::SkipConsoleLinesBeginningWith({"[QV]"});
    PlayerLog::SkipWrittenLinesBeginningWith({"[Engine]Log"});
    // A record of the log, marked on the console and reported through Write.
    Console::Log("[QV][12:00:00.0016] Managers::Initialize: Registering");
    PlayerLog::Write("info", "Managers::Initialize: Registering");
    // A console line that the log took in and reported through Write.
    Console::Error("Unhandled exception! Source: Task");
    PlayerLog::Write("error", "[Engine]LogError: Unhandled exception! Source: Task");
    Console::Log("a line of the console's own");
    PlayerLog::Write("warning", "a report of the runtime's own");
    PlayerLog::Close();
    const std::string current = ReadAll(Current());
    EXPECT_THAT(current, testing::Not(testing::HasSubstr("[QV]")));
    EXPECT_THAT(current, testing::Not(testing::HasSubstr("[Engine]")));
    EXPECT_THAT(current, testing::HasSubstr("[info] Managers::Initialize: Registering\n"));
    EXPECT_THAT(current, testing::HasSubstr("[error] Unhandled exception! Source: Task\n"));
    EXPECT_THAT(current, testing::HasSubstr("[log] a line of the console's own\n"));
    EXPECT_THAT(current, testing::HasSubstr("[warning] a report of the runtime's own\n"));

    ASSERT_TRUE(PlayerLog::Open(folder.Path()));
    // The same beginning that was skipped before is now kept, since the lists do not outlast a
    // close.
    PlayerLog::Write("error", "[Engine]LogError: after a new start");
    PlayerLog::Close();
    EXPECT_THAT(ReadAll(Current()), testing::HasSubstr("after a new start")) << "Closing forgets what was skipped";
}

TEST_F(PlayerLogs, ALongRunRollsOverSoTheLogsStayWithinTwiceTheLimit) {
    constexpr int64_t Limit = 1000;
    ASSERT_TRUE(PlayerLog::Open(folder.Path(), Limit));
    // A line takes about 39 bytes with its time and kind, so 500 lines come to some 19 kB and the
    // file rolls over many times.
    for (int line = 0; line < 500; ++line) Console::Log("line " + std::to_string(line));
    Console::Warning("the last");
    const std::string current = ReadAll(Current());
    // The extra 100 bytes leave room for a line that crosses the limit.
    EXPECT_LE(current.size() + ReadAll(Previous()).size(), 2 * Limit + 100);
    EXPECT_THAT(current, testing::EndsWith("[warning] the last\n"));
    // Some 25 lines fit in a file, so the previous one holds lines numbered in the four hundreds.
    EXPECT_THAT(ReadAll(Previous()), testing::HasSubstr("line 4"));
}

TEST_F(PlayerLogs, NothingIsWrittenWhereAnotherCopyHoldsTheFolder) {
    // Another process's claim, as this process's own lock cannot stand for one.
    const int other = open((folder / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    // flock belongs to the opened file, not to the process, so a second opening of the same file
    // is refused the lock even here.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(PlayerLog::Open(folder.Path()));
    Console::Log("unheard");
    // A refused opening must leave no trace, not even an empty log folder.
    EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / PlayerLog::FolderName));
    close(other);
}

}  // namespace
}  // namespace Quorvel
