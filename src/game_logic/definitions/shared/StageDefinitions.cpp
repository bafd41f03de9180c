/*
 * Describes chapters, their progression and their stages as version content, so that the runtime's
 * type system knows their fields. A progression lists chapters, a chapter lists stages, and a
 * stage gathers its enemies, presets, start conditions and rewards.
 */
#include "game_logic/definitions/shared/StageDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ChapterProgressionDefinition::Describe(TypeBuilder<ChapterProgressionDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Chapters));
}

void ChapterDefinition::Describe(TypeBuilder<ChapterDefinition> type) {
    // The tags mark which fields hold a key and of what sort: DisplayName leads to a text,
    // Environment and Playlist to assets. The key itself is not meant for display.
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Environment).With(HoldsAssetKey{}),
        FIELD(Playlist).With(HoldsAssetKey{}), FIELD(ChapterOrder), FIELD(TestingChapter), FIELD(StageImage),
        FIELD(EnemyImages), FIELD(StageDefinitions));
}

void StageDefinition::Describe(TypeBuilder<StageDefinition> type) {
    // Of all these fields only DisplayName carries a key tag.
    type.Base<VersionContentDefinition>().Fields(
        FIELD(DisplayName).With(HoldsTextKey{}), FIELD(StageOrder), FIELD(EnemySetup), FIELD(GoldRushOnEnd),
        FIELD(GoldRushScalingByEnemySetup), FIELD(OptionalGoldRushSetup), FIELD(DestructiblePresets),
        FIELD(ObjectivePresets), FIELD(BattleStartNarrativeSequence), FIELD(BattleStartNarrativeSequenceRequirement),
        FIELD(Configuration), FIELD(AbilitiesAfterLimit), FIELD(StartingPosition), FIELD(StartingRotation),
        FIELD(StartCost), FIELD(WaveReward), FIELD(WinReward), FIELD(FirstWinReward), FIELD(LossReward),
        FIELD(SpecialRewards), FIELD(GoldDropSettings), FIELD(GoldCapPerWave), FIELD(TestingLevel));
}

void RegisterStageDefinitions() {
    // Uses RegisterDefinitions and not RegisterTypes, as these three derive from
    // VersionContentDefinition.
    RegisterDefinitions<ChapterProgressionDefinition, ChapterDefinition, StageDefinition>();
}

}  // namespace Tarnwick
