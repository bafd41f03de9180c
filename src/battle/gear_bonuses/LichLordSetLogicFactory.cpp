/*
 * Runs the cycle of bones and lich guards. Collected bones are added to the hero's
 * LichLordSetComponent, the stack system made here reports a change of stacks, and that raises
 * guards and tells the handlers of the bonuses that grow with each stack; a guard's death lowers
 * MinionsAdded again. SetupCoreBonus builds this cycle and must come before the bonuses that need
 * guards or stacks, while the others just add to the shared settings. What depends on the full set
 * of bonuses waits for the start of play.
 */
#include "battle/gear_bonuses/LichLordSetLogicFactory.h"

#include <numbers>

#include "battle/director/GameDirectorSystem.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/GearSetSystems.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/LichLordBonuses.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "platform/scene/Random.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// The callback's result becomes the result of the reaction. Several callbacks here hold the
// factory's pointer while the reaction sits in shared stats, so the factory must live as long as
// those stats are in use.
Ref<AnonymousReaction> OnEntity(std::function<bool(Entity)> react) {
    auto reaction = Make<AnonymousReaction>();
    reaction->OneEntity = std::move(react);
    return reaction;
}

}  // namespace

LichLordSetLogicFactory::BoneCollectionDropReaction::BoneCollectionDropReaction(
    Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random, IEntityFactory& entityFactory,
    IPlayerLookup& playerLookup, IBattleConfiguration& configuration)
    : CustomDropOnEntityReaction(std::move(definition), random, entityFactory, playerLookup),
      lichLordSetConfiguration(configuration.LichLordSet) {}

// Holds bones back while the guards are at their maximum; otherwise the base class decides. With
// MaxMinions at 5, the fifth guard stops these drops and its death, which brings MinionsAdded to
// 4, allows them again. The maximum is read at each call, so a LichGuardMaximum bonus set up later
// still counts.
void LichLordSetLogicFactory::BoneCollectionDropReaction::EvaluateDrop(Entity entity) {
    const Entity player = playerLookup.Entity();
    const auto* bones = player.Exists() ? player.TryGet<LichLordSetComponent>() : nullptr;
    if (!bones || !lichLordSetConfiguration || bones->MinionsAdded >= lichLordSetConfiguration->MaxMinions) return;
    CustomDropOnEntityReaction::EvaluateDrop(entity);
}

LichLordSetLogicFactory::LichLordSetLogicFactory(IStatsCache& statsCache, IBattleConfiguration& configuration,
                                                 IConfigurator& configurator, IEntityManager& manager,
                                                 IEntitySystemScheduler& scheduler, IUIBattle& uiBattle,
                                                 IPlayerLookup& playerLookup, IEntityFactory& entityFactory,
                                                 IStatusFactory& statusFactory, Ref<GameDirectorSystem> director,
                                                 Ref<IGamePoolManager> poolManager)
    : statsCache(statsCache),
      configuration(configuration),
      configurator(configurator),
      manager(manager),
      scheduler(scheduler),
      uiBattle(uiBattle),
      playerLookup(playerLookup),
      entityFactory(entityFactory),
      statusFactory(statusFactory),
      director(std::move(director)),
      poolManager(std::move(poolManager)),
      settings(configuration.LichLordSet) {}

// The live stats are the ones that bonuses change; the default ones serve as the base for
// percentages. Gives null without settings, a guard definition or an entry in the table, so it is
// used here only after SetupCoreBonus has called InitMinion.
Ref<MinionStats> LichLordSetLogicFactory::GuardStats(bool live) const {
    const auto& table = live ? statsCache.Minions : statsCache.DefaultMinions;
    const auto* stats =
        settings && settings->LichGuardDefinition ? table.Find(settings->LichGuardDefinition->Id) : nullptr;
    return stats ? *stats : nullptr;
}

