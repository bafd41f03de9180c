// Stages, the chapters that group them, and the progressions that order the chapters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct ChapterProgressionDefinition : VersionContentDefinition {
    std::vector<Selection<IChapterDefinition>> Chapters;  // Chapter n is entry n - 1.

    static void Describe(TypeBuilder<ChapterProgressionDefinition> type);
};

struct ChapterDefinition : VersionContentDefinition {
    std::string DisplayName;
    std::string Environment;  // The arena's scene; also the download label of the chapter's assets.
    std::string Playlist;
    int32_t ChapterOrder = 0;     // Counted from 1.
    bool TestingChapter = false;  // Open whatever the player's progress.
    Asset2DKeyDefinition StageImage;
    std::vector<Asset2DKeyDefinition> EnemyImages;
    std::vector<Selection<IStageDefinition>> StageDefinitions;  // Stage n is entry n - 1.

    static void Describe(TypeBuilder<ChapterDefinition> type);
};

struct StageDefinition : VersionContentDefinition {
    std::string DisplayName;
    int32_t StageOrder = 0;  // Sorts the player's records; not the stage's number.
    Selection<IStageEnemiesDefinition> EnemySetup;
    bool GoldRushOnEnd = false;
    bool GoldRushScalingByEnemySetup = false;
    Selection<IStageEnemiesDefinition> OptionalGoldRushSetup;
    AssetKeyDefinition DestructiblePresets;
    AssetKeyDefinition ObjectivePresets;
    AssetKeyDefinition BattleStartNarrativeSequence;
    Ref<IRequirement> BattleStartNarrativeSequenceRequirement;
    Selection<IGlobalBattleDefinition> Configuration;
    std::vector<Selection<IAbilityDefinition>> AbilitiesAfterLimit;  // Offered when no tree has anything left.
    Vector3Serializable StartingPosition{};
    Vector3Serializable StartingRotation{};  // Not consulted.
    std::vector<Ref<CurrencyTransactionDefinition>> StartCost;
    Selection<IRewardTableDefinition> WaveReward;
    Selection<IRewardTableDefinition> WinReward;
    Selection<IRewardTableDefinition> FirstWinReward;
    Selection<IRewardTableDefinition> LossReward;
    std::vector<Selection<IRewardTableDefinition>> SpecialRewards;  // One for each safe; the last repeats.
    DropPoolSettings GoldDropSettings{};
    int32_t GoldCapPerWave = 0;
    bool TestingLevel = false;

    static void Describe(TypeBuilder<StageDefinition> type);
};

void RegisterStageDefinitions();

}  // namespace Tarnwick
