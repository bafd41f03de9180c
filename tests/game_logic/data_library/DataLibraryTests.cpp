/*
 * Plays battles, level ups and equips against the server's library tracker and checks which
 * library records they create, count and publish. One fixture fills the definition tables, starts
 * the server side and makes the client api, so a test can follow a record from a kill through the
 * stored row and the context update to the client's copy. Stage results, level ups, equips and the
 * load discover records; the client then claims rewards on them, and claims are tested both
 * through the api and as requests sent straight to the server. The stored table, the context's
 * data and the client's copies last for a whole test, so several tests empty the first two between
 * steps. The last test needs no server and checks the bonus sum alone.
 */
#include "game_logic/data_library/Module.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/data_library/server/LibraryTracker.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "game_logic/timed/TimedTest.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {

namespace {

using namespace DataLibraryServiceConstants;

/// Every condition holds.
struct AllSatisfied final : IRequirementCheckerService {
    bool IsRequirementSatisfied(const ActionContext&, const Ref<IRequirement>&) override { return true; }
};

// Holds the content that the tests count on: record 1 covers Imp and BigImp, record 2 is a passive
// skill, 3 an evolution and 4 a weapon skill. A changed id, level or count here shifts expected
// numbers in many tests.
class DataLibraryFeature : public TimedTest {
protected:
    DataLibraryFeature() {
        // Types, servers and the requirement checker are registered before Start; definitions and
        // the player's own row are filled in after it.
        RegisterGameDefinitions();
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterDataLibraryTypes();
        RegisterRewardsServer(registry);
        RegisterDataLibraryServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        registry.Provide<IRequirementCheckerService>(Make<AllSatisfied>());
        Start();
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        Table<PlayerGlobalData>().AddNew(session->UserId);

        tables.Add<StatisticDefinition>(Kills, "Kills");
        settings->DefeatEnemiesStatisticDefinition = Kills;
        AddCurrencyReward(tables, TenGems, Gems, 10, "TenGems");

        const auto bounty = tables.Add<BountyTableDefinition>(1, "ImpBounty");
        // Levels at 10, 20 and 50 kills add 5, 5 and 10 percent, and each pays TenGems. Only the
        // first entry spells std::pair, because the element type of the list is deduced from it.
        for (const auto& [count, bonus] : {std::pair{10, 5.0f}, {20, 5.0f}, {50, 10.0f}}) {
            BountyDefinition level;
            level.RequiredCount = count;
            level.RewardTableDefinition = TenGems;
            level.CumulativeDamageBonus = bonus;
            bounty->Levels.push_back(level);
        }
        tables.Add<EnemyDefinition>(Imp, "Imp");
        tables.Add<EnemyDefinition>(BigImp, "BigImp");
        tables.Add<EnemyDefinition>(Bat, "Bat");
        const auto imps = AddRecord(1, "Imps", LibraryRecordCategory::Enemy);
        const auto impData = Make<LibraryRecordEnemy>();
        // Two enemies share this one record, so their kills add up in one counter. Bat is left out
        // on purpose: it stands for an enemy without a record.
        impData->Enemies = std::vector<Selection<IEnemyDefinition>>{Imp, BigImp};
        imps->Data = impData;
        // The id of the bounty table added above, not an amount.
        imps->BountyReward = 1;

        // Level 10 is the boundary that the level up tests probe with 9 and 10. The scythe tree
        // sets no such level.
        tables.Add<AbilityTreeDefinition>(PassiveTree, "Armor")->AccountLevelUnlock = 10;
        tables.Add<AbilityTreeDefinition>(ScytheTree, "Scythe");
        tables.Add<AbilityDefinition>(Reaper, "Reaper");
        AddSkill(2, "ArmorSkill", LibrarySkillType::Passive, PassiveTree);
        // An evolution is found by its PrimaryAbility, so the tests that gain Reaper expect record
        // 3.
        AddSkill(3, "ReaperEvolution", LibrarySkillType::Evolution, ScytheTree)->PrimaryAbility = Reaper;
        AddSkill(4, "ScytheSkill", LibrarySkillType::Weapon, ScytheTree);
        api = MakeDataLibraryApi();
        EXPECT_FALSE(wallet->Load().Result()->HasError());
    }

