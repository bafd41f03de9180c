// What a screen hands the battle screen when it starts a battle. The battle screen completes what is missing before it
// builds the battle from it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct ActiveStage;
struct ElementalDungeonModel;
struct GameOverEvent;
struct IEventSpawnConfiguration;

struct BattleLaunchParameters : Object {
    bool IsTutorialStage = false;
    Ref<IChapterDefinition> ChapterDefinition;
    int32_t StageOrder = 0;
    Ref<IStageDefinition> StageDefinition;
    Ref<IPlayerDefinition> Player;
    Ref<IPlayerWeaponDefinition> PlayerWeapon;
    Ref<ISkinDefinition> SkinDefinition;
    /// None until the battle screen fills it.
    std::optional<std::vector<Ref<IAbilityTreeDefinition>>> Abilities;
    ProgressMode Mode{};
    /// By grave-bonus id.
    OrderedMap<int64_t, UpgradeValueData> GraveBonusDefinitions;
    Ref<Tarnwick::ElementalDungeonModel> ElementalDungeonModel;
    /// Attack and health, in place of the stage's own.
    std::optional<std::pair<float, float>> GlobalStatMultiplierOverride;
    std::vector<Ref<IEventSpawnConfiguration>> EventEnemies;
    /// Takes the place of the whole game-over sequence: no stage result is sent.
    std::function<void(const Ref<GameOverEvent>&)> GameOverHandler;
    std::optional<float> GoldMultiplier;
    /// The unfinished run that is resumed; the stage service's own when none.
    Ref<Tarnwick::ActiveStage> ActiveStage;
};

}  // namespace Tarnwick