void LichLordSetLogicFactory::SetupCoreBonus() {
    // The flag is set near the end, after the early return for a missing guard. Without it a
    // second core bonus would add the death reaction and the stack system again.
    if (coreLogicInitialized) return;
    if (!settings || !settings->LichGuardDefinition) {
        Log::Warning("The Lich Lord set has no lich guard in this battle.");
        return;
    }
    const auto& guard = settings->LichGuardDefinition;
    // Has to come before GuardStats below, whose result is dereferenced at once.
    statsCache.InitMinion(*guard);
    if (poolManager && poolManager->PreloadAnalysis) {
        poolManager->PreloadAnalysis->Prepare(guard->PrefabAsset, 1);
        poolManager->PreloadAnalysis->minionsFound.push_back(guard);
    }
    // A guard's death frees its stack, so the next bones raise a new guard.
    GuardStats(true)->ReactionsOnDeath.push_back(OnEntity([this](Entity) {
        const Entity player = playerLookup.Entity();
        auto* bones = player.Exists() ? player.TryGet<LichLordSetComponent>() : nullptr;
        if (bones) --bones->MinionsAdded;
        return bones != nullptr;
    }));

    const auto display = uiBattle.GetModule<GrimCollectionStackDisplay>();
    if (display) {
        display->SetCounter(0);
        display->ToggleReviveAvailabilityFlag(false);
    }
    // The list must be there before the handler below puts the component on an arriving hero.
    if (!manager.Contains<LichLordSetComponent>()) manager.CreateSmallComponentList<LichLordSetComponent>();
    grimStackSystem = scheduler.CreateSystem<GrimCollectionStackSystem>();

    Ref<DropSyphoningSystem> drops;
    if (configurator.TryResolve(drops)) drops->OnCustomDrop.Add(this, &LichLordSetLogicFactory::ProcessBoneDrop);
    manager.GetListFor<PlayerBehaviourComponent>().OnAdded.Add(
        this, [](Entity player) { player.AddOrReplace(LichLordSetComponent{}); });
    if (director) {
        // Keeps the earlier hook and runs it first, as the hook holds one function. Whether bones
        // can gather is asked only at the start of play, because bonuses set up after the core may
        // still add a source.
        auto previous = std::move(director->OnInternalGameStarted);
        director->OnInternalGameStarted = [this, previous = std::move(previous), display] {
            if (previous) previous();
            if (display && BonesCanGather()) display->Show(true);
            StartBonuses();
        };
    }
    // Raising the guards is not awaited, so the handlers may run before the last new guard stands.
    // The list of handlers is read at each change, which lets SetupBonus add to it after this
    // point.
    grimStackSystem->OnStacksChanged = [this](int32_t stacks, int32_t previous) {
        UpdateLichGuardCount(stacks, previous);
        for (const auto& handler : stackHandlers) handler(stacks, previous);
    };
    coreLogicInitialized = true;
    AddDemonsBoneDrops();
}

void LichLordSetLogicFactory::AddDemonsBoneDrops() {
    // "Demons drop bones" is a core bonus only, and the core's set-up is not told which bonus called it: the worn
    // gear says whether the line is unlocked. Each such line adds its own drop, as each horde's line does.
    if (!settings->BoneDrop) return;
    for (const auto& bonus : configuration.UnlockedGearBonuses) {
        if (!bonus || !dynamic_cast<const LichLordBoneDrops*>(&*bonus)) continue;
        // One reaction for each unlocked line, shared by the enemies in the cache. Two such lines
        // make each enemy's death evaluate the drop twice.
        const auto reaction = configurator.Create<BoneCollectionDropReaction>(settings->BoneDrop);
        for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
        boneDrops = true;
    }
}

// The bonus counts once for each collected drop, not for each bone in it: a drop of 3 with a bonus
// of 1 adds 4. The bones are only noted here for later use.
void LichLordSetLogicFactory::ProcessBoneDrop(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    if (drop.dropType != DropType::BoneDrop) return;
    const Entity player = playerLookup.Entity();
    if (auto* bones = player.Exists() ? player.TryGet<LichLordSetComponent>() : nullptr)
        bones->BonesToAdd += drop.numValue + settings->BonusBoneDrop;
}

// Raises one guard for each stack gained, one after another: going from 2 to 4 creates two. When
// the stacks fall or stay the same, the loop does not run.
Task<> LichLordSetLogicFactory::UpdateLichGuardCount(int32_t newStacks, int32_t oldStacks) {
    constexpr float FullCircle = 2 * std::numbers::pi_v<float>;
    const Ref<MinionStats> guard = GuardStats(true);
    for (int32_t stack = oldStacks; stack < newStacks; ++stack) {
        // Picks a random point on a level circle round the hero. At a distance of 2, an angle of 0
        // gives the offset (2, 0, 0) and a quarter turn about (0, 0, 2). The hero's position is
        // read anew for each guard, since he may move while the last one is being created.
        const float angle = GlobalRandom.Range(0.0f, FullCircle);
        const float distance = settings->LichGuardDefinition->KeepDistanceFromOwner;
        const Vector3 position =
            playerLookup.Position() + Vector3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
        co_await entityFactory.CreateMinion(guard, {position, Vector3::Forward}, playerLookup.Entity());

        guard->MaxCount = newStacks;
        if (oldStacks != 0 || lichGuardCreated) {
            uiBattle.AddMinions(guard->Id, newStacks - oldStacks);
        } else {
            lichGuardCreated = true;
            uiBattle.UnlockMinions(guard->MinionIconAssetKey, settings->LichGuardDefinition->Id, newStacks);
        }
    }
}

