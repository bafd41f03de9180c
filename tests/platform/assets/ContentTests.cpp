/*
 * Checks how text content becomes live objects: templates into scene objects, asset entries into
 * shared assets, and table rows into JSON. The tests add small files in memory, load or spawn from
 * them, and compare the resulting fields or the error's file and line. The types at the top exist
 * to be filled from that text, and their Describe functions name the fields it may set. The last
 * test bakes such content to a folder and reads the result back.
 */
#include <gmock/gmock.h>

#include "platform/assets/Assets.h"
#include "platform/assets/Bake.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/Tables.h"
#include "platform/device/Device.h"
#include "platform/math/Curve.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Scene.h"
#include "runtime/OrderedMap.h"
#include "support/allocations/AllocationCount.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Mood { Calm, Angry };
ENUM_NAMES(Mood, Calm, Angry);

struct Skin : Asset {
    // The text forms differ by type: a colour is hex with an optional alpha after a slash, a curve
    // is a list of values, and a time is a number of seconds or has a unit, as in 2m.
    static void Describe(TypeBuilder<Skin> type) { type.Base<Asset>().Fields(FIELD(Tint), FIELD(Pulse), FIELD(Lasts)); }
    Color Tint;
    Curve Pulse;
    TimeSpan Lasts;
};

struct Sign : Behaviour {
    static void Describe(TypeBuilder<Sign> type) {
        // Text comes first, and a bare value such as "Sign: Hello" fills it.
        type.Base<Behaviour>().Fields(FIELD(Text), FIELD(Size), FIELD(Look));
    }
    // Reached from a written action: Title.Write(open) arrives as the name Write with the argument
    // open. Other names return false.
    bool OnMessage(std::string_view name, std::string_view argument) override {
        if (name == "Write") Text = argument;
        return name == "Write";
    }
    std::string Text = "blank";
    int Size = 10;
    Ref<Skin> Look;
};

struct Board : Behaviour {
    static void Describe(TypeBuilder<Board> type) {
        type.Base<Behaviour>().Fields(FIELD(Title), FIELD(Rows), FIELD(Spare), FIELD(OnOpened));
    }
    // Found without being written: the kit's Board sets no Title, yet the field gets the Sign on
    // the child of that name.
    Ref<Sign> Title;
    std::vector<Ref<Sign>> Rows;
    Ref<Sign> Spare;
    ActionList OnOpened;
};

struct Effect : Object {};

// Content writes this kind as !Burn, without the ending Effect, while the JSON carries the full
// type name.
struct BurnEffect : Effect {
    static void Describe(TypeBuilder<BurnEffect> type) { type.Fields(FIELD(Seconds), FIELD(Damage)); }
    float Seconds = 0;
    int Damage = 0;
};

// No row uses this kind, so that the bake has one to report as unused.
struct FrostEffect : Effect {};

struct Beast : Object {
    static void Describe(TypeBuilder<Beast> type) {
        // Prey is written as row names and stored as their ids. The marks on Body and Title let
        // the bake check that the asset or the English text they name exists.
        type.Fields(FIELD(Id), FIELD(Name), FIELD(Temper), FIELD(Prey).With(RowReference{"Beast"}), FIELD(Bite),
                    FIELD(Says), FIELD(Body).With(HoldsAssetKey{}), FIELD(Title).With(HoldsTextKey{}));
    }
    int64_t Id = 0;
    std::string Name;
    Mood Temper = Mood::Calm;
    std::vector<int64_t> Prey;
    Ref<Effect> Bite;
    OrderedMap<std::string, std::string> Says;
    std::string Body;
    std::string Title;
};

class ContentTest : public SceneFixture {
protected:
    ContentTest() {
        RegisterTypes<Skin, Sign, Board, BurnEffect, FrostEffect, Beast>();
        // A root that does not exist keeps files on disk out, so a test sees only what it adds.
        Content::SetRoot("/nonexistent");
        // A parameter of ~ is null: text then leaves the Sign's own "blank", and badge leaves out
        // the Badge child altogether. Tests count on the three children of Notice and on the scale
        // of 2.
        Content::AddFile("templates/kit.yaml", R"(
Plate:
  params: {text: ~, size: 20, badge: ~}
  scale: 2
  /Face: {Sign: {Text: $text, Size: $size}}
  /Badge: {if: $badge, Sign: "new ${badge}"}
BigPlate(Plate): {size: 40}
Notice:
  Board:
  /Title: {Sign: Hello}
  /Close(Plate): {text: x}
  /Frame:
)");
    }
    ~ContentTest() override { Content::SetRoot({}); }

