// The client's cache of the player's elemental dungeons, each progress record paired with its definition, and the
// schedule that the dungeon screen counts down by. The screens, the battle launch and the cheat menu call it.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// The cached record itself, so that every change of the API shows through.
struct ElementalDungeonModel : Object {
    Ref<IElementalDungeonDefinition> ElementalDungeonDefinition;
    Ref<IElementalDungeonProgress> ElementalDungeonProgress;
};

class IElementalDungeonsApi : public virtual IApi {
public:
    virtual Task<Ref<Result>> Load() = 0;
    /// Asks the server only when a record was last reset before today.
    virtual Task<Ref<Result>> TryReload() = 0;
    virtual const std::vector<Ref<ElementalDungeonModel>>& ElementalDungeonModels() const = 0;
    /// None before a load has found one.
    virtual Ref<IElementalDungeonScheduleDefinition> ElementalDungeonScheduleDefinition() const = 0;
    /// After the stage's start has succeeded, before the battle opens.
    virtual Task<Ref<Result>> UseAttempt(Ref<ElementalDungeonModel> model) = 0;
    /// Also after the advertisement of an advertisement rung.
    virtual Task<Ref<Result>> BuyAttempt(Ref<ElementalDungeonModel> model) = 0;
    /// After a victory at the highest unlocked stage.
    virtual Task<Ref<Result>> LevelUpStage(Ref<ElementalDungeonModel> model) = 0;
    /// One that is open and has attempts left.
    virtual bool AnyDungeonPlayable() const = 0;
    virtual Task<Ref<Result>> UnlockDungeon(Ref<ElementalDungeonModel> model) = 0;
    virtual Task<Ref<LoadElementalDungeonsResult>> CheatUnlockAllDungeons() = 0;
    virtual Task<Ref<Result>> CheatLevelUpAllDungeons() = 0;
};

/// The hub, the clock, the version content and the wallet must be in the common locator.
Ref<IElementalDungeonsApi> MakeElementalDungeonsApi();

}  // namespace Tarnwick
