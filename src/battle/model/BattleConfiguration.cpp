/*
 * Gathers what a battle runs on into one object, from the setup of this battle and the global
 * definition that its stage names. CreateInstance loads that definition and gives up without it;
 * the constructor then copies the loadout and fills the rest in steps for stage, rules, abilities
 * and loot. Much is copied over as it is, while drop thresholds, gold caps, the enemy setup and
 * the element table are worked out for this battle. The steps share the object's fields, so a
 * later one may rely on what an earlier one has set.
 */
#include "battle/model/BattleConfiguration.h"

#include "battle/model/SetConfigurations.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// A weapon's tree takes the element of the equipped weapon, which must be set. Other trees take
// that of the minion chosen for their family, or Neutral when none is chosen.
EntityElement ElementOf(const IAbilityTreeDefinition& tree, const BattleLoadout& loadout) {
    if (tree.WeaponAbility) return loadout.PlayerWeaponDefinition->Element;
    const auto minion = loadout.MinionFamilySelections.GetOr(tree.OptionalMinionFamily);
    return minion ? minion->Element : EntityElement::Neutral;
}

// Starting trees go in without a test, whereas a tree from the pool must load and be unlocked.
// Trees are keyed by id, so a definition that is both a starting tree and in the pool ends up as
// one tree.
std::vector<Ref<IAbilityTree>> PrepareAbilities(std::vector<Ref<IAbilityTreeDefinition>> definitions,
                                                const std::vector<Selection<IAbilityTreeDefinition>>& pool,
                                                const BattleSetup& setup, bool newSkillSystem) {
    for (const auto& selection : pool) {
        const auto definition = selection.Get();
        if (definition && setup.IsTreeUnlocked(*definition)) definitions.push_back(definition);
    }
    OrderedMap<int64_t, Ref<IAbilityTree>> trees;
    for (const auto& definition : definitions) {
        trees[definition->Id] = Make<AbilityTree>(*definition, ElementOf(*definition, setup.Loadout), newSkillSystem);
    }
    // Linking needs a second pass, since a tree may depend on one that comes later in the list.
    // Only trees of this same call can be found.
    for (const auto& definition : definitions) {
        trees[definition->Id]->LinkEvolutionDependency(trees.GetOr(definition->EvolutionDependency));
    }
    return trees.Values();
}

// Works on its own copy of the settings. A threshold of 10 with a global multiplier of 2 and a
// factor of 1.5 becomes 30. GlobalMultiplier itself stays in the result, so scaling that result
// again would count it twice.
DropPoolSettings ScaleDropPoolSettings(DropPoolSettings settings, float factor) {
    for (auto& item : settings.Thresholds) item.Threshold = factor * (item.Threshold * settings.GlobalMultiplier);
    settings.OverflowDropThreshold = settings.OverflowDropThreshold * settings.GlobalMultiplier * factor;
    return settings;
}

/// A rune raises its element's damage against the one element that it beats.
ElementTable PrepareElementTable(const IGlobalBattleDefinition& global, const OrderedMap<EntityElement, float>& runes) {
    constexpr size_t elements = 4;
    ElementTable table = global.ElementModifiers.Modifiers;
    // With no table configured, every pairing gets 1, which leaves damage as it is.
    if (table.empty()) table.assign(elements, std::vector<float>(elements, 1));
    for (const auto& [element, bonus] : runes) {
        const auto row = static_cast<size_t>(element);
        // Element 0 and values past the table gain nothing. The others beat each other in a ring:
        // 1 beats 2, 2 beats 3 and 3 beats 1. A bonus of 0.25 turns a modifier of 1 into 1.25. A
        // configured table too small for the pair makes at() throw.
        if (row > 0 && row < elements) table.at(row).at(row % (elements - 1) + 1) += bonus;
    }
    return table;
}

// The stage's definition outlives this battle's changes, so they are made on a copy. The power
// level override is dropped, and the scaling multipliers are replaced only if the setup brings a
// pair, attack first and health second.
Ref<IStageEnemiesDefinition> CopyEnemies(const BattleSetup& setup) {
    const auto enemies = Make<StageEnemiesDefinition>(*setup.Stage->EnemySetup.Get());
    enemies->StagePowerLevelOverride.reset();
    if (setup.GlobalStatMultiplierOverride) {
        std::tie(enemies->GlobalAttackScalingMultiplier, enemies->GlobalHealthScalingMultiplier) =
            *setup.GlobalStatMultiplierOverride;
    }
    return enemies;
}

}  // namespace