    static Ref<Sign> SignAt(const Ref<SceneObject>& root, std::string_view path) {
        return root->GetTransform()->Find(path)->GetComponent<Sign>();
    }
};

TEST_F(ContentTest, NestedInstancesTakeParametersAndOverrides) {
    const auto root = Spawn(R"(
Shop(Notice):
  /Title: {Sign: {Size: 30}}
  /Close: {text: Leave, badge: offer, at: [1, 2]}
  /Frame: remove
  /Big(BigPlate): {before: Title, active: false}
  /Big/Face: {Sign: {Enabled: false}}
)");
    EXPECT_EQ(SignAt(root, "Title")->Text, "Hello");
    EXPECT_EQ(SignAt(root, "Title")->Size, 30);
    EXPECT_EQ(SignAt(root, "Close/Face")->Text, "Leave");
    EXPECT_EQ(SignAt(root, "Close/Badge")->Text, "new offer");
    // Plate's scale of 2 comes first and the position (1, 2) after it: 1 becomes 2 + 1 = 3 in x, 2
    // + 2 = 4 in y and 2 in z.
    EXPECT_EQ(root->GetTransform()->Find("Close")->TransformPoint(Vector3::One), (Vector3{3, 4, 2}));
    EXPECT_EQ(SignAt(root, "Big/Face")->Text, "blank");
    EXPECT_EQ(SignAt(root, "Big/Face")->Size, 40);
    // Big is inactive, so the Sign below it has its fields filled but has not been created yet.
    EXPECT_FALSE(SignAt(root, "Big/Face")->IsEnabled() || SignAt(root, "Big/Face")->WasCreated());
    EXPECT_FALSE(root->GetTransform()->Find("Big/Badge") || root->GetTransform()->Find("Frame"));
    EXPECT_EQ(root->GetTransform()->GetChild(0)->GetName(), "Big");
}

TEST_F(ContentTest, FieldsReferToChildrenTemplatesAndSharedAssets) {
    Content::AddFile("assets/skins.yaml",
                     "Plain(Skin): {Tint: ff0000/0.5, Pulse: [0, 4, 0], Lasts: 2m}\nRed(Plain): {Lasts: 3}");
    const auto root = Spawn(R"(
Menu(Notice):
  Board: {Rows: [Row*, Close/Face], Spare: Loose, OnOpened: Title.Write(open)}
  /Frame/Row*2: {Sign: {Text: "row ${i}", Look: Red}}
Loose: {Sign: loose}
)");
    const auto board = root->GetComponent<Board>();
    EXPECT_EQ(board->Title, SignAt(root, "Title"));
    // Row* gathers the numbered rows in order, and Close/Face adds one more by its path.
    EXPECT_THAT(board->Rows,
                ElementsAre(SignAt(root, "Frame/Row1"), SignAt(root, "Frame/Row2"), SignAt(root, "Close/Face")));
    EXPECT_EQ(board->Rows[1]->Text, "row 2");
    // Spare names a template, so the field holds the template's own Sign; a copy has to be
    // instantiated before it is active in a scene.
    EXPECT_TRUE(board->Spare->GetSceneObject()->IsTemplate());
    EXPECT_TRUE(Instantiate(board->Spare)->IsActiveAndEnabled());
    InvokeActions(board->OnOpened);
    EXPECT_EQ(board->Title->Text, "open");

    const auto skin = Assets::Load<Skin>("Red");
    EXPECT_EQ(board->Rows[0]->Look, skin);
    EXPECT_EQ(skin->Tint, (Color{1, 0, 0, 0.5f}));
    // The three values are spread evenly over 0 to 1, so 0.25 lies halfway between 0 and the peak
    // of 4. Red takes this curve from Plain and replaces only Lasts.
    EXPECT_FLOAT_EQ(skin->Pulse.Evaluate(0.25f), 2);
    EXPECT_EQ(skin->Lasts.TotalSeconds(), 3);
    // Asking for an unknown name, or for a template as a Skin, gives null; a wrong name inside
    // content throws instead.
    EXPECT_FALSE(Assets::Load<Skin>("Menu") || Assets::Instantiate("Unknown"));
}

