/*
 * Moves each collected drop along a curve towards the hero and, on arrival, either books its value
 * or throws it back on the ground. Run forgets the hero, the frame's first drop looks it up again
 * through KnowHero, and the later drops of that frame reuse the record. RunMethod advances the
 * flight, CanCollectDrop decides at its end, and then ProcessCollectedDrop or ThrowAwayDrop takes
 * over. Most rewards are sums on the progression record, while healing goes out as a component and
 * unlisted kinds go to the listeners of OnCustomDrop.
 */
#include "battle/systems/DropSyphoningSystem.h"

#include "battle/behaviours/UnitTools.h"
#include "battle/hud/ObjectivesOverrideUIModule.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/DropSystems.h"
#include "battle/visuals/DropVisualComponent.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/world/NavMeshHelper.h"
#include "framework/logging/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// The kinds that have an effect of their own on the hero.
constexpr int64_t TICKET_CURRENCY = 25;
constexpr int64_t CANDY_CURRENCY = 26;
// The same number as CANDY_CURRENCY, but the two never meet: this one is compared with the id of
// an objective drop, the other with the id of a currency drop.
constexpr int64_t MUSHROOM_DROP = 26;

}  // namespace

DropSyphoningSystem::DropSyphoningSystem(IRunContext& context, IPlayerLookup& playerLookup,
                                         IBattleConfiguration& configuration, IStatsCache& statsCache,
                                         INavMeshLocator& navMesh, IUIBattle& hud)
    : ACommonEntitySystem(context),
      playerLookup(playerLookup),
      configuration(configuration),
      statsCache(statsCache),
      navMesh(navMesh),
      objectivesModule(hud.GetModule<ObjectivesOverrideUIModule>()) {}

// Two straight legs, each taking half of t. From x = 10 to x = 0 with a bounce of 0.8, the turning
// point is 10.8: a t of 0.25 gives 10.4, and 0.75 gives 5.4. Clamping keeps a progress beyond 1 at
// end.
Vector3 DropSyphoningSystem::BounceLerp(Vector3 start, Vector3 end, float t, float bounce) {
    const Vector3 direction = DirectionTo(start, end);
    t = Math::Clamp01(t);
    const Vector3 back = start - direction * bounce;
    if (t < 0.5f) return Vector3::Lerp(start, back, 2 * t);
    return Vector3::Lerp(back, end, 2 * (t - 0.5f));
}

void DropSyphoningSystem::Run() {
    // The cached pointers lead into the hero's components, so they are kept for one pass only. The
    // lookup waits for the first drop, and a frame without drops does none.
    heroKnown = false;
    ACommonEntitySystem::Run();
}

void DropSyphoningSystem::KnowHero() {
    // Set before the check for a hero, so that a missing one is looked up once a frame and not
    // again for every drop.
    heroKnown = true;
    hero = {};
    const Entity player = playerLookup.Entity();
    if (!player.Exists()) return;
    hero.Player = player;
    hero.Home = playerLookup.Position();
    hero.Progression = player.TryGet<ProgressionStateComponent>();
    hero.Pools = player.TryGet<DropPoolsStateComponent>();
    hero.Visual = VisualOf<PlayerVisualComponent>(player);
}

void DropSyphoningSystem::RunMethod(int32_t entityId, CollectingDropComponent& drop, Ref<AVisualComponent>& visual) {
    if (!heroKnown) KnowHero();
    if (!hero.Player.Exists() || !visual) return;
    const Vector3 home = hero.Home;
    Transform& transform = *visual->GetTransform();
    // The power makes the flight start slowly: a progress of 0.25 gives a t of about 0.13, and the
    // turning point at 0.5 is reached at a progress of about 0.63. Home is the hero's place in
    // this frame, so the path bends after a moving hero.
    transform.SetPosition(
        BounceLerp(drop.originalPosition, home, std::pow(drop.collectionProgress, 1.5f), BOUNCE_DISTANCE));
    // Progress is the share of the flight that is done. With a duration of 0.5 seconds, a frame of
    // 0.02 and a multiplier of 1, it grows by 0.04, which makes about 25 frames.
    drop.collectionProgress += DeltaTime() / configuration.DropCollectionDuration * SyphoningSpeedMultiplier;

    // The distance is squared, so 0.05 means about 0.22 units.
    const bool arrived =
        drop.collectionProgress >= 1 || Vector3::DistanceSquared(transform.GetPosition(), home) < 0.05f;
    if (!arrived) return;
    const Entity entity = GetEntity(entityId);
    // Room is tested on arrival because drops that landed earlier in the same pass have already
    // raised the held amounts. A refused drop returns here and keeps its entity; a collected one
    // is deleted.
    if (!CanCollectDrop(drop)) return ThrowAwayDrop(entity, drop, *visual);
    ProcessCollectedDrop(entity, drop, *visual);
    entity.MarkForDeletion();
}

bool DropSyphoningSystem::CanCollectDrop(const CollectingDropComponent& drop) const {
    if (!hero.Progression) return true;
    return DropRules::CanCollectDrop(configuration, *hero.Progression, drop.dropType, drop.optionalId, drop.numValue);
}

