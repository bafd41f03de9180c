/*
 * Describes the data of battle objectives to the type system and registers it. An objective ties
 * together areas, a condition for completing it and a list of triggers, each of which pairs a
 * state with an action. Actions, shapes and conditions form three separate polymorphic
 * hierarchies, so an objective can combine any of their registered types without a field for each.
 * Small value structs such as spawn entries have no base and are described only as parts of the
 * structs that contain them.
 */
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// Root of the trigger actions. The discriminator has to tell the derived types apart, since a
// trigger stores its action through one base-typed Ref.
void ATriggerAction::Describe(TypeBuilder<ATriggerAction> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void MultipleActions::Describe(TypeBuilder<MultipleActions> type) {
    type.Base<ATriggerAction>().Fields(FIELD(Effects));
}

void TriggerAbilityUp::Describe(TypeBuilder<TriggerAbilityUp> type) {
    type.Base<ATriggerAction>().Fields(FIELD(CommonChance), FIELD(UncommonChance), FIELD(RareChance), FIELD(EpicChance),
                                       FIELD(LegendaryChance));
}

void TriggerAddReactionToEnemies::Describe(TypeBuilder<TriggerAddReactionToEnemies> type) {
    type.Base<ATriggerAction>().Fields(FIELD(ReactionEvent), FIELD(Reaction));
}

void TriggerDrop::Describe(TypeBuilder<TriggerDrop> type) {
    type.Base<ATriggerAction>().Fields(FIELD(Drop), FIELD(DropGoldMin), FIELD(DropGoldMax), FIELD(SingleDrop),
                                       FIELD(LootsplosionDelay));
}

// TagToDelete carries no key mark: it is a plain tag, neither a text key nor an asset key.
void TriggerForgetReactionFromEnemies::Describe(TypeBuilder<TriggerForgetReactionFromEnemies> type) {
    type.Base<ATriggerAction>().Fields(FIELD(ReactionEvent), FIELD(TagToDelete));
}

// Count has no explicit default and starts at 0, so an entry must state how many enemies it wants.
// SpawnDistance 0 is a special value that leaves the placing to the enemy's rank.
void TriggeredEnemySpawn::Describe(TypeBuilder<TriggeredEnemySpawn> type) {
    type.Fields(FIELD(Enemy), FIELD(Count), FIELD(SpawnDistance));
}

void TriggerSpawnEnemy::Describe(TypeBuilder<TriggerSpawnEnemy> type) {
    type.Base<ATriggerAction>().Fields(FIELD(OptionalSpawnStyle), FIELD(Enemies));
}

// Unlike the enemy entry, Count defaults to 1, so naming an objective is enough to ask for one.
void TriggeredObjectiveSpawn::Describe(TypeBuilder<TriggeredObjectiveSpawn> type) {
    type.Fields(FIELD(Objective), FIELD(SpawnTime), FIELD(SpawnType), FIELD(Count).Default(1));
}

void TriggerSpawnObjective::Describe(TypeBuilder<TriggerSpawnObjective> type) {
    type.Base<ATriggerAction>().Fields(FIELD(Objectives));
}

// TriggerParam matters together with OnProgressReached, where it is a percentage: 50 stands for
// half of the progress, not 0.5.
void ObjectiveTrigger::Describe(TypeBuilder<ObjectiveTrigger> type) {
    type.Fields(FIELD(TriggerState), FIELD(TriggerParam), FIELD(Action));
}

void AAreaShape::Describe(TypeBuilder<AAreaShape> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void CircleShape::Describe(TypeBuilder<CircleShape> type) {
    type.Base<AAreaShape>().Fields(FIELD(Radius));
}

void AObjectiveCondition::Describe(TypeBuilder<AObjectiveCondition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void CollectingObjectiveCondition::Describe(TypeBuilder<CollectingObjectiveCondition> type) {
    type.Base<AObjectiveCondition>().Fields(FIELD(Drop), FIELD(RequiredCount), FIELD(TransferAnimationDefinition));
}

// A TimeLimit of 0 means no limit, so it cannot be used to ask for immediate failure.
void ReachObjectiveCondition::Describe(TypeBuilder<ReachObjectiveCondition> type) {
    type.Base<AObjectiveCondition>().Fields(FIELD(TimeLimit));
}

// With Duration 10 and DecayMultiplier 2, a full objective takes 10 seconds to fill and 20 to
// empty. A larger multiplier therefore makes the decay slower.
void TimedObjectiveCondition::Describe(TypeBuilder<TimedObjectiveCondition> type) {
    type.Base<AObjectiveCondition>().Fields(FIELD(Duration), FIELD(DecayMultiplier));
}

// An absent TriggerArea is not the same as a circle of radius 0: absence gives radius 5. Triggers
// is an ordinary list, so its content has to keep to one entry for each state.
void ObjectiveDefinition::Describe(TypeBuilder<ObjectiveDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(AssetPrefab), FIELD(Lifetime), FIELD(TriggerArea), FIELD(ActiveArea), FIELD(Condition), FIELD(Triggers),
        FIELD(DelayAfterCompletion), FIELD(DelayBeforeDespawn), FIELD(SizeTag), FIELD(AssetSpecialObjectPrefab),
        FIELD(AssetSpecialObjectPrefabs), FIELD(HideInHUD), FIELD(WaveDescription).With(HoldsTextKey{}), FIELD(IconKey),
        FIELD(FinishedIconKey));
}

void ObjectiveDropLimit::Describe(TypeBuilder<ObjectiveDropLimit> type) {
    type.Fields(FIELD(Drop), FIELD(MaxAmount));
}

void StageObjective::Describe(TypeBuilder<StageObjective> type) {
    type.Fields(FIELD(Objective), FIELD(SpawnTime));
}

void ObjectiveWaveSettingsDefinition::Describe(TypeBuilder<ObjectiveWaveSettingsDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Triggers));
}

// ObjectiveWaveSettingsDefinition derives from the content base, yet it is registered with the
// plain types because it has no table. The three abstract roots are left out.
void RegisterObjectiveDefinitions() {
    RegisterDefinitions<ObjectiveDefinition>();
    RegisterTypes<MultipleActions, TriggerAbilityUp, TriggerAddReactionToEnemies, TriggerDrop,
                  TriggerForgetReactionFromEnemies, TriggerSpawnEnemy, TriggerSpawnObjective, CircleShape,
                  CollectingObjectiveCondition, ReachObjectiveCondition, TimedObjectiveCondition,
                  ObjectiveWaveSettingsDefinition>();
}

}  // namespace Tarnwick
