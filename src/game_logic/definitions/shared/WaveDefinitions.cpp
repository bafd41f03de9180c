/*
 * Describes the waves of a stage to the type system and answers questions about them. Shared
 * settings are described once on the base classes, and each kind of wave adds its own. ToWaveType
 * turns the class of a wave into an enum value, while the objective helpers build on one another:
 * the description comes from the first objective, which comes from the list of initial ones. Those
 * helpers need the version content, because a wave holds only selections of objectives and not the
 * objectives themselves.
 */
#include "game_logic/definitions/shared/WaveDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

// Duration and the discriminator sit here because pauses and minigames share them too, though they
// spawn nothing.
void AStageWaveDefinition::Describe(TypeBuilder<AStageWaveDefinition> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind).Fields(FIELD(Duration));
}

// Regular waves use exactly these fields and therefore have no Describe of their own.
void ISpawningWave::Describe(TypeBuilder<ISpawningWave> type) {
    type.Base<AStageWaveDefinition>().Fields(FIELD(SpawnSpeed), FIELD(MinEnemies), FIELD(Enemies), FIELD(EliteEnemies),
                                             FIELD(Announcements));
}

void BossWaveDefinition::Describe(TypeBuilder<BossWaveDefinition> type) {
    type.Base<ISpawningWave>().Fields(FIELD(Boss));
}

void GoldRushWaveDefinition::Describe(TypeBuilder<GoldRushWaveDefinition> type) {
    type.Base<ISpawningWave>().Fields(FIELD(AllowedDrops));
}

void KillAllWaveDefinition::Describe(TypeBuilder<KillAllWaveDefinition> type) {
    type.Base<ISpawningWave>().Fields(FIELD(KillAmount));
}

void HeistWaveDefinition::Describe(TypeBuilder<HeistWaveDefinition> type) {
    type.Base<ISpawningWave>().Fields(FIELD(NumberOfSafes), FIELD(SafeDefinition), FIELD(SafeHealthMultiplier));
}

void ObjectiveWaveDefinition::Describe(TypeBuilder<ObjectiveWaveDefinition> type) {
    type.Base<ISpawningWave>().Fields(FIELD(SpawnObjectiveAction), FIELD(TriggerAction), FIELD(IsTimeLimited),
                                      FIELD(GuardianEnemies));
}

void MinigameWaveDefinition::Describe(TypeBuilder<MinigameWaveDefinition> type) {
    type.Base<AStageWaveDefinition>().Fields(FIELD(MinigameId));
}

void StageMinigameWaveDefinition::Describe(TypeBuilder<StageMinigameWaveDefinition> type) {
    type.Base<AStageWaveDefinition>().Fields(FIELD(InitialLevel), FIELD(InitialEvolutionsCount),
                                             FIELD(InitialPassivesCount));
}

void EnemyWave::Describe(TypeBuilder<EnemyWave> type) {
    type.Fields(FIELD(Time), FIELD(SpawnSpeed), FIELD(MinEnemies), FIELD(Boss), FIELD(Enemies));
}

// The defaults repeat the initial values in the header, such as 35, 6 and 300, so a change to one
// has to be made in both places.
void StageEnemiesDefinition::Describe(TypeBuilder<StageEnemiesDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(SpawnDistance).Default(35), FIELD(MinSpawnDistance).Default(6), FIELD(MaxEnemies).Default(300),
        FIELD(GlobalAttackScalingMultiplier).Default(1), FIELD(GlobalHealthScalingMultiplier).Default(1),
        FIELD(StagePowerLevelOverride), FIELD(Endless), FIELD(EndlessAttackScale).Default(1),
        FIELD(EndlessHealthScale).Default(1), FIELD(EndlessSpawnSpeedMultiplier).Default(1), FIELD(StageWaves));
}

// None of the eight classes tested derives from another, so at most one test matches and their
// order does not matter. A new kind of wave needs a test here, or it ends in the throw.
EnemyWaveType EnemyWaveTypeExtension::ToWaveType(const Ref<IStageWave>& stageWave) {
    if (Is<BossWaveDefinition>(stageWave)) return EnemyWaveType::Boss;
    if (Is<RegularWaveDefinition>(stageWave)) return EnemyWaveType::Regular;
    if (Is<WaveDefinitionPause>(stageWave)) return EnemyWaveType::Pause;
    if (Is<GoldRushWaveDefinition>(stageWave)) return EnemyWaveType::GoldRush;
    if (Is<KillAllWaveDefinition>(stageWave)) return EnemyWaveType::KillAll;
    if (Is<HeistWaveDefinition>(stageWave)) return EnemyWaveType::Heist;
    if (Is<ObjectiveWaveDefinition>(stageWave)) return EnemyWaveType::Objective;
    if (Is<MinigameWaveDefinition>(stageWave)) return EnemyWaveType::Minigame;
    throw ArgumentOutOfRangeException("stageWave");
}

namespace ObjectiveWaveDefinitionExtensions {

// Results keep the order of the actions but not their positions, since skipped actions leave no
// gap. If the first action spawns nothing and the second lists objectives A and B, the result is
// just A.
std::vector<Ref<IObjectiveDefinition>> GetInitialObjectives(const ObjectiveWaveDefinition& wave,
                                                            IVersionContent& content) {
    std::vector<Ref<IObjectiveDefinition>> objectives;
    for (const auto& action : wave.SpawnObjectiveAction) {
        const auto spawn = As<TriggerSpawnObjective>(action);
        // Other kinds of action are legitimate in this list and are passed over. The check for an
        // empty list must come before front(), which is undefined on an empty vector.
        if (!spawn || spawn->Objectives.empty()) continue;
        // If the front objective does not resolve, the action adds nothing; its later objectives
        // are not tried in its place.
        if (auto objective = content.Find(spawn->Objectives.front().Objective)) objectives.push_back(objective);
    }
    return objectives;
}

// This is the first objective that resolves, which may belong to a later action than the first.
// The result is null when there is none, so callers have to check it.
Ref<IObjectiveDefinition> GetFirstObjectiveDefinition(const ObjectiveWaveDefinition& wave, IVersionContent& content) {
    const auto objectives = GetInitialObjectives(wave, content);
    return objectives.empty() ? nullptr : objectives.front();
}

std::string GetDescription(const ObjectiveWaveDefinition& wave, IVersionContent& content) {
    const auto objective = GetFirstObjectiveDefinition(wave, content);
    // Also returns empty when the objective has no description key, so that an empty key is never
    // sent to be localized.
    if (!objective || objective->WaveDescription.empty()) return {};
    return LocalizationExtensions::ToLocalized(objective->WaveDescription);
}

}  // namespace ObjectiveWaveDefinitionExtensions

// StageEnemiesDefinition is version content that selections refer to, so it is registered as a
// definition; the waves live inside it and are registered as plain types. The shared wave bases
// are not listed.
void RegisterWaveDefinitions() {
    RegisterDefinitions<StageEnemiesDefinition>();
    RegisterTypes<RegularWaveDefinition, BossWaveDefinition, GoldRushWaveDefinition, WaveDefinitionPause,
                  KillAllWaveDefinition, HeistWaveDefinition, ObjectiveWaveDefinition, MinigameWaveDefinition,
                  StageMinigameWaveDefinition>();
}

}  // namespace Tarnwick
