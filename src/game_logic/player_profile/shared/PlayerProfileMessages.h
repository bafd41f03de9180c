// The actions of the player profile service, and the profile's changes that ride on other actions' results.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/rewards/shared/Reward.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// Carries the state after the change, not the difference. A receiver should replace its pending
// levels with levelsToAdd, since appending would double those it already holds.
struct LevelInfoContextData : IContextData {
    LevelInfo levelInfo{};
    std::vector<Ref<LevelDefinition>> levelsToAdd;  // All that are pending, not only the new ones.

    static void Describe(TypeBuilder<LevelInfoContextData> type);
};

// The flags make sense only together with the mode. For a player who holds 1, EntityAccountFlags 4
// gives 4 through ApplyFlags under OverwriteAll, but 5 under SetFlags.
struct AccountFlagsContextData : IContextData {
    AccountFlags EntityAccountFlags{};
    // The default is OverwriteAll, so a record left at its defaults stands for clearing all flags.
    AccountFlagSetMode Mode{};

    static void Describe(TypeBuilder<AccountFlagsContextData> type);
};

struct GetLevelDefinitionResult : Result {
    // A list, although the table has one row; the levels themselves are in the LevelDefinitions of
    // that row.
    std::vector<Ref<IPlayerLevelDefinition>> tableDefinitions;

    static void Describe(TypeBuilder<GetLevelDefinitionResult> type);
};

struct GetDistributedRewardRequest : Object {
    // Ids of reward tables. The server rolls and grants each one and gathers the outcome into a
    // single reward.
    std::vector<int64_t> rewardTables;

    static void Describe(TypeBuilder<GetDistributedRewardRequest> type);
};

struct GetDistributedRewardResult : Result {
    Ref<Reward> reward;

    static void Describe(TypeBuilder<GetDistributedRewardResult> type);
};

struct AddXpRequest : Object {
    int32_t xpAmount = 0;

    static void Describe(TypeBuilder<AddXpRequest> type);
};

struct AddXpResult : Result {
    // The level, the experience within it and the amount needed to leave it, as they stand after
    // the gain, so the client need not add anything up.
    LevelInfo newLevelInfo{};

    static void Describe(TypeBuilder<AddXpResult> type);
};

// Reports the pending levels; CLEAR_LEVELUPS and CONVERT_AND_CLEAN_LEVEL_UPS are separate actions.
struct CheckLevelUpsResult : Result {
    std::vector<Ref<LevelDefinition>> levelups;

    static void Describe(TypeBuilder<CheckLevelUpsResult> type);
};

struct UnlockFeatureRequest : Object {
    // Wishes only: the server unlocks a feature just when its settings include it and its
    // condition holds there.
    std::vector<Unlockable> features;

    static void Describe(TypeBuilder<UnlockFeatureRequest> type);
};

struct UnlockFeatureResult : Result {
    // Pairs each feature with a bool, so a reader must look at the value and not merely at whether
    // the key is present.
    FeatureFlags UnlockedFeatures{};

    static void Describe(TypeBuilder<UnlockFeatureResult> type);
};

struct LevelUpStageModeRequest : Object {
    // Defaults to ProgressMode::Base, the first value of the enum, so a request for another mode
    // must set it.
    ProgressMode mode{};

    static void Describe(TypeBuilder<LevelUpStageModeRequest> type);
};

// Also answers CHEAT_SET_PROGRESS, so both ways of moving a stage reach the client in the same
// form.
struct LevelUpStageModeResult : Result {
    ChapterProgress Progress{};

    static void Describe(TypeBuilder<LevelUpStageModeResult> type);
};

struct LoadPlayerDataResult : Result {
    Ref<IPlayerGlobalData> playerGlobalData;

    static void Describe(TypeBuilder<LoadPlayerDataResult> type);
};

struct UserExistenceResult : Result {
    // False is also the default, so check the result for an error before reading it as a missing
    // user.
    bool userExist = false;

    static void Describe(TypeBuilder<UserExistenceResult> type);
};

struct AddUserRequest : Object {
    // A whole profile sent by the client, from which the user is to be created.
    Ref<IPlayerGlobalData> tmpUserData;

    static void Describe(TypeBuilder<AddUserRequest> type);
};

