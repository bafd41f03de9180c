// The actions of the elemental dungeon service.
#pragma once

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"

namespace Tarnwick {

struct UseDungeonAttemptRequest : Object {
    int64_t ElementalDungeonDefinitionId = 0;

    static void Describe(TypeBuilder<UseDungeonAttemptRequest> type);
};

// Names only the dungeon. The price is not part of the request; what was taken comes back in
// BuyDungeonsAttemptResult.
struct BuyDungeonAttemptRequest : Object {
    int64_t ElementalDungeonDefinitionId = 0;

    static void Describe(TypeBuilder<BuyDungeonAttemptRequest> type);
};

struct LevelUpDungeonStageRequest : Object {
    // Lacks the prefix that the other requests use. Its FIELD entry in Describe repeats the name,
    // so the two have to change together.
    int64_t DungeonDefinitionId = 0;
    int32_t LevelUpAmount = 0;  // The client sends 1.

    static void Describe(TypeBuilder<LevelUpDungeonStageRequest> type);
};

struct UnlockDungeonRequest : Object {
    int64_t ElementalDungeonDefinitionId = 0;

    static void Describe(TypeBuilder<UnlockDungeonRequest> type);
};

// Answers both LOAD_DUNGEONS and CHEAT_UNLOCK_ALL_DUNGEONS, so a change to it touches both
// actions.
struct LoadElementalDungeonsResult : Result {
    std::vector<Ref<IElementalDungeonProgress>> ElementalDungeonProgresses;

    static void Describe(TypeBuilder<LoadElementalDungeonsResult> type);
};

struct BuyDungeonsAttemptResult : Result {
    int32_t NewAttemptCount = 0;
    Transactions CurrencyCost;  // What was taken.

    static void Describe(TypeBuilder<BuyDungeonsAttemptResult> type);
};

struct LevelUpDungeonStageResult : Result {
    int32_t StageUnlocked = 0;
    int32_t ChapterUnlocked = 0;

    static void Describe(TypeBuilder<LevelUpDungeonStageResult> type);
};

struct UnlockDungeonResult : Result {
    Transactions CurrencyCost;

    static void Describe(TypeBuilder<UnlockDungeonResult> type);
};

namespace ElementalDungeonsServiceConstants {
inline constexpr uint8_t SERVICE_ID = 41;
// The second number tells the actions of this service apart, so each needs its own. Void stands
// where an action carries no request.
inline constexpr ServiceAction<void, LoadElementalDungeonsResult> LOAD_DUNGEONS{SERVICE_ID, 1};
// The answer is a plain Result without the attempts that are left, unlike BUY_ATTEMPT, which
// reports a new count.
inline constexpr ServiceAction<UseDungeonAttemptRequest, Result> USE_ATTEMPT{SERVICE_ID, 2};
inline constexpr ServiceAction<BuyDungeonAttemptRequest, BuyDungeonsAttemptResult> BUY_ATTEMPT{SERVICE_ID, 3};
inline constexpr ServiceAction<LevelUpDungeonStageRequest, LevelUpDungeonStageResult> PROGRESS_DUNGEON{SERVICE_ID, 4};
inline constexpr ServiceAction<UnlockDungeonRequest, UnlockDungeonResult> UNLOCK_DUNGEON{SERVICE_ID, 5};
inline constexpr ServiceAction<void, LoadElementalDungeonsResult> CHEAT_UNLOCK_ALL_DUNGEONS{SERVICE_ID, 6};
}  // namespace ElementalDungeonsServiceConstants

void RegisterElementalDungeonMessages();

}  // namespace Tarnwick