    // Gives every record the same unlock reward of ten gems and returns the row, so that the
    // caller can attach the Data that fits the category.
    Ref<LibraryRecordDefinition> AddRecord(int64_t id, std::string name, LibraryRecordCategory category) {
        const auto definition = tables.Add<LibraryRecordDefinition>(id, std::move(name));
        definition->Category = category;
        definition->UnlockReward = TenGems;
        return definition;
    }
    // The tree goes into Ability, while PrimaryAbility stays unset. The returned object is the one
    // that the record holds, so a caller can still complete it after the record is in the table.
    Ref<LibraryRecordSkill> AddSkill(int64_t id, std::string name, LibrarySkillType type, int64_t tree) {
        const auto skill = Make<LibraryRecordSkill>();
        skill->SkillType = type;
        skill->Ability = tree;
        AddRecord(id, std::move(name), LibraryRecordCategory::Skill)->Data = skill;
        return skill;
    }

    // The cast to a reference throws std::bad_cast if another implementation of ILibraryTracker is
    // registered, so a wrong setup fails at once.
    LibraryTracker& Tracker() { return dynamic_cast<LibraryTracker&>(registry.Get<ILibraryTracker>()); }
    // Searches by the definition's id, not by the record's own id, and among the session's user
    // only. The tests read an empty result as "not discovered".
    Ref<LibraryRecord> Stored(int64_t definition) {
        return Table<LibraryRecord>().FirstOfUser(session->UserId, &LibraryRecord::Definition,
                                                  Selection<ILibraryRecordDefinition>(definition));
    }
    /// The records of the context's last update.
    std::vector<Ref<ILibraryRecord>> Published() {
        // Walks from the newest entry back. Context data piles up over calls, so an older update
        // is still found when the last call published none; a test that expects silence must clear
        // ContextData first.
        for (auto item = context->ContextData.rbegin(); item != context->ContextData.rend(); ++item) {
            if (const auto update = As<LibraryRecordContextUpdate>(*item)) return update->UpdatedRecords;
        }
        return {};
    }
    int64_t KillStatistic() { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, Kills)->Value; }

    // Ids are unique per table only: 1 is at once an imp, a tree, a record and a bounty table.
    static constexpr int64_t Kills = 3;
    static constexpr int64_t TenGems = 7;
    static constexpr int64_t Imp = 1;
    static constexpr int64_t BigImp = 2;
    static constexpr int64_t Bat = 3;
    static constexpr int64_t PassiveTree = 1;
    static constexpr int64_t ScytheTree = 2;
    static constexpr int32_t Reaper = 5;
    Ref<IDataLibraryApi> api;
};

TEST_F(DataLibraryFeature, KillsDiscoverAndCountEnemyRecordsWithinTheirBounds) {
    // After the context come the tree levels, the abilities gained per tree and the kills per
    // enemy.
    Tracker().EvaluateStageResult(context, {}, {}, {{Bat, 4}});
    EXPECT_TRUE(Published().empty()) << "No record covers a bat";
    EXPECT_EQ(KillStatistic(), 0) << "Kills of enemies without a record are not counted";

    // The counter takes 3 + 4 = 7 for the shared record, and the nine bats are dropped from both
    // the record and the statistic.
    Tracker().EvaluateStageResult(context, {}, {}, {{Imp, 3}, {BigImp, 4}, {Bat, 9}});
    const auto record = Stored(1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->RecordCounter, 7);
    EXPECT_EQ(record->RecordState, LibraryRecordState::Reward);
    EXPECT_EQ(Published().size(), 2u) << "Listed once for each killed enemy";
    EXPECT_EQ(KillStatistic(), 7);
    EXPECT_EQ(Table<LibraryRecord>().GetAll().size(), 1u);

    // Stored hands out the table's own row, so this write changes the server's state, and later
    // calls show up in the same variable. More kills must not put an unlocked record back to
    // Reward.
    record->RecordState = LibraryRecordState::Unlocked;
    // The two counts add up to 4294967294, more than 32 signed bits hold, so the sum has to be
    // capped without overflowing on the way.
    Tracker().EvaluateStageResult(context, {}, {}, {{Imp, INT32_MAX}, {BigImp, INT32_MAX}});
    EXPECT_EQ(record->RecordCounter, MAX_KILL_COUNT);
    EXPECT_EQ(record->RecordState, LibraryRecordState::Unlocked);
    // Starting from MAX_KILL_COUNT, the sum would be -MAX_KILL_COUNT; the counter stops at 0.
    Tracker().EvaluateStageResult(context, {}, {}, {{Imp, -2 * MAX_KILL_COUNT}});
    EXPECT_EQ(record->RecordCounter, 0) << "Never below nothing";
}

