#include "battle/factories/PreBattleAnalysis.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

#include "battle/behaviours/statuses/StatusSources.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/SetConfigurations.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/ShamanBonuses.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "platform/scene/Transform.h"

namespace Tarnwick {

namespace {

/// A reference that does not resolve is logged where it is read, and passed over.
class Walk {
    /// Of each kind that the army raises, over what its own kind's pool holds.
    static constexpr int32_t RaisedMinions = 64;
    /// Of a kind that lays a trail, those laying theirs at once.
    static constexpr int32_t TrailLayers = 16;
    /// The hero and the army around it, healed in one frame.
    static constexpr int32_t HealNumbersAtOnce = 8;

public:
    Walk(const IBattleConfiguration& configuration, const IUIBattle& hud)
        : configuration(configuration), hud(hud), baseLayer(hud.FieldCanvasBaseLayer()) {}

    Ref<PreBattleAnalysis> Run() {
        AddPlayer();
        for (const auto& tree : configuration.AbilityTrees) AddTree(*tree);
        FindEnemies();
        AddEnemies(enemies, &Walk::AddEnemyAssets);
        AddEnemies(bosses, &Walk::AddBossAssets);
        AddBattleWideAssets();
        AddDropPool(configuration.XpDropSettings, 50);
        AddDropPool(configuration.GoldDropSettings, 20);
        AddPowerUpDrops();
        PreparePreloadAssets();
        AddGearHexes();
        AddStatusEffects();
        result->lootsplosionFound = configuration.Lootsplosions;
        return result;
    }

private:
    using EnemiesById = OrderedMap<int64_t, Ref<IEnemyDefinition>>;

    void Prepare(const std::string& key, int32_t count, const Ref<Transform>& parent = nullptr) {
        result->Prepare(key, count, parent);
    }

    /// Part of an attack, the hero's, the army's or the demons': noted for the loading to make, `made` of it.
    void PrepareAttack(const std::string& key, int32_t count, int32_t made) {
        result->Prepare(key, count, made);
        if (!key.empty() && attackKeys.insert(key).second) result->attacks.push_back(key);
    }
    void PrepareAttack(const std::string& key, int32_t count) { PrepareAttack(key, count, count); }

    template <class T>
    static Ref<T> Resolve(const Selection<T>& selection) {
        return selection.IsEmpty() ? nullptr : selection.Get();
    }

    void AddPoolables(const std::vector<PoolableStat>& poolables) {
        for (const auto& poolable : poolables) Prepare(poolable.Asset, poolable.Amount);
    }

    void AddProjectiles(std::initializer_list<Selection<IProjectileDefinition>> selections, int32_t count,
                        int32_t explosions) {
        for (const auto& selection : selections) {
            const auto projectile = Resolve(selection);
            if (!projectile) continue;
            // Expected as shots; each shot fires all its bullets at once, so the loading makes a volley's every one.
            const int32_t bullets = std::max(projectile->BulletCount, 1);
            PrepareAttack(projectile->PrefabAsset, count, count * bullets);
            // A demon's volley comes from each of its kind on the field, and a crowd of them fires together: a blow or
            // a blast that strikes a crowd of thornbacks sets off the spines of every one.
            if (forEnemies) result->PrepareForEachOnField(projectile->PrefabAsset, body, bullets);
            NoteStatuses(projectile->StatusesApplyOnAttack);
            if (const auto area = Resolve(projectile->ExplosionDefinition)) AddArea(*area, explosions);
        }
    }

    void AddAuras(std::initializer_list<Selection<IAuraDefinition>> selections, int32_t count, int32_t waves) {
        for (const auto& selection : selections) {
            const auto aura = Resolve(selection);
            if (!aura) continue;
            Prepare(aura->BaseVisual, count);
            for (const auto& wave : aura->WaveVisuals) {
                Prepare(wave.WaveVisual, waves);
                NoteStatuses(wave.StatusToApply, wave.StatusTargetsFriendly);
            }
        }
    }

