/*
 * Covers the desktop's device layer: preferences and the device id kept in the data folder, the
 * purchases and advertisements offered there, the pacing of steps, and the heap calls. The storage
 * tests damage or block a file, let the code meet it, then restart to see what reached the disk.
 * The advertisement tests build the panel from small templates and step time by hand, comparing a
 * string of events in the order they came. The heap tests measure the process itself, through its
 * resident memory and page faults, and so skip under sanitizers.
 */
#include <gmock/gmock.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/PlatformServices.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Module.h"
#include "platform/window/MainLoop.h"
#include "runtime/Files.h"
#include "runtime/JsonValue.h"
#include "runtime/Settings.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

class DeviceTest : public SceneFixture {
protected:
    // Setting the folder that is already set drops what is held in memory, so later reads come
    // from the disk, as in a new run. Changes not yet saved are lost.
    static void Restart() { Device::SetDataFolder(Device::DataFolder()); }
};

TEST_F(DeviceTest, SavedPreferencesAndTheIdSurviveARestart) {
    const std::string id = Device::UniqueId();
    Preferences::SetInt("mode", -3);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("name", "Zoë \"Z\"");
    Preferences::Save();
    // Set after the save, so the restart must forget it.
    Preferences::SetInt("unsaved", 1);
    Restart();
    EXPECT_EQ(Device::UniqueId(), id);
    EXPECT_EQ(Preferences::GetInt("mode"), -3);
    // Compared exactly: the text in the file must bring back the same float, not a near one.
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "Zoë \"Z\"");
    // The name is a string, so asking for a number gives the fallback.
    EXPECT_EQ(Preferences::GetInt("name", 7), 7);
    EXPECT_FALSE(Preferences::Has("unsaved"));
}

// A value of another kind than asked for, or one that its reader refuses, reads as none and is removed, once; the file
// as it stood, with the secrets that it may hold, is kept beside it for its owner alone, and the rest stays.
TEST_F(DeviceTest, ADamagedValueIsRemovedAndTheFileKeptForItsOwner) {
    namespace fs = std::filesystem;
    const std::string path = Device::DataFolder() + "/preferences.json";
    Preferences::SetString("mode", "fast");
    Preferences::SetString("date", "yesterday");
    Preferences::SetInt("volume", 3);
    Preferences::Save();
    Restart();

    EXPECT_EQ(Preferences::GetInt("mode", 7), 7);
    EXPECT_FALSE(Preferences::Has("mode"));
    // Stands for a reader that rejects the text; its exception must end as an empty result and not
    // reach the caller.
    const auto refuse = [](const std::string&) -> int { throw FormatException("No date."); };
    EXPECT_EQ(Preferences::Parse<int>("date", refuse), std::nullopt);
    EXPECT_FALSE(Preferences::Has("date"));
    EXPECT_EQ(Preferences::Parse<int>("date", refuse), std::nullopt) << "Nothing is left to refuse";
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
    // One warning each for mode and date. The second try at date finds no value and so adds none.
    EXPECT_EQ(diagnostics.Warnings().size(), 2u);
    EXPECT_TRUE(diagnostics.Contains("The preference 'date' in " + path + " cannot be read"));
    // The warning names the key and the file but must not show the value, which may be private.
    EXPECT_FALSE(diagnostics.Contains("yesterday"));

    // Files may still be on their way to the disk; wait for them before reading.
    Files::Flush();
    // Each of the two refusals kept a copy under the next free name. Both still hold the date, as
    // the first was made before the date was refused and the second before its removal was saved.
    for (const std::string& kept : {path + ".damaged", path + ".damaged2"}) {
        EXPECT_EQ(JsonValue::Parse(Files::Read(kept))["date"], "yesterday") << kept;
        EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write) << kept;
    }
    Restart();
    EXPECT_FALSE(Preferences::Has("mode")) << "Saved without it";
    EXPECT_EQ(Preferences::GetInt("volume"), 3);
}