TEST_F(DataLibraryFeature, EvolutionsAreDiscoveredByTheirAbilityAndSkillsByTheAccountLevel) {
    Tracker().EvaluateStageResult(context, {}, {{ScytheTree, {Reaper, Reaper}}}, {});
    ASSERT_TRUE(Stored(3));
    EXPECT_EQ(Table<LibraryRecord>().GetAll().size(), 1u) << "One record for an ability gained twice";

    tables.Add<MinionDefinition>(1, "Skeleton")->FamilyDefault = true;
    tables.Add<MinionDefinition>(2, "SkeletonKing");
    // Makes records 11 and 12 for the two minions. Both hang on the same tree, so FamilyDefault is
    // the difference that decides between them.
    for (const int64_t minion : {1, 2}) {
        const auto skill = Make<LibraryRecordMinion>();
        skill->SkillType = LibrarySkillType::Minion;
        skill->Ability = ScytheTree;
        skill->Minion = minion;
        AddRecord(10 + minion, "Minion", LibraryRecordCategory::Skill)->Data = skill;
    }
    // One level short of the armor tree's 10; the next call reaches it exactly, so the bound is
    // inclusive.
    Tracker().EvaluateLevelUp(context, 9);
    EXPECT_FALSE(Stored(2));
    Tracker().EvaluateLevelUp(context, 10);
    EXPECT_TRUE(Stored(2));
    EXPECT_FALSE(Stored(4)) << "Weapon records come from equipping";
    EXPECT_TRUE(Stored(11));
    EXPECT_FALSE(Stored(12)) << "Only the family's default minion";

    // Record 3 exists since the first call. Without emptying the table, the checks below would
    // find that old row.
    Table<LibraryRecord>().RemoveWhere([](const LibraryRecord&) { return true; });
    // No ability is named here, only the level of its tree: 5 is too low for the evolution, 6 is
    // enough.
    Tracker().EvaluateStageResult(context, {{ScytheTree, 5}}, {}, {});
    EXPECT_FALSE(Stored(3));
    Tracker().EvaluateStageResult(context, {{ScytheTree, 6}}, {}, {});
    EXPECT_TRUE(Stored(3)) << "The old clients' level 6";
}