    void AddDrop(const Selection<IDropDefinition>& selection, int32_t count) {
        if (const auto drop = Resolve(selection)) Prepare(drop->PrefabAsset, count);
    }

    void AddPlayer() {
        const IPlayerWeaponDefinition& weapon = *configuration.PlayerWeaponDefinition;
        if (!configuration.SkipPlayerCreation) {
            if (configuration.SkinDefinition) {
                Prepare(configuration.SkinDefinition->PrefabAsset, 1);
                // A wave's end that waits for its last demons points the hero's arrows at them.
                result->AddBodyEffect(configuration.SkinDefinition->PrefabAsset, EffectsKeys::ARROWS_TO_TARGET_EFFECT);
            }
            for (const auto& key : {weapon.WeaponPrefabAsset, weapon.OffhandWeaponPrefabAsset,
                                    weapon.EvolvedWeaponPrefabAsset, weapon.EvolvedOffhandWeaponPrefabAsset,
                                    weapon.EvolvedWeaponPrefabAsset2, weapon.EvolvedOffhandWeaponPrefabAsset2}) {
                Prepare(key, 1);
            }
        }
        AddProjectiles({weapon.Projectile, weapon.EvolvedProjectile, weapon.EvolvedProjectile2}, 16, 16);
        NoteStatuses(configuration.PlayerDefinition->StatusesApplyOnAttack);
        AddPoolables(weapon.OptionalPoolables);
        AddAuras({weapon.OptionalAura, weapon.OptionalEvoAura, weapon.OptionalEvoAura2}, 1, 16);
        Prepare(configuration.PlayerDefinition->HealthBarAsset, 1, hud.FieldCanvasPlayerLayer());
    }

    void AddTree(const IAbilityTree& tree) {
        for (const auto* abilities : {&tree.Abilities, &tree.UnlockAbilities, &tree.EvolutionAbilities}) {
            for (const auto& ability : *abilities) {
                for (const auto& operation : ability->Operations) AddOperation(operation);
            }
        }
    }

    void AddOperation(const Ref<IAbilityOperation>& operation) {
        if (const auto unlock = As<UnlockMinionsOperation>(operation)) {
            AddFamilyOf(unlock->MinionDefinition);
        } else if (const auto family = As<UnlockMinionFamilyOperation>(operation)) {
            AddFamily(family->MinionFamily);
        } else if (const auto special = As<SetSpecialActionOperation>(operation)) {
            if (const auto spawn = As<SpawnMinionsSpecialActionDefinition>(special->Action)) {
                AddFamilyOf(spawn->MinionToSpawn);
            }
        } else if (const auto hex = As<UnlockHexOperation>(operation)) {
            AddHex(Resolve(hex->HexDefinition));
        }
    }

    void AddFamilyOf(const Selection<IMinionDefinition>& selection) {
        if (const auto minion = Resolve(selection)) AddFamily(minion->Family);
    }

    /// The member that the player has chosen stands for its whole family.
    void AddFamily(int64_t familyId) {
        const auto minion = configuration.MinionFamilySelections.GetOr(familyId);
        if (!minion) return;
        AddMinion(minion, 16);
        AddPoolables(minion->OptionalPoolables);
        AddAuras({minion->OptionalAura, minion->OptionalAuraEvolved, minion->OptionalAuraEvolved2}, 8, 16);
    }

    void AddMinion(const Ref<IMinionDefinition>& minion, int32_t explosions) {
        result->minionsFound.push_back(minion);
        const int32_t count = std::max(minion->MaxPoolCount, minion->MaxCount);
        for (const auto& key : {minion->PrefabAsset, minion->PrefabAssetEvolved, minion->PrefabAssetEvolved2}) {
            Prepare(key, count);
        }
        AddLogicEffects(*minion);
        NoteStatuses(minion->StatusesApplyOnAttack);
        Prepare(minion->HealthBarAsset, count, baseLayer);
        AddProjectiles({minion->Projectile, minion->ProjectileEvolved, minion->ProjectileEvolved2}, 20, explosions);
        AddRaisedMinions(*minion);
    }

