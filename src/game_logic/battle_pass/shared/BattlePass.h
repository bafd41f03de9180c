// The season passes: the player's record of a pass, and the definition that the data gives it. One record serves a
// player and a kind of pass for good; each run of the pass re-arms it on the definition of that run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class BattlePassType : int32_t { BattlePass = 0, LiveOpsEvent = 1 };
ENUM_NAMES(BattlePassType, BattlePass, LiveOpsEvent);

enum class BattlePassStatus : int32_t {
    Active = 0,
    Inactive = 1,  // No run: fresh, or ended without a successor.
    Downtime = 2,  // The last stretch of a run; still open to claims and purchases.
    Expired = 3    // Past its end; the next update starts the next run or clears it.
};
ENUM_NAMES(BattlePassStatus, Active, Inactive, Downtime, Expired);

struct BattlePassStage {
    int32_t DefinitionSlotIndex = 0;
    bool ClaimedFree = false;
    bool ClaimedAdvanced = false;
    bool ClaimedPremium = false;

    /// What the player is shown, from 1; not stored.
    int32_t Level() const { return DefinitionSlotIndex + 1; }

    static void Describe(TypeBuilder<BattlePassStage> type);
};

struct BattlePassDefinition;
using IBattlePassDefinition = BattlePassDefinition;

struct BattlePass : SerializableObjectWithId {
    int64_t UserId = 0;
    bool IsAdvancedPassActive = false;  // Of the current run only.
    bool IsPremiumPassActive = false;
    Selection<IBattlePassDefinition> DefinitionId;
    std::vector<BattlePassStage> Stages;  // One for each stage of the definition, in its order.
    DateTime StartingDate{};              // UTC; the end is computed, never stored.
    BattlePassStatus Status = BattlePassStatus::Active;
    int32_t LastRewardClaimedCount = 0;                 // Claims of the last stage in this run.
    std::vector<int64_t> OneTimeBattlePassDefinitions;  // Ids already run once; never emptied.

    static void Describe(TypeBuilder<BattlePass> type);
};

using IBattlePass = BattlePass;

struct BattlePassStageReward {
    bool HasVideo = false;           // A rewarded video may double it.
    bool IsSelectionReward = false;  // The table of the data that the selection names, not the one written here.
    Selection<IRewardTableDefinition> SelectionRewardDefinition;
    Ref<RewardTableDefinition> RewardDefinition = Make<RewardTableDefinition>();

    static void Describe(TypeBuilder<BattlePassStageReward> type);
};

struct BattlePassStageDefinition {
    int32_t RequiredBattlePassPoints = 1;                                              // On top of all earlier stages.
    Ref<CurrencyTransactionDefinition> Price = Make<CurrencyTransactionDefinition>();  // Of the whole stage.
    BattlePassStageReward FreeReward{};
    BattlePassStageReward AdvancedReward{};
    BattlePassStageReward PremiumReward{};

    static void Describe(TypeBuilder<BattlePassStageDefinition> type);
};

/// Both kinds of pass share the table; only `Type` tells them apart.
struct BattlePassDefinition : VersionContentDefinition {
    std::string DisplayName;             // A text key.
    bool IsRepeatingEveryMonth = false;  // Each run is one calendar month.
    BattlePassType Type = BattlePassType::BattlePass;
    Asset3DKeyDefinition Asset3DKey;
    Asset2DKeyDefinition Asset2DKey;
    int32_t SeasonNumber = 0;
    bool IsLastRewardClaimableMultipleTimes = false;  // Each claim asks for the last stage's points once more.
    Selection<ICurrencyDefinition> PremiumBattlePassCurrencyDefinition;  // 1 advanced, 2 premium, 3 both.
    Selection<ICurrencyDefinition> PointsCurrencyDefinition;
    Ref<IRequirement> Requirement;  // When the definition may start a run.
    TimeSpan DownTime{};            // The last stretch; a run that is not monthly lasts this much longer.
    TimeSpan Duration{};
    int64_t AdvancedStoreItemDefinitionId = 0;
    int64_t PremiumStoreItemDefinitionId = 0;
    int64_t DoubleStoreItemDefinitionId = 0;
    std::vector<BattlePassStageDefinition> StageDefinitions;

    static void Describe(TypeBuilder<BattlePassDefinition> type);
};

/// The client's pairing of a record with its definition.
struct BattlePassModel : Object {
    Ref<IBattlePass> BattlePass;
    Ref<IBattlePassDefinition> Definition;
};

void RegisterBattlePassRecords();

}  // namespace Tarnwick