struct SetAccountFlagsRequest : Object {
    AccountFlags Flags{};
    // One bit can tell apart two ways of applying Flags, while AccountFlagSetMode has four, so not
    // all of those can be asked for here.
    bool IsFlagDelete = false;

    static void Describe(TypeBuilder<SetAccountFlagsRequest> type);
};

struct GetAccountFlagsResult : Result {
    AccountFlags Flags{};

    static void Describe(TypeBuilder<GetAccountFlagsResult> type);
};

/// What the client expects. The server goes by its own pending levels.
struct ConvertAndCleanLevelUpsRequest : Object {
    std::vector<int64_t> RewardTables;
    std::vector<Unlockable> Features;

    static void Describe(TypeBuilder<ConvertAndCleanLevelUpsRequest> type);
};

// Joins what would otherwise take two answers: the features after the unlock and the reward
// gathered from the tables.
struct ConvertAndCleanLevelUpsResult : Result {
    FeatureFlags UnlockedFeatures{};
    Ref<Reward> Reward;

    static void Describe(TypeBuilder<ConvertAndCleanLevelUpsResult> type);
};

struct CheatCurrencyRequest : Object {
    int64_t CurrencyDefinitionId = 0;
    // Signed and 32 bits wide, while the currency is named by a 64-bit id.
    int32_t CurrencyAmount = 0;

    static void Describe(TypeBuilder<CheatCurrencyRequest> type);
};

struct CheatCurrencyResult : Result {
    Ref<CurrencyTransactionDefinition> transaction;

    static void Describe(TypeBuilder<CheatCurrencyResult> type);
};

/// Sets the unlocked chapter and stage of a mode, both counted from 1; answered as a level-up of the stage.
struct CheatSetProgressRequest : Object {
    // The defaults of chapter 0 and stage 0 lie below the first of each, so both must be set. The
    // server takes only the base and hell modes.
    ChapterProgress Progress{};

    static void Describe(TypeBuilder<CheatSetProgressRequest> type);
};

// The records of actions that the server no longer answers; older clients and tools still name them.

struct LevelUpStageRequest : Object {
    int32_t levelUpAmount = 0;

    static void Describe(TypeBuilder<LevelUpStageRequest> type);
};

// RESET_PROGRESS is answered with a plain Result, not with this type.
struct ResetProgressResult : Result {
    static void Describe(TypeBuilder<ResetProgressResult> type);
};

struct GetUnlockedFeaturesResult : Result {
    FeatureFlags UnlockedFeatures{};

    static void Describe(TypeBuilder<GetUnlockedFeaturesResult> type);
};

struct GetLevelStatsResult : Result {
    LevelInfo info{};

    static void Describe(TypeBuilder<GetLevelStatsResult> type);
};

struct GetUpgradeInfoResult : Result {
    UpgradePath upgradePathInfo{};

    static void Describe(TypeBuilder<GetUpgradeInfoResult> type);
};

struct GetBattleStatsResult : Result {
    BattleStats battleStats{};

    static void Describe(TypeBuilder<GetBattleStatsResult> type);
};

struct GetChapterProgressResult : Result {
    ChapterProgress BaseProgress{};
    ChapterProgress HellProgress{};

    static void Describe(TypeBuilder<GetChapterProgressResult> type);
};

struct GetStageInfoResult : Result {
    // These limits are 64 bits wide, while the progress fields they bound have 32, so mind the
    // narrowing when one is assigned to the other.
    int64_t maxStageNumber = 0;
    int64_t maxChapterNumber = 0;

    static void Describe(TypeBuilder<GetStageInfoResult> type);
};

struct LevelUpStageResult : Result {
    int32_t stageUnlocked = 0;
    int32_t chapterUnlocked = 0;

    static void Describe(TypeBuilder<LevelUpStageResult> type);
};

// Gives the new level, the stats that follow from it and the cost together, so that a client could
// update all three from one answer.
struct LevelUpGraveResult : Result {
    int32_t graveLevel = 0;
    BattleStats battleStats{};
    Transactions transactionCost{};

    static void Describe(TypeBuilder<LevelUpGraveResult> type);
};

struct LevelUpTombResult : Result {
    int32_t tombLevel = 0;
    BattleStats battleStats{};
    Transactions transactionCost{};

    static void Describe(TypeBuilder<LevelUpTombResult> type);
};