// Runs the same discoveries with and without PrepareForStage and demands equal results, so the
// preparation may save work but not change what is found.
TEST_F(DataLibraryFeature, WhatAStageStartPreparesDiscoversWhatTheDataWould) {
    const auto unlockable = tables.Add<UnlockableDefinition>(1, "ArmorUnlock");
    const auto armor = Make<UnlockableAbilityTreeSelection>();
    armor->Selection = PassiveTree;
    unlockable->Unlockable = armor;
    // This row has no Unlockable, and the feature list below also names 3, for which no unlockable
    // exists. Both runs have to get past such gaps.
    tables.Add<UnlockableDefinition>(2, "Nothing");
    tables.Add<ProgressionUnlockDefinition>(1, "Armor")->Features = {1, 2, 3};
    // Starts from an empty table each time and returns pairs of definition id and counter. Record
    // ids are left out, so the runs are compared by what was found.
    const auto discover = [&](bool prepared) {
        Table<LibraryRecord>().RemoveWhere([](const LibraryRecord&) { return true; });
        if (prepared) Tracker().PrepareForStage();
        Tracker().EvaluateLevelUp(context, 10);
        Tracker().EvaluateStageResult(context, {}, {{ScytheTree, {Reaper}}}, {{Imp, 3}});
        std::vector<std::pair<int64_t, int64_t>> found;
        for (const auto& record : Table<LibraryRecord>().GetAll())
            found.emplace_back(record->Definition.DefinitionId, record->RecordCounter);
        return found;
    };
    const auto fresh = discover(false);
    // The order counts too: record 2 comes from the level up, then record 1 with its three kills,
    // then record 3 from the ability, although abilities stand before kills in the call.
    EXPECT_EQ(fresh, (std::vector<std::pair<int64_t, int64_t>>{{2, 0}, {1, 3}, {3, 0}}));
    EXPECT_EQ(discover(true), fresh);

    // The row is added after the prepared run, so a lookup kept from that run would not know it.
    // Finding it at level 10 proves that the tables are read anew.
    AddSkill(5, "MoreArmor", LibrarySkillType::Hex, PassiveTree);
    Tracker().EvaluateLevelUp(context, 10);
    EXPECT_TRUE(Stored(5)) << "The stage's result has used up what its start prepared";
}

TEST_F(DataLibraryFeature, EquippingAWeaponDiscoversItsRecordOnce) {
    tables.Add<GearDefinition>(1, "Scythe")->Slot = ItemSlot::Weapon;
    tables.Add<GearDefinition>(2, "Gloves")->Slot = ItemSlot::Gloves;
    // Links gear to record: gear 1 belongs to player weapon 1, which record 6 names. Without
    // LinkedGears the equipped item would lead to no record.
    tables.Add<PlayerWeaponDefinition>(1, "Scythe")->LinkedGears = {1};
    const auto weapon = Make<LibraryRecordWeapon>();
    weapon->SkillType = LibrarySkillType::Weapon;
    weapon->Weapon = 1;
    AddRecord(6, "ScytheWeapon", LibraryRecordCategory::Skill)->Data = weapon;
    GearItem item;
    // Starts with the gloves, which sit in another slot and belong to no weapon.
    item.Definition = 2;
    Tracker().EvaluateGearEquip(context, item);
    EXPECT_TRUE(Table<LibraryRecord>().GetAll().empty()) << "Only the weapon slot";

    item.Definition = 1;
    Tracker().EvaluateGearEquip(context, item);
    ASSERT_TRUE(Stored(6));
    EXPECT_EQ(Published().size(), 1u);
    // The first equip's update would otherwise still be found by Published and hide that the
    // second equip adds none.
    context->ContextData.clear();
    Tracker().EvaluateGearEquip(context, item);
    EXPECT_TRUE(Published().empty()) << "A record that exists publishes nothing";
    EXPECT_EQ(Table<LibraryRecord>().GetAll().size(), 1u);
}

// Adds two weapon records to the base fixture, whose constructor has already run, so the tables
// and settings are ready here.
class StartingWeapon : public DataLibraryFeature {
protected:
    StartingWeapon() {
        tables.Add<PlayerWeaponDefinition>(1, "Scythe");
        tables.Add<PlayerWeaponDefinition>(2, "Staff");
        settings->DefaultPlayerWeaponId = 1;
        // Pairs of record id and weapon id, set crosswise: record 6 is for weapon 2 and record 7
        // for the default weapon 1. Code that mixed up the ids or took the first record would open
        // the wrong one.
        for (const auto& [id, weaponId] : {std::pair{6, 2}, std::pair{7, 1}}) {
            const auto weapon = Make<LibraryRecordWeapon>();
            weapon->SkillType = LibrarySkillType::Weapon;
            weapon->Weapon = weaponId;
            AddRecord(id, weaponId == 1 ? "ScytheWeapon" : "StaffWeapon", LibraryRecordCategory::Skill)->Data = weapon;
        }
    }
};