TEST_F(ContentTest, LoadingAllOfAClassReadsEveryFileOfItsFolderOnceAndLeavesABadEntryToFailWhereItIsWanted) {
    Assets::AddSource<Skin>({.Folder = "skins", .Read = [](const std::string&, const ContentNode& node) {
                                 return Ref<Asset>(ReadContent<Skin>(node));
                             }});
    Content::AddFile("skins/plain.yaml", "Grey: {Tint: 808080}\nWhite: {Tint: ffffff}");
    Content::AddFile("skins/broken.yaml", "Torn: {Tint: not a colour}\nBlue: {Tint: 0000ff}");
    Assets::LoadAll<Skin>();
    // The bad entry is logged and not thrown, and Blue, in the same file after it, still loads.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("skins/broken.yaml:1")));

    const Content::Reads before = Content::CountReads();
    for (const char* key : {"Grey", "White", "Blue"}) EXPECT_TRUE(Assets::Load<Skin>(key)) << key;
    EXPECT_THROW(Assets::Load<Skin>("Torn"), ContentException);
    const Content::Reads after = Content::CountReads();
    // Equal counts show that these loads, even the failed one, opened no file again.
    EXPECT_EQ(after.Total(), before.Total());
}

// The interface asks for its pictures by key at each showing, and a drawing's key is often longer than a string holds
// in place: a loaded asset is found again without a copy of its key. A key written with backslashes is the same key.
TEST_F(ContentTest, ALoadedAssetIsFoundAgainByALongKeyWithNothingFromTheHeap) {
    Content::AddFile("assets/skins.yaml", "Winter/CourtOfTheLongNight(Skin): {Tint: 0000ff}");
    // At 26 characters, the key is too long for the space inside a string in the common standard
    // libraries, so a copy of it would show in the count.
    const std::string_view longKey = "Winter/CourtOfTheLongNight";
    const auto skin = Assets::Load<Skin>(longKey);
    ASSERT_TRUE(skin);
    EXPECT_EQ(Assets::Load<Skin>("Winter\\CourtOfTheLongNight"), skin);
    EXPECT_TRUE(Assets::Exists("Winter\\CourtOfTheLongNight"));

    const int64_t before = AllocationCount();
    const bool foundAgain = Assets::Load<Skin>(longKey) == skin && Assets::Exists(longKey);
    // Taken before the expectations, whose own allocations must not be counted.
    const int64_t blocks = AllocationCount() - before;
    EXPECT_TRUE(foundAgain);
    EXPECT_EQ(blocks, 0);
}

TEST_F(ContentTest, ATemplateLoadsAsAScene) {
    const auto scene = Assets::LoadScene("Notice");
    // The template's children, Title, Close and Frame, become the scene's roots. Loading does not
    // make the scene the active one, yet its objects are live and can be found.
    EXPECT_EQ(scene->GetRootObjects().size(), 3u);
    EXPECT_NE(Scene::GetActive(), scene);
    EXPECT_TRUE(SceneObject::Find("/Title")->GetComponent<Sign>()->IsActiveAndEnabled());
}

TEST_F(ContentTest, BadTemplatesAreReportedWithFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"Sing:", "\"Sing\" is no registered component"},
        {"Sign: {Sise: 1}", "Sign has no field \"Sise\""},
        {"Sign: {Size: big}", "expected a whole number"},
        {"Sign: {Look: Blue}", "there is no Skin named \"Blue\""},
        {"Sign: $oops", "there is no parameter \"oops\""},
        {"Board: {Title: Nobody}", "there is no Sign named \"Nobody\""},
        {"/A(Plate): {txet: 1}", "\"txet\" is neither a parameter"},
        {"/A(Nothing):", "there is no template \"Nothing\""},
        {"/A/B:", "there is no child \"A\""},
        {"/A(Bad):", "\"A\" contains itself"},
        {"active: true", "\"active\" is written twice"},
    };
    for (const auto& [line, message] : cases) {
        // The tried line is the third of the file, hence the 3 in the expected message. The second
        // line is there for the case that writes "active" twice.
        Content::AddFile("templates/bad.yaml", "Bad:\n  active: true\n  " + line + "\n");
        // The second attempt must fail with the same message: a failed template may not be kept
        // half read. Notice must still load afterwards.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THAT([] { Assets::Instantiate("Bad"); },
                        ThrowsMessage<ContentException>(HasSubstr("content/templates/bad.yaml:3: " + message)));
        }
        EXPECT_TRUE(Assets::Instantiate("Notice"));
    }
}