    /// The minions that a kind raises with its own reactions, as the zombies raise a skeleton from a demon they kill.
    /// The raised come one a kill and stand until they are killed or have wasted away, so that in a thick stage they
    /// gather past their own kind's pool. Each raised kind is walked once, and has its stats from the analysis as the
    /// army does.
    void AddRaisedMinions(const IMinionDefinition& minion) {
        for (const auto event : EnumValues<ReactionEvent>()) {
            for (const auto& reaction : minion.ReactionsOn(event)) {
                const auto raise = As<SpawnMinionReactionDefinition>(reaction);
                const auto raised = raise ? Resolve(raise->MinionDefinition) : nullptr;
                if (!raised || !raisedFound.insert(raised->Id).second) continue;
                result->minionsFound.push_back(raised);
                // Any of its evolutions may be the one that the battle raises; the same body in two is counted once.
                const std::set<std::string> bodies{raised->PrefabAsset, raised->PrefabAssetEvolved,
                                                   raised->PrefabAssetEvolved2};
                for (const auto& body : bodies) Prepare(body, RaisedMinions);
                Prepare(raised->HealthBarAsset, RaisedMinions, baseLayer);
                AddLogicEffects(*raised);
                NoteStatuses(raised->StatusesApplyOnAttack);
                AddProjectiles({raised->Projectile, raised->ProjectileEvolved, raised->ProjectileEvolved2}, 20, 16);
                AddRaisedMinions(*raised);
            }
        }
    }

    /// A ghost blinks out and back in every evolution but its first; a living bullet leaves in a puff in all three.
    void AddLogicEffects(const IMinionDefinition& minion) {
        if (As<CirclingGhostLogicDefinition>(minion.Logic)) {
            for (const auto& body : {minion.PrefabAsset, minion.PrefabAssetEvolved2}) {
                result->AddBodyEffect(body, EffectsKeys::VANISH_EFFECT);
            }
        } else if (As<LivingBulletLogicDefinition>(minion.Logic)) {
            for (const auto& body : {minion.PrefabAsset, minion.PrefabAssetEvolved, minion.PrefabAssetEvolved2}) {
                result->AddBodyEffect(body, EffectsKeys::VANISH);
            }
        }
    }

    /// The minions that the gear's bonuses unlock.
    void PreparePreloadAssets() {
        for (const auto& bonus : configuration.UnlockedGearBonuses) {
            const auto withOperations = As<OperationBonus>(bonus);
            if (!withOperations) continue;
            for (const auto& operation : withOperations->Operations) {
                const auto unlock = As<UnlockMinionsOperation>(operation);
                if (const auto minion = unlock ? Resolve(unlock->MinionDefinition) : nullptr) AddMinion(minion, 20);
            }
        }
    }

    void AddHex(const Ref<IHexDefinition>& hex) {
        if (!hex) return;
        result->hexesFound.push_back(hex);
        AddHexAssets(*hex);
    }

    void AddHexAssets(const IHexDefinition& hex) {
        AddPoolables(hex.OptionalPoolables);
        AddProjectiles({hex.Projectile, hex.EvolvedProjectile1, hex.EvolvedProjectile2}, 20, 16);
        // A hex that throws an area names its flying part by key: part of its attack, as its projectile is.
        for (const auto& key :
             {hex.ProjectileAddressable, hex.EvolvedProjectileAddressable1, hex.EvolvedProjectileAddressable2}) {
            PrepareAttack(key, 20);
        }
        AddAreas({hex.Aoe, hex.EvolvedAoe1, hex.EvolvedAoe2}, 16);
    }

    void AddAreas(std::initializer_list<Selection<IAoeDefinition>> selections, int32_t count) {
        for (const auto& selection : selections) {
            if (const auto area = Resolve(selection)) AddArea(*area, count);
        }
    }

