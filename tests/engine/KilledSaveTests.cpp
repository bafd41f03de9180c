// A save cut short by killing the process that makes it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "EngineFixture.h"
#include "engine/io/Storage.h"
#include "platform/device/Device.h"

extern char** environ;

namespace Quorvel {
namespace {

// Hands the child its folder and also marks it as the child, since SaverProcess skips when it is
// unset.
constexpr const char* FolderVariable = "TARNWICK_SAVER_FOLDER";

// One repeated letter makes damage visible: a cut text has the wrong length and a mixture has two
// letters, so neither equals Text('a') or Text('b').
std::string Text(char letter) {
    return std::string(200'000, letter);
}

using KilledSaves = EngineFixture;

/// The process that is killed: it saves two texts in turn until it dies. Run alone, it does nothing.
TEST_F(KilledSaves, SaverProcess) {
    const char* folder = std::getenv(FolderVariable);
    if (!folder) GTEST_SKIP() << "Only as the process that the other test kills.";
    const auto storage = Make<Storage>(folder);
    for (int round = 1;; ++round) {
        Await(storage->SaveAsync("progress", Text(round % 2 ? 'b' : 'a')));
        // Written after the first complete save, so once the parent sees this marker the loop is
        // already making further saves.
        if (round == 1) Await(storage->SaveAsync("started", "yes"));
    }
}

TEST_F(KilledSaves, AKillDuringASaveLeavesTheOldTextOrTheNew) {
    const std::string folder = Device::DataFolder() + "/killed";
    std::filesystem::create_directories(folder);
    const auto storage = Make<Storage>(folder);
    // Gives the first killed save an old text to fall back on.
    ASSERT_TRUE(Await(storage->SaveAsync("progress", Text('a'))));

    const std::string variable = std::string(FolderVariable) + "=" + folder;
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
    // Only the pointer is stored, so variable must outlive the spawns below. The null entry after
    // it ends the list.
    environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    // Resolves to the running test binary, so the child is this same program, narrowed by the
    // filter to SaverProcess.
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=KilledSaves.SaverProcess";
    char* arguments[] = {self.data(), filter.data(), nullptr};

    for (const int delayMs : {0, 3, 7, 11, 16, 23}) {
        // A marker left by the previous child would end the wait at once, and the new child could
        // die before it saved.
        std::filesystem::remove(folder + "/started.dat");
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environment.data()), 0);
        // Killed only once it is busy saving.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(folder + "/started.dat") && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and makes sure that it is gone before the text is read.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "The saver ran to its end after " << delayMs << " ms.";
        const std::string left = Await(storage->LoadAsync("progress"));
        EXPECT_TRUE(left == Text('a') || left == Text('b'))
            << "After " << delayMs << " ms: " << left.size() << " bytes";
    }
}

}  // namespace
}  // namespace Quorvel
