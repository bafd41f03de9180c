/*
 * Turns the set's bonuses into blood stacks on the player and into effects that last as long as
 * those stacks. SetupCoreBonus creates the BloodInvigourComponent list, which is both the sign
 * that the core is in place and the source of the events behind OnBloodedStart and OnBloodedEnd.
 * SetupBonus mostly adds numbers to the shared settings, which those handlers read later, so it
 * belongs after the core and before the first blood. Bags go from an enemy's death reaction
 * through the drop event to ProcessBloodBagDrop, which gives the player the component or raises
 * its stacks.
 */
#include "battle/gear_bonuses/VampireSetLogicFactory.h"

#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/GearSetSystems.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/definitions/shared/VampireBonuses.h"

namespace Tarnwick {

namespace {
constexpr const char* BloodSip = "vampire_bloodSip";
}

// The settings are the configuration's shared object and may be null, so EvaluateDrop tests them
// and reads the amount as it stands at the moment of the drop.
VampireSetLogicFactory::BloodBagDropReaction::BloodBagDropReaction(Ref<CustomDropOnEntityReactionDefinition> definition,
                                                                   IRandomProvider& random,
                                                                   IEntityFactory& entityFactory,
                                                                   IPlayerLookup& playerLookup,
                                                                   IBattleConfiguration& configuration)
    : CustomDropOnEntityReaction(std::move(definition), random, entityFactory, playerLookup),
      vampireSetConfiguration(configuration.VampireSet) {}

// The rolled drop gains only in value: one worth 2 with a BonusDropAmount of 1 is created with 3.
// Nothing falls when the entity is gone or the roll yields no drop.
void VampireSetLogicFactory::BloodBagDropReaction::EvaluateDrop(Entity entity) {
    if (!entity.Exists()) return;
    if (const DropItemStats* drop = RollDrop())
        CreateDrop(*drop, drop->Value + (vampireSetConfiguration ? vampireSetConfiguration->BonusDropAmount : 0),
                   entity);
}

// A null settings means the battle has no Vampire set. The core is then not built, which is why
// the event handlers use settings without a test.
VampireSetLogicFactory::VampireSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler,
                                               IBattleConfiguration& configuration, IStatsCache& statsCache,
                                               IPlayerLookup& playerLookup, IRunContext& runContext,
                                               IConfigurator& configurator, IUIBattle& uiBattle,
                                               Ref<GameDirectorSystem> director)
    : manager(manager),
      scheduler(scheduler),
      configuration(configuration),
      statsCache(statsCache),
      playerLookup(playerLookup),
      runContext(runContext),
      configurator(configurator),
      director(std::move(director)),
      settings(configuration.VampireSet),
      uiModule(uiBattle.GetModule<BloodedStateDisplay>()) {}

void VampireSetLogicFactory::SetupCoreBonus() {
    // An existing list marks a finished core. Passing here twice would hook the handlers twice and
    // apply each multiplier twice.
    if (manager.Contains<BloodInvigourComponent>() || !settings) return;
    auto& list = manager.CreateComponentList<BloodInvigourComponent>();
    list.OnAdded.Add(this, &VampireSetLogicFactory::OnBloodedStart);
    list.OnRemoved.Add(this, &VampireSetLogicFactory::OnBloodedEnd);
    scheduler.CreateSystem<BloodInvigourSystem>();
    if (director) {
        // The director holds a single callback, so the earlier one is moved into the new one and
        // run first; plain assignment would drop it.
        auto previous = std::move(director->OnInternalGameStarted);
        director->OnInternalGameStarted = [this, previous = std::move(previous)] {
            if (previous) previous();
            // Tested when the game starts rather than during setup, so that bonuses set up after
            // the core still count.
            if (uiModule && BloodCanFlow()) uiModule->Show(true);
        };
    }
}

// Relies on settings being present, which holds because the hook that calls it is installed only
// after SetupCoreBonus has tested them.
bool VampireSetLogicFactory::BloodCanFlow() const {
    return bloodBags || (settings->AllowCritical && settings->SipsOnCritical >= 1);
}

void VampireSetLogicFactory::OnBloodedStart(Entity entity) {
    if (entity != playerLookup.Entity()) return;
    if (uiModule) uiModule->Activate();
    HealthRegenerationComponent regeneration;
    // The entry has its own key so that OnBloodedEnd can take out this regeneration and leave the
    // others. A setting of 2 percent is stored as 0.02.
    regeneration.Regenerations[BloodSip] = {999, settings->RegenerationPercentPerSecond / 100};
    regeneration.NextTickTime = runContext.TotalTime();
    entity.AddOrCombine(regeneration);

    auto& stats = *statsCache.Player;
    // Both stats are scaled in place with no record of the old value, so OnBloodedEnd must divide
    // by the same factors. The multipliers must not change while the hero is blooded: 100 times
    // 1.2 and then divided by 1.3 would end near 92.3.
    if (settings->DamageMultiplier > 1) stats.DynamicAttackMultiplier *= settings->DamageMultiplier;
    if (settings->MovementSpeedMultiplier > 1) stats.MovementSpeed *= settings->MovementSpeedMultiplier;
    if (settings->CriticalChanceBonus) settings->CriticalChanceBonus->AddSelfToEntity(entity);
}

