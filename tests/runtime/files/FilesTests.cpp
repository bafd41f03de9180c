#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "runtime/Files.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

/// Fails step `failAt` of `action` and all after it, as a crash would. Returns whether the action got through.
bool RunUntilCrash(int failAt, const std::function<void()>& action) {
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
    for (; !RunUntilCrash(step, [&] { Files::Write(path, "new"); }); ++step) EXPECT_EQ(Files::Read(path), "old");
    EXPECT_GT(step, 0);
    EXPECT_EQ(Files::Read(path), "new");
}

TEST(Files, ACommitIsWholeOrAbsentWhereverItIsCutShort) {
    std::set<std::string> outcomes;
    for (int step = 0;; ++step) {
        const TemporaryFolder folder;
        Files::WriteTogether(folder.Path(), {{"a", "1"}, {"b", "1"}, {"c", "1"}});
        if (RunUntilCrash(step, [&] { Files::WriteTogether(folder.Path(), {{"a", "2"}, {"b", "2"}, {"c", {}}}); }))
            break;

        // A later commit must neither lose the interrupted one nor pick up what it had only staged.
        if (step % 2 == 1) Files::WriteTogether(folder.Path(), {{"d", "3"}, {"e", "3"}});
        outcomes.insert(Files::Read(folder / "b") + Files::Read(folder / "a") +
                        Files::TryRead(folder / "c").value_or("-"));
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"111", "22-"}));
}

TEST(Files, ACommitStaysInsideItsFolder) {
    const TemporaryFolder folder;
    EXPECT_THROW(Files::WriteTogether(folder / "in", {{"../out", "x"}}), ArgumentException);
}

TEST(Files, SavesKeepTheirOrderAndReadsSeeThem) {
    const TemporaryFolder folder;
    for (int i = 1; i <= 30; ++i) {
        Files::SaveAsync(folder / "count", ToText(i));
        if (i % 10 == 0) EXPECT_EQ(Files::Read(folder / "./count"), ToText(i));
    }
    ThreadPool::Drain();
}

TEST(Files, ASteppedRunSavesOnTheMainThreadBetweenFramesAndAtItsEnd) {
    const TemporaryFolder folder;
    {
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

    Files::Write(folder / "settings.local.yaml", "developer:\n  cheats: true\n  debug_menu_code: Bone-42\n");
    Settings::Load(folder / "settings.yaml");
    EXPECT_TRUE(Settings::GetAs<bool>("developer.cheats"));
    EXPECT_EQ(Settings::Get("developer.debug_menu_code"), "Bone-42");
    EXPECT_EQ(Settings::Get("server.type"), "offline") << "What the developer's file leaves out stays.";
    {
        const Settings::Override off("developer.cheats", "false");
        EXPECT_FALSE(Settings::GetAs<bool>("developer.cheats"));
    }

    Settings::Load();
    EXPECT_NE(Settings::Get("server.type"), "");
}

}  // namespace
}  // namespace Quorvel