    /// The area and the warning on the ground that comes before it.
    void AddArea(const IAoeDefinition& area, int32_t count) {
        PrepareAttack(area.PrefabAsset, count);
        if (area.Indicator) PrepareAttack(area.Indicator->Visual, count);
        NoteStatuses(area.StatusesApplyOnAttack);
    }

    /// What an enemy's own action brings onto the field: its laser, projectiles and areas, and the enemies it calls,
    /// which are walked as enemies of the stage.
    void AddSpecialAction(const Ref<IUnitSpecialActionDefinition>& action, int32_t count) {
        if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
            for (const auto& part : multiple->ActionDefinitions) AddSpecialAction(part, count);
        } else if (const auto laser = As<LaserSpecialActionDefinition>(action)) {
            PrepareAttack(laser->PrefabAsset, count);
        } else if (const auto shoot = As<ShootSpecialActionDefinition>(action)) {
            AddProjectiles({shoot->Definition}, count, count);
        } else if (const auto breath = As<FireBreathSpecialActionDefinition>(action)) {
            AddProjectiles({breath->Projectile}, count, count);
        } else if (const auto pull = As<TelekinesisPullSpecialActionDefinition>(action)) {
            AddProjectiles({pull->Projectile}, count, count);
        } else if (const auto charge = As<HeadChargeSpecialActionDefinition>(action)) {
            AddProjectiles({charge->Projectile}, count, count);
            AddAreas({charge->Aoe}, count);
        } else if (const auto area = As<AoeSpecialActionDefinition>(action)) {
            AddAreas({area->Definition}, count);
        } else if (const auto taunt = As<AreaTauntSpecialActionDefinition>(action)) {
            AddAreas({taunt->StartChannelAoe, taunt->StopChannelAoe}, count);
        } else if (const auto teleport = As<TeleportSpecialActionDefinition>(action)) {
            result->AddBodyEffect(body, teleport->TeleportAwayVisualKey);
            result->AddBodyEffect(body, teleport->TeleportHereVisualKey);
        }
    }

    /// The enemies that found enemies call with their actions, and those that these call, each once.
    void FindSpawnedEnemies() {
        std::vector<Ref<IEnemyDefinition>> toVisit;
        for (const auto* found : {&enemies, &bosses}) {
            for (const auto& [id, enemy] : *found) toVisit.push_back(enemy);
        }
        while (!toVisit.empty()) {
            const auto enemy = toVisit.back();
            toVisit.pop_back();
            const auto archetype = enemy->Archetype.IsEmpty() ? nullptr : enemy->Archetype.Get();
            if (!archetype) continue;
            auto called = SpawnedBy(archetype->SpecialAction);
            for (const auto event : EnumValues<ReactionEvent>()) {
                for (const auto& reaction : archetype->ReactionsOn(event)) {
                    const auto spawn = As<SpawnEnemyReactionDefinition>(reaction);
                    if (const auto enemy = spawn ? Resolve(spawn->EnemyDefinition) : nullptr) called.push_back(enemy);
                }
            }
            for (const auto& spawned : called) {
                auto& found = spawned->Type == EnemyType::Boss ? bosses : enemies;
                if (found.TryAdd(spawned->Id, spawned)) toVisit.push_back(spawned);
            }
        }
    }

    static std::vector<Ref<IEnemyDefinition>> SpawnedBy(const Ref<IUnitSpecialActionDefinition>& action) {
        std::vector<Ref<IEnemyDefinition>> spawned;
        if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
            for (const auto& part : multiple->ActionDefinitions) {
                for (const auto& enemy : SpawnedBy(part)) spawned.push_back(enemy);
            }
        } else if (const auto spawn = As<SpawnEnemySpecialActionDefinition>(action)) {
            if (const auto enemy = Resolve(spawn->EnemyToSpawn)) spawned.push_back(enemy);
        }
        return spawned;
    }