void VampireSetLogicFactory::OnBloodedEnd(Entity entity) {
    if (entity == playerLookup.Entity() && uiModule) uiModule->Deactivate();
    if (auto* regeneration = entity.TryGet<HealthRegenerationComponent>()) {
        // Only the set's own entry goes; the component itself is removed once no other source has
        // an entry in it.
        regeneration->Regenerations.erase(BloodSip);
        if (regeneration->Regenerations.empty()) entity.Remove<HealthRegenerationComponent>();
    }
    if (entity != playerLookup.Entity()) return;
    auto& stats = *statsCache.Player;
    // The tests mirror those in OnBloodedStart: a factor of 1 or less was not applied, so it must
    // not be divided out.
    if (settings->DamageMultiplier > 1) stats.DynamicAttackMultiplier /= settings->DamageMultiplier;
    if (settings->MovementSpeedMultiplier > 1) stats.MovementSpeed /= settings->MovementSpeedMultiplier;
    if (settings->CriticalChanceBonus && entity.Has<CriticalBonusStatusComponent>())
        entity.Remove<CriticalBonusStatusComponent>();
}

void VampireSetLogicFactory::ProcessBloodBagDrop(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    if (drop.dropType != DropType::BloodBag) return;
    const Entity player = playerLookup.Entity();
    if (!player.Exists()) return;
    // A bag of 3 with BonusSips at 2 gives 5 stacks.
    const int32_t gain = drop.numValue + settings->BonusSips;
    if (auto* blood = player.TryGet<BloodInvigourComponent>()) {
        // Raising the stacks of a present component adds no new one, so the blooded effects are
        // not applied a second time.
        blood->Stacks += gain;
    } else {
        // Adding the component raises the list's OnAdded event, which starts the blooded effects.
        player.Add(BloodInvigourComponent{gain, 0});
    }
}

void VampireSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A Vampire Set bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    // Blood needs the list and the hooks of the set's core, which runes, artifacts and buildings do not bring.
    const auto needsCore = [&] {
        // The result reads as a refusal: false lets the caller go on, true makes it return after
        // the warning.
        if (manager.Contains<BloodInvigourComponent>()) return false;
        Log::Warning("The Vampire Set bonus " + TypeOf(object).Name() + " needs the set's core, which is missing");
        return true;
    };

    if (dynamic_cast<const BloodBagDrop*>(&object)) {
        if (needsCore()) return;
        // One reaction object is shared by the enemies in the cache at this moment.
        const auto reaction = configurator.Create<BloodBagDropReaction>(settings->DropDefinition);
        for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
        Ref<DropSyphoningSystem> drops;
        if (configurator.TryResolve(drops)) drops->OnCustomDrop.Add(this, &VampireSetLogicFactory::ProcessBloodBagDrop);
        bloodBags = true;
    } else if (const auto* bags = dynamic_cast<const BloodBagBonusDrop*>(&object)) {
        settings->BonusSips += bags->BonusBagAmount;
    } else if (const auto* damage = dynamic_cast<const BloodDamageModifier*>(&object)) {
        // Percentages add up instead of compounding: from a multiplier of 1, bonuses of 20 and 10
        // give 1.3, not 1.32.
        settings->DamageMultiplier += damage->BonusPercents / 100;
    } else if (const auto* sips = dynamic_cast<const BloodSipOnCritical*>(&object)) {
        if (needsCore()) return;
        // One bonus that allows critical sips is enough, and a later one cannot take it back.
        settings->AllowCritical = settings->AllowCritical || sips->AllowCritical;
        settings->SipsOnCritical += sips->Amount;
    } else if (const auto* regeneration = dynamic_cast<const BloodRegeneration*>(&object)) {
        settings->RegenerationPercentPerSecond += regeneration->BonusRegenerationPerSecond;
    } else if (const auto* speed = dynamic_cast<const BloodMovementSpeed*>(&object)) {
        settings->MovementSpeedMultiplier += speed->BonusPercentMovementSpeed / 100;
    } else if (const auto* critical = dynamic_cast<const BloodCritical*>(&object)) {
        // The first critical bonus builds the source, and later ones raise its BonusAdd, so a
        // single status carries them all.
        if (const auto source = Cast<CriticalBonusSource>(settings->CriticalChanceBonus)) {
            source->BonusAdd += critical->BonusChancePercent / 100;
        } else {
            auto definition = Make<CriticalBonusStatusDefinition>();
            definition->Duration = 9999;
            definition->CriticalToAddBonusChancePercent = critical->BonusChancePercent;
            settings->CriticalChanceBonus = Make<CriticalBonusSource>(definition);
        }
    } else {
        Log::Warning("Unrecognized Vampire Set bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
