// Timed events: a window of dates, a requirement, and a dungeon with its rare enemies.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct BattlePassDefinition;

using IBattlePassDefinition = BattlePassDefinition;

struct InfoDefinition;

using IInfoDefinition = InfoDefinition;

struct IEventSpawnConfiguration : SerializableObject {
    static void Describe(TypeBuilder<IEventSpawnConfiguration> type);
};

struct ILiveOpsEventSettings : SerializableObject {
    static void Describe(TypeBuilder<ILiveOpsEventSettings> type);
};

struct ILiveOpsEventData : SerializableObject {
    static void Describe(TypeBuilder<ILiveOpsEventData> type);
};

struct EventEnemyRareSpawn : IEventSpawnConfiguration {
    Selection<IEnemyDefinition> Enemy;
    float StageChance = 0;  // Drawn at the start of each regular wave.
    int32_t MaxPerStage = 0;
    std::string TrackingIndicatorPrefabKey;

    static void Describe(TypeBuilder<EventEnemyRareSpawn> type);
};

struct EventSingleDungeonSettings : ILiveOpsEventSettings {
    Selection<IInfoDefinition> InfoButton;
    Selection<IChapterDefinition> Chapter;
    Selection<IStageDefinition> Stage;
    Selection<IPlayerWeaponDefinition> PlayerWeaponModelOverride;  // Empty leaves the player's own.
    Selection<ISkinDefinition> SkinOverride;                       // Likewise.
    std::vector<Ref<IEventSpawnConfiguration>> RareEnemies;        // They appear in every battle while the event runs.
    Selection<IBattlePassDefinition> EventBattlePass;
    Selection<ICurrencyDefinition> DungeonKeyCurrency;
    Selection<IAdActivityDefinition> AdKeyActivity;  // Offered when the player cannot pay for the stage.
    Selection<ICurrencyDefinition> ChestCurrency;
    Selection<IRewardTableDefinition> ChestRewardTable;
    Selection<IStoreItemDefinition> ChestStoreItem;
    Selection<IStoreItemDefinition> PlayStoreItem;  // Offered when no advertisement is left either.

    static void Describe(TypeBuilder<EventSingleDungeonSettings> type);
};

struct LiveOpsEventDefinition : VersionContentDefinition {
    std::string DisplayName;
    std::string Description;
    DateTime StartDate{};  // In UTC; neither instant belongs to the event.
    DateTime EndDate{};
    Ref<IRequirement> UnlockRequirement;
    Ref<ILiveOpsEventSettings> Settings;
    /// Years from one running of the event to the next, on the same dates; 0 runs it once.
    int32_t RepeatEveryYears = 0;

    /// The running that `now` falls in, else the latest that has begun, else the first.
    std::pair<DateTime, DateTime> RunningAt(DateTime now) const;
    /// Whether a running holds `now`, strictly inside its dates. The requirement is the reader's to check: the client's
    /// checker and the server's each read it on their own records.
    bool IsRunningAt(DateTime now) const;

    static void Describe(TypeBuilder<LiveOpsEventDefinition> type);
};

using ILiveOpsEventDefinition = LiveOpsEventDefinition;

/// An event that a player has joined.
struct LiveOpsEvent : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<ILiveOpsEventDefinition> Definition;
    DateTime EventJoinTime{};
    Ref<ILiveOpsEventData> Data;

    static void Describe(TypeBuilder<LiveOpsEvent> type);
};

using ILiveOpsEvent = LiveOpsEvent;

void RegisterLiveOpsEvents();

}  // namespace Tarnwick
