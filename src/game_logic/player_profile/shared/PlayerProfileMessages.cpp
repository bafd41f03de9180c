/*
 * Describes and registers the messages that the player profile service exchanges with its clients.
 * Each Describe lists the fields that its message adds, and the results also name Result as their
 * base, while requests and context data list their own fields alone. RegisterPlayerProfileMessages
 * then registers all the described types in one call. A new message therefore needs three matching
 * edits: its struct, its Describe and its place in that list.
 */
#include "game_logic/player_profile/shared/PlayerProfileMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// IContextData is not named as a base here, unlike Result in the answers below. The level figures
// and the pending levels are described together because they travel as one change of the profile.
void LevelInfoContextData::Describe(TypeBuilder<LevelInfoContextData> type) {
    type.Fields(FIELD(levelInfo), FIELD(levelsToAdd));
}

// Both fields are needed to read the change, since the same flags mean different things under
// different modes.
void AccountFlagsContextData::Describe(TypeBuilder<AccountFlagsContextData> type) {
    type.Fields(FIELD(EntityAccountFlags), FIELD(Mode));
}

void GetLevelDefinitionResult::Describe(TypeBuilder<GetLevelDefinitionResult> type) {
    type.Base<Result>().Fields(FIELD(tableDefinitions));
}

void GetDistributedRewardRequest::Describe(TypeBuilder<GetDistributedRewardRequest> type) {
    type.Fields(FIELD(rewardTables));
}

// The reward is held by reference, so an answer that failed may leave it null.
void GetDistributedRewardResult::Describe(TypeBuilder<GetDistributedRewardResult> type) {
    type.Base<Result>().Fields(FIELD(reward));
}

void AddXpRequest::Describe(TypeBuilder<AddXpRequest> type) {
    type.Fields(FIELD(xpAmount));
}

void AddXpResult::Describe(TypeBuilder<AddXpResult> type) {
    type.Base<Result>().Fields(FIELD(newLevelInfo));
}

void CheckLevelUpsResult::Describe(TypeBuilder<CheckLevelUpsResult> type) {
    type.Base<Result>().Fields(FIELD(levelups));
}

void UnlockFeatureRequest::Describe(TypeBuilder<UnlockFeatureRequest> type) {
    type.Fields(FIELD(features));
}

void UnlockFeatureResult::Describe(TypeBuilder<UnlockFeatureResult> type) {
    type.Base<Result>().Fields(FIELD(UnlockedFeatures));
}

// Only the mode is sent. The client names no target stage, so the new position comes back from the
// server in the Progress of the result.
void LevelUpStageModeRequest::Describe(TypeBuilder<LevelUpStageModeRequest> type) {
    type.Fields(FIELD(mode));
}

void LevelUpStageModeResult::Describe(TypeBuilder<LevelUpStageModeResult> type) {
    type.Base<Result>().Fields(FIELD(Progress));
}

void LoadPlayerDataResult::Describe(TypeBuilder<LoadPlayerDataResult> type) {
    type.Base<Result>().Fields(FIELD(playerGlobalData));
}

void UserExistenceResult::Describe(TypeBuilder<UserExistenceResult> type) {
    type.Base<Result>().Fields(FIELD(userExist));
}

void AddUserRequest::Describe(TypeBuilder<AddUserRequest> type) {
    type.Fields(FIELD(tmpUserData));
}

// Only these two fields travel; the request has no AccountFlagSetMode.
void SetAccountFlagsRequest::Describe(TypeBuilder<SetAccountFlagsRequest> type) {
    type.Fields(FIELD(Flags), FIELD(IsFlagDelete));
}

void GetAccountFlagsResult::Describe(TypeBuilder<GetAccountFlagsResult> type) {
    type.Base<Result>().Fields(FIELD(Flags));
}

// Both lists are only what the client expects, so neither decides what is granted.
void ConvertAndCleanLevelUpsRequest::Describe(TypeBuilder<ConvertAndCleanLevelUpsRequest> type) {
    type.Fields(FIELD(RewardTables), FIELD(Features));
}

void ConvertAndCleanLevelUpsResult::Describe(TypeBuilder<ConvertAndCleanLevelUpsResult> type) {
    type.Base<Result>().Fields(FIELD(UnlockedFeatures), FIELD(Reward));
}

