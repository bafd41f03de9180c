/*
 * Covers the library screen, its tiles and its detail windows, using definitions and player
 * records that each test builds in memory. Definitions go into `tables` under an id, other
 * definitions refer to them through `Selection` by that id, and `library` holds what the player
 * has met. A test then opens a window with a record, reads its view and compares the logged
 * errors. Definitions and records are put in place before the window that shows them opens, and a
 * test that changes them opens it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "framework/core/CommonLocator.h"
#include "game/notifications/Module.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game/widgets/Module.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/assets/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/library/LibraryEnemyDetailWindow.h"
#include "screens/library/LibrarySkillDetailWindows.h"
#include "screens/library/LibraryState.h"
#include "screens/library/LibraryWidgets.h"
#include "support/app_services/AppServices.h"
#include "support/currency/BlankCurrencyApi.h"
#include "support/energy/BlankEnergyApi.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/tables/TestTables.h"
#include "support/ui/UiTest.h"

namespace Tarnwick {
namespace {

/// The player's records, as the windows read them; nothing is sent.
class RecordedLibrary final : public IDataLibraryApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<> Load() override { co_return; }
    // Points at the live map, so a record added later is visible through a pointer taken earlier.
    const LibraryRecordMap* GetAllRecords() const override { return &records; }
    // Searches by the record's own id, which `Add` makes different from the definition's id. A
    // miss sets `record` to null and returns false.
    bool TryGet(int64_t id, Ref<ILibraryRecord>& record) const override {
        const auto* found = records.Find(id);
        record = found ? *found : nullptr;
        return record != nullptr;
    }
    // Scans every record for the definition's id. If several share it, the last one in the map's
    // order is returned.
    bool TryGetWithDefinition(const ILibraryRecordDefinition& definition, Ref<ILibraryRecord>& record) const override {
        record = nullptr;
        for (const auto& [id, each] : records) {
            if (each->Definition.DefinitionId == definition.Id) record = each;
        }
        return record != nullptr;
    }
    bool TryGetWithEnemyDefinition(const IEnemyDefinition&, Ref<ILibraryRecord>&) const override { return false; }
    Task<Ref<CollectLibraryRewardResult>> CollectLibraryUnlockReward(Ref<ILibraryRecord> record) override {
        ++unlockRewardsCollected;
        // The record leaves the gift state as part of the collection, so whatever reads it next
        // finds it unlocked.
        Cast<LibraryRecord>(record)->RecordState = LibraryRecordState::Unlocked;
        co_return Make<CollectLibraryRewardResult>();
    }
    // Returns an empty result and leaves the record alone, claimed level included.
    Task<Ref<CollectLibraryRewardResult>> CollectLibraryBountyReward(Ref<ILibraryRecord>) override {
        co_return Make<CollectLibraryRewardResult>();
    }
    Task<Ref<CheatSetAllRecordsResult>> CheatSetAllRecords(LibraryRecordState) override {
        co_return Make<CheatSetAllRecordsResult>();
    }
    Ref<ILibraryRecordDefinition> GetSkillForEvolution(const ILibraryRecordDefinition&) const override {
        return nullptr;
    }
    // Ignores the skill asked about and returns the same list for all of them, so a window has to
    // look at the skill's own tree to know how many evolutions it has.
    std::vector<Ref<ILibraryRecordDefinition>> GetEvolutionsOfSkill(const ILibraryRecordDefinition&) const override {
        return evolutions;
    }
    bool IsBountyClaimable(const ILibraryRecordDefinition&) const override { return false; }
    bool IsUnclaimedEnemy() const override { return false; }
    bool IsUnclaimedSkill() const override { return false; }

    void Add(int64_t definitionId, LibraryRecordState state, int64_t kills = 0) {
        const auto record = Make<LibraryRecord>();
        // Keeps the two kinds of id apart: definition 2 gets record 1002, so code that passes one
        // where the other belongs finds nothing.
        record->Id = definitionId + 1000;
        record->Definition = Selection<ILibraryRecordDefinition>(definitionId);
        record->RecordState = state;
        record->RecordCounter = kills;
        records.TryAdd(record->Id, record);
    }

    LibraryRecordMap records;
    std::vector<Ref<ILibraryRecordDefinition>> evolutions;
    // Counts calls, so a gift collected twice would show as 2.
    int unlockRewardsCollected = 0;
};

class Library : public UiTest {
protected:
    Library() {
        RegisterGameWidgets();
        RegisterLibraryScreen();
        CommonLocator::Register<IDataLibraryApi>(Ref<IDataLibraryApi>(library));
    }

    // `name` is the definition's own name, while `displayName` is the key of the text that players
    // read. Tests give them different values to tell which one a window shows.
    Ref<AbilityDefinition> Ability(int64_t id, std::string name, std::string displayName, std::string icon) {
        const auto ability = tables.Add<AbilityDefinition>(id, std::move(name));
        ability->DisplayName = std::move(displayName);
        ability->Icon = Asset2DKeyDefinition(std::move(icon));
        return ability;
    }

    // `tree` and `primary` are ids that need not be in the tables yet, or at all; some tests leave
    // them out on purpose. A `primary` of 0 makes a record without a primary ability.
    Ref<LibraryRecordDefinition> SkillRecord(int64_t id, LibrarySkillType type, int64_t tree, int64_t primary) {
        const auto record = tables.Add<LibraryRecordDefinition>(id, "Skill_" + std::to_string(id));
        record->Category = LibraryRecordCategory::Skill;
        const auto skill = Make<LibraryRecordSkill>();
        skill->SkillType = type;
        skill->Ability = Selection<IAbilityTreeDefinition>(tree);
        skill->PrimaryAbility = Selection<IAbilityDefinition>(primary);
        record->Data = skill;
        return record;
    }

    // Finds the view by its type and then the label by its path, so each window tested this way
    // must keep its title at "Frame/Banner/Title".
    template <class TView>
    static std::string TitleOf() {
        const auto title = SceneNode::FindAnywhere<TView>()->GetTransform()->Find("Frame/Banner/Title");
        // The type of `title` depends on `TView`, so the `template` keyword is needed for the call
        // to parse.
        return title->GetSceneObject()->template GetComponent<Label>()->GetPlainText();
    }

    AppServices services;
    // Definitions added here are the ones that a `Selection` with the same id leads to.
    TestTables tables;
    Ref<RecordedLibrary> library = Make<RecordedLibrary>();
};

// A pooled tile that last glowed with its reward must not look collectable once its record is collected, even when
// no icon can be found for it.
TEST_F(Library, AnUnlockedTileHidesTheRewardOfItsLastUseWhateverItsIcon) {
    const auto tile = Show("LibraryRecordTile")->GetComponent<LibraryRecordWidget>();
    // Builds an enemy record with just an icon; it names no enemy, which the tile does not need.
    const auto enemy = [&](int64_t id, std::string icon) {
        const auto record = tables.Add<LibraryRecordDefinition>(id, "Enemy_" + std::to_string(id));
        const auto data = Make<LibraryRecordEnemy>();
        data->EnemyIcon = Asset2DKeyDefinition(std::move(icon));
        record->Data = data;
        return record;
    };
    const auto reward = Find<RectTransform>("Reward");
    const auto icon = Find<UIAddressableImage>("Icon");
    // The first use puts the reward decoration on the tile, so there is something for the next use
    // to clear.
    Await(tile->Set(enemy(1, "Model:Imp"), LibraryRecordState::Reward, {}, false));
    EXPECT_TRUE(reward->GetSceneObject()->IsActiveSelf());

    // Uses the same tile again, not a new one, so anything left over from the first use would
    // still be visible.
    Await(tile->Set(enemy(2, ""), LibraryRecordState::Unlocked, {}, false));
    EXPECT_EQ(TakeErrors().size(), 1U) << "No icon for the record";
    EXPECT_FALSE(reward->GetSceneObject()->IsActiveSelf()) << "The last use's reward decoration";
    EXPECT_FALSE(icon->GetSprite()) << "The last use's reward background";

    const auto ghost = enemy(3, "Ghost");
    int taps = 0;
    // Both uses of this record count into `taps`. The tap while it is unknown must add nothing and
    // the one after unlocking adds one, so the total is 1.
    Await(tile->Set(ghost, LibraryRecordState::Unknown, [&](auto) { ++taps; }, false));
    EXPECT_TRUE(Find<RectTransform>("Lock")->GetSceneObject()->IsActiveSelf());
    tile->Tap();
    Await(tile->Set(ghost, LibraryRecordState::Unlocked, [&](auto) { ++taps; }, false));
    tile->Tap();
    EXPECT_EQ(taps, 1) << "An unknown record takes no tap";
}

// In Arabic a group's tiles fill each row from the right, as its records read.
TEST_F(Library, InArabicAGroupsTilesFillFromTheRight) {
    constexpr int64_t Arabic = 3;
    // Chosen before the group is created, so its first layout already runs from the right.
    services.Texts->SelectUserLanguage(Arabic).Wait();
    const auto group = Show("LibraryGroup");
    const auto tiles = group->GetTransform()->Find("Tiles");
    // The order of creation is the order of the children, so `first` stands for the earlier
    // record.
    const auto first = Assets::Instantiate("LibraryRecordTile", tiles);
    const auto second = Assets::Instantiate("LibraryRecordTile", tiles);
    // The layout needs a step to place the tiles; their rectangles mean nothing before it.
    Step();
    const auto x = [](const Ref<SceneObject>& tile) { return RectTransform::Of(*tile)->GetScreenRect().Center().x; };
    // A larger x lies further to the right, so the earlier tile must have the larger one.
    EXPECT_GT(x(first), x(second));
}

// The titles are texts that players read: a record's own name, else the display name of its enemy or ability, never
// a definition's own name; an empty record name counts as none.
TEST_F(Library, TheWindowsTitlesAreTheNamesThatPlayersRead) {
    // The definition's name and its display text differ, so a title taken from the wrong one would
    // read "BoneMatron" instead of "Imp".
    const auto matron = tables.Add<EnemyDefinition>(70, "BoneMatron");
    matron->DisplayName = "Enemy/Name/Imp";
    const auto enemyRecord = tables.Add<LibraryRecordDefinition>(1, "Enemy_BoneMatron");
    const auto data = Make<LibraryRecordEnemy>();
    data->Enemy = Selection<IEnemyDefinition>(70);
    data->EnemyIcon = Asset2DKeyDefinition("Model:Imp");
    enemyRecord->Data = data;
    enemyRecord->OptionalDisplayName = "";
    library->Add(1, LibraryRecordState::Unlocked);
    Open("LibraryEnemyDetailWindow", Boxed(Ref<Quorvel::Object>(Make<OpenEnemyDetailEvent>(enemyRecord, nullptr))));
    TakeErrors();  // The record has no bounty table.
    EXPECT_EQ(TitleOf<LibraryEnemyDetailWindowView>(), "Imp");
    GoBack();

    Ability(1, "Scythe_Unlock", "Ability/Name/Scythe_Unlock", "Model:Scythe");
    Ability(2, "Scythe_Edge", "Ability/Name/Scythe_Edge", "Upgrade_Damage");
    const auto tree = tables.Add<AbilityTreeDefinition>(10, "Scythe_Tree");
    // The tree holds ability 2 alone, while the weapon below names ability 1 as its primary. The
    // title therefore tells which one was used: "Grave Scythe" for the primary, "Sharpened Edge"
    // for the first of the tree.
    tree->Abilities = {Selection<IAbilityDefinition>(2)};
    const auto weapon = SkillRecord(2, LibrarySkillType::Weapon, 10, 1);
    weapon->OptionalDisplayName = " ";
    Open("LibrarySkillDetailWindow", Boxed(Ref<Quorvel::Object>(Make<LibrarySkillDetailParameters>(weapon, true))));
    EXPECT_EQ(TitleOf<LibrarySkillDetailWindowView>(), "Grave Scythe") << "A blank name is none";
    GoBack();

    // A record without its primary ability shows the first ability of its tree, where it once crashed.
    const auto bare = SkillRecord(3, LibrarySkillType::Weapon, 10, 0);
    // The primary id 0 leads to no ability, so the title falls back to ability 2, the first in
    // tree 10.
    Open("LibrarySkillDetailWindow", Boxed(Ref<Quorvel::Object>(Make<LibrarySkillDetailParameters>(bare, true))));
    EXPECT_EQ(TitleOf<LibrarySkillDetailWindowView>(), "Sharpened Edge");
    GoBack();

    Ability(3, "Vigour_1", "Ability/Name/Vigour", "Passive_Vigour");
    const auto vigour = tables.Add<AbilityTreeDefinition>(20, "Vigour_Tree");
    vigour->Abilities = {Selection<IAbilityDefinition>(3)};
    const auto passive = SkillRecord(4, LibrarySkillType::Passive, 20, 3);
    // This window takes the record itself, not a parameter object around it.
    Open("LibrarySimpleDetailWindow", Boxed(Ref<Quorvel::Object>(passive)));
    EXPECT_EQ(TitleOf<LibrarySimpleDetailWindowView>(), "Vigour") << "Not the ability's own name";
    EXPECT_TRUE(OverflowingTexts().empty()) << ::testing::PrintToString(OverflowingTexts());
    Screenshot("library_simple_window");
}

// The evolution tab: a block for each evolution of the skill's tree, locked until the player meets it, then its icon
// and name; a record beyond the tree's evolutions has no block. The tabs switch only where the tree has evolutions.
TEST_F(Library, TheEvolutionTabShowsTheEvolutionsThatThePlayerHasMet) {
    Ability(1, "Scythe_Unlock", "Ability/Name/Scythe_Unlock", "Model:Scythe");
    Ability(5, "Scythe_Edge", "Ability/Name/Scythe_Edge", "Upgrade_Sweep");
    const auto tree = tables.Add<AbilityTreeDefinition>(10, "Scythe_Tree");
    tree->Abilities = {Selection<IAbilityDefinition>(1)};
    // One evolution in the tree against two evolution records in the library, so the second record
    // is left without a block.
    tree->Evolutions = {Selection<IAbilityDefinition>(5)};
    // A tree with abilities but no evolutions, for the case in which the tabs must not switch.
    tables.Add<AbilityTreeDefinition>(20, "Plain_Tree")->Abilities = {Selection<IAbilityDefinition>(1)};
    const auto scythe = SkillRecord(2, LibrarySkillType::Weapon, 10, 1);
    const auto plain = SkillRecord(6, LibrarySkillType::Weapon, 20, 1);
    library->evolutions = {SkillRecord(3, LibrarySkillType::Evolution, 10, 5),
                           SkillRecord(4, LibrarySkillType::Evolution, 10, 5)};
    // `showSkill` chooses the tab that the window starts on: false opens the evolutions, true the
    // skill. The view is looked up after each opening, because it belongs to that opening.
    const auto open = [&](Ref<LibraryRecordDefinition> skill, bool showSkill) {
        Open("LibrarySkillDetailWindow",
             Boxed(Ref<Quorvel::Object>(Make<LibrarySkillDetailParameters>(skill, showSkill))));
        return Showing<LibrarySkillDetailWindowView>();
    };

    auto view = open(scythe, false);
    EXPECT_TRUE(view->EvoTabArea->IsActiveSelf());
    EXPECT_FALSE(view->SkillTabArea->IsActiveSelf());
    // The view has two blocks whatever the tree holds; blocks that are not needed are switched
    // off, not removed.
    ASSERT_EQ(view->Evolutions.size(), 2u);
    // Refers into the list of the current view, so it must not be used once `view` is assigned
    // again.
    const auto& first = view->Evolutions[0];
    EXPECT_TRUE(first.block->IsActiveSelf());
    EXPECT_TRUE(first.image->IsSameAssetKeyLoaded("LockImage")) << "Not met yet";
    EXPECT_EQ(first.title->GetPlainText(), "");
    EXPECT_FALSE(view->Evolutions[1].block->IsActiveSelf()) << "The tree has one evolution";
    view->SkillTabButton->Click();
    Settle();
    EXPECT_TRUE(view->SkillTabArea->IsActiveSelf());
    EXPECT_FALSE(view->EvoTabArea->IsActiveSelf());
    GoBack();

    // A reward still waiting to be collected is enough for the evolution to count as met; it need
    // not be unlocked.
    library->Add(3, LibraryRecordState::Reward);
    // Opened again because the record was added after the first window had been filled.
    view = open(scythe, false);
    EXPECT_TRUE(view->Evolutions[0].image->IsSameAssetKeyLoaded("Upgrade_Sweep"));
    EXPECT_EQ(view->Evolutions[0].title->GetPlainText(), "Sharpened Edge");
    GoBack();

    view = open(plain, true);
    // The evolution label at half opacity shows that its tab leads nowhere, while the skill label
    // stays fully opaque.
    EXPECT_FLOAT_EQ(view->EvolutionTabLabel->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(view->SkillTabLabel->GetColor().a, 1.f);
    view->EvolutionTabButton->Click();
    Settle();
    EXPECT_TRUE(view->SkillTabArea->IsActiveSelf()) << "Without evolutions neither tab reacts";
    EXPECT_FALSE(view->EvoTabArea->IsActiveSelf());
    EXPECT_TRUE(TakeErrors().empty());
    GoBack();
}

// The second touch of a double tap on a gift lands on the record that the first one unwrapped: it opens nothing. A tap
// after it opens the record's details.
TEST_F(Library, ADoubleTapOnAGiftCollectsItOnceAndOpensNothing) {
    // The screen with its bars.
    RegisterGameNotifications();
    // These three serve the bars around the screen, and must be registered before it opens. The
    // detail windows in the other tests open without them.
    CommonLocator::Register<IPlayerProfileManager>(Make<BlankPlayerProfileManager>());
    CommonLocator::Register<ICurrencyApi>(Ref<ICurrencyApi>(Make<BlankCurrencyApi>(500)));
    CommonLocator::Register<IEnergyManagementApi>(Ref<IEnergyManagementApi>(Make<BlankEnergyApi>()));
    Ability(1, "Horde_Unlock", "Ability/Name/Scythe_Unlock", "Model:Scythe");
    tables.Add<AbilityTreeDefinition>(10, "Horde_Tree")->Abilities = {Selection<IAbilityDefinition>(1)};
    SkillRecord(2, LibrarySkillType::Minion, 10, 1);
    // The reward state is what makes the tile a gift; collecting it changes this same record to
    // unlocked.
    library->Add(2, LibraryRecordState::Reward);
    Open("LibraryState");
    ASSERT_EQ(Top(), "LibraryState");

    DoubleTap("Skill_2");
    // Waits a full second, so that a details window opened by the second touch would be on top by
    // the time of the check.
    StepSeconds(1);
    EXPECT_EQ(library->unlockRewardsCollected, 1);
    EXPECT_EQ(Top(), "LibraryState") << "The second touch opened the record's details";
    Tap("Skill_2");
    Settle();
    EXPECT_EQ(Top(), "LibrarySkillDetailWindow");
    // The later tap opens the details without collecting again, so the count stays at 1.
    EXPECT_EQ(library->unlockRewardsCollected, 1);
}

// Each group lists its kind by display order, table order among equals; the kind of data decides the tab, and hidden
// records never show.
TEST_F(Library, GroupsListTheirKindByDisplayOrder) {
    // The controller is called directly with no window open; filtering needs just the definitions
    // and the player's records.
    const auto controller = Make<LibraryViewController>();
    // Tree 1 and ability 1 are not in the tables, because the filter works from the kind, the
    // order and the record state alone.
    const auto first = SkillRecord(1, LibrarySkillType::Hex, 1, 1);
    const auto second = SkillRecord(2, LibrarySkillType::Hex, 1, 1);
    const auto third = SkillRecord(3, LibrarySkillType::Hex, 1, 1);
    const auto minion = SkillRecord(4, LibrarySkillType::Minion, 1, 1);
    // Orders 5, 1 and 5 must give second, first, third: the two fives keep their places from
    // `all`, so the sort has to be stable.
    first->DisplayOrder = 5;
    second->DisplayOrder = 1;
    third->DisplayOrder = 5;
    const std::vector<Ref<ILibraryRecordDefinition>> all{first, second, third, minion};
    const auto hexes = controller->FilterSkill(LibrarySkillType::Hex, all);
    ASSERT_EQ(hexes.size(), 3U);
    EXPECT_EQ(hexes[0].first, second);
    EXPECT_EQ(hexes[1].first, first);
    EXPECT_EQ(hexes[2].first, third);
    // The library is empty here, so the state beside each definition falls back to unknown.
    EXPECT_EQ(hexes[0].second, LibraryRecordState::Unknown) << "Without a record of the player";
    // All four records hold skill data, so none can appear among the enemies.
    EXPECT_TRUE(controller->FilterEnemy(LibraryEnemyType::Enemy, all).empty());
}

/// Opens the features that a test names.
class FeaturesOpen final : public IFeatureUnlockManager {
public:
    // Compares with `open` on each call, so a test can open another feature between two openings
    // of a window. One feature is open at a time.
    bool IsFeatureUnlocked(const UnlockableEnum& feature) override { return feature.Unlockable == open; }
    Unlockable open = Unlockable::None;
};

// Where an enemy is found: one icon a chapter of each road, its picture once reached, else the lock. The hell road
// holds its first chapter as the current one from the start, yet counts nothing reached before the road is open.
TEST_F(Library, TheEnemyIsFoundInTheChaptersThatItsWavesSpawnIt) {
    const auto imp = tables.Add<EnemyDefinition>(70, "Imp");
    imp->DisplayName = "Enemy/Name/Imp";
    const auto setup = tables.Add<StageEnemiesDefinition>(80, "ImpWaves");
    const auto wave = Make<RegularWaveDefinition>();
    // The start of the chain that the window must follow: enemy 70 is in this wave, the wave in
    // setup 80, the setup in stage 81, and the stage in the chapters of both roads.
    wave->Enemies = {EnemyWaveSpawn{.Enemy = Selection<IEnemyDefinition>(70)}};
    setup->StageWaves = {wave};
    const auto stage = tables.Add<StageDefinition>(81, "Stage");
    stage->EnemySetup = Selection<IStageEnemiesDefinition>(80);
    // Makes a road of a single chapter and returns the road's id. The chapter takes `id` and the
    // road `id + 1`, so 100 uses 100 and 101, and two calls need ids at least two apart.
    const auto road = [&](int64_t id, std::string picture) {
        const auto chapter = tables.Add<ChapterDefinition>(id, "Chapter" + std::to_string(id));
        chapter->StageImage = Asset2DKeyDefinition(std::move(picture));
        // Both roads share the same stage, so the enemy is found in each and one icon is expected
        // for each road.
        chapter->StageDefinitions = {Selection<IStageDefinition>(81)};
        const auto progression = tables.Add<ChapterProgressionDefinition>(id + 1, "Road" + std::to_string(id));
        progression->Chapters = {Selection<IChapterDefinition>(id)};
        return progression->Id;
    };
    const auto settings = tables.Add<GameSettingsDefinition>(90, "Settings");
    settings->BaseChapterProgressionDefinitionId = road(100, "Skull");
    settings->HellChapterProgressionDefinitionId = road(200, "Screen_HellMode");
    const auto record = tables.Add<LibraryRecordDefinition>(1, "Enemy_Imp");
    const auto data = Make<LibraryRecordEnemy>();
    data->Enemy = Selection<IEnemyDefinition>(70);
    data->EnemyIcon = Asset2DKeyDefinition("Model:Imp");
    record->Data = data;
    library->Add(1, LibraryRecordState::Unlocked);
    CommonLocator::Register<IPlayerProfileManager>(Make<BlankPlayerProfileManager>());
    const auto features = Make<FeaturesOpen>();
    CommonLocator::Register<IFeatureUnlockManager>(Ref<IFeatureUnlockManager>(features));

    // Opens the window, lists the picture on each active stage icon in the order of the children,
    // and closes it again. Each call therefore shows the features as they are at that moment.
    const auto shown = [&] {
        Open("LibraryEnemyDetailWindow", Boxed(Ref<Quorvel::Object>(Make<OpenEnemyDetailEvent>(record, nullptr))));
        TakeErrors();  // The record has no bounty table.
        std::vector<std::string> keys;
        const auto area = SceneNode::FindAnywhere<LibraryEnemyDetailWindowView>()->StageContentArea;
        for (const auto& child : area->GetChildren()) {
            const auto icon = child->GetSceneObject()->GetComponent<LibraryStageIcon>();
            // Children that are not stage icons, or that are switched off, do not count as
            // chapters shown.
            if (!icon || !child->GetSceneObject()->IsActiveSelf()) continue;
            for (const std::string key : {"Skull", "Screen_HellMode", "LockImage"}) {
                // An icon with none of these three pictures adds nothing, which would make the
                // list too short and fail the comparison.
                if (icon->image->IsSameAssetKeyLoaded(key)) keys.push_back(key);
            }
        }
        GoBack();
        return keys;
    };
    // The base road's chapter counts as reached with a blank profile, but the hell road's is
    // locked while its feature is closed.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Skull", "LockImage"}));
    // Nothing but the feature changes, so the lock giving way to the picture is due to it alone.
    features->open = Unlockable::HellMode;
    EXPECT_EQ(shown(), (std::vector<std::string>{"Skull", "Screen_HellMode"}));
}

// The bounty panel by the record's kills and claimed levels: the count toward the next level, or "Completed" once it
// is reached and the claim button with the claimable tint; the damage reached and the next level's bonus; the reward
// line in the colour of a bounty not yet earned; a star for each level claimed; and once all are claimed, the total
// kills and the damage alone. A table with no levels is finished from the start.
TEST_F(Library, TheBountyPanelShowsTheKillsTowardTheNextLevel) {
    const auto matron = tables.Add<EnemyDefinition>(70, "BoneMatron");
    matron->DisplayName = "Enemy/Name/Imp";
    // Makes a bounty table and an enemy record that points to it. The table takes `id` and the
    // record `id + 1`, so the tables 10 and 20 belong to the records 11 and 21.
    const auto bounties = [&](int64_t id, std::vector<std::pair<int64_t, float>> levels) {
        const auto table = tables.Add<BountyTableDefinition>(id, "Bounties" + std::to_string(id));
        for (const auto& [required, bonus] : levels) {
            // The reference is good only until the next `emplace_back`, so the level is filled in
            // before the loop goes on.
            auto& level = table->Levels.emplace_back();
            level.RequiredCount = required;
            level.CumulativeDamageBonus = bonus;
        }
        const auto record = tables.Add<LibraryRecordDefinition>(id + 1, "Enemy_" + std::to_string(id));
        const auto data = Make<LibraryRecordEnemy>();
        data->Enemy = Selection<IEnemyDefinition>(70);
        data->EnemyIcon = Asset2DKeyDefinition("Model:Imp");
        record->Data = data;
        record->BountyReward = Selection<IBountyTableDefinition>(id);
        return record;
    };
    // Each pair is the kills required and the damage bonus of that level in percent.
    const auto threeLevels = bounties(10, {{50, 5}, {100, 5}, {1000, 10}});
    const auto noLevels = bounties(20, {});

    struct Case {
        Ref<LibraryRecordDefinition> record;
        // The number of levels already claimed, which is also the index of the next one: 2 claimed
        // leads to the level of 1000 kills.
        int32_t claimed;
        int64_t kills;
        std::string counter;  // Empty once every level is claimed.
        std::string numbers;
        bool claimable;
        std::string totalKills;  // Only once every level is claimed.
    };
    // The damage is 100 plus the bonuses of the claimed levels. Two claimed give 100 + 5 + 5 = 110
    // with +10 still to come, and three give 120. A level is reached at exactly its count: 50 of
    // 50 is already "Completed", while 12 of 50 shows the count.
    const Case cases[] = {
        {threeLevels, 0, 12, "12/50", "Damage 100% - next level +5%", false, ""},
        {threeLevels, 0, 50, "Completed", "Damage 100% - claim for +5%", true, ""},
        {threeLevels, 2, 5000, "Completed", "Damage 110% - claim for +10%", true, ""},
        {threeLevels, 3, 1234, "", "120%", false, "1,234"},
        {noLevels, 0, 0, "", "100%", false, "0"},
    };
    const std::string rewardLine = "Bounty on the Imp: gold and gems, and your army hits it harder.";
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << test.record->Name << ", " << test.claimed << " claimed, " << test.kills << " kills");
        // Four of the cases use the same definition, so the last case's record is removed before a
        // new one is added under the same id.
        library->records = {};
        library->Add(test.record->Id, LibraryRecordState::Unlocked, test.kills);
        // The map holds just the record added above, so its first entry is the right one.
        library->records.begin()->second->ClaimedBountyLevel = test.claimed;
        Open("LibraryEnemyDetailWindow", Boxed(Ref<Quorvel::Object>(Make<OpenEnemyDetailEvent>(test.record, nullptr))));
        const auto view = Showing<LibraryEnemyDetailWindowView>();
        // An empty expected counter marks a finished bounty, and both groups and the texts below
        // are checked by it.
        const bool finished = test.counter.empty();
        EXPECT_EQ(view->BountyProgressGroup->IsActiveSelf(), !finished);
        EXPECT_EQ(view->BountyFinishedGroup->IsActiveSelf(), finished);
        EXPECT_EQ(view->BountyButtonGroup->IsActiveSelf(), test.claimable);
        if (!finished) EXPECT_EQ(view->BountyProgressBar->CounterText()->GetPlainText(), test.counter);
        if (finished) EXPECT_EQ(view->BountyTotalKills->GetPlainText(), test.totalKills);
        EXPECT_EQ(view->BountyBonusNumbers->GetPlainText(), test.numbers);
        // Read with `GetText` because the colour tag is part of what is expected. The tag belongs
        // only to a bounty that is neither finished nor claimable, which is the case with 12 of 50
        // kills.
        EXPECT_EQ(view->BountyBonusDescription->GetText(),
                  finished || test.claimable ? rewardLine : "<color=#5780C7>" + rewardLine + "</color>");
        // A finished bounty has nothing to claim, so it takes the same background as one not yet
        // earned.
        EXPECT_EQ(view->BountyRewardBackgroundColor->GetColor(),
                  test.claimable ? view->BountyClaimableBackgroundColor : view->BountyNotClaimableBackgroundColor);
        int32_t filled = 0;
        // Inactive images are searched too, so a filled star that is switched off would still be
        // counted.
        for (const auto& star : view->BountyStars->FindAllInChildren<UIAddressableImage>(Inactive::Include))
            filled += star->IsSameAssetKeyLoaded("Star") ? 1 : 0;
        EXPECT_EQ(filled, std::min<int32_t>(test.claimed, 3));
        EXPECT_TRUE(TakeErrors().empty());
        // Closes the window so that the next case fills it again from its own record.
        GoBack();
    }
}

// A failure is reported under the class and the operation that meet it, though one file holds several classes.
TEST_F(Library, EachFailureIsReportedUnderTheClassThatMeetsIt) {
    // Leaves the bounty table and the enemy unset, so what goes wrong with a record depends on its
    // icon and on whether the player has a record for it.
    const auto enemy = [&](int64_t id, std::string icon) {
        const auto record = tables.Add<LibraryRecordDefinition>(id, "Enemy_" + std::to_string(id));
        const auto data = Make<LibraryRecordEnemy>();
        data->EnemyIcon = Asset2DKeyDefinition(std::move(icon));
        record->Data = data;
        return record;
    };
    const auto tableless = enemy(1, "Model:Imp");
    // Has an icon but no player record, since only definition 1 is added to the library below.
    const auto unmet = enemy(2, "Ghost");
    const auto iconless = enemy(3, "");
    const auto weapon = SkillRecord(4, LibrarySkillType::Weapon, 10, 1);
    // Names tree 11 and ability 12, neither of which is in the tables, so the primary ability
    // cannot be found.
    const auto abilityless = SkillRecord(5, LibrarySkillType::Weapon, 11, 12);
    library->Add(1, LibraryRecordState::Unlocked);
    // Takes any kind of record, because one case opens the enemy window with a skill.
    const auto openEnemy = [&](Ref<ILibraryRecordDefinition> record) {
        Open("LibraryEnemyDetailWindow", Boxed(Ref<Quorvel::Object>(Make<OpenEnemyDetailEvent>(record, nullptr))));
    };
    // An action and the messages that it must log, in order. There must be at least one, as the
    // first also names the case in the trace.
    struct Case {
        std::function<void()> act;
        std::vector<std::string> logged;
    };
    // The actions run later, in the loop, and capture the records above by reference. The case of
    // the unmet enemy expects two messages: one from filling the window and one from clicking the
    // claim button.
    const Case cases[] = {
        {[&] { openEnemy(tableless); },
         {"LibraryEnemyDetailWindowController::PopulateBounties: Bounty definition table for the library record "
          "definition Enemy_1 doesn't exist"}},
        {[&] {
             openEnemy(unmet);
             Showing<LibraryEnemyDetailWindowView>()->BountyClaimButton->Click();
             Settle();
         },
         {"LibraryEnemyDetailWindowController::PopulateBounties: Library record with definition id 2 doesn't exist",
          "LibraryEnemyDetailWindow::OnClaimBountyReward: Library record for definition id 2 doesn't exist"}},
        {[&] { openEnemy(weapon); },
         {"LibraryEnemyDetailWindowController::Populate: Unsupported library record type used for "
          "LibraryEnemyDetailWindow"}},
        {[&] {
             Open("LibrarySkillDetailWindow",
                  Boxed(Ref<Quorvel::Object>(Make<LibrarySkillDetailParameters>(tableless, true))));
         },
         {"LibrarySkillDetailWindowController::Populate: Unsupported library record type used for "
          "LibrarySkillDetailWindow"}},
        {[&] {
             Open("LibrarySkillDetailWindow",
                  Boxed(Ref<Quorvel::Object>(Make<LibrarySkillDetailParameters>(abilityless, true))));
         },
         {"LibrarySkillDetailWindowController::PopulateSkillTab: Primary Ability not set for library skill record "
          "Skill_5"}},
        {[&] { Open("LibrarySimpleDetailWindow", Boxed(Ref<Quorvel::Object>(tableless))); },
         {"LibrarySimpleDetailWindowController::Populate: Unsupported library record type used for "
          "LibrarySimpleDetailWindow"}},
        {[&] {
             const auto tile = Show("LibraryRecordTile")->GetComponent<LibraryRecordWidget>();
             Await(tile->Set(iconless, LibraryRecordState::Unlocked, {}, false));
         },
         {"LibraryRecordWidget::Set: No relevant icon found for library record Enemy_3"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.logged.front());
        test.act();
        const auto errors = TakeErrors();
        // Stops the test when the counts differ, so the loop below cannot read past the end of
        // `test.logged`.
        ASSERT_EQ(errors.size(), test.logged.size()) << ::testing::PrintToString(errors);
        for (size_t i = 0; i < errors.size(); ++i) {
            // Looks for the expected text anywhere in the message, so other text around it does
            // not matter.
            EXPECT_NE(errors[i].find(test.logged[i]), std::string::npos) << errors[i];
        }
        // Closes the case's window before the next one starts. The tile case shows a bare tile and
        // opens no window.
        if (Top().ends_with("Window")) GoBack();
    }
}

}  // namespace
}  // namespace Tarnwick
