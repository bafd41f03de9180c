#include "battle/session/BattleSession.h"

#include <set>

#include "battle/abilities/AbilityApplicator.h"
#include "battle/abilities/ProgressionSystem.h"
#include "battle/behaviours/Module.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/combat/DropResolver.h"
#include "battle/combat/HitResolver.h"
#include "battle/combat/StatusManager.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/director/Module.h"
#include "battle/factories/EntityFactory.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/factories/PreBattleAnalysis.h"
#include "battle/factories/TriggerActionFactory.h"
#include "battle/gear_bonuses/DinoSetLogicFactory.h"
#include "battle/gear_bonuses/GearBonusLogicFactory.h"
#include "battle/gear_bonuses/LichLordSetLogicFactory.h"
#include "battle/gear_bonuses/ShadowSetLogicFactory.h"
#include "battle/gear_bonuses/ShamanSetLogicFactory.h"
#include "battle/gear_bonuses/VampireSetLogicFactory.h"
#include "battle/gear_bonuses/WinterSetLogicFactory.h"
#include "battle/hud/IHealthBar.h"
#include "battle/model/AnimationStates.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/components/DropComponents.h"
#include "battle/power_ups/PowerUpsLogicFactory.h"
#include "battle/session/BattleFpsPerformanceListener.h"
#include "battle/systems/AimingSystem.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/AreaSystems.h"
#include "battle/systems/AttackSystems.h"
#include "battle/systems/AuraSystems.h"
#include "battle/systems/BombardmentSystem.h"
#include "battle/systems/CameraFollowingSystem.h"
#include "battle/systems/CameraVisibilitySystem.h"
#include "battle/systems/ChainSystems.h"
#include "battle/systems/CheatSystem.h"
#include "battle/systems/DamageSystems.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/DropSystems.h"
#include "battle/systems/DyingSystem.h"
#include "battle/systems/EnemyBehaviourSystem.h"
#include "battle/systems/FollowTargetSystem.h"
#include "battle/systems/HUDTimerUpdateSystem.h"
#include "battle/systems/HealingSystems.h"
#include "battle/systems/HexSystem.h"
#include "battle/systems/KnockbackSystem.h"
#include "battle/systems/MinionBehaviourSystem.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/systems/MovementSystem.h"
#include "battle/systems/NavigationSystem.h"
#include "battle/systems/ObjectiveSystem.h"
#include "battle/systems/PlayerBehaviourSystem.h"
#include "battle/systems/ResurrectionSystem.h"
#include "battle/systems/ReteleportSystem.h"
#include "battle/systems/SpawnerSystem.h"
#include "battle/systems/SpecialActionSystem.h"
#include "battle/systems/StatusEffectSystems.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "battle/systems/TrashSystem.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/Targeting.h"
#include "ecs/EntityManager.h"
#include "ecs/EntitySystemScheduler.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/render/Camera.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Settings.h"
#include "services/performance/PerformanceTracker.h"