// The wrapper ignores the reported earlier count and passes on the one its handler last applied.
// Suppose a handler applied 2, a guard dies, and a new one brings the stacks from 1 back to 2: it
// is given (2, 2) and changes nothing, where the reported (2, 1) would make it add a stack too
// many. The lambda is mutable because it updates this count.
void LichLordSetLogicFactory::OnStacks(StackHandler handler) {
    // A guard's death lowers the stacks without an event: each handler takes back what it gave itself.
    stackHandlers.push_back([handler = std::move(handler), applied = 0](int32_t stacks, int32_t) mutable {
        handler(stacks, std::exchange(applied, stacks));
    });
}

// Bones on a critical hit count from a sum of 1 upwards, so 0.5 alone does not show the display,
// whereas the smallest rate per second does.
bool LichLordSetLogicFactory::BonesCanGather() const {
    return settings->BonesPerSecond > 0 || settings->BonusBonesOnCritical >= 1 || boneDrops;
}

// Runs when play begins and does nothing unless a LichGuardPlayerShield bonus has stored its
// settings.
void LichLordSetLogicFactory::StartBonuses() {
    if (!settings->ShieldSettings) return;
    statsCache.Player->ReactionsOnBeingHit.push_back(OnEntity([](Entity player) {
        // Each hit starts the wait again from its full length, so the shield recharges only after
        // the hero has gone unhurt for that time.
        if (auto* shield = player.TryGet<RegeneratingShieldComponent>())
            shield->currentCooldown = shield->shieldSettings.RechargeCooldown;
        return true;
    }));
    const Entity player = playerLookup.Entity();
    if (!player.Exists()) return;
    RegeneratingShieldComponent shield;
    // The health share starts at 0 and grows with each guard through AddShieldShare. That method
    // needs this component on the hero, so a guard that appears earlier adds nothing.
    shield.shieldSettings = {0, settings->ShieldSettings->RechargeCooldown,
                             settings->ShieldSettings->PercentOfShieldPerSecond};
    shield.currentCooldown = settings->ShieldSettings->RechargeCooldown;
    player.AddOrReplace(shield);
}

// The sign is 1 when a guard appears and -1 when it dies. A share of 5 with 200 health moves
// MaxShield by 10.
bool LichLordSetLogicFactory::AddShieldShare(Entity player, float sign) const {
    auto* regenerating = player.Exists() ? player.TryGet<RegeneratingShieldComponent>() : nullptr;
    if (!regenerating || !settings->ShieldSettings) return false;
    const float share = settings->ShieldSettings->HealthPercentAmount;
    regenerating->shieldSettings.HealthPercentAmount += sign * share;
    if (auto* shield = player.TryGet<ShieldComponent>()) {
        const float health = static_cast<float>(statsCache.Player->Health);
        // Converted to a whole number before the sign is applied, so a spawn and a death cancel
        // exactly as long as the health and the share stay the same.
        shield->MaxShield += static_cast<int32_t>(sign) * Numeric::ToInt<int32_t>(share * health / 100);
    }
    return true;
}