// Gives null, after logging the stage, when the global definition can't be loaded, so callers must
// check the result.
Ref<BattleConfiguration> BattleConfiguration::CreateInstance(const BattleSetup& setup) {
    const auto global = setup.Stage->Configuration.GetOrDefault();
    if (global) return Make<BattleConfiguration>(setup, *global);
    Log::Error(
        Format("Failed to load global battle configuration for stage {0}/{1}", setup.Stage->Id, setup.Stage->Name));
    return nullptr;
}

// Null stands for no minigame: in a mode other than Base, without a mapping, with an empty key, or
// when the definition does not load.
Ref<IMinigameSettings> BattleConfiguration::GetOptionalMinigame(const MinigameMapping* minigames,
                                                                Tarnwick::ProgressMode mode) {
    if (mode != Tarnwick::ProgressMode::Base || !minigames || minigames->BaseEndGameMinigame.IsEmpty()) return nullptr;
    const auto minigame = minigames->BaseEndGameMinigame.GetOrDefault();
    return minigame ? minigame->Settings : nullptr;
}

// ReadStage has to come before ReadLoot, which asks GoldRushOnEnd whether to load the gold rush
// enemies. The element table is built twice, with the rune bonuses and without, so both versions
// are at hand.
BattleConfiguration::BattleConfiguration(const BattleSetup& setup, const IGlobalBattleDefinition& global)
    : BattleLoadout(setup.Loadout) {
    ReadStage(setup);
    ReadRules(global);
    ReadAbilities(setup, global);
    ReadLoot(setup, global);
    ElementModifiers = PrepareElementTable(global, setup.RuneElementModifiers);
    UnmodifiedElementModifiers = PrepareElementTable(global, {});
}

void BattleConfiguration::ReadStage(const BattleSetup& setup) {
    const IStageDefinition& stage = *setup.Stage;
    StageDefinitionId = stage.Id;
    StageNameInternal = stage.Name;
    Environment = setup.Chapter->Environment;
    Playlist = setup.Chapter->Playlist;
    ChapterOrder = setup.Chapter->ChapterOrder;
    ProgressMode = Mode;
    StartingPos = {stage.StartingPosition.X, stage.StartingPosition.Y, stage.StartingPosition.Z};
    Enemies = CopyEnemies(setup);
    // The level lasts as long as its waves together: 60, 60 and 90 give 210. Only heist waves add
    // to the number of safes.
    for (const auto& wave : Enemies->StageWaves) {
        LevelDuration += wave->Duration;
        if (const auto heist = As<HeistWaveDefinition>(wave)) AmountOfSafes += heist->NumberOfSafes;
    }
    GoldRushOnEnd = stage.GoldRushOnEnd;
    GoldRushScalingByEnemySetup = stage.GoldRushScalingByEnemySetup;
    TestingLevel = stage.TestingLevel;
    AbilitiesAfterLimit = stage.AbilitiesAfterLimit;
    for (const auto& key : {stage.DestructiblePresets, stage.ObjectivePresets}) {
        if (!key.IsEmpty()) AdCutsceneAssetNames.push_back(key.AssetKey);
    }
}

void BattleConfiguration::ReadRules(const IGlobalBattleDefinition& global) {
    DyingTime = global.DyingTime;
    BossWarningPeriod = global.BossWarningPeriod;
    MaxEnemyDistance = global.MaxEnemyDistance;
    GracePeriodReteleport = global.GracePeriodReteleport;
    PoisonTickInterval = global.PoisonTickInterval;
    PoisonPowerMultiplier = global.PoisonPowerMultiplier;
    HealthRegenTickInterval = global.HealthRegenTickInterval;
    BerserkAttackMultiplier = global.BerserkAttackMultiplier;
    BerserkAttackSpeedMultiplier = global.BerserkAttackSpeedMultiplier;
    SkipPlayerCreation = global.SkipPlayerCreation;
    ReviveGemsCosts = global.ReviveGemCosts;
    DamageFadeOutAssetKey = global.DamageFadeOut;
    HealFadeOutAssetKey = global.HealFadeOut;
    BossDeathEffectAssetKey = global.BossDeathEffect;
    EnemyDeathEffectAssetKey = global.DemonDeathParticle;
    MinionDeathEffectAssetKey = global.MinionDeathParticle;
    DestructibleHealthBarAssetKey = global.DestructibleHealthBar;

    ShadowSet = Make<ShadowSetConfiguration>(global.ShadowSetConfiguration);
    VampireSet = Make<VampireSetConfiguration>(global.VampireSetDefinition);
    LichLordSet = Make<LichLordSetConfiguration>(global.LichLordSetDefinition);
    // The member has the same name as its type and hides it inside the class, hence the namespace
    // in front of the type here and below.
    WinterSetConfiguration = Make<Tarnwick::WinterSetConfiguration>(global.WinterSetDefinition);
    ShamanSetConfiguration = Make<Tarnwick::ShamanSetConfiguration>(global.ShamanSetDefinition);
    DinoSetConfiguration = Make<Tarnwick::DinoSetConfiguration>(global.DinoSetDefinition);
    PowerUpsConfiguration = Make<Tarnwick::PowerUpsConfiguration>(global.PowerUpsDefinition);
}

