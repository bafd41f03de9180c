/*
 * Describes the timed events for the type system and decides whether an event is running. A
 * definition holds its settings, and those hold their rare enemies, through references to base
 * types, so the bases are described as polymorphic and the concrete types are registered at the
 * end.
 */
#include "game_logic/live_ops/shared/LiveOpsEvents.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/requirements/shared/Requirements.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void IEventSpawnConfiguration::Describe(TypeBuilder<IEventSpawnConfiguration> type) {
    // RareEnemies holds references to this base, so the data must name the concrete type for an
    // EventEnemyRareSpawn to be read back as one.
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void ILiveOpsEventSettings::Describe(TypeBuilder<ILiveOpsEventSettings> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void ILiveOpsEventData::Describe(TypeBuilder<ILiveOpsEventData> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void EventEnemyRareSpawn::Describe(TypeBuilder<EventEnemyRareSpawn> type) {
    type.Base<IEventSpawnConfiguration>().Fields(FIELD(Enemy), FIELD(StageChance), FIELD(MaxPerStage),
                                                 FIELD(TrackingIndicatorPrefabKey));
}

void EventSingleDungeonSettings::Describe(TypeBuilder<EventSingleDungeonSettings> type) {
    type.Base<ILiveOpsEventSettings>().Fields(
        FIELD(InfoButton), FIELD(Chapter), FIELD(Stage), FIELD(PlayerWeaponModelOverride), FIELD(SkinOverride),
        FIELD(RareEnemies), FIELD(EventBattlePass), FIELD(DungeonKeyCurrency), FIELD(AdKeyActivity),
        FIELD(ChestCurrency), FIELD(ChestRewardTable), FIELD(ChestStoreItem), FIELD(PlayStoreItem));
}

void LiveOpsEventDefinition::Describe(TypeBuilder<LiveOpsEventDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Description).With(HoldsTextKey{}), FIELD(StartDate),
        FIELD(EndDate), FIELD(UnlockRequirement), FIELD(Settings), FIELD(RepeatEveryYears));
}

std::pair<DateTime, DateTime> LiveOpsEventDefinition::RunningAt(DateTime now) const {
    return YearlyWindowAt(StartDate, EndDate, RepeatEveryYears, now);
}

bool LiveOpsEventDefinition::IsRunningAt(DateTime now) const {
    // RunningAt returns a window even when none holds the moment, so both ends still need testing.
    // Before the first running the start test fails; after the latest one the end test fails. For
    // a window from 1 June 00:00 to 8 June 00:00, exactly 00:00 on 1 June gives false, and so does
    // 00:00 on 8 June.
    const auto [start, end] = RunningAt(now);
    return start < now && now < end;
}

void LiveOpsEvent::Describe(TypeBuilder<LiveOpsEvent> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Definition), FIELD(EventJoinTime), FIELD(Data));
}

void RegisterLiveOpsEvents() {
    RegisterDefinitions<LiveOpsEventDefinition>();
    RegisterTypes<EventEnemyRareSpawn, EventSingleDungeonSettings, LiveOpsEvent>();
}

}  // namespace Tarnwick
