/*
 * Sets up the snacks of the Dino set and what collecting them does. SetupBonus gathers the worn
 * bonuses into the shared settings, and SetupCoreBonus hangs one reaction on the enemies' deaths
 * and hooks the start of play, the arrival of the hero and the collecting of drops. At the start
 * of play SetupStartingData works the summed bonuses into the fire bomb and the green status, so
 * bonuses must be set up before then. From there a death may lay a snack and raise DropNumber on
 * the hero's tracking component, and collecting it lowers the number and applies the effects.
 */
#include "battle/gear_bonuses/DinoSetLogicFactory.h"

#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/combat/StatusManager.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/AreaSystems.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DinoBonuses.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick {

namespace {

// The stats, placement and source come by value, so the coroutine holds its own copies and does
// not depend on the caller's locals while it waits. CreateDrop in the reaction starts it without
// awaiting it.
Task<> CreateDropOf(IEntityFactory* factory, DropItemStats drop, Placement placement, Entity source) {
    co_await factory->CreateDrop(drop, drop.Value, placement, source);
}

// The killer here is the thing that struck, such as something with an owner, and the hex is looked
// up on that owner. A missing killer, owner or hex gives false. The match is by the name of the
// stats, so renaming that hex would silently end the bonus for red snacks.
bool IsKilledByHexbolt(Entity killer) {
    if (!killer.Exists()) return false;
    const auto* owner = killer.TryGet<OwnerComponent>();
    if (!owner || !owner->owner.Exists()) return false;
    const auto* hex = owner->owner.TryGet<HexComponent>();
    return hex && hex->stats && hex->stats->Name == "Hexbolt";
}

}  // namespace

DinoDropGeneratorReaction::DinoDropGeneratorReaction(std::string tag, IPlayerLookup& playerLookup,
                                                     IEntityFactory& entityFactory, IRandomProvider& random,
                                                     IBattleConfiguration& configuration)
    : AUnitEventReaction(std::move(tag)),
      playerLookup(playerLookup),
      entityFactory(entityFactory),
      random(random),
      settings(configuration.DinoSetConfiguration) {}

bool DinoDropGeneratorReaction::React(Entity source, Entity other) {
    const Entity player = playerLookup.Entity();
    auto* tracking = player.Exists() ? player.TryGet<DinoSetDropTrackingComponent>() : nullptr;
    if (!tracking || !settings) return true;
    // Worked out once for the death, and added below to the red snack's own chance alone. The test
    // of the chance comes first, so without that bonus the killer is not looked up.
    const float redBonus =
        settings->BonusFireDropChance > 0 && IsKilledByHexbolt(other) ? settings->BonusFireDropChance : 0;
    for (const auto& state : tracking->DropTracking) {
        if (tracking->DropNumber >= settings->MaxDrops) continue;
        const float chance = state.Chance + (state.DropItemStats.DropType == DropType::DinoRedSnackDrop ? redBonus : 0);
        if (random.NextFloat() > chance) continue;
        // Counted when it is laid and given back in OnSnackCollected, so the number stands for
        // snacks still waiting to be collected.
        ++tracking->DropNumber;
        CreateDrop(source, state);
        break;
    }
    return true;
}

void DinoDropGeneratorReaction::CreateDrop(Entity source, const DinoSetDropTrackingComponent::DropState& state) const {
    if (!source.Exists()) return;
    const auto& placement = source.Get<PlacementComponent>();
    CreateDropOf(&entityFactory, state.DropItemStats, {placement.position, placement.orientation}, source);
}

DinoSetLogicFactory::DinoSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler,
                                         IStatsCache& statsCache, IConfigurator& configurator,
                                         IBattleConfiguration& configuration, IPlayerLookup& playerLookup,
                                         IStatusManager& statusManager, IUIBattle& uiBattle,
                                         IStatusFactory& statusFactory, Ref<GameDirectorSystem> director)
    : manager(manager),
      scheduler(scheduler),
      statsCache(statsCache),
      configurator(configurator),
      playerLookup(playerLookup),
      statusManager(statusManager),
      statusFactory(statusFactory),
      director(std::move(director)),
      settings(configuration.DinoSetConfiguration),
      uiModule(uiBattle.GetModule<DinoBuffStatePanelWidget>()) {}