TEST_F(DeviceTest, ADamagedPreferenceFileIsSetAside) {
    const std::string path = Device::DataFolder() + "/preferences.json";
    // The first text is JSON cut short, the second is valid JSON but an array rather than an
    // object. The second copy takes the next suffix because the first is still there.
    for (const auto& [damage, suffix] : {std::pair{"{\"mode\": ", ".damaged"}, std::pair{"[1]", ".damaged2"}}) {
        Files::Write(path, damage);
        Restart();
        // After the damage, preferences must work again from empty, and saving them must not touch
        // the copy set aside.
        Preferences::SetInt("mode", 1);
        Preferences::Save();
        Restart();
        EXPECT_EQ(Preferences::GetInt("mode"), 1);
        EXPECT_EQ(Files::TryRead(path + suffix), damage);
    }
}

TEST_F(DeviceTest, AnIdThatCannotBeReadIsSetAsideAndReplaced) {
    const std::string path = Device::DataFolder() + "/device_id";
    Device::UniqueId();
    Files::Delete(path);
    // A folder under the file's name exists but cannot be read as a file, which makes the failure
    // certain whatever rights the test runs with.
    std::filesystem::create_directory(path);
    const std::string id = Device::UniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Files::TryRead(path), id);
    EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged"));

    // Where the new one cannot be written, as in a folder that is read-only, it lasts for the run and the start goes
    // on.
    Files::Delete(path);
    std::filesystem::create_directory(path);
    std::string replaced;
    {
        // Just the write step fails, so the unreadable folder can still be moved away, to
        // .damaged2, while the new id cannot be stored. Both calls in this scope must give the
        // same id, held in memory.
        const Files::FaultInjection readOnly([](Files::Step step, const std::string&) {
            if (step == Files::Step::Write) throw IOException("Could not create: Read-only file system.");
        });
        replaced = Device::UniqueId();
        EXPECT_EQ(replaced.size(), 32u);
        EXPECT_EQ(Device::UniqueId(), replaced);
        EXPECT_FALSE(Files::Exists(path));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged2"));
    // With the fault gone, the next call keeps the id of this run and writes it at last, instead
    // of making another.
    EXPECT_EQ(Device::UniqueId(), replaced);
    EXPECT_EQ(Files::TryRead(path), replaced);
}

TEST_F(DeviceTest, PreferencesThatCouldNotBeSavedAreSavedByTheNextSave) {
    const std::string home = Device::DataFolder();
    const std::string folder = home + "/blocked";
    Device::SetDataFolder(folder);
    // A file where the folder should be: no save can reach it.
    std::filesystem::remove_all(folder);
    Files::Write(folder, "in the way");
    Preferences::SetInt("mode", 2);
    Preferences::Save();
    Files::Flush();
    // The failure comes back on the thread that wrote.
    auto errors = TakeErrors();
    // The report may come a little after the flush, so it is awaited for about two seconds at
    // most.
    for (int waited = 0; errors.empty() && waited < 2000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        errors = TakeErrors();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("The preferences could not be saved"));

    std::filesystem::remove(folder);
    // Nothing was set since the failed save, so that failure must have left the preferences marked
    // as unsaved; otherwise this save would find nothing to do.
    Preferences::Save();
    Restart();
    EXPECT_EQ(Preferences::GetInt("mode"), 2);
    // The tests began in this folder, and Restart keeps whichever folder is set.
    Device::SetDataFolder(home);
}

TEST_F(DeviceTest, TheDesktopSellsNothingButToADeveloperWhoAsksForFreeProducts) {
    using Status = Platform::ProductPurchase::Status;
    const auto none = Platform::Services().Purchases;
    EXPECT_FALSE(none->Initialize({"gems_80"}).Result());
    EXPECT_FALSE(none->AreProductsAvailable());
    EXPECT_FALSE(none->Product("gems_80"));
    // Buying without a shop ends in a failed outcome, not an exception.
    EXPECT_EQ(none->Purchase("gems_80").Result().Outcome, Status::Failed);

    const Settings::Override free("developer.free_purchases", "true");
    FrameLoop::Reset(1);
    // Fetched again after the reset, since the earlier one was taken before the setting held.
    const auto sold = Platform::Services().Purchases;
    EXPECT_TRUE(sold->Initialize({"gems_80"}).Result());
    EXPECT_TRUE(sold->AreProductsAvailable());
    ASSERT_TRUE(sold->Product("gems_80"));
    EXPECT_EQ(sold->Product("gems_80")->Price, 0);
    EXPECT_EQ(sold->Purchase("gems_80").Result().Outcome, Status::Purchased);
}