namespace Tarnwick {

namespace {

/// A pause and its end keep their call stack in the log, which tells who paused. The line is made and told to the
/// log's listeners in the call, as every line is.
constexpr LogWriteOptions PauseLineOptions = LogWriteOptions::ForceIncludeStackTrace;
/// Trails held at once before their list must grow.
constexpr size_t AoePathRoom = 64;

/// A missing tracker is logged.
Ref<IFpsTrackingModule> FindFpsModule() {
    const auto tracker = CommonLocator::Get<IPerformanceTrackerManager>();
    return tracker ? tracker->FpsModule() : nullptr;
}

/// The most batches that the opening of a wave is built ahead for.
constexpr int32_t MaxOpeningBatches = 300;
/// A wave's timed batches past this many bring no more than the field holds.
constexpr int32_t MaxTimedBatches = 10000;

}  // namespace

BattleSession::BattleSession(IConfigurator& configurator, IBattleConfiguration& battleConfig)
    : configurator(configurator),
      battleConfig(battleConfig),
      entityManager(*configurator.CreateAndRegister<IEntityManager, EntityManager>(ENTITY_LIMIT)),
      systemScheduler(*configurator.CreateAndRegister<IEntitySystemScheduler, IRunContext, EntitySystemScheduler>()),
      events(*configurator.CreateAndRegister<BattleEventController>()) {}

float BattleSession::GetBattleTotalTime() const {
    return systemScheduler.TotalTime();
}

Task<> BattleSession::Setup() {
    battleUI = configurator.Resolve<IUIBattle>().Get();
    battleUI->InitHUD(battleConfig);

    if (const auto camera = Camera::Main()) {
        if (const auto rig = camera->GetTransform()->GetParent()) rig->SetPosition(battleConfig.StartingPos);
    }

    gamePoolManager = configurator.Resolve<IGamePoolManager>().Get();
    gamePoolManager->PreloadAnalysis = PreBattleAnalysis::AnalyzeConfiguration(battleConfig, *battleUI);

    RegisterServices();
    CreateComponentLists();
    Log::Debug("Components created");
    RegisterSharedSystemServices();

    // The director reads its entity when it is made, so the two entities come before the systems.
    CreateBookkeepingEntities();
    CreateSystems();
    Entity::customDescriptionGetter = &EntityTools::EntityCustomDescriptor;
    InitStatsCache(*gamePoolManager->PreloadAnalysis);
    CreateGearBonusLogic();
    CreatePowerUps();
    CreateClosingSystems();
    Log::Debug("Systems created");

    Log::Debug("Starting to preload pools...)");
    co_await gamePoolManager->PreloadFromAnalysis();
    Log::Debug("Preloading finished...)");
    PrepareBodyEffects(true);
    FillPoolsForOpening();
    FillPoolsForLosses();
    FillPoolsForAttacks();
    FillPoolsForAuras();
    PrepareBodyEffects(false);
}

void BattleSession::PrepareBodyEffects(bool loading) {
    std::string crowdEffect;
    const auto& powerUps = battleConfig.PowerUpsConfiguration;
    if (powerUps && powerUps->PowerUpDrops.Find(DropType::TimeStopDrop)) {
        // The time stop freezes every demon around the hero in one frame, and each shows the freeze.
        if (const auto stun = As<StunStatusDefinition>(powerUps->StunStatus)) crowdEffect = stun->EffectName;
    }
    // A body made in the battle copies one of its own effects when it first plays it, one body at a time, as it would
    // have anyway: only the crowd's effect comes with it.
    auto bodyEffects =
        loading ? gamePoolManager->PreloadAnalysis->bodyEffects : decltype(PreBattleAnalysis::bodyEffects){};
    if (crowdEffect.empty() && bodyEffects.empty()) {
        gamePoolManager->PrepareNewInstancesWith(nullptr);
        return;
    }
    gamePoolManager->PrepareNewInstancesWith(
        [crowdEffect, bodyEffects = std::move(bodyEffects)](Poolable& instance, const std::string& key) {
            auto* visual = dynamic_cast<AVisualComponent*>(&instance);
            if (!visual) return;
            const bool demon = dynamic_cast<EnemyVisualComponent*>(visual) != nullptr;
            if (demon && !crowdEffect.empty()) visual->PrepareEffect(crowdEffect, true);
            if (const auto* effects = bodyEffects.Find(key)) {
                for (const auto& effect : *effects) visual->PrepareEffect(effect, false);
            }
        });
}

void BattleSession::FillPoolsForOpening() {
    OrderedMap<std::string, int32_t> needed;
    // The gold rush after the battle starts its waves as the stage's own start theirs.
    std::vector<Ref<IStageWave>> waves;
    for (const auto& setup : {battleConfig.Enemies, battleConfig.GoldRushEnemies}) {
        if (setup) waves.insert(waves.end(), setup->StageWaves.begin(), setup->StageWaves.end());
    }
    const auto& stats = configurator.Resolve<IStatsCache>()->Enemies;
    // Each demon comes with its visual and its bar, and is counted by its kind. The kinds that come only as a wave's
    // boss are noted apart.
    struct Kinds {
        OrderedMap<std::string, int32_t> keys;
        OrderedMap<int64_t, int32_t> kinds;
    };
    std::set<int64_t> bosses;
    std::set<int64_t> crowd;
    const auto addDemons = [&](Kinds& wave, int64_t enemyId, int32_t count, bool boss = false) {
        const auto* enemy = stats.Find(enemyId);
        if (!enemy || count <= 0) return;
        wave.keys[(*enemy)->PrefabAssetKey] += count;
        if (!(*enemy)->HealthBarPrefabAssetKey.empty()) wave.keys[(*enemy)->HealthBarPrefabAssetKey] += count;
        wave.kinds[enemyId] += count;
        (boss ? bosses : crowd).insert(enemyId);
    };
    // Every demon of each kind that the waves can bring onto the field, from the first wave to the last: their
    // openings, their timed batches over their whole length and their groups. Those of a wave that is not cleared stay
    // on into the next, and a kind that keeps coming is on the field by the hundred.
    OrderedMap<std::string, int32_t> brought;
    // The same by kind, and the most of each kind that one wave's opening makes.
    OrderedMap<int64_t, int32_t> broughtKinds;
    OrderedMap<int64_t, int32_t> openingKinds;
    // A wave that starts after a cleared one makes its opening in one frame, from pools that the waves before it filled
    // with other kinds: every wave's opening is built ahead, each key as often as the wave that needs most of it.
    for (const auto& stageWave : waves) {
        const auto spawning = As<ISpawningWave>(stageWave);
        if (!spawning) continue;
        const ISpawningWave& wave = *spawning;
        Kinds opening;
        // The director's batches as it queues them when the wave starts: up to the wave's least number of demons, and
        // the first timed batch on top.
        std::vector<float> rates(wave.Enemies.size());
        int32_t queued = 0;
        const auto queueBatch = [&] {
            for (size_t i = 0; i < wave.Enemies.size(); ++i) {
                int32_t count = 0;
                for (rates[i] += wave.Enemies[i].SpawnMultiplier; rates[i] >= 1; rates[i] -= 1) ++count;
                queued += count;
                addDemons(opening, wave.Enemies[i].Enemy.DefinitionId, count);
            }
        };
        if (!wave.Enemies.empty()) {
            // A batch of less than one demon takes several; one of none would take for ever.
            for (int32_t batch = 0; queued < wave.MinEnemies && batch < MaxOpeningBatches; ++batch) queueBatch();
            queueBatch();
        }
        // The groups that come at once later in the wave, and the boss, are made in one frame as well.
        for (const auto& elite : wave.EliteEnemies) {
            if (!elite) continue;
            for (const auto& spawn : elite->Enemies) {
                addDemons(opening, spawn.Enemy.DefinitionId, static_cast<int32_t>(spawn.SpawnMultiplier));
            }
        }
        if (const auto boss = As<BossWaveDefinition>(stageWave)) {
            addDemons(opening, boss->Boss.Enemy.DefinitionId, 1, true);
        }
        for (const auto& [key, count] : opening.keys) {
            needed[key] = std::max(needed[key], count);
            brought[key] = Numeric::SaturatingAdd(brought.GetOr(key), count);
        }
        for (const auto& [kind, count] : opening.kinds) {
            openingKinds[kind] = std::max(openingKinds[kind], count);
            broughtKinds[kind] = Numeric::SaturatingAdd(broughtKinds.GetOr(kind), count);
        }
        // A batch every time its spawn speed passes, for as long as the wave lasts.
        if (wave.Enemies.empty() || !(wave.SpawnSpeed > 0) || !(wave.Duration > 0)) continue;
        Kinds timed;
        const float batches = std::min(wave.Duration / wave.SpawnSpeed, static_cast<float>(MaxTimedBatches));
        for (int32_t batch = 0; static_cast<float>(batch) < batches; ++batch) {
            for (size_t i = 0; i < wave.Enemies.size(); ++i) {
                int32_t count = 0;
                for (rates[i] += wave.Enemies[i].SpawnMultiplier; rates[i] >= 1; rates[i] -= 1) ++count;
                addDemons(timed, wave.Enemies[i].Enemy.DefinitionId, count);
            }
        }
        for (const auto& [key, count] : timed.keys) brought[key] = Numeric::SaturatingAdd(brought.GetOr(key), count);
        for (const auto& [kind, count] : timed.kinds) {
            broughtKinds[kind] = Numeric::SaturatingAdd(broughtKinds.GetOr(kind), count);
        }
    }
    const int32_t field = battleConfig.Enemies ? battleConfig.Enemies->MaxEnemies : 0;
    const auto& analysis = *gamePoolManager->PreloadAnalysis;
    // Over a wave the field fills far past its opening, every kind at once: each body as many as the analysis says to
    // make, or as the waves bring of it up to the most demons that the field takes. A bar or an aura from the spawn
    // that every kind of a body's crowd wears (those of its kinds that come other than as a boss, or all of them where
    // none does) comes with each of those bodies; one that only some of its kinds wear, with as many as those kinds
    // bring onto the field, up to the bodies. Each is capped by the field.
    OrderedMap<std::string, std::vector<const EnemyStats*>> wearers;
    for (const auto& [id, enemy] : stats) {
        if (!enemy->PrefabAssetKey.empty()) wearers[enemy->PrefabAssetKey].push_back(enemy.Get());
    }
    // A kind that no wave brings, as one that others summon or a trigger sends, may come as often as its body does.
    const auto onField = [&](const EnemyStats& kind, int32_t bodies) {
        const auto* brought = broughtKinds.Find(kind.Id);
        return brought ? std::max(openingKinds.GetOr(kind.Id), std::min(*brought, field)) : bodies;
    };
    const auto inCrowd = [&](const EnemyStats& kind) { return crowd.contains(kind.Id) || !bosses.contains(kind.Id); };
    const auto wear = [&](OrderedMap<std::string, int32_t>& worn, const std::vector<const EnemyStats*>& kinds,
                          int32_t bodies, auto keyOf) {
        const size_t crowdKinds = std::ranges::count_if(kinds, [&](const EnemyStats* kind) { return inCrowd(*kind); });
        // By key, how many of the crowd wear it, and the share of all the kinds that wear it.
        OrderedMap<std::string, std::pair<size_t, int32_t>> wearing;
        for (const EnemyStats* kind : kinds) {
            const std::string& key = keyOf(*kind);
            if (key.empty()) continue;
            auto& [wornByCrowd, share] = wearing[key];
            if (inCrowd(*kind) || crowdKinds == 0) ++wornByCrowd;
            share = Numeric::SaturatingAdd(share, onField(*kind, bodies));
        }
        const size_t wholeCrowd = crowdKinds == 0 ? kinds.size() : crowdKinds;
        for (const auto& [key, wearer] : wearing) {
            worn[key] += wearer.first == wholeCrowd ? bodies : std::min(wearer.second, bodies);
        }
    };
    OrderedMap<std::string, int32_t> bars;
    OrderedMap<std::string, int32_t> auras;
    bodiesOnField.clear();
    for (const auto& [body, kinds] : wearers) {
        const auto* demand = analysis.assetsToPreload.Find(body);
        if (!demand) continue;
        needed[body] = std::max({needed[body], demand->Made, std::min(brought.GetOr(body), field)});
        // A body that no wave brings, as one that others summon, may come as often as the loading makes it.
        const auto* fromWaves = brought.Find(body);
        bodiesOnField[body] = fromWaves ? std::min(*fromWaves, field) : needed[body];
        wear(bars, kinds, needed[body],
             [](const EnemyStats& kind) -> const std::string& { return kind.HealthBarPrefabAssetKey; });
        wear(auras, kinds, needed[body], [](const EnemyStats& kind) -> const std::string& {
            static const std::string none;
            const auto& aura = kind.AuraStats;
            return aura && !aura->BaseVisual.IsEmpty() ? aura->BaseVisual.Asset3DKey : none;
        });
    }
    // Only what the analysis lists is built: the bar or aura of a kind on a body that the analysis walked at another
    // kind is made on demand, unless a kind that it walked lists it too.
    const auto listed = [&](const std::string& key) { return !key.empty() && analysis.assetsToPreload.Find(key); };
    for (const auto& [key, count] : bars) needed[key] = std::max(needed[key], std::min(count, field));
    aurasToFill.clear();
    for (const auto& [key, count] : auras) {
        if (listed(key)) aurasToFill.emplace_back(key, std::min(count, field));
    }
    // One blow or blast can fell every demon on the field: each then bursts and shows its number in the same frame.
    for (const std::string& key : {battleConfig.EnemyDeathEffectAssetKey, battleConfig.DamageFadeOutAssetKey}) {
        needed[key] = std::max(needed[key], field);
    }
    // The drops that the demons' deaths pour out, and the minions' bursts, as many as the analysis says to make.
    std::vector<std::string> expected{battleConfig.MinionDeathEffectAssetKey};
    for (const DropPoolSettings* settings : {&battleConfig.XpDropSettings, &battleConfig.GoldDropSettings}) {
        const DropPoolState pool(*settings);
        for (const auto& [threshold, drop] : pool.settings) expected.push_back(drop.DropPrefabAsset);
        expected.push_back(pool.overFlowDropDefinition.DropPrefabAsset);
    }
    for (const std::string& key : expected) {
        if (const auto* demand = analysis.assetsToPreload.Find(key)) needed[key] = std::max(needed[key], demand->Made);
    }
    // The hero takes the field in the battle's first frame, with the effects that the battle can play on it: the time
    // stop's ring, and what the demons' blows put on it.
    if (!battleConfig.SkipPlayerCreation && battleConfig.SkinDefinition) {
        const std::string hero(battleConfig.SkinDefinition->PrefabAsset);
        needed[hero] = std::max(needed[hero], 1);
    }
    for (const auto& [key, count] : needed) {
        if (listed(key)) gamePoolManager->Fill(key, count);
    }
}

void BattleSession::FillPoolsForLosses() {
    const auto& analysis = *gamePoolManager->PreloadAnalysis;
    OrderedMap<std::string, int32_t> needed;
    // As many as the analysis says to make, or more where the battle's rules allow more.
    const auto need = [&](const std::string& key, int32_t count) {
        const auto* demand = analysis.assetsToPreload.Find(key);
        if (!key.empty() && demand) needed[key] = std::max({needed.GetOr(key), demand->Made, count});
    };
    // A pool's drops on the field never pass its limit, and nearly all are of its smallest kind: a gold pool that a
    // rich demon's death overflows pours out dozens of coins in one frame.
    for (const DropPoolSettings* settings :
         {&battleConfig.XpDropSettings, &battleConfig.GoldDropSettings, &battleConfig.GoldRushGoldDropSettings}) {
        const DropPoolState pool(*settings);
        for (const auto& [threshold, drop] : pool.settings) need(drop.DropPrefabAsset, 0);
        need(pool.overFlowDropDefinition.DropPrefabAsset, 0);
        if (!pool.settings.empty()) need(pool.settings.front().second.DropPrefabAsset, pool.mapLimit);
    }
    for (const auto& enemy : analysis.enemiesFound) {
        const auto archetype = enemy->Archetype.IsEmpty() ? nullptr : enemy->Archetype.Get();
        if (!archetype) continue;
        for (const auto& item : archetype->DefaultDrops) {
            if (!item.Drop.IsEmpty()) need(std::string(item.Drop.Get()->PrefabAsset), 0);
        }
    }
    if (battleConfig.PowerUpsConfiguration) {
        for (const auto& [type, drop] : battleConfig.PowerUpsConfiguration->PowerUpDrops) {
            if (drop.DropEnabled && drop.DropDefinition) need(std::string(drop.DropDefinition->PrefabAsset), 0);
        }
    }
    for (const std::string& key : {battleConfig.BossDeathEffectAssetKey, battleConfig.HealFadeOutAssetKey})
        need(key, 0);
    for (const auto& minion : analysis.minionsFound) {
        for (const std::string& key :
             std::initializer_list<std::string>{minion->PrefabAsset, minion->PrefabAssetEvolved,
                                                minion->PrefabAssetEvolved2, minion->HealthBarAsset}) {
            need(key, 0);
        }
    }
    for (const auto& [key, count] : needed) gamePoolManager->Fill(key, count);
}

void BattleSession::FillPoolsForAuras() {
    for (const auto& [key, count] : std::exchange(aurasToFill, {})) gamePoolManager->Fill(key, count);
}

void BattleSession::FillPoolsForAttacks() {
    const auto& analysis = *gamePoolManager->PreloadAnalysis;
    const int32_t field = battleConfig.Enemies ? battleConfig.Enemies->MaxEnemies : 0;
    for (const std::string& key : analysis.attacks) {
        const auto* demand = analysis.assetsToPreload.Find(key);
        if (!demand) continue;
        // A demon's volley once for each of its body that the field can hold, where that is more than the analysis
        // makes: a blast over the crowd strikes them all in one frame. The field holds no more demons than its cap.
        int32_t demons = 0;
        int32_t volleys = 0;
        int32_t largest = 0;
        for (const auto& [body, each] : demand->EachOnField) {
            const int32_t onField = bodiesOnField.GetOr(body);
            demons = Numeric::SaturatingAdd(demons, onField);
            volleys = Numeric::SaturatingAdd(volleys, Numeric::SaturatingMultiply(onField, each));
            largest = std::max(largest, each);
        }
        if (demons > field) volleys = std::min(volleys, Numeric::SaturatingMultiply(field, largest));
        gamePoolManager->Fill(key, std::max(demand->Made, volleys));
    }
    bodiesOnField.clear();
}

void BattleSession::RegisterServices() {
    configurator.CreateAndRegister<IRandomProvider, RandomProvider>();
    configurator.CreateAndRegister<IAoeGeneratorSelector, AoeGeneratorSelector>();
    SetupDataFactories();

    configurator.CreateAndRegister<IPlayerLookup, PlayerLookup>();
    configurator.CreateAndRegister<ScreenFootprint>();
    configurator.CreateAndRegister<IGameDirectorLookup, GameDirectorLookup>();
    configurator.CreateAndRegister<IStatsCache, StatsCache>();
    configurator.CreateAndRegister<TargetingMatrix>();
    configurator.CreateAndRegister<ITargeting, Targeting>();
    configurator.CreateAndRegister<IStatusManager, StatusManager>();
    configurator.CreateAndRegister<IStatisticManager, StatisticManager>();
    configurator.CreateAndRegister<IHitResolver, HitResolver>();
    configurator.CreateAndRegister<IDropRecovery, DropRecovery>();
    configurator.CreateAndRegister<IEntityFactory, EntityFactory>();
    configurator.CreateAndRegister<IDropResolver, DropResolver>();
    configurator.CreateAndRegister<ITriggerActionFactory, TriggerActionFactory>();
    configurator.CreateAndRegister<IAbilityApplicator, AbilityApplicator>();
}

void BattleSession::RegisterSharedSystemServices() {
    RegisterDirectorServices(configurator);
    configurator.CreateAndRegister<IEntityTools, EntityTools>();
    configurator.CreateAndRegister<IAnimationStateChangeQueue, AnimationStateSystem>();
    configurator.CreateAndRegister<IMinionFormationGuide, MinionFormationSystem>();
}

void BattleSession::SetupDataFactories() {
    RegisterConversionFactories(configurator);
    RegisterBehaviourConversions(configurator);
}

void BattleSession::CreateComponentLists() {
    auto& lists = entityManager;
    lists.CreateComponentList<DisabledCooldownComponent>();
    lists.CreateComponentList<AnimationSpeedComponent>();
    lists.CreateComponentList<HealthHealedComponent>();
    lists.CreateComponentList<AttackComponent>();
    lists.CreateComponentList<DamagingComponent>();
    lists.CreateSmallComponentList<CameraAnchorComponent>();
    lists.CreateComponentList<DamageSufferedComponent>();
    lists.CreateComponentList<DestroyedComponent>();
    lists.CreateComponentList<DyingComponent>();
    lists.CreateComponentList<EnemyBehaviourComponent>();
    lists.CreateComponentList<PermanentDeathComponent>();
    lists.CreateComponentList<AVisualComponent>();
    lists.CreateComponentList<HealthComponent>();
    lists.CreateComponentList<KnockbackComponent>();
    lists.CreateComponentList<MinionBehaviourComponent>();
    lists.CreateSmallComponentList<MinionFormationComponent>();
    lists.CreateComponentList<MinionFormationSlotComponent>();
    lists.CreateComponentList<FollowTargetComponent>();
    lists.CreateComponentList<MovementComponent>();
    lists.CreateComponentList<NavigationComponent>();
    lists.CreateComponentList<OwnerComponent>();
    lists.CreateComponentList<PlacementComponent>();
    lists.CreateSmallComponentList<PlayerBehaviourComponent>();
    lists.CreateSmallComponentList<HexComponent>();
    lists.CreateComponentList<ProjectileComponent>();
    lists.CreateComponentList<AoeComponent>(200);
    lists.CreateComponentList<UnitReactionsComponent>();
    lists.CreateComponentList<UnitSpecialActionComponent>();
    lists.CreateComponentList<ResurrectionComponent>();
    lists.CreateComponentList<SideComponent>();
    lists.CreateComponentList<TargetComponent>();
    lists.CreateComponentList<StickyTargetComponent>();
    lists.CreateComponentList<MovementCommandDestinationComponent>();
    lists.CreateComponentList<DestructibleVisualComponent>();
    lists.CreateComponentList<DestructibleBehaviourComponent>();
    lists.CreateComponentList<VanishingComponent>();
    lists.CreateComponentList<AttackStatsAccessor>();
    lists.CreateComponentList<EliteComponent>();
    lists.CreateSmallComponentList<EventTargetComponent>();
    lists.CreateComponentList<DamageResistanceComponent>();
    lists.CreateSmallComponentList<HealthRegenerationComponent>();
    lists.CreateSmallComponentList<HealingSourceComponent>();
    lists.CreateComponentList<BombardmentComponent>(30);
    lists.CreateSmallComponentList<AuraSourceComponent>();
    lists.CreateComponentList<AuraWaveComponent>();
    lists.CreateComponentList<ExclusiveTargetComponent>(100);
    lists.CreateSmallComponentList<MinionSpawnerComponent>();
    lists.CreateComponentList<AimingComponent>(20);
    lists.CreateComponentList<ReteleportComponent>();
    lists.CreateComponentList<UnstoppableComponent>();
    lists.CreateComponentList<SlowComponent>();
    lists.CreateComponentList<StunComponent>();
    lists.CreateComponentList<OverhealComponent>();
    lists.CreateComponentList<ShieldComponent>();
    lists.CreateComponentList<PoisonComponent>();
    lists.CreateComponentList<DecayComponent>();
    lists.CreateComponentList<GradualSpeedupComponent>();
    lists.CreateComponentList<InvulnerabilityStatusComponent>();
    lists.CreateComponentList<TerminalDeathComponent>();
    lists.CreateComponentList<CurseComponent>();
    lists.CreateComponentList<CriticalBonusStatusComponent>();
    lists.CreateSmallComponentList<GameDirectorStateComponent>();
    lists.CreateSmallComponentList<BossFightComponent>();
    lists.CreateSmallComponentList<DropPoolsStateComponent>();
    lists.CreateSmallComponentList<ProgressionStateComponent>();
    lists.CreateSmallComponentList<CameraVisibilityComponent>();
    lists.CreateSmallComponentList<GoldRushStateComponent>();
    lists.CreateComponentList<LyingDropComponent>();
    lists.CreateComponentList<CollectingDropComponent>();
    lists.CreateComponentList<LimitLootComponent>();
    lists.CreateComponentList<ObjectiveComponent>(10);
    lists.CreateComponentList<ObjectiveVisualComponent>(10);
    lists.CreateComponentList<LootsplosionComponent>();
    lists.CreateComponentList<DropTransferAnimationComponent>();
    lists.CreateSmallComponentList<DropRecoveryComponent>();
    lists.CreateComponentList<BounceComponent>();
    lists.CreateComponentList<ChainComponent>();
    lists.CreateComponentList<ChainLightningComponent>();
    lists.CreateComponentList<ChainLightningExclusionComponent>();
    lists.CreateComponentList<LaserComponent>();
    lists.CreateComponentList<BoomerangComponent>();
    // The demons that leave a trail hold one from their spawn, and a wave brings dozens of them at once.
    lists.CreateSmallComponentList<AoePathComponent>(AoePathRoom);
    lists.CreateComponentList<StatisticComponent>();
    lists.CreateComponentList<HealthBarAnchorComponent>();
    // After the listed ones, whose ids stay as they are.
    lists.CreateComponentList<DirectorCountedComponent>();
}

void BattleSession::CreateSystems() {
    // The order of creation is the order in which they run every frame.
    constexpr float BehaviourStep = 0.2f;
    constexpr float HudTimerStep = 1;
    auto& systems = systemScheduler;
    CreateGameDirector(configurator, systems);
    systems.CreateSystem<TargetingTreeSystem>();
    systems.CreateSystem<SpecialActionSystem>();
    systems.CreateSystem<HealthRegenerationSystem>();
    systems.CreateSystem<HealingSystem>();
    systems.CreateSystem<PoisonSystem>();
    systems.CreateSystem<DecaySystem>();
    systems.CreateSystem<PlayerBehaviourSystem>();
    systems.CreateSystem<HexSystem>();
    systems.CreateSystem<AimingSystem>();
    systems.CreateSystem<MinionBehaviourSystem>(BehaviourStep);
    systems.AddSystem(configurator.Resolve<IMinionFormationGuide>());
    systems.CreateSystem<EnemyBehaviourSystem>(BehaviourStep);
    systems.CreateSystem<ReteleportSystem>(BehaviourStep);
    systems.CreateSystem<ProjectileSystem>();
    systems.CreateSystem<AttackingSystem>();
    systems.CreateSystem<ShieldDamageSystem>();
    systems.CreateSystem<DamageResistanceSystem>();
    systems.CreateSystem<ApplyDamageSystem>();
    systems.CreateSystem<NavigationSystem>();
    systems.CreateSystem<FollowTargetSystem>();
    systems.CreateSystem<MovementSystem>();
    systems.CreateSystem<KnockbackSystem>();
    systems.CreateSystem<CameraFollowingSystem>();
    systems.AddSystem(configurator.Resolve<IAnimationStateChangeQueue>());
    systems.CreateSystem<ChainSystem>();
    systems.CreateSystem<ChainLightningSystem>();
    systems.CreateSystem<DyingSystem>(0, RUN_WHILE_GAME_OVER);
    systems.CreateSystem<ResurrectionSystem>();
    systems.CreateSystem<AoeSystem>();
    systems.CreateSystem<BombardmentSystem>();
    systems.CreateSystem<AuraSystem>();
    systems.CreateSystem<AuraWaveSystem>();
    systems.CreateSystem<SpawnerSystem>();
    systems.CreateSystem<SpeedupSystem>();
    systems.CreateSystem<LaserSystem>();
    systems.CreateSystem<BoomerangSystem>();
    systems.CreateSystem<AoePathSystem>();
    systems.CreateSystem<DropDelaySystem>();
    systems.CreateSystem<DropCollectingSystem>();
    // The pause before a between-wave window speeds its collection up.
    systems.AddSystem(configurator.CreateAndRegister<DropSyphoningSystem>());
    systems.CreateSystem<DropRecoverySystem>();
    const auto progression = configurator.CreateAndRegister<IAbilitySelector, ProgressionSystem>();
    configurator.Register<IPreBattleBoostSelector>(progression);
    configurator.Register<IAbilityPoolsProvider>(progression);
    systems.AddSystem(progression);
    systems.CreateSystem<DisabledCooldownSystem>();
    systems.CreateSystem<ObjectiveSystem>();
    systems.CreateSystem<LootsplosionSystem>();
    systems.CreateSystem<DropTransferAnimationSystem>();
    // Registered, so that the gear sets can add their own statuses.
    systems.AddSystem(configurator.CreateAndRegister<StatusSystem>())->RegisterStandardStatuses();
    systems.CreateSystem<HUDTimerUpdateSystem>(HudTimerStep);
    systems.CreateSystem<HealthBarUpdatingSystem>(0, RUN_WHILE_PAUSED);
    systems.CreateSystem<TerminalDeathStatusSystem>();
    // The tester's shortcuts, where the developer's own setting allows cheats.
    if (Settings::CheatsEnabled()) systems.CreateSystem<CheatSystem>();
}

void BattleSession::CreateGearBonusLogic() {
    const auto factory = configurator.CreateAndRegister<GearBonusLogicFactory>();
    factory->AddSetFactory<IGearBonusShadowSet, ShadowSetLogicFactory>()
        .AddSetFactory<IGearBonusShamanSet, ShamanSetLogicFactory>()
        .AddSetFactory<IGearBonusVampireSet, VampireSetLogicFactory>()
        .AddSetFactory<IGearBonusLichLordSet, LichLordSetLogicFactory>()
        .AddSetFactory<IGearBonusWinterSet, WinterSetLogicFactory>()
        .AddSetFactory<IGearBonusDinoSet, DinoSetLogicFactory>();
    factory->CreateCoreSetLogic(BonusesOfKind<IGearBonusBattleCore>(battleConfig.UnlockedGearBonuses));
    for (const auto* bonuses : {&battleConfig.UnlockedGearBonuses, &battleConfig.UnlockedRuneBonuses,
                                &battleConfig.UnlockedArtifactBonuses, &battleConfig.UnlockedBuildingBonuses}) {
        factory->CreateBonusLogic(BonusesOfKind<IGearBonusBattle>(*bonuses));
    }
}

void BattleSession::CreatePowerUps() {
    configurator.CreateAndRegister<PowerUpsLogicFactory>()->Setup();
}

void BattleSession::CreateClosingSystems() {
    systemScheduler.CreateSystem<CameraVisibilitySystem>();
    systemScheduler.CreateSystem<TrashSystem>(0, RUN_WHILE_GAME_OVER);
}

void BattleSession::CreateBookkeepingEntities() {
    const auto director = entityManager.CreateEntity();
    director.Add(Make<GameDirectorStateComponent>());
    configurator.Resolve<IGameDirectorLookup>()->SetActiveGameDirector(director);

    const auto dropRecovery = entityManager.CreateEntity();
    dropRecovery.Add(DropRecoveryComponent{});
    configurator.Resolve<IDropRecovery>()->SetDropRecoveryEntity(dropRecovery);
}

void BattleSession::InitStatsCache(const PreBattleAnalysis& analysis) {
    auto& cache = *configurator.Resolve<IStatsCache>();
    cache.InitPlayer();
    for (const auto& minion : analysis.minionsFound) cache.InitMinion(*minion);
    for (const auto& hex : analysis.hexesFound) cache.InitHex(*hex);
    for (const auto& enemy : analysis.enemiesFound) cache.InitEnemy(*enemy);
    for (const auto& [type, lootsplosion] : analysis.lootsplosionFound) cache.InitLootsplosion(type, *lootsplosion);
    cache.OnCacheInitialized();
}

void BattleSession::Start() {
    // Every system is made by now: the director's states, which look some of them up, are made behind the curtain.
    Director().PrepareStates();
    state = SessionState::Running;
    const auto fps = FindFpsModule();
    if (!fps) return;
    const auto listener =
        Make<BattleFpsPerformanceListener>(battleConfig.Environment, entityManager, battleConfig, true);
    fps->StartTracking(FPS_TRACKER_ID, listener);
    // Refused while another battle's tracking runs: that one is not this battle's to stop.
    if (fps->FindListener(FPS_TRACKER_ID) != listener) return;
    fpsModule = fps;
    fpsListener = listener;
}

void BattleSession::StopFpsTracking() {
    const auto module = std::exchange(fpsModule, nullptr);
    const auto listener = std::exchange(fpsListener, nullptr);
    if (module && module->FindListener(FPS_TRACKER_ID) == listener) module->StopTracking(FPS_TRACKER_ID);
}

void BattleSession::OnWorldClosing() {
    StopFpsTracking();
}

void BattleSession::Update(float timeElapsed) {
    const float frameTime = std::min(timeElapsed, MAX_FRAME_TIME);
    if (state == SessionState::Running) {
        systemScheduler.Run(frameTime);
    } else if (state == SessionState::Paused) {
        Director().AskAheadForNextWave();
    } else if (state == SessionState::Finishing) {
        systemScheduler.RunTaggedOutOfSequence(frameTime, RUN_WHILE_GAME_OVER);
    }
}

void BattleSession::RunUpdatesWhilePaused(float elapsedTime) {
    systemScheduler.RunTaggedOutOfSequence(std::min(elapsedTime, MAX_FRAME_TIME), RUN_WHILE_PAUSED);
}

Task<> BattleSession::Shutdown() {
    StopFpsTracking();
    systemScheduler.PrintPerformanceTable();

    if (gamePoolManager) {
        for (const auto& visual : entityManager.GetListFor<AVisualComponent>().Values())
            gamePoolManager->Despawn(visual);
        for (const auto& anchor : entityManager.GetListFor<HealthBarAnchorComponent>().Values()) {
            if (const auto bar = Cast<Poolable>(anchor.healthBar)) gamePoolManager->Despawn(bar);
        }
    }
    co_await events.Shutdown();
}

Task<> BattleSession::SetPaused(bool paused) {
    if (paused) {
        ++pausedStack;
        Log::Trace(PauseLine("Pausing", ", "), {}, {.Options = PauseLineOptions});
        if (state == SessionState::Paused) co_return;
        pausedState = state;
        state = SessionState::Paused;
        battleUI->SetMinionWidgetsPaused(true);
        co_await events.Pause();
        co_return;
    }

    pausedStack = std::max(pausedStack - 1, 0);
    Log::Trace(PauseLine("Unpausing", ",  "), {}, {.Options = PauseLineOptions});
    if (pausedStack != 0 || state != SessionState::Paused) co_return;
    state = pausedState;
    battleUI->SetMinionWidgetsPaused(false);
    co_await events.Unpause();
}

std::string_view BattleSession::PauseLine(std::string_view what, std::string_view separator) {
    pauseLine.assign(what).append(" - paused stack counter: ").append(std::to_string(pausedStack));
    pauseLine.append(separator).append("currentState: ").append(EnumName(state));
    return pauseLine;
}

Task<> BattleSession::SetPausedProgression(bool paused) {
    return paused ? events.PauseProgression() : events.UnpauseProgression();
}

Task<> BattleSession::PlayerEndingAnimation(bool victory) {
    if (!victory) return events.PlayerLose();
    state = SessionState::Finishing;
    return events.PlayerWin();
}

void BattleSession::PlayPlayerDefeatAnim() {
    for (const auto& visual : entityManager.GetListFor<AVisualComponent>().Values()) {
        if (!dynamic_cast<PlayerVisualComponent*>(visual.Get())) continue;
        if (const auto animated = visual->Animated) {
            animated->UnpauseAnimation();
            animated->SetAnimationState(AnimationStates::LOSE);
        }
        return;
    }
}

GameDirectorSystem& BattleSession::Director() const {
    return *configurator.Resolve<GameDirectorSystem>();
}

StageProgressContext BattleSession::GetStageProgressContext() const {
    return Director().GetAnalyticsStageProgressContext();
}

const DamageStatistics& BattleSession::GetDamageDone() const {
    return Director().GetDamageDone();
}

const DamageStatistics& BattleSession::GetDamageReceived() const {
    return Director().GetDamageReceived();
}

PauseBasePlayerStats BattleSession::GetPlayerStats() const {
    return Director().GetPlayerStats();
}

// A battle that has ended, as one that went on to an end-game minigame, reports no wave any more.
WaveInfo BattleSession::GetCurrentWaveInfo() const {
    Ref<GameDirectorSystem> director;
    return configurator.TryResolve(director) && director ? director->GetAnalyticsWaveInfo() : WaveInfo{};
}

GoldRushInfo BattleSession::GetCurrentGoldRushInfo() const {
    Ref<GameDirectorSystem> director;
    return configurator.TryResolve(director) && director ? director->GetAnalyticsGoldRushInfo() : GoldRushInfo{};
}

}  // namespace Tarnwick