// The component list doubles as the mark that the set-up has run. Without that test a second core
// bonus would add the reaction to each enemy again and double the rolls.
void DinoSetLogicFactory::SetupCoreBonus() {
    if (manager.Contains<DinoSetDropTrackingComponent>() || !settings) return;
    manager.CreateSmallComponentList<DinoSetDropTrackingComponent>();
    const auto reaction = configurator.Create<DinoDropGeneratorReaction>(std::string("dinoDrops"));
    // One reaction object serves the enemies now in the cache. Stats that enter the cache later do
    // not get it.
    for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
    if (director) {
        // The hook holds a single function, so the earlier one is kept and called first.
        // Overwriting it would drop the start-up work of others, such as the minion unlocks of
        // GearBonusLogicFactory.
        auto previous = std::move(director->OnInternalGameStarted);
        director->OnInternalGameStarted = [this, previous = std::move(previous)] {
            if (previous) previous();
            SetupStartingData();
        };
    }
    // The list of snacks is built when the hero appears and not here, because SetupBonus may still
    // enable snacks after the core. A snack enabled after the hero's arrival would not be tracked.
    manager.GetListFor<PlayerBehaviourComponent>().OnAdded.Add(this, [this](Entity player) {
        DinoSetDropTrackingComponent tracking;
        for (const auto& [dropType, snack] : settings->SnackDrops) {
            if (!snack.DropEnabled || !snack.DropDefinition) continue;
            tracking.DropTracking.push_back({dropType, snack.DropChance, DropItemStats(100, *snack.DropDefinition, 1)});
        }
        player.AddOrReplace(std::move(tracking));
    });
    Ref<DropSyphoningSystem> drops;
    if (configurator.TryResolve(drops)) drops->OnCustomDrop.Add(this, &DinoSetLogicFactory::OnSnackCollected);
}

// Must run once, after the bonuses are summed, since it changes the stats in place. Damage bonuses
// add up before they multiply: 20 and 30 percent make 0.5, so an AttackMul of 2 becomes 3, not 2 *
// 1.2 * 1.3 = 3.12.
void DinoSetLogicFactory::SetupStartingData() {
    if (settings->FireBomb) {
        settings->FireBomb->AttackMul *= 1 + settings->FirebombDamageMultiplier;
        settings->FireBomb->Radius += settings->FirebombBonusRange;
    }
    // A status that is already configured wins over the plain regeneration.
    if (!settings->GreenStatus && settings->GreenHealthRegen)
        settings->GreenStatus = Make<HealthRegenSource>(settings->GreenHealthRegen);
    // The bonus counts only for a health regeneration source; another kind of green status is left
    // as it is. A sum of 15 percent adds 0.15 to each tick.
    if (const auto green = Cast<HealthRegenSource>(settings->GreenStatus))
        green->RegenPerTick += settings->GreenSnackBonusHealPercentage / 100;
}

// The index is signed because the search runs down to -1; an unsigned one would wrap round at zero
// and never end the loop.
int32_t DinoSetLogicFactory::FindDropStateIndex(const DinoSetDropTrackingComponent& tracking,
                                                const CollectingDropComponent& drop) {
    for (auto index = static_cast<int32_t>(tracking.DropTracking.size()) - 1; index >= 0; --index) {
        if (tracking.DropTracking[index].DropType == drop.dropType) return index;
    }
    return -1;
}