// No equip ever names the weapon that a new player fights with, yet the player has met it from the first battle on.
TEST_F(StartingWeapon, IsMetAfterABattleOnce) {
    // An empty result is enough: no kills, abilities or levels are needed for the default weapon's
    // record.
    Tracker().EvaluateStageResult(context, {}, {}, {});
    ASSERT_TRUE(Stored(7));
    EXPECT_EQ(Stored(7)->RecordState, LibraryRecordState::Reward);
    EXPECT_FALSE(Stored(6)) << "A weapon never worn stays unknown";
    ASSERT_EQ(Published().size(), 1u);
    EXPECT_EQ(Published().front()->Definition.DefinitionId, 7);

    context->ContextData.clear();
    Tracker().EvaluateStageResult(context, {}, {}, {});
    EXPECT_TRUE(Published().empty()) << "A record that exists publishes nothing";
    // The load discovers the starting weapon as well, so it must notice the row that the battle
    // left and not add a second.
    api->Load().Result();
    EXPECT_EQ(Table<LibraryRecord>().GetAll().size(), 1u);
    Ref<ILibraryRecord> record;
    EXPECT_TRUE(api->TryGetWithDefinition(*tables.Content->Find<LibraryRecordDefinition>(7), record));
}

// A player who fought before the library knew the weapon finds it open at the next load.
TEST_F(StartingWeapon, IsMetAtTheLoad) {
    // No battle comes before this load. It creates the stored record and delivers it to the client
    // in the same answer.
    api->Load().Result();
    ASSERT_TRUE(Stored(7));
    EXPECT_FALSE(Stored(6));
    Ref<ILibraryRecord> record;
    ASSERT_TRUE(api->TryGetWithDefinition(*tables.Content->Find<LibraryRecordDefinition>(7), record));
    EXPECT_EQ(record->RecordState, LibraryRecordState::Reward);
}

TEST_F(DataLibraryFeature, TheUnlockRewardAndEachBountyLevelPayOnce) {
    // Ten kills reach the first bounty level exactly and fall short of the second, which needs 20.
    Tracker().EvaluateStageResult(context, {}, {}, {{Imp, 10}});
    api->Load().Result();
    Ref<ILibraryRecord> record;
    // Only imps were killed, yet the lookup by BigImp finds the record, since it covers both
    // enemies.
    ASSERT_TRUE(api->TryGetWithEnemyDefinition(*tables.Content->Find<EnemyDefinition>(BigImp), record));
    EXPECT_TRUE(api->IsUnclaimedEnemy());
    EXPECT_FALSE(api->IsUnclaimedSkill());

    // Later balances are compared with this start value, so the test does not depend on what the
    // player owns at first.
    const int32_t gems = Balance(Gems);
    // The kills would suffice, but a bounty has to wait until the unlock reward is collected.
    EXPECT_EQ(api->CollectLibraryBountyReward(record).Result()->Error, "Record with id 1 isn't unlocked yet");
    EXPECT_EQ(Balance(Gems), gems);

    ASSERT_FALSE(api->CollectLibraryUnlockReward(record).Result()->HasError());
    EXPECT_EQ(record->RecordState, LibraryRecordState::Unlocked) << "Through the answer's context data";
    EXPECT_EQ(api->CollectLibraryUnlockReward(record).Result()->Error, NOTHING_TO_COLLECT);
    // Sent past the api, so the server's own check answers. Its error differs from the one that
    // the api gave for the same claim.
    EXPECT_EQ(Send(COLLECT_UNLOCK_REWARD, Make<CollectLibraryRewardRequest>(record->Id))->Error, NO_REWARD);
    EXPECT_EQ(Balance(Gems), gems + 10);

    EXPECT_TRUE(api->IsUnclaimedEnemy()) << "Ten kills reach the first bounty";
    ASSERT_FALSE(api->CollectLibraryBountyReward(record).Result()->HasError());
    EXPECT_EQ(record->ClaimedBountyLevel, 1);
    EXPECT_EQ(Stored(1)->ClaimedBountyLevel, 1);
    EXPECT_FALSE(api->IsUnclaimedEnemy());
    // The level in the message counts from 0: one level is claimed, so the next is Levels[1],
    // which asks for 20 kills against the 10 counted.
    EXPECT_EQ(api->CollectLibraryBountyReward(record).Result()->Error,
              "Not enough kills to collect bounty definition 1 on level 1");
    EXPECT_EQ(Send(COLLECT_BOUNTY_REWARD, Make<CollectLibraryRewardRequest>(record->Id))->Error,
              "Not enough kills to collect bounty definition 1 on level 1");
    // Ten gems for the unlock and ten for the first bounty; the refused claims have paid nothing.
    EXPECT_EQ(Balance(Gems), gems + 20);
    EXPECT_EQ(InWallet(Gems), gems + 20);
    const auto bonuses = BountyBonusDamageByEnemy(*api, *tables.Content);
    EXPECT_EQ(bonuses.Keys(), (std::vector<int64_t>{Imp, BigImp})) << "The battle's enemies take the claimed bonus";
    // The first level's 5 percent comes out as the fraction 0.05.
    EXPECT_FLOAT_EQ(bonuses.GetOr(Imp), 0.05f);

    // With 1000 kills no level lacks kills, so the refusal can only come from all three levels
    // being claimed.
    Stored(1)->RecordCounter = 1000;
    Stored(1)->ClaimedBountyLevel = 3;
    EXPECT_EQ(Send(COLLECT_BOUNTY_REWARD, Make<CollectLibraryRewardRequest>(record->Id))->Error,
              "Record with id 1 already reached maximum bounty level");
    // The record belongs to user 1. Another user who sends its id must get an error.
    session->UserId = 9;
    EXPECT_TRUE(Send(COLLECT_UNLOCK_REWARD, Make<CollectLibraryRewardRequest>(record->Id))->HasError());
    session->UserId = 1;
}