void DropSyphoningSystem::ProcessCollectedDrop(Entity entity, CollectingDropComponent& drop, AVisualComponent& visual) {
    // Null for any other kind of visual, and passed on like that, so listeners of both events must
    // accept a null visual.
    const Ref<DropVisualComponent> dropVisual(dynamic_cast<DropVisualComponent*>(&visual));
    if (dropVisual) {
        dropVisual->PlayCollectSound();
    } else {
        visual.PlaySfx("Collect");
    }
    const Entity player = hero.Player;
    if (hero.Visual) {
        const std::string name = drop.dropType == DropType::ObjectiveDrop  ? SelectDropNameFromDropDefinition(drop)
                                 : drop.dropType == DropType::CurrencyDrop ? SelectDropNameFromCurrency(drop)
                                                                           : std::string();
        hero.Visual->PlayDropEffect(drop.dropType, true, name);
    }
    if (!hero.Progression) return;
    auto& progression = *hero.Progression;
    // Looked up at the first arrival and then kept for the rest of the pass, as most frames of a
    // flight need no stats.
    if (!hero.Stats) hero.Stats = playerLookup.Stats().Get();
    const auto& stats = *hero.Stats;
    auto* pools = hero.Pools;

    switch (drop.dropType) {
        case DropType::XpDrop:
            OnXpDrop.Raise(entity, drop, dropVisual);
            if (pools) --pools->xpPool.currentMapCount;
            progression.xpToAdd += stats.XpGainMultiplier * static_cast<float>(drop.numValue);
            break;
        case DropType::GoldDrop:
            if (pools) --pools->goldPool.currentMapCount;
            progression.goldToAdd += stats.GoldGainMultiplier * static_cast<float>(drop.numValue);
            break;
        case DropType::HealthDrop: {
            const auto* health = player.TryGet<HealthComponent>();
            if (health && health->health > 0) {
                // The value is a percentage of maximum health, rounded down: 15 with a maximum of
                // 455 heals 68. A hero at 0 health is not healed.
                HealPlayer(player, Math::TruncateToInt(static_cast<float>(drop.numValue) *
                                                       static_cast<float>(health->maxHealth) / 100));
            }
            break;
        }
        case DropType::AbilityDrop: progression.eliteAbilitiesToAdd += drop.numValue; break;
        case DropType::BossDrop: {
            if (const auto* health = player.TryGet<HealthComponent>(); health && health->health > 0) {
                HealPlayer(player, health->maxHealth);
                const auto* hero = VisualOf(player);
                if (const auto effects = hero ? hero->GetSceneObject()->GetComponent<PlayerEffectsPlayer>() : nullptr) {
                    effects->PlayCollect();
                } else {
                    Log::Warning("There are no effects on player.");
                }
            }
            // Truncated to a whole amount, unlike GoldDrop: a value of 5 with a multiplier of 1.25
            // adds 6 here.
            progression.goldToAdd +=
                static_cast<float>(Math::TruncateToInt(stats.GoldGainMultiplier * static_cast<float>(drop.numValue)));
            break;
        }
        case DropType::CurrencyDrop:
            if (drop.optionalId == 0) {
                Log::Error("Missing id of currency.");
                break;
            }
            progression.additionalCurrencies[drop.optionalId] += drop.numValue;
            break;
        case DropType::SafeDrop: progression.safesCollected += drop.numValue; break;
        case DropType::ObjectiveDrop: {
            int32_t& held = progression.objectiveDrops[drop.optionalId];
            held += drop.numValue;
            // The module is given the new total, not the amount just added.
            if (objectivesModule) objectivesModule->SetHeldDropAmount(drop.optionalId, held);
            break;
        }
        case DropType::CrateAbilityDrop: progression.crateAbilitiesToAdd += drop.numValue; break;
        default: OnCustomDrop.Raise(entity, drop, dropVisual); break;
    }
}

void DropSyphoningSystem::HealPlayer(Entity player, int32_t heal) const {
    CombineSafely(player, HealthHealedComponent{heal});
}

void DropSyphoningSystem::ThrowAwayDrop(Entity entity, const CollectingDropComponent& drop, AVisualComponent& visual) {
    entity.LateRemove<CollectingDropComponent>();
    // With a delay of 0, DropDelaySystem can send an objective drop back to the hero on its next
    // pass, and its room is tested anew when it arrives.
    AddSafely(entity, LyingDropComponent{drop.dropType, drop.numValue, drop.optionalId, 0});
    auto* placement = entity.TryGet<PlacementComponent>();
    const Ref<LootsplosionStats>* stats = statsCache.Lootsplosions.Find(LootsplosionType::Default);
    if (!placement || !stats || !*stats) return;
    const auto* dropVisual = dynamic_cast<const DropVisualComponent*>(&visual);
    LootsplosionComponent throwAway(
        *stats, *placement, [this](Vector3 point) { return navMesh.GetNearestNavMeshPosition(point); },
        playerLookup.Position(), dropVisual ? dropVisual->Curves : nullptr);
    // The entity counts as lying at the landing point while its visual still flies there. The
    // flight has to be built first, as it starts from the old placement, and the target read
    // before throwAway is moved from.
    placement->position = throwAway.targetPlacement.position;
    ReplaceSafely(entity, std::move(throwAway));
}

std::string DropSyphoningSystem::SelectDropNameFromCurrency(const CollectingDropComponent& drop) {
    if (drop.optionalId == TICKET_CURRENCY) return "ticket";
    if (drop.optionalId == CANDY_CURRENCY) return drop.numValue > 1 ? "big_candy" : "small_candy";
    return {};
}

std::string DropSyphoningSystem::SelectDropNameFromDropDefinition(const CollectingDropComponent& drop) {
    return drop.optionalId == MUSHROOM_DROP ? "mushroom" : std::string();
}

}  // namespace Tarnwick