    /// A power-up lies where it fell until the hero takes it: on the last stage of the fifth chapter up to five magnets
    /// lay at once. What each shows on those it reaches is copied onto their bodies at loading.
    void AddPowerUpDrops() {
        if (!configuration.PowerUpsConfiguration) return;
        const PowerUpsConfiguration& powerUps = *configuration.PowerUpsConfiguration;
        for (const auto& [type, drop] : powerUps.PowerUpDrops) {
            if (!drop.DropEnabled || !drop.DropDefinition) continue;
            Prepare(drop.DropDefinition->PrefabAsset, 6);
            if (type == DropType::TimeStopDrop) {
                if (!configuration.SkipPlayerCreation && configuration.SkinDefinition) {
                    result->AddBodyEffect(configuration.SkinDefinition->PrefabAsset,
                                          EffectsKeys::POWER_UP_TIME_STOP_EFFECT);
                }
                NoteStatuses({powerUps.StunStatus});
            } else if (type == DropType::InvulnerabilityDrop) {
                NoteStatuses({powerUps.InvulnerabilityShield}, true);
            } else if (type == DropType::ChainLightningDrop) {
                NoteStatuses({powerUps.ChainStatus}, true);
            }
        }
    }

    /// The spell that the shaman's set casts when its bonus is unlocked.
    void AddGearHexes() {
        const auto& shaman = configuration.ShamanSetConfiguration;
        if (!shaman) return;
        const auto casts = [](const Ref<IGearBonus>& bonus) { return Is<ShamanHex>(bonus); };
        const auto hex = Resolve(shaman->PoolDefinition);
        if (hex && std::ranges::any_of(configuration.UnlockedGearBonuses, casts)) AddHexAssets(*hex);
    }

    void FindEnemies() {
        for (const auto& setup : {configuration.Enemies, configuration.GoldRushEnemies}) {
            if (!setup) continue;
            for (const auto& wave : setup->StageWaves) {
                if (const auto spawning = As<ISpawningWave>(wave)) FindIn(spawning);
            }
        }
        for (const auto& event : configuration.EventEnemies) {
            if (const auto rare = As<EventEnemyRareSpawn>(event)) Note(enemies, Resolve(rare->Enemy));
        }
        FindSpawnedEnemies();
    }

    static void Note(EnemiesById& found, const Ref<IEnemyDefinition>& enemy) {
        if (enemy) found.TryAdd(enemy->Id, enemy);
    }

    void FindIn(const std::vector<EnemyWaveSpawn>& spawns) {
        for (const auto& spawn : spawns) Note(enemies, Resolve(spawn.Enemy));
    }

    void FindIn(const Ref<ISpawningWave>& wave) {
        if (const auto bossWave = As<BossWaveDefinition>(wave)) Note(bosses, Resolve(bossWave->Boss.Enemy));
        FindIn(wave->Enemies);
        for (const auto& elite : wave->EliteEnemies) FindIn(elite->Enemies);

        const auto objectiveWave = As<ObjectiveWaveDefinition>(wave);
        if (!objectiveWave) return;
        FindIn(objectiveWave->GuardianEnemies);
        for (const auto& action : objectiveWave->SpawnObjectiveAction) AnalyzeTriggerAction(action);
        for (const auto& action : objectiveWave->TriggerAction) AnalyzeTriggerAction(action);
    }

    void AnalyzeTriggerAction(const Ref<ITriggerAction>& action) {
        if (const auto spawnEnemy = As<TriggerSpawnEnemy>(action)) {
            for (const auto& spawn : spawnEnemy->Enemies) {
                const auto enemy = Resolve(spawn.Enemy);
                Note(enemy && enemy->Type == EnemyType::Boss ? bosses : enemies, enemy);
            }
        } else if (const auto spawnObjective = As<TriggerSpawnObjective>(action)) {
            for (const auto& spawn : spawnObjective->Objectives) {
                const auto objective = Resolve(spawn.Objective);
                if (!objective || !objectivesFound.insert(objective->Id).second) continue;
                for (const auto& trigger : objective->Triggers) AnalyzeTriggerAction(trigger.Action);
            }
        }
    }