TEST_F(DeviceTest, TheAdvertisementIsAPanelThatRewardsAfterThreeRealSeconds) {
    AddTemplates("AdPanel:");
    const auto ad = Platform::Services().Ads->Rewarded();
    std::string events;
    ad->DisplayFailed.Add([&] { events += "failed "; });
    ad->RewardReceived.Add([&] { events += "reward "; });
    ad->Hidden.Add([&] { events += "hidden "; });
    // Game time stands still, so the three seconds can only be counted in real time.
    FrameTime::SetScale(0);

    // Shown before it is loaded, so it fails; this is the one "failed" in the events.
    ad->Show("unit");
    ad->Load("unit");
    ad->Show("unit");
    StepSeconds(2.9f);
    EXPECT_TRUE(SceneObject::Find("AdPanel(Clone)"));
    EXPECT_EQ(events, "failed ");
    // 3.1 seconds in all. The reward must come before the hiding, so that a listener to the hiding
    // already knows the outcome.
    StepSeconds(0.2f);
    EXPECT_EQ(events, "failed reward hidden ");
    // An advertisement is used up by its showing and needs another load.
    EXPECT_FALSE(SceneObject::Find("AdPanel(Clone)") || ad->IsReady("unit"));
}

// The panel counts the seconds left before its reward, and a skip before then says that no reward was given.
TEST_F(DeviceTest, ASkippedAdvertisementClosesEarlyPaysNothingAndSaysSo) {
    RegisterToolkit();
    // The skip button starts inactive, as the panel itself must bring it up. The note is a
    // template of its own because it outlives the panel.
    AddTemplates(
        "AdPanel: {/Reward: {/SecondsLeft: {Label: {}}}, /Skip: {active: false, Button: {}}}\n"
        "AdSkippedNote: {}");
    const auto ad = Platform::Services().Ads->Rewarded();
    std::string events;
    ad->RewardReceived.Add([&] { events += "reward "; });
    ad->Hidden.Add([&] { events += "hidden "; });
    ad->Load("unit");
    ad->Show("unit");
    StepSeconds(0.1f);
    const auto panel = SceneObject::Find("AdPanel(Clone)");
    ASSERT_TRUE(panel);
    const auto secondsLeft =
        panel->GetTransform()->FindDescendant("SecondsLeft")->GetSceneObject()->GetComponent<Label>();
    // The count is rounded up: 2.9 seconds left show as 3, and 2 seconds left as 2.
    EXPECT_EQ(secondsLeft->GetText(), "3");
    StepSeconds(0.9f);
    // Found through the transform because it is still inactive.
    const auto skip = Ref<SceneObject>(panel->GetTransform()->Find("Skip")->GetSceneObject());
    EXPECT_FALSE(skip->IsActiveSelf()) << "Not skippable at first";
    EXPECT_EQ(secondsLeft->GetText(), "2");
    StepSeconds(1.0f);
    ASSERT_TRUE(skip->IsActiveSelf());
    EXPECT_EQ(secondsLeft->GetText(), "1") << "Until the reward is earned, the count shows a second left.";
    skip->GetComponent<Button>()->Clicked();
    StepSeconds(0.1f);
    EXPECT_EQ(events, "hidden ");
    EXPECT_FALSE(SceneObject::Find("AdPanel(Clone)"));
    EXPECT_TRUE(SceneObject::Find("AdSkippedNote(Clone)")) << "The skip says that it paid nothing.";
    // The note has already stood for 0.1 seconds, so this step takes it past its time.
    StepSeconds(Platform::AdSkippedNoteSeconds);
    EXPECT_FALSE(SceneObject::Find("AdSkippedNote(Clone)"));

    // An advertisement that pays nothing counts down to no reward, and its skip has nothing to say.
    const auto interstitial = Platform::Services().Ads->Interstitial();
    interstitial->Load("unit");
    interstitial->Show("unit");
    // Long enough for the skip to appear here too, as it did for the rewarded one.
    StepSeconds(2.0f);
    const auto plain = SceneObject::Find("AdPanel(Clone)");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetTransform()->Find("Reward")->GetSceneObject()->IsActiveSelf());
    plain->GetTransform()->Find("Skip")->GetSceneObject()->GetComponent<Button>()->Clicked();
    StepSeconds(0.1f);
    EXPECT_FALSE(SceneObject::Find("AdSkippedNote(Clone)"));
}