TEST_F(DataLibraryFeature, TheLoadSendsOnlyVisibleRecordsAndTheCheatNeedsCheats) {
    // Record 5 is the hidden one, with enemy data that lists no enemies.
    AddRecord(5, "Secret", LibraryRecordCategory::Hidden)->Data = Make<LibraryRecordEnemy>();
    registry.CheatsEnabled = false;
    EXPECT_TRUE(api->CheatSetAllRecords(LibraryRecordState::Unlocked).Result()->HasError());
    EXPECT_TRUE(Table<LibraryRecord>().GetAll().empty());

    registry.CheatsEnabled = true;
    api->Load().Result();
    ASSERT_FALSE(api->CheatSetAllRecords(LibraryRecordState::Unlocked).Result()->HasError());
    // The cheat creates a record for all five definitions, the hidden one included; the load
    // further down sends four of them.
    EXPECT_EQ(Table<LibraryRecord>().GetAll().size(), 5u);
    EXPECT_EQ(Stored(2)->RecordState, LibraryRecordState::Reward) << "New records start in Reward";
    api->Load().Result();
    EXPECT_EQ(api->GetAllRecords()->size(), 4u) << "The hidden record stays stored";
}

// Claimed levels are summed from the first on: 2 gives 5 + 5 = 10 percent. A negative count gives
// 0, and 9 stops at the three levels there are, 20 percent.
TEST(LibraryRules, TheBountyBonusSumsTheClaimedLevels) {
    BountyTableDefinition table;
    for (const float bonus : {5.0f, 5.0f, 10.0f}) {
        BountyDefinition level;
        level.CumulativeDamageBonus = bonus;
        table.Levels.push_back(level);
    }
    EXPECT_FLOAT_EQ(BountyTableDefinitionExtensions::GetBonusDamage(table, 0), 0);
    EXPECT_FLOAT_EQ(BountyTableDefinitionExtensions::GetBonusDamage(table, -3), 0);
    EXPECT_FLOAT_EQ(BountyTableDefinitionExtensions::GetBonusDamage(table, 2), 0.10f);
    EXPECT_FLOAT_EQ(BountyTableDefinitionExtensions::GetBonusDamage(table, 9), 0.20f);
}

}  // namespace

}  // namespace Tarnwick
