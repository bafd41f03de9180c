/*
 * Runs Storage against real files in the device's data folder and checks what is on disk as well
 * as what comes back. Sections are saved and loaded as text, bytes or typed values, and the typed
 * ones pass through JSON into the same files. Failures are provoked by injecting exceptions into
 * single file steps or by a missing folder. Tests that provoke such failures also collect the
 * logged errors with TakeErrors.
 */
#include <filesystem>

#include "EngineFixture.h"
#include "engine/io/Storage.h"
#include "platform/device/Device.h"
#include "runtime/Files.h"

namespace Quorvel {
namespace {

// Works on the "pro" subfolder. The two helpers wait for the asynchronous call, and a failure
// inside it comes out of them as an exception, which the EXPECT_THROW checks rely on.
class Sections : public EngineFixture {
protected:
    Ref<Storage> storage = Make<Storage>(Device::DataFolder(), "pro");

    std::string Load(const std::string& section) { return Await(storage->LoadAsync(section)); }
    bool Save(const std::string& section, const std::string& text) { return Await(storage->SaveAsync(section, text)); }
};

TEST_F(Sections, TextsAndBytesRoundTripScrambledAndAShorterSaveLeavesNothingOfTheOld) {
    // Multi-byte letters and both kinds of line ending show that the text is stored byte for byte,
    // without newline conversion.
    const std::string text = "Grüße, Tarnwick!\r\n{\"wave\": 3}\n";
    EXPECT_TRUE(Save("Configurations", text));
    EXPECT_EQ(Load("Configurations"), text);
    const std::string onDisk = Files::Read(Device::DataFolder() + "/pro/Configurations.dat");
    EXPECT_EQ(onDisk.size(), text.size()) << "No header, no terminator.";
    EXPECT_NE(onDisk, text);

    EXPECT_TRUE(Save("Configurations", "short"));
    EXPECT_EQ(Load("Configurations"), "short");
    EXPECT_EQ(Await(storage->LoadBytesAsync("Configurations")), ToByteArray("short"));

    // 0xff cannot occur in UTF-8, and the zero byte would cut the data short if a terminator
    // decided its length.
    ByteArray bytes = {0xff, 0x00, 'a'};
    const ByteArray kept = bytes;
    EXPECT_TRUE(Await(storage->SaveBytesAsync("raw", bytes)));
    // Scrambling for the disk must not show in the caller's array.
    EXPECT_EQ(bytes, kept);
    // The three escaped bytes are U+FFFD in UTF-8. The zero byte is added through a counted
    // string, since a plain literal would end there.
    EXPECT_EQ(Load("raw"), "\xEF\xBF\xBD" + std::string(1, '\0') + "a") << "Malformed bytes read as U+FFFD.";

    EXPECT_TRUE(Save("empty", ""));
    EXPECT_EQ(Load("empty"), "");
}

TEST_F(Sections, ScramblingIsItsOwnInverse) {
    ByteArray bytes(40, 0);
    Storage::Scramble(bytes);
    EXPECT_NE(bytes, ByteArray(40, 0));
    Storage::Scramble(bytes);
    EXPECT_EQ(bytes, ByteArray(40, 0));
}

TEST_F(Sections, AMissingSectionLoadsEmptyAndExistsAfterwardsAndRemovalSaysWhetherThereWasOne) {
    EXPECT_FALSE(storage->ContainsSection("defaultDebugStorate"));
    // Loading a missing section is not an error; it yields an empty text and creates the section
    // as a side effect.
    EXPECT_EQ(Load("defaultDebugStorate"), "");
    EXPECT_TRUE(storage->ContainsSection("defaultDebugStorate"));
    Save("other", "x");
    // Neither a file with another extension nor a .dat file in a nested folder may be listed as a
    // section.
    Files::Write(Device::DataFolder() + "/pro/notes.txt", "not a section");
    std::filesystem::create_directories(Device::DataFolder() + "/pro/nested");
    Files::Write(Device::DataFolder() + "/pro/nested/deep.dat", "");
    auto sections = storage->EnumerateSections();
    // Sorted first, so the comparison does not depend on the order in which the folder is listed.
    std::ranges::sort(sections);
    EXPECT_EQ(sections, (std::vector<std::string>{"defaultDebugStorate", "other"}));

    EXPECT_TRUE(Await(storage->RemoveAsync("other")));
    EXPECT_FALSE(Await(storage->RemoveAsync("other")));
    EXPECT_FALSE(storage->ContainsSection("other"));
}

TEST_F(Sections, TheFolderChangesAlwaysFromTheRoot) {
    storage->ChangeSubfolder("dev");
    // If the change were relative to the current folder, the second call would lead to "/dev/dev".
    storage->ChangeSubfolder("dev");
    EXPECT_EQ(storage->Folder(), Device::DataFolder() + "/dev");
    EXPECT_TRUE(std::filesystem::is_directory(storage->Folder()));
    const auto root = Make<Storage>(Device::DataFolder());
    Await(root->SaveAsync("BuildConfig", "pro"));
    EXPECT_TRUE(Files::Exists(Device::DataFolder() + "/BuildConfig.dat"));
}

TEST_F(Sections, ACrashDuringASaveLeavesTheOldTextOrTheNew) {
    Save("progress", "old text");
    for (const Files::Step failing : {Files::Step::Write, Files::Step::Flush, Files::Step::Rename}) {
        {
            // Fails one step for paths containing "progress" and leaves other files alone. The
            // inner block ends the injection before the text is loaded again.
            const Files::FaultInjection crash([failing](Files::Step step, const std::string& path) {
                if (step == failing && path.find("progress") != std::string::npos) throw IOException("killed");
            });
            EXPECT_THROW(Save("progress", "new text that is longer"), IOException);
        }
        // Even a failure at the rename leaves the old text, so the new one does not reach the
        // section's file before that step.
        EXPECT_EQ(Load("progress"), "old text");
    }
    EXPECT_EQ(TakeErrors().size(), 3u);
    Save("progress", "new text");
    EXPECT_EQ(Load("progress"), "new text");
}

// An empty text is what a missing section gives, so a read error reported that way would look like
// a section without data, and a caller could save over "kept".
TEST_F(Sections, AFailedReadFailsTheLoadInsteadOfGivingAnEmptyText) {
    Save("progress", "kept");
    {
        const Files::FaultInjection broken([](Files::Step step, const std::string&) {
            if (step == Files::Step::Read) throw IOException("read cut short");
        });
        EXPECT_THROW(Load("progress"), IOException);
        EXPECT_THROW(Await(storage->LoadBytesAsync("progress")), IOException);
    }
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_EQ(Load("progress"), "kept");
}

TEST_F(Sections, ASaveIntoAMissingFolderFailsAndTheLockIsFreeAfterwards) {
    const auto lost = Make<Storage>(Device::DataFolder() + "/nowhere");
    // The text save throws while the byte save below returns false, yet both log an error, hence
    // the two entries.
    EXPECT_THROW(Await(lost->SaveAsync("x", "y")), DirectoryNotFoundException);
    EXPECT_FALSE(Await(lost->SaveBytesAsync("x", {1})));
    EXPECT_EQ(TakeErrors().size(), 2u);
    // Goes through another Storage object, so it would also notice a lock shared between the
    // objects that the failed saves had kept.
    EXPECT_TRUE(Save("after", "z"));
}

TEST_F(Sections, SavesOneAfterAnotherEndInOrder) {
    auto first = storage->SaveAsync("progress", "first");
    auto second = storage->SaveAsync("progress", "second");
    // Waits for the second save alone; that the first is complete by then shows they ran in the
    // order they were started.
    EXPECT_TRUE(Await(std::move(second)));
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(Load("progress"), "second");
}

// Lists its fields in a type description, whereas Checkpoint below writes its members through a
// Serializer.
struct Progress {
    static void Describe(TypeBuilder<Progress> type);
    int32_t Wave = 0;
    std::string Name;
};

void Progress::Describe(TypeBuilder<Progress> type) {
    type.Fields(FIELD(Wave), FIELD(Name));
}

TEST_F(Sections, TypedValuesGoThroughTheirJson) {
    EXPECT_TRUE(Await(storage->SaveAsync("typed", Progress{.Wave = 4, .Name = "Moor"})));
    const Progress loaded = Await(storage->LoadAsync<Progress>("typed"));
    EXPECT_EQ(loaded.Wave, 4);
    EXPECT_EQ(loaded.Name, "Moor");
    // Text and typed values share a section, so broken JSON can be planted as text; the typed load
    // must throw and log instead of returning a default Progress.
    Save("typed", "{broken");
    EXPECT_ANY_THROW(Await(storage->LoadAsync<Progress>("typed")));
    EXPECT_FALSE(TakeErrors().empty());
}

/// Describes its members itself, so it is stored in the framework's JSON.
struct Checkpoint {
    void OnSerialize(Serializer& serializer) {
        serializer.Int32("wave", Wave);
        serializer.TimeSpan("played", Played);
    }
    int32_t Wave = 0;
    TimeSpan Played;
};

TEST_F(Sections, ValuesThatDescribeThemselvesGoThroughTheFrameworksJson) {
    EXPECT_TRUE(Await(storage->SaveAsync("checkpoint", Checkpoint{.Wave = 3, .Played = TimeSpan(0, 2, 0)})));
    // Read back as plain text to pin the stored form: the keys are the names given to the
    // serializer, and two minutes become "00:02:00".
    EXPECT_EQ(Load("checkpoint"), R"({"wave":3,"played":"00:02:00"})");
    const Checkpoint loaded = Await(storage->LoadAsync<Checkpoint>("checkpoint"));
    EXPECT_EQ(loaded.Wave, 3);
    EXPECT_EQ(loaded.Played, TimeSpan(0, 2, 0));
}

}  // namespace
}  // namespace Quorvel