namespace PlayerProfileServiceConstants {
// Shared by all actions below; an action is told apart by its number within the service.
inline constexpr uint8_t SERVICE_ID = 33;
// The template arguments are the request and the result, with void for an action that sends no
// request. The numbers are the protocol between client and server, so an existing one must not be
// changed or given to another action. Both blocks of this namespace draw on one numbering, so a
// new action must avoid the numbers of the unanswered ones as well. From 1 to 27 only 18 and 19 do
// not appear.
inline constexpr ServiceAction<void, GetLevelDefinitionResult> GET_LEVEL_DEFINITION{SERVICE_ID, 1};
inline constexpr ServiceAction<GetDistributedRewardRequest, GetDistributedRewardResult> GET_DISTRIBUTED_REWARD{
    SERVICE_ID, 2};
inline constexpr ServiceAction<AddXpRequest, AddXpResult> ADD_XP{SERVICE_ID, 10};
inline constexpr ServiceAction<void, CheckLevelUpsResult> CHECK_LEVELUPS{SERVICE_ID, 11};
inline constexpr ServiceAction<void, Result> CLEAR_LEVELUPS{SERVICE_ID, 12};
inline constexpr ServiceAction<UnlockFeatureRequest, UnlockFeatureResult> UNLOCK_FEATURE{SERVICE_ID, 14};
inline constexpr ServiceAction<LevelUpStageModeRequest, LevelUpStageModeResult> LEVEL_UP_STAGE_MODE{SERVICE_ID, 15};
inline constexpr ServiceAction<void, LoadPlayerDataResult> LOAD_DATA{SERVICE_ID, 17};
inline constexpr ServiceAction<void, UserExistenceResult> CHECK_USER_EXISTENCE{SERVICE_ID, 20};
inline constexpr ServiceAction<AddUserRequest, Result> CREATE_USER_FROM_DATA{SERVICE_ID, 21};
inline constexpr ServiceAction<SetAccountFlagsRequest, GetAccountFlagsResult> SET_ACCOUNT_FLAGS{SERVICE_ID, 23};
inline constexpr ServiceAction<void, Result> RESET_PROGRESS{SERVICE_ID, 24};
inline constexpr ServiceAction<ConvertAndCleanLevelUpsRequest, ConvertAndCleanLevelUpsResult>
    CONVERT_AND_CLEAN_LEVEL_UPS{SERVICE_ID, 25};
inline constexpr ServiceAction<CheatCurrencyRequest, CheatCurrencyResult> CHEAT_CURRENCY{SERVICE_ID, 26};
inline constexpr ServiceAction<CheatSetProgressRequest, LevelUpStageModeResult> CHEAT_SET_PROGRESS{SERVICE_ID, 27};

// The client can send these, but the in-process server has no such actions: they are answered with the error of an
// unknown action. The level, upgrade, battle and chapter figures reach the client with the profile's load instead.
inline constexpr ServiceAction<void, GetUnlockedFeaturesResult> GET_UNLOCKED_FEATURES{SERVICE_ID, 3};
inline constexpr ServiceAction<void, LevelUpGraveResult> LEVEL_UP_GRAVE{SERVICE_ID, 4};
inline constexpr ServiceAction<void, LevelUpTombResult> LEVEL_UP_TOMB{SERVICE_ID, 5};
inline constexpr ServiceAction<LevelUpStageRequest, LevelUpStageResult> LEVEL_UP_STAGE{SERVICE_ID, 6};
inline constexpr ServiceAction<void, GetLevelStatsResult> GET_LEVEL_STATS{SERVICE_ID, 7};
inline constexpr ServiceAction<void, GetUpgradeInfoResult> GET_UPGRADE_STATS{SERVICE_ID, 8};
inline constexpr ServiceAction<void, GetBattleStatsResult> GET_BATTLE_STATS{SERVICE_ID, 9};
inline constexpr ServiceAction<void, GetStageInfoResult> GET_STAGE_INFO{SERVICE_ID, 13};
inline constexpr ServiceAction<void, GetChapterProgressResult> GET_CHAPTER_PROGRESS{SERVICE_ID, 16};
inline constexpr ServiceAction<void, GetAccountFlagsResult> GET_ACCOUNT_FLAGS{SERVICE_ID, 22};
}  // namespace PlayerProfileServiceConstants

// Must have run before these messages are looked up in the type registry.
void RegisterPlayerProfileMessages();

}  // namespace Tarnwick