    /// Every definition needs its stats, but a template is walked once, at the first definition that names it: a later
    /// one on the same template lists nothing of its own archetype or bar, and the pools make those on demand.
    void AddEnemies(const EnemiesById& found,
                    void (Walk::*addAssets)(const IEnemyDefinition&, const IEnemyArchetypeDefinition&)) {
        std::unordered_set<std::string> templates;
        for (const auto& [id, enemy] : found) {
            const auto archetype = enemy->Archetype.Get();
            if (!archetype) continue;
            result->enemiesFound.push_back(enemy);
            if (!templates.insert(enemy->PrefabAsset).second) continue;
            forEnemies = true;
            body = enemy->PrefabAsset;
            (this->*addAssets)(*enemy, *archetype);
            body.clear();
            forEnemies = false;
            AddPoolables(archetype->OptionalPoolables);
            Prepare(enemy->HealthBarAsset, 1, baseLayer);
        }
    }

    /// The shots and blasts with which a kind answers what happens to it.
    void AddReactions(const IEnemyArchetypeDefinition& archetype, int32_t count) {
        for (const auto event : EnumValues<ReactionEvent>()) {
            for (const auto& reaction : archetype.ReactionsOn(event)) {
                if (const auto shoot = As<ShootReactionDefinition>(reaction)) {
                    AddProjectiles({shoot->Projectile}, count, count);
                } else if (const auto blast = As<ExplosionOnSourceDefinition>(reaction)) {
                    AddAreas({blast->AoeDefinition}, count);
                } else if (const auto mark = As<CurseMarkExplosionOnSourceDefinition>(reaction)) {
                    AddAreas({mark->AoeDefinition}, count);
                } else if (const auto effect = As<PlayVisualComponentVFXDefinition>(reaction)) {
                    result->AddBodyEffect(body, effect->VisualComponentVFXKey);
                } else if (const auto status = As<ApplyStatusToOtherDefinition>(reaction)) {
                    NoteStatuses({status->Status});
                } else if (const auto path = As<AoePathReactionDefinition>(reaction)) {
                    // A trail laid in time keeps as many areas as one lasts periods. Every one of the kind on the
                    // field lays its own as it walks: on the last stage of the fifth chapter some 13 embers laid
                    // theirs at once.
                    const auto area = Resolve(path->AoePath.Aoe);
                    const bool timed =
                        area && path->AoePath.PeriodType == AoePathTypes::Time && path->AoePath.Period > 0;
                    const int32_t alive =
                        timed ? static_cast<int32_t>(std::ceil(area->VisualDuration / path->AoePath.Period)) : 1;
                    if (area) AddArea(*area, std::max(count, TrailLayers) * std::max(alive, 1));
                }
            }
        }
    }

    /// The effects that statuses show on those they are put on: a demon's on the hero's side, the others' on the
    /// demons, or the other way round for a status that its wave puts on friends.
    void NoteStatuses(const std::vector<Ref<IStatusDefinition>>& statuses, bool onFriends = false) {
        auto& effects = forEnemies != onFriends ? armyEffects : demonEffects;
        for (const auto& status : statuses) {
            if (!status) continue;
            if (auto effect = EffectShownBy(*status); !effect.empty()) effects.insert(std::move(effect));
        }
    }

    /// On every demon's body, and on the hero and every body of the army.
    void AddStatusEffects() {
        for (const auto& enemy : result->enemiesFound) {
            for (const auto& effect : demonEffects) result->AddBodyEffect(enemy->PrefabAsset, effect);
        }
        std::vector<std::string> army;
        if (!configuration.SkipPlayerCreation && configuration.SkinDefinition) {
            army.push_back(configuration.SkinDefinition->PrefabAsset);
        }
        for (const auto& minion : result->minionsFound) {
            army.insert(army.end(), {minion->PrefabAsset, minion->PrefabAssetEvolved, minion->PrefabAssetEvolved2});
        }
        for (const auto& body : army) {
            for (const auto& effect : armyEffects) result->AddBodyEffect(body, effect);
        }
    }