// The event also brings drops that are not snacks of this set, and those leave here before the
// count is touched. Lowering the count makes room again: with MaxDrops at 3 and three snacks
// lying, collecting one lets the next death roll.
void DinoSetLogicFactory::OnSnackCollected(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    const Entity player = playerLookup.Entity();
    auto* tracking = player.Exists() ? player.TryGet<DinoSetDropTrackingComponent>() : nullptr;
    if (!tracking || FindDropStateIndex(*tracking, drop) < 0) return;
    --tracking->DropNumber;
    for (const auto& status : settings->StatusesForAll) {
        statusManager.AddStatusBySource(player, status);
        if (const auto critical = Cast<CriticalBonusSource>(status); critical && uiModule)
            uiModule->Show(DropEnhancement::Critical, critical->Duration);
    }
    if (drop.dropType == DropType::DinoRedSnackDrop) ProcessRedDrop(player);
    if (drop.dropType == DropType::DinoGreenSnackDrop) ProcessGreenDrop(player);
}

// The bomb goes off where the hero stood on collecting the snack, as the position is read here. A
// bomb component still on the hero is replaced.
void DinoSetLogicFactory::ProcessRedDrop(Entity player) {
    if (settings->FireBomb) player.AddOrReplace(LateAoeComponent{settings->FireBomb, playerLookup.Position(), player});
}

void DinoSetLogicFactory::ProcessGreenDrop(Entity player) {
    if (settings->GreenStatus) statusManager.AddStatusBySource(player, settings->GreenStatus);
    for (const auto& status : settings->GreenBonusStatuses) {
        statusManager.AddStatusBySource(player, status);
        if (const auto speed = Cast<GradualSpeedupSource>(status); speed && uiModule)
            uiModule->Show(DropEnhancement::Speed, speed->Duration);
    }
}

// The bonus must not be null; GearBonusLogicFactory skips null ones before calling. Amounts of one
// kind add up across bonuses, and their effect waits for the start of play or for a drop.
void DinoSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A Dino Set bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    if (const auto* enable = dynamic_cast<const DinoEnableSnackDrop*>(&object)) {
        const DropType dropType = DinoSnacksUtils::ToDropType(enable->SnackType);
        settings->SnackDrops.at(dropType).DropEnabled = true;
        if (enable->SnackType != DinoSnackType::Red) return;
        // By now the red snack is enabled, so it can still drop without a definition;
        // ProcessRedDrop then does nothing unless a bomb was made before.
        if (settings->FirebombDefinition.DefinitionId == 0) {
            Log::Error("Missing definition for the Aoe of Red snack.");
            return;
        }
        if (const auto area = settings->FirebombDefinition.Get())
            settings->FireBomb = Make<AoeStats>(*area, statusFactory);
        // Both are made once, however many bonuses enable the red snack. The list must exist
        // before ProcessRedDrop puts the component on the hero.
        if (!manager.Contains<LateAoeComponent>()) {
            manager.CreateSmallComponentList<LateAoeComponent>();
            scheduler.CreateSystem<LateAoeSystem>();
        }
    } else if (const auto* heal = dynamic_cast<const DinoGreenSnackHeal*>(&object)) {
        // Stays a percentage until SetupStartingData divides it by 100, unlike the damage and
        // chance bonuses, which become fractions here: 5 percent is added as 0.05.
        settings->GreenSnackBonusHealPercentage += heal->HealthPercentage;
    } else if (const auto* damage = dynamic_cast<const DinoFirebombDamageBonus*>(&object)) {
        settings->FirebombDamageMultiplier += damage->BonusDamagePercent / 100;
    } else if (const auto* green = dynamic_cast<const DinoGreenSnackAdditionalStatus*>(&object)) {
        if (auto status = statusFactory.Create(green->StatusToAdd))
            settings->GreenBonusStatuses.push_back(std::move(status));
    } else if (const auto* all = dynamic_cast<const DinoBonusStatus*>(&object)) {
        if (auto status = statusFactory.Create(all->StatusToAdd)) settings->StatusesForAll.push_back(std::move(status));
    } else if (const auto* chance = dynamic_cast<const DinoBonusRedDropChance*>(&object)) {
        settings->BonusFireDropChance += chance->BonusDropChancePercent / 100;
    } else if (const auto* range = dynamic_cast<const DinoFirebombBonusRange*>(&object)) {
        settings->FirebombBonusRange += range->BonusRange;
    } else {
        Log::Warning("Unrecognized Dino Set bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