// Each bonus either adds to the settings, which works with or without the core, or hooks into the
// guards and stacks, and then it asks needsCore first. The bonus must not be null.
void LichLordSetLogicFactory::SetupBonus(const Ref<IGearBonusBattle>& bonus) {
    const Object& object = *bonus;
    if (!settings) {
        Log::Warning("A Lich Lord Set bonus in a battle without the set: " + TypeOf(object).Name());
        return;
    }
    // What needs the guards or the stacks waits for a core bonus of the set, which may not come.
    const auto needsCore = [&] {
        if (coreLogicInitialized) return false;
        Log::Warning("The Lich Lord Set bonus " + TypeOf(object).Name() + " needs the set's core, which is missing");
        return true;
    };

    if (const auto* guardSpeed = dynamic_cast<const LichGuardMovementSpeed*>(&object)) {
        if (needsCore()) return;
        const auto live = GuardStats(true);
        // A share of the default speed, so that stacks add up and do not compound. With a default
        // of 4 and 5 percent a stack, each stack is worth 0.2.
        const float amount = GuardStats(false)->MovementSpeed * guardSpeed->BonusPercentsPerStack / 100;
        OnStacks([live, amount](int32_t stacks, int32_t applied) {
            // Takes back what was applied and adds the new amount in one call. From 1 stack to 3
            // at 0.2 each, 4.2 becomes 4.6, and speed from other bonuses stays untouched.
            live->SetMovementSpeed(live->MovementSpeed - amount * static_cast<float>(applied) +
                                   amount * static_cast<float>(stacks));
        });
    } else if (const auto* heroSpeed = dynamic_cast<const LichLordMovementSpeed*>(&object)) {
        if (needsCore()) return;
        const auto live = statsCache.Player;
        const float amount = statsCache.DefaultPlayer->MovementSpeed * heroSpeed->BonusPercentsPerStack / 100;
        OnStacks([live, amount](int32_t stacks, int32_t applied) {
            live->MovementSpeed += amount * static_cast<float>(stacks - applied);
        });
    } else if (const auto* armor = dynamic_cast<const LichLordArmor*>(&object)) {
        if (needsCore()) return;
        const float perStack = armor->BonusPercentsPerStack;
        // Resistance is a factor shared with other sources, so the earlier share is divided out
        // and not subtracted. At 5 percent a stack, going from 2 to 3 stacks divides by 0.9 and
        // then combines 0.85. The percentage times the stacks must stay below 100, or the factor
        // reaches zero and cannot be divided out.
        OnStacks([this, perStack](int32_t stacks, int32_t applied) {
            const Entity player = playerLookup.Entity();
            if (!player.Exists()) return;
            // With nothing applied yet there is no factor to remove.
            if (auto* resistance = player.TryGet<DamageResistanceComponent>(); resistance && applied > 0)
                resistance->DamageResistance /= 1 - perStack * static_cast<float>(applied) / 100;
            if (stacks > 0)
                player.AddOrCombine(DamageResistanceComponent{1 - perStack * static_cast<float>(stacks) / 100});
        });
    } else if (const auto* maximum = dynamic_cast<const LichGuardMaximum*>(&object)) {
        settings->MaxMinions += maximum->MaxMinionsBonus;
    } else if (const auto* generation = dynamic_cast<const LichLordBoneGeneration*>(&object)) {
        settings->BonesPerSecond += generation->BonesPerSecond;
    } else if (const auto* status = dynamic_cast<const LichGuardAttackStatus*>(&object)) {
        if (needsCore()) return;
        // Goes into the live stats that the guards share; a definition that yields no source is
        // passed over.
        if (auto source = statusFactory.Create(status->StatusDefinitionAttack))
            GuardStats(true)->StatusesApplyOnAttack.push_back(std::move(source));
    } else if (const auto* shield = dynamic_cast<const LichGuardPlayerShield*>(&object)) {
        if (needsCore()) return;
        // The list must exist before StartBonuses gives the hero the component, and the system is
        // created along with it just once.
        if (!manager.Contains<RegeneratingShieldComponent>()) {
            manager.CreateSmallComponentList<RegeneratingShieldComponent>();
            scheduler.CreateSystem<ShieldRegenerationSystem>();
        }
        settings->ShieldSettings = shield->ShieldPerLichGuard;
        const auto live = GuardStats(true);
        // The two reactions form a pair: what a guard's spawn adds to the hero's shield, its death
        // takes away.
        live->ReactionsOnSpawn.push_back(OnEntity([this](Entity) { return AddShieldShare(playerLookup.Entity(), 1); }));
        live->ReactionsOnDeath.push_back(
            OnEntity([this](Entity) { return AddShieldShare(playerLookup.Entity(), -1); }));
    } else if (const auto* horde = dynamic_cast<const HordeBoneDrop*>(&object)) {
        if (needsCore()) return;
        const auto reaction = configurator.Create<BoneCollectionDropReaction>(horde->BoneDrop);
        // The family is found by its name. If the battle has none of that name, no reaction is
        // added and this bonus does not count as a source of bones for the display.
        if (const auto* family = statsCache.MinionsByFamilyName.Find("Horde")) {
            (*family)->ReactionsOnDeath.push_back(reaction);
            boneDrops = true;
        }
    } else if (const auto* bones = dynamic_cast<const BonusBoneDrop*>(&object)) {
        settings->BonusBoneDrop += bones->BonusToAdd;
    } else if (const auto* critical = dynamic_cast<const LichLordCriticalBones*>(&object)) {
        // Amounts add up across bonuses, so two of 0.5 reach the 1 that BonesCanGather asks for.
        settings->BonusBonesOnCritical += critical->BonesOnCritical;
    } else {
        Log::Warning("Unrecognized Lich Lord Set bonus " + TypeOf(object).Name());
    }
}

}  // namespace Tarnwick