TEST_F(ContentTest, ATableSpansFilesAndBakesToJson) {
    Content::AddFile("texts/en/a.yaml", "Beast: {Hello: Grr, Bye: Hiss}\nOther: x");
    Content::AddFile("texts/ar/a.yaml", "Beast/Bye: Hush");
    Content::AddFile("tables/a.yaml", R"(
Beast:
  Hunter: {Temper: Angry, Prey: Hare, Bite: !Burn {Seconds: 2, Damage: 1}}
  7 Wolf(Hunter): {Prey+: [Wolf], Bite: {Damage: 5}}
)");
    Content::AddFile("tables/b.yaml", "Beast:\n  2 Hare: {Says: !texts ar Beast/}");
    // Hunter has no id, so it serves only as a base and is not written. Wolf adds itself to
    // Hunter's prey, giving [2,7], and changes the Damage of the inherited Bite but keeps its
    // Seconds. Hare's texts take Bye from Arabic and fall back to English for Hello. Calm, a null
    // Bite and empty strings are left out, while empty lists and maps are written.
    EXPECT_EQ(Assets::Load<TextAsset>("Beasts")->Text,
              R"({"Data":{"2":{"Id":2,"Name":"Hare","Prey":[],"Says":{"Beast/Hello":"Grr","Beast/Bye":"Hush"}},)"
              R"("7":{"Id":7,"Name":"Wolf","Temper":1,"Prey":[2,7],)"
              R"("Bite":{"$type":"BurnEffect","Seconds":2.0,"Damage":5},"Says":{}}}})");
}

TEST_F(ContentTest, BadRowsAreReportedWithFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"1 Fox:", "the id 1 is also at content/tables/bad.yaml:2"},
        {"2 Fox: {Prey: Hen}", "there is no row \"Hen\" in Beast"},
        {"2 Fox: {Temper: Sly}", "\"Sly\" is no Mood; there are: Calm Angry"},
        {"2 Fox: {Bite: !Chill {}}", "\"Chill\" is no registered kind of Effect"},
        {"2 Fox(Fox):", "\"Fox\" extends itself"},
    };
    for (const auto& [line, message] : cases) {
        Content::AddFile("tables/bad.yaml", "Beast:\n  1 Hare:\n  " + line + "\n");
        EXPECT_THAT([] { Tables::ReadRows<Beast>(); },
                    ThrowsMessage<ContentException>(HasSubstr("content/tables/bad.yaml:3: " + message)));
    }
}

TEST_F(ContentTest, TheBakeListsEveryFaultAndTheGameReadsWhatItWrote) {
    Content::AddFile("texts/en/a.yaml", "Known: Hare");
    Content::AddFile("templates/bad.yaml", "Bad: {Nonsense: }");
    Content::AddFile("tables/a.yaml", R"(Beast:
  1 Hare: {Body: Plate, Title: Known, Bite: !Burn [1, 2]}
  2 Fox: {Body: Lost, Title: Unknown}
  3 Owl: {Wings: 2}
)");
    const BakeReport report = Bake(Device::DataFolder());
    // Entries that cannot be read come first, then the keys that lead nowhere. Hare gives no
    // fault: the template Plate counts as an asset, and a kind's fields may be given as a list.
    EXPECT_THAT(report.Faults, ElementsAre(HasSubstr("a.yaml:4: Beast has no field"), HasSubstr("bad.yaml:1: "),
                                           HasSubstr("a.yaml:3: there is no asset \"Lost\""),
                                           HasSubstr("a.yaml:3: there is no English text \"Unknown\"")));
    EXPECT_THAT(report.UnusedKinds, ElementsAre("FrostEffect"));

    // From here on loads read the baked files. Fox is among them in spite of its two faults, so a
    // caller has to look at the report to know whether a bake is good.
    Content::GetOptions().BakedFolder = Device::DataFolder();
    EXPECT_THAT(Assets::Load<TextAsset>("Beasts")->Text, HasSubstr("Fox"));
    EXPECT_THAT(Assets::Load<TextAsset>("Hashes")->Text, testing::ContainsRegex("\"Beast\": \"[0-9A-F]{64}\""));
}

}  // namespace
}  // namespace Quorvel