    void AddEnemyAssets(const IEnemyDefinition& enemy, const IEnemyArchetypeDefinition& archetype) {
        Prepare(enemy.PrefabAsset, 100);
        NoteStatuses(archetype.StatusesApplyOnAttack);
        AddProjectiles({archetype.Projectile}, 20, 20);
        AddAuras({archetype.OptionalAura}, 16, 32);
        for (const auto& item : archetype.DefaultDrops) AddDrop(item.Drop, 20);
        AddSpecialAction(archetype.SpecialAction, 10);
        AddReactions(archetype, 10);
    }

    void AddBossAssets(const IEnemyDefinition& boss, const IEnemyArchetypeDefinition& archetype) {
        Prepare(boss.PrefabAsset, 1);
        NoteStatuses(archetype.StatusesApplyOnAttack);
        if (const auto projectile = Resolve(archetype.Projectile)) Prepare(projectile->PrefabAsset, 10);
        for (const auto& item : archetype.DefaultDrops) AddDrop(item.Drop, 3);
        AddSpecialAction(archetype.SpecialAction, 10);
        AddReactions(archetype, 10);
    }

    void AddBattleWideAssets() {
        Prepare(configuration.DestructibleHealthBarAssetKey, 3, baseLayer);
        Prepare(configuration.DamageFadeOutAssetKey, 50, baseLayer);
        // A heal can reach the hero and the army around it in one frame, each showing its number: the loading makes
        // eight, where the battle expects one.
        result->Prepare(configuration.HealFadeOutAssetKey, 1, HealNumbersAtOnce, baseLayer);
        Prepare(configuration.BossDeathEffectAssetKey, 1);
        Prepare(configuration.EnemyDeathEffectAssetKey, 20);
        Prepare(configuration.MinionDeathEffectAssetKey, 20);
    }

    void AddDropPool(const DropPoolSettings& pool, int32_t count) {
        for (const auto& item : pool.Thresholds) AddDrop(item.DropDefinition, count);
        AddDrop(pool.OverflowDropDefinition, 5);
    }

    const IBattleConfiguration& configuration;
    const IUIBattle& hud;
    const Ref<Transform> baseLayer;
    const Ref<PreBattleAnalysis> result = Make<PreBattleAnalysis>();
    EnemiesById enemies;
    EnemiesById bosses;
    std::unordered_set<int64_t> objectivesFound;
    std::unordered_set<int64_t> raisedFound;
    bool forEnemies = false;
    std::string body;  // Of the enemy being walked.
    // Sorted, so that the bodies copy them in one order.
    std::set<std::string> demonEffects;
    std::set<std::string> armyEffects;
    std::unordered_set<std::string> attackKeys;
};

}  // namespace

Ref<PreBattleAnalysis> PreBattleAnalysis::AnalyzeConfiguration(const IBattleConfiguration& configuration,
                                                               const IUIBattle& hud) {
    return Walk(configuration, hud).Run();
}

void PreBattleAnalysis::Prepare(const std::string& key, int32_t count, const Ref<Transform>& parent) {
    Prepare(key, count, count, parent);
}

void PreBattleAnalysis::Prepare(const std::string& key, int32_t count, int32_t made, const Ref<Transform>& parent) {
    if (key.empty()) return;
    Demand& demand = assetsToPreload[key];
    demand = {demand.Count + count, parent, demand.Made + made};
}

void PreBattleAnalysis::PrepareForEachOnField(const std::string& key, const std::string& body, int32_t each) {
    if (key.empty() || body.empty()) return;
    int32_t& noted = assetsToPreload[key].EachOnField[body];
    noted = std::max(noted, each);
}

void PreBattleAnalysis::AddBodyEffect(const std::string& body, const std::string& effect) {
    if (body.empty() || effect.empty()) return;
    auto& effects = bodyEffects[body];
    if (std::find(effects.begin(), effects.end(), effect) == effects.end()) effects.push_back(effect);
}

}  // namespace Tarnwick