void BattleConfiguration::ReadAbilities(const BattleSetup& setup, const IGlobalBattleDefinition& global) {
    XpTable = global.XpTable.GetOrDefault();
    NewSkillSystem = global.NewSkillSystem;
    DoNotEvolve = global.DoNotEvolve;
    // Reads NewSkillSystem, so that field must be set before this line.
    AbilityTrees = PrepareAbilities(setup.StartingAbilityTrees, global.Abilities, setup, NewSkillSystem);
    for (const auto& pool : global.SpecialAbilityPools) {
        // A special pool has no starting trees, so only unlocked ones get in. Each pool makes
        // trees of its own, separate from AbilityTrees even where the definition is the same.
        AbilityPools.push_back({pool.PoolName, PrepareAbilities({}, pool.AbilityTrees, setup, NewSkillSystem)});
    }
    EliteChestPool = global.EliteChestPool;
    CratePool = global.CratePool;
    PreBattleBoost = global.PreBattleBoostDefinition;
    // Without a boost definition the pool is left alone.
    if (PreBattleBoost) PreBattleBoostPool = PreBattleBoost->AbilityPools;
    abilityRarities = global.RaritySettingsList;
    BonusTreeWeight = global.WeightToOwnedTreesMultiplicator;
    BonusTreeUnownedWeight = global.WeightToUnownedTreesMultiplier;
}

void BattleConfiguration::ReadLoot(const BattleSetup& setup, const IGlobalBattleDefinition& global) {
    const IStageDefinition& stage = *setup.Stage;
    const GoldRushSettings& rush = global.GoldRush;
    const float gold = setup.GoldMultiplier;
    const auto cap = static_cast<float>(stage.GoldCapPerWave);

    PlayerHpMercyBorder = global.PlayerHpMercyBorder;
    PlayerHpMercyMultiplier = global.PlayerHpMercyMultiplier;
    DropCollectionDuration = global.DropCollectionDuration;
    WavePauseCollectionDuration = global.WavePauseCollectionDuration;
    if (WavePauseCollectionDuration == 0) {
        Log::Warning("Wave Pause Collection Duration is set to 0. This isn't allowed, using 1.0f instead.");
        WavePauseCollectionDuration = 1;
    }
    // Experience takes only its own global multiplier; the setup's gold multiplier plays no part
    // in it.
    XpDropSettings = ScaleDropPoolSettings(global.XpDropSettings, 1);
    GoldDropSettings = ScaleDropPoolSettings(stage.GoldDropSettings, gold);
    // A cap of 100 per wave and a gold multiplier of 1.5 give 150.
    GoldCapPerStage = cap * gold;
    // The enemies are loaded only for a stage that ends in a gold rush. The stage's own setup
    // wins, and the global one fills in when its key is empty.
    if (GoldRushOnEnd) {
        GoldRushEnemies =
            (stage.OptionalGoldRushSetup.IsEmpty() ? rush.GlobalGoldRush : stage.OptionalGoldRushSetup).Get();
    }
    // With a capacity multiplier of 2, a cap of 100 and a gold multiplier of 1.5, the rush may pay
    // 300.
    GoldRushGoldCap = rush.GoldCapacityMultiplier * cap * gold;
    // The stage's global gold multiplier comes on top of the rush's own, which the scaling applies
    // itself: a threshold of 10 with 2 for the rush, 1.5 for the stage and 1 for the setup becomes
    // 30.
    GoldRushGoldDropSettings =
        ScaleDropPoolSettings(rush.GoldDropSettings, stage.GoldDropSettings.GlobalMultiplier * gold);
    GoldRushDropCollectionDuration = rush.DropCollectionDuration;
    GoldRushDropRangeMultiplier = rush.DropRangeMultiplier;
    // Unlike GoldRushGoldCap, this also counts the stage's global gold multiplier and is rounded
    // up to whole gold: 1.25 times a cap of 101, the other factors being 1, is 126.25 and gives
    // 127.
    EndMinigameMaxGold =
        Numeric::CeilToInt(stage.GoldDropSettings.GlobalMultiplier * cap * rush.GoldCapacityMultiplier * gold);
    for (const auto& entry : global.Lootsplosions) Lootsplosions.Add(entry.Type, entry.Definition.Get());
    for (const auto& limit : global.ObjectiveDropsCarryCapacity) {
        ObjectiveDropsCarryCapacity.Add(limit.Drop, limit.MaxAmount);
    }
}

}  // namespace Tarnwick