void CheatCurrencyRequest::Describe(TypeBuilder<CheatCurrencyRequest> type) {
    type.Fields(FIELD(CurrencyDefinitionId), FIELD(CurrencyAmount));
}

void CheatCurrencyResult::Describe(TypeBuilder<CheatCurrencyResult> type) {
    type.Base<Result>().Fields(FIELD(transaction));
}

void LevelUpStageRequest::Describe(TypeBuilder<LevelUpStageRequest> type) {
    type.Fields(FIELD(levelUpAmount));
}

// Adds no field of its own, but still names the base so that the fields of Result are part of its
// description.
void ResetProgressResult::Describe(TypeBuilder<ResetProgressResult> type) {
    type.Base<Result>();
}

void GetUnlockedFeaturesResult::Describe(TypeBuilder<GetUnlockedFeaturesResult> type) {
    type.Base<Result>().Fields(FIELD(UnlockedFeatures));
}

void GetLevelStatsResult::Describe(TypeBuilder<GetLevelStatsResult> type) {
    type.Base<Result>().Fields(FIELD(info));
}

void GetUpgradeInfoResult::Describe(TypeBuilder<GetUpgradeInfoResult> type) {
    type.Base<Result>().Fields(FIELD(upgradePathInfo));
}

void GetBattleStatsResult::Describe(TypeBuilder<GetBattleStatsResult> type) {
    type.Base<Result>().Fields(FIELD(battleStats));
}

// Two records of the same type, told apart by field name and also by the mode that each one
// carries.
void GetChapterProgressResult::Describe(TypeBuilder<GetChapterProgressResult> type) {
    type.Base<Result>().Fields(FIELD(BaseProgress), FIELD(HellProgress));
}

void GetStageInfoResult::Describe(TypeBuilder<GetStageInfoResult> type) {
    type.Base<Result>().Fields(FIELD(maxStageNumber), FIELD(maxChapterNumber));
}

// Gives stage and chapter as plain numbers without a mode, unlike LevelUpStageModeResult, which
// carries a whole ChapterProgress.
void LevelUpStageResult::Describe(TypeBuilder<LevelUpStageResult> type) {
    type.Base<Result>().Fields(FIELD(stageUnlocked), FIELD(chapterUnlocked));
}

void LevelUpGraveResult::Describe(TypeBuilder<LevelUpGraveResult> type) {
    type.Base<Result>().Fields(FIELD(graveLevel), FIELD(battleStats), FIELD(transactionCost));
}

// Carries a whole ChapterProgress, so mode, chapter and stage arrive together and can be checked
// against each other.
void CheatSetProgressRequest::Describe(TypeBuilder<CheatSetProgressRequest> type) {
    type.Fields(FIELD(Progress));
}

void LevelUpTombResult::Describe(TypeBuilder<LevelUpTombResult> type) {
    type.Base<Result>().Fields(FIELD(tombLevel), FIELD(battleStats), FIELD(transactionCost));
}

// Holds the messages of retired actions too, since older clients and tools still name them.
// Dropping one from the list would take away its registration even though its struct and Describe
// remain.
void RegisterPlayerProfileMessages() {
    RegisterTypes<LevelInfoContextData, AccountFlagsContextData, GetLevelDefinitionResult, GetDistributedRewardRequest,
                  GetDistributedRewardResult, AddXpRequest, AddXpResult, CheckLevelUpsResult, UnlockFeatureRequest,
                  UnlockFeatureResult, LevelUpStageModeRequest, LevelUpStageModeResult, LoadPlayerDataResult,
                  UserExistenceResult, AddUserRequest, SetAccountFlagsRequest, GetAccountFlagsResult,
                  ConvertAndCleanLevelUpsRequest, ConvertAndCleanLevelUpsResult, CheatCurrencyRequest,
                  CheatCurrencyResult, CheatSetProgressRequest, LevelUpStageRequest, ResetProgressResult,
                  GetUnlockedFeaturesResult, GetLevelStatsResult, GetUpgradeInfoResult, GetBattleStatsResult,
                  GetChapterProgressResult, GetStageInfoResult, LevelUpStageResult, LevelUpGraveResult,
                  LevelUpTombResult>();
}

}  // namespace Tarnwick
