/*
 * Checks file storage and settings on real temporary folders, mostly by breaking a write and
 * looking at what is left. Faults come from a hook that throws at a chosen step, from links to
 * /dev/full, from leftovers placed by hand and from a lock taken outside the library. Afterwards
 * the tests read the files back and list the folder, so both content and stray files count. The
 * last tests load settings, which are shared by the whole process and therefore have to be put
 * back.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <thread>

#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

/// Fails step `failAt` of `action` and all after it, as a crash would. Returns whether the action got through.
bool RunUntilCrash(int failAt, const std::function<void()>& action) {
    // The hook runs at each step of the action and counts down, so with failAt 2 two steps pass
    // and the third throws. The counter stays below zero, which makes later steps fail too, such
    // as any cleanup that tries to write. The injection ends with this function, so the checks
    // that follow read undisturbed.
    const Files::FaultInjection fault([&](Files::Step, const std::string&) {
        if (--failAt < 0) throw IOException();
    });
    try {
        action();
        return true;
    } catch (const IOException&) {
        return false;
    }
}

TEST(Files, AFailedWriteLeavesTheOldContent) {
    const TemporaryFolder folder;
    const std::string path = folder / "new/folder/save.json";
    EXPECT_THROW(Files::Read(path), FileNotFoundException);
    Files::Write(path, "old");
    int step = 0;
    // Each round cuts the write one step later, until a round has no step left to fail and the
    // write goes through.
    for (; !RunUntilCrash(step, [&] { Files::Write(path, "new"); }); ++step) EXPECT_EQ(Files::Read(path), "old");
    // Without this the test would also pass if the hook were never called, since the first write
    // would then succeed.
    EXPECT_GT(step, 0);
    EXPECT_EQ(Files::Read(path), "new");
}

TEST(Files, ACommitIsWholeOrAbsentWhereverItIsCutShort) {
    std::set<std::string> outcomes;
    for (int step = 0;; ++step) {
        // A fresh folder each round keeps one interrupted commit from affecting the next.
        const TemporaryFolder folder;
        Files::WriteTogether(folder.Path(), {{"a", "1"}, {"b", "1"}, {"c", "1"}});
        if (RunUntilCrash(step, [&] { Files::WriteTogether(folder.Path(), {{"a", "2"}, {"b", "2"}, {"c", {}}}); }))
            break;

        // A later commit must neither lose the interrupted one nor pick up what it had only staged.
        if (step % 2 == 1) Files::WriteTogether(folder.Path(), {{"d", "3"}, {"e", "3"}});
        // The order is b, a, c, with "-" for a missing c, as an entry without content deletes its
        // file. A half-applied commit would show as a mix such as "121" or "221".
        outcomes.insert(Files::Read(folder / "b") + Files::Read(folder / "a") +
                        Files::TryRead(folder / "c").value_or("-"));
    }
    // Both outcomes must occur: some cuts fall before the point where the commit counts, and some
    // after it, where the new state still appears whole.
    EXPECT_EQ(outcomes, (std::set<std::string>{"111", "22-"}));
}

/// The names in the folder, but the lock file.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    names.erase(".lock");
    return names;
}

/// A file that the next write opens finds the disk full: it is /dev/full under the name of the file to be written.
void FillTheDiskAt(const std::string& path) {
    // create_symlink throws if the name is taken, so a leftover from an earlier case would show
    // here as well.
    std::filesystem::create_symlink("/dev/full", path);
}

TEST(Files, AWriteThatFindsTheDiskFullSaysSoAndLeavesNothingBehind) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "This system has no /dev/full";
    const TemporaryFolder folder;
    Files::WriteTogether(folder.Path(), {{"a", "1"}, {"b", "1"}, {"c", "1"}});
    const std::set<std::string> saved{"a", "b", "c"};

    struct Case {
        const char* Name;
        std::string Full;  // The file that finds no room.
        std::function<void()> Write;
    };
    // The second column names the intermediate file that a write opens. c is only deleted and
    // needs no staged file, so b.staged is the last one of the commit.
    const std::vector<Case> cases{
        {"one file", "a.writing", [&] { Files::Write(folder / "a", "2"); }},
        {"the first file of a commit", "a.staged",
         [&] { Files::WriteTogether(folder.Path(), {{"a", "2"}, {"b", "2"}, {"c", {}}}); }},
        {"the last file of a commit", "b.staged",
         [&] { Files::WriteTogether(folder.Path(), {{"a", "2"}, {"b", "2"}, {"c", {}}}); }},
        {"the journal of a commit", ".commit.writing",
         [&] { Files::WriteTogether(folder.Path(), {{"a", "2"}, {"b", "2"}, {"c", {}}}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        FillTheDiskAt(folder / test.Full);
        try {
            test.Write();
            ADD_FAILURE() << "The write went through";
        } catch (const Files::DiskFullException& error) {
            EXPECT_TRUE(error.Message.starts_with(Files::DiskFullMessage)) << error.Message;
        }
        // The planted link has to be gone too. As each case ends with the folder as it began, the
        // cases can share it.
        EXPECT_EQ(NamesIn(folder.Path()), saved) << "Nothing staged or half written is left";
        EXPECT_EQ(Files::Read(folder / "a") + Files::Read(folder / "b") + Files::Read(folder / "c"), "111");
    }
}

/// What reading `path` raised, or what came of it instead. A read held up for longer than any read takes, as by a
/// pipe without a writer, is let go by a writer that says nothing.
std::string ReadFailure(const std::string& path) {
    // The promise is shared with the detached thread, which may still be inside set_value when
    // this function returns.
    const auto outcome = std::make_shared<std::promise<std::string>>();
    std::future<std::string> said = outcome->get_future();
    std::thread([path, outcome] {
        try {
            Files::TryRead(path);
            outcome->set_value("it was read");
        } catch (const IOException& error) {
            outcome->set_value(error.Message);
        }
    }).detach();
    if (said.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return said.get();
    // Opening a pipe for writing releases a reader blocked in its open, and closing it again gives
    // that reader the end of the file. O_NONBLOCK keeps this open from blocking in turn if no
    // reader is there.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    said.wait();
    return "the read waited";
}

TEST(Files, OnlyAPlainFileOfAtMostTheBoundIsRead) {
    const TemporaryFolder folder;
    Files::Write(folder / "plain", "text");
    std::filesystem::create_symlink(folder / "plain", folder / "link");
    EXPECT_EQ(Files::Read(folder / "link"), "text") << "A link to a plain file reads as the file";

    struct Case {
        const char* Name;
        std::function<void(const std::string& path)> Make;
        const char* Said;
    };
    const std::vector<Case> cases{
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "it is a folder"},
        {"a pipe", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "it is a pipe"},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
         "it is a link to a device"},
        {"a file past the bound",
         [](const std::string& path) {
             Files::Write(path, "");
             // Growing the file by resizing reaches one byte past the bound without writing that
             // much data.
             std::filesystem::resize_file(path, Files::MaxReadBytes + 1);
         },
         "it is 257 MB long, more than any file of the game"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string path = folder / test.Name;
        test.Make(path);
        EXPECT_THAT(ReadFailure(path), testing::StartsWith(Format("Could not read '{0}': {1}", path, test.Said)));
    }
}

TEST(Files, WhatACrashLeftGoesAtTheFirstWriteInTheFolder) {
    const TemporaryFolder folder;
    for (const char* name : {"a.staged", "b.writing", ".commit.writing"}) {
        // Plain system calls plant the leftovers, because a write through Files would already
        // clear those planted before it.
        const int file = open((folder / name).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(file, 0);
        close(file);
    }
    EXPECT_EQ(Files::TryRead(folder / "a"), std::nullopt) << "Staged without a journal, it was never committed";
    Files::Write(folder / "c", "1");
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"c"});
}

TEST(Files, NothingIsWrittenInAFolderThatAnotherCopyHolds) {
    const TemporaryFolder folder;
    Files::Write(folder / "kept", "1");
    {
        // Another process's claim, as this process's FolderLock cannot stand for one.
        const int other = open((folder / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        // flock belongs to the open file description, so this separate open conflicts with the
        // library's own even within one process. That it succeeds also shows that the write above
        // kept no claim.
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_TRUE(FolderLock::IsClaimedElsewhere(folder / "inner"));
        EXPECT_THROW(Files::Write(folder / "kept", "2"), FolderInUseException);
        // A claim covers the folders below it as well, even one that does not exist yet.
        EXPECT_THROW(Files::Write(folder / "inner/new", "2"), FolderInUseException);
        EXPECT_THROW(Files::Delete(folder / "kept"), FolderInUseException);
        EXPECT_THROW(FolderLock{folder.Path()}, FolderInUseException);
        close(other);
    }
    // The refused write to inner/new did not even create its folder, or "inner" would be listed.
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"kept"});
    EXPECT_EQ(Files::Read(folder / "kept"), "1");

    // A claim held by this process does not count as elsewhere and does not block its own writes,
    // in the folder or below it.
    const FolderLock mine(folder.Path());
    EXPECT_FALSE(FolderLock::IsClaimedElsewhere(folder.Path()));
    Files::Write(folder / "inner/new", "2");
    EXPECT_EQ(Files::Read(folder / "inner/new"), "2");
}

TEST(Files, ACommitStaysInsideItsFolder) {
    const TemporaryFolder folder;
    EXPECT_THROW(Files::WriteTogether(folder / "in", {{"../out", "x"}}), ArgumentException);
}

TEST(Files, SavesKeepTheirOrderAndReadsSeeThem) {
    const TemporaryFolder folder;
    for (int i = 1; i <= 30; ++i) {
        Files::SaveAsync(folder / "count", ToText(i));
        // The different spelling of the path must still find the saves queued under the plain one;
        // otherwise the read could return an older number.
        if (i % 10 == 0) EXPECT_EQ(Files::Read(folder / "./count"), ToText(i));
    }
    // Lets queued saves finish before the temporary folder is removed.
    ThreadPool::Drain();
}

TEST(Files, ASteppedRunSavesOnTheMainThreadBetweenFramesAndAtItsEnd) {
    const TemporaryFolder folder;
    {
        // Declared before the fault, so it is destroyed after it: the save of "last" is carried
        // out by the end of the run, when the hook is already gone.
        const SteppedRun run;
        const Files::FaultInjection fault([](Files::Step, const std::string& path) {
            EXPECT_TRUE(MainThread::IsCurrent());
            if (path.ends_with("bad")) throw IOException();
        });
        const Task<> bad = Files::SaveAsync(folder / "bad", "x");
        const Task<> good = Files::SaveAsync(folder / "good", "x");
        EXPECT_FALSE(good.IsCompleted());
        MainThread::Pump();
        EXPECT_TRUE(good.IsCompleted());
        // The failed save keeps its exception for whoever waits on it, and the save queued behind
        // it still went through.
        EXPECT_THROW(bad.Wait(), IOException);
        Files::SaveAsync(folder / "last", "x");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "last"));
}

TEST(Settings, ComeFromTheShippedFileUnlessOverridden) {
    const std::string shipped = Settings::Get("server.type");
    EXPECT_NE(shipped, "");
    EXPECT_FALSE(Settings::Find("server.api_address")) << "The shipped game opens no connection.";
    {
        const Settings::Override outer("server.type", "1");
        // Overrides nest: the newest wins, and leaving the scope brings back the value from the
        // file.
        const Settings::Override inner("server.type", "2");
        EXPECT_EQ(Settings::GetAs<int>("server.type"), 2);
    }
    EXPECT_EQ(Settings::Get("server.type"), shipped);
}

TEST(Settings, TakeTheDevelopersOwnFileOverTheCommittedOne) {
    const TemporaryFolder folder;
    Files::Write(folder / "settings.yaml", "server: {type: offline, api_address: ''}\ndeveloper: {cheats: false}\n");
    Settings::Load(folder / "settings.yaml");
    EXPECT_FALSE(Settings::GetAs<bool>("developer.cheats")) << "Cheats are off without the developer's file.";
    EXPECT_FALSE(Settings::Find("developer.debug_menu_code")) << "No code ships.";

    // The local file is found beside the one being loaded and is merged key by key, so its
    // developer section leaves the server section alone.
    Files::Write(folder / "settings.local.yaml", "developer:\n  cheats: true\n  debug_menu_code: Bone-42\n");
    Settings::Load(folder / "settings.yaml");
    EXPECT_TRUE(Settings::GetAs<bool>("developer.cheats"));
    EXPECT_EQ(Settings::Get("developer.debug_menu_code"), "Bone-42");
    EXPECT_EQ(Settings::Get("server.type"), "offline") << "What the developer's file leaves out stays.";
    {
        // An override outranks the developer's file too.
        const Settings::Override off("developer.cheats", "false");
        EXPECT_FALSE(Settings::GetAs<bool>("developer.cheats"));
    }

    // Loads the default settings again, since tests that run later in this process would otherwise
    // see the temporary ones.
    Settings::Load();
    EXPECT_NE(Settings::Get("server.type"), "");
}

}  // namespace
}  // namespace Quorvel
