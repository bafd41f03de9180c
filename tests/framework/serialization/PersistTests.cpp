/*
 * Checks that lists and single objects survive a round trip through PersistHelper and the files
 * under the folder's data directory. Each test gets a fresh temporary folder, which the fixture
 * makes the application path, so the names passed to PersistHelper and the paths built from the
 * folder meet in the same files. Tests either write through PersistHelper and look at the raw
 * file, or place raw text there and read it back. The answers to tell apart are an empty list for
 * a missing file and nullopt for a damaged one.
 */
#include <gtest/gtest.h>

#include "framework/core/Item.h"
#include "framework/io/PersistHelper.h"
#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/Scheduler.h"
#include "support/files/TemporaryFolder.h"

namespace Quorvel {
namespace {

/// Notes the version it is read with.
struct Note {
    // Records the serializer's version on the object without storing it, so a test can see which
    // version an item was handled with.
    void OnSerialize(Serializer& serializer) {
        serializer.String("text", Text);
        serializer.Int32("extra", Extra);
        SeenVersion = serializer.Version();
    }
    // Leaves SeenVersion out, so notes made with 0 there still equal the ones read back with
    // version 3.
    bool operator==(const Note& other) const { return Text == other.Text && Extra == other.Extra; }

    std::string Text;
    int32_t Extra = 0;
    int32_t SeenVersion = -1;
};

class PersistHelperTest : public testing::Test {
protected:
    // The path is static state shared beyond this object. The folder is a member, so it exists
    // before this body runs, and the destructor resets the path before the folder is destroyed.
    PersistHelperTest() { DirectoryHelper::SetAppPath(folder.Path()); }
    ~PersistHelperTest() override { DirectoryHelper::SetAppPath(""); }

    // Waits for the read and returns its list. The profile is handed over as an output that lands
    // in the fixture's member, so a test looks at it after the call.
    template <class T>
    std::optional<std::vector<T>> Read(const std::string& name, int32_t version) {
        return PersistHelper::ReadListAsync<T>(name, version, profile).Result();
    }

    const TemporaryFolder folder;
    const SteppedRun run;
    const Diagnostics::Capture log;
    Ref<CustomTable> profile;
};

TEST_F(PersistHelperTest, WritesAndReadsAListWithItsVersion) {
    // The line break and the quotes need escaping in JSON, so equality after reading also covers
    // that.
    const std::vector<Note> notes{{"one\nline \"two\"", 5, 0}, {"b", 0, 0}};
    ASSERT_TRUE(PersistHelper::WriteListAsync("notes", notes, 3, true, CustomTable::Of({{"who", "me"}})).Result());
    const std::string text = *Files::TryRead(folder / "data/notes.jso");
    // The file opens with the UTF-8 byte-order mark, then an indented object whose first member is
    // the version.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF{\n    \"version\":3,"));

    const auto read = Read<Note>("notes", 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, notes);
    EXPECT_EQ(profile->GetString("who"), "me");

    // Read with a later version, the items are read as they were written; with 0, with 0 throughout.
    ASSERT_TRUE(PersistHelper::WriteListAsync("old", notes, 2).Result());
    EXPECT_EQ(Read<Note>("old", 5)->front().SeenVersion, 2);
    EXPECT_EQ(Read<Note>("old", 0)->front().SeenVersion, 0);
}

TEST_F(PersistHelperTest, AnswersForMissingAndUnreadableFiles) {
    // A file that was never written is no error: the optional holds a value, and that value is an
    // empty list.
    EXPECT_EQ(Read<Item>("never", 1), std::optional(std::vector<Item>()));
    EXPECT_FALSE(profile);
    EXPECT_EQ(PersistHelper::ReadAsync<Item>("never", 1, profile).Result(), Item());

    Files::Write(folder / "data/broken.jso", "not json");
    EXPECT_EQ(Read<Item>("broken", 1), std::nullopt);

    ASSERT_TRUE(PersistHelper::WriteAsync("one", Item("a", 1), 1).Result());
    // Without the flag for indentation the object stays on one line.
    EXPECT_EQ(Files::TryRead(folder / "data/one.jso")->find('\n'), std::string::npos);
    EXPECT_EQ(PersistHelper::ReadAsync<Item>("one", 1, profile).Result(), Item("a", 1));
}

// A file that holds no list object, or more than one, is damaged: it reads as none, never as an empty list, and the
// log names it.
TEST_F(PersistHelperTest, AFileThatHoldsNoSingleObjectIsDamaged) {
    ASSERT_TRUE(PersistHelper::WriteListAsync("good", std::vector<Note>{{"a", 1, 0}}, 1).Result());
    const std::string good = *Files::TryRead(folder / "data/good.jso");
    for (const std::string& text : std::vector<std::string>{"", "\xEF\xBB\xBF", "  ", "null", "[]", "42", "\"items\"",
                                                            good + "{}", good + " trailing", good + "]"}) {
        Files::Write(folder / "data/damaged.jso", text);
        // Counted anew for each text, because the log keeps the errors of earlier rounds; exactly
        // one more is expected per damaged file.
        const size_t logged = log.Errors().size();
        EXPECT_EQ(Read<Note>("damaged", 1), std::nullopt) << "'" << text << "'";
        ASSERT_EQ(log.Errors().size(), logged + 1) << "'" << text << "'";
        EXPECT_NE(log.Errors().back().find("File: '" + (folder / "data/damaged.jso") + "'"), std::string::npos)
            << log.Errors().back();
    }
    // Blanks around the one object, and an object without members, are sound.
    const size_t logged = log.Errors().size();
    // The substr(3) drops the three bytes of the mark, so that it stands once at the very start
    // and the blanks come after it.
    Files::Write(folder / "data/spaced.jso", "\xEF\xBB\xBF \n" + good.substr(3) + "\n\n");
    EXPECT_EQ(Read<Note>("spaced", 1)->size(), 1u);
    Files::Write(folder / "data/bare.jso", "{}");
    EXPECT_EQ(Read<Note>("bare", 1), std::optional(std::vector<Note>()));
    EXPECT_EQ(log.Errors().size(), logged);
}

}  // namespace
}  // namespace Quorvel