TEST(StepPacer, KeepsSixtyStepsASecondAndBoundsTheCatchUp) {
    for (const int refreshRate : {24, 60, 75, 144}) {
        StepPacer pacer;
        int steps = 0;
        // Ten seconds of pictures at each rate must give 600 steps, give or take one for the
        // fraction left over. At 24 Hz a picture needs 2.5 steps on average, so some take 3; at
        // 144 Hz many take none.
        for (int picture = 0; picture < refreshRate * 10; ++picture) steps += pacer.Advance(1.0 / refreshRate);
        EXPECT_NEAR(steps, 600, 1) << refreshRate;
    }
    StepPacer pacer;
    // Thirty seconds would be 1800 steps. Those beyond the bound are dropped and not owed, as the
    // next call with no time gives 0.
    EXPECT_EQ(pacer.Advance(30), StepPacer::MaxCatchUp);
    EXPECT_EQ(pacer.Advance(0), 0);
}

// The second number in statm is the resident size in pages. If the file cannot be read, the result
// is 0.
int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

TEST(Heap, ThePagesFreedAmongBlocksStillInUseGoBackToTheSystem) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "The sanitizer keeps a heap of its own.";
#endif
#endif
    // Blocks too small for the heap to map each on its own, one in fifty kept: the rest lies free between them.
    constexpr size_t Block = 16 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks(4096);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(Block);
        // Writing makes the pages resident; memory that was never touched would not count.
        std::memset(block.get(), 1, Block);
    }
    for (size_t index = 0; index < blocks.size(); ++index) {
        // Each block kept is followed by 49 freed ones, 49 * 16 = 784 kB. With blocks in use up to
        // the end, shrinking the heap from its top would return very little, so the holes
        // themselves must go back.
        if (index % 50 != 0) blocks[index].reset();
    }
    // Measured after the frees, so that the drop is the work of ReturnFreeHeap alone.
    const int64_t before = ResidentBytes();
    Device::ReturnFreeHeap();
    EXPECT_LT(ResidentBytes(), before - 40 * 1024 * 1024) << "About 62 MB lay free in holes of 784 kB";
}

TEST(Heap, ItsPagesAreMappedAheadWithWhatTheyHold) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "The sanitizer keeps a heap of its own: the blocks lie outside the one that is mapped.";
#endif
#endif
    const auto minorFaults = [] {
        // Counts this thread alone, so faults of other threads cannot disturb the result.
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    // Blocks of the heap that nothing has written yet, below the size that the system would map apart; the first one
    // holds a pattern to keep.
    constexpr size_t Size = 96 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    // Plain new leaves the bytes unwritten; make_unique would zero them and so map the pages
    // before the call under test.
    for (int i = 0; i < 32; ++i) blocks.emplace_back(new char[Size]);
    std::memset(blocks[0].get(), 0x5a, Size);
    Device::MapHeapPages();
    const long before = minorFaults();
    for (const auto& block : blocks) {
        // A write every 1024 bytes touches every page, as pages are no smaller than 4096. Any page
        // not mapped ahead would add a fault.
        for (size_t at = 0; at < Size; at += 1024) block[at] = 1;
    }
    EXPECT_EQ(minorFaults() - before, 0);
    // Offset 0 was overwritten by the loop, but offset 1 and the last byte lie between its writes,
    // so they show whether mapping kept the contents.
    EXPECT_EQ(blocks[0][1], 0x5a);
    EXPECT_EQ(blocks[0][Size - 1], 0x5a);
}

}  // namespace
}  // namespace Quorvel
