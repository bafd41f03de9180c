/*
 * Turns what the hero has gathered into levels, choice windows and applied abilities. On each
 * unpaused run, RunMethod books gold, kills and experience, restores a saved run or gives the
 * weapon's first ability once, and lets RaiseOffer serve one waiting request with cards drawn by
 * AbilityOffers. SelectAbility records a choice in the progression component, which later draws
 * read, and hands the effect to the applicator. The cookbook has to be built first, since the user
 * interface and the older draws both use it.
 */
#include "battle/abilities/ProgressionSystem.h"

#include "battle/director/GameDirectorSystem.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleEventController.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/InstanceProvider.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "platform/scene/Random.h"
#include "runtime/Numeric.h"
#include "runtime/Text.h"

namespace Tarnwick {

namespace {

constexpr int32_t LevelUpChoices = 3;
constexpr int32_t PoolChoices = 20;

const std::string& IconOfFirstAbility(const IAbilityTree& tree) {
    static const std::string none;
    return tree.Abilities.empty() || !tree.Abilities.front() ? none : tree.Abilities.front()->Icon.Asset2DKey;
}

/// One of the tree's own abilities with that id, or, failing that, the one the tables hold.
Ref<IAbilityDefinition> FindAbility(const IAbilityTree& tree, int64_t id) {
    // The saved ids are 32 bits wide, so only the low 32 bits are compared.
    for (const auto* list : {&tree.Abilities, &tree.UnlockAbilities, &tree.EvolutionAbilities}) {
        for (const auto& ability : *list) {
            if (ability && static_cast<int32_t>(ability->Id) == static_cast<int32_t>(id)) return ability;
        }
    }
    Ref<IVersionContent> content;
    Ref<IAbilityDefinition> ability;
    if (InstanceProvider::TryGet(content) && content->TryGet(id, ability)) return ability;
    return nullptr;
}

}  // namespace

// The death check holds a plain pointer, so the director has to outlive this system. Without a
// director the base class gets an empty function.
ProgressionSystem::ProgressionSystem(IRunContext& runContext, IUIBattle& uiBattle, IBattleConfiguration& battleConfig,
                                     IAbilityApplicator& abilityApplicator, IPlayerLookup& playerLookup,
                                     IBattleEvents& battleEvents, Ref<GameDirectorSystem> gameDirector)
    : ACommonEntitySystem(
          runContext, {},
          gameDirector ? std::function<bool()>([director = gameDirector.Get()] { return director->IsPlayerDead(); })
                       : std::function<bool()>()),
      uiBattle(uiBattle),
      battleConfig(battleConfig),
      abilityApplicator(abilityApplicator),
      playerLookup(playerLookup) {
    BuildCookbook();
    uiBattle.UpdateCookBook(cookbook);
    battleEvents.OnPausedProgression.Add(this, &ProgressionSystem::OnPaused);
    battleEvents.OnUnpausedProgression.Add(this, &ProgressionSystem::OnUnpaused);
}

// Both trees of a recipe can get an entry, each with the icon of the other, but only active trees
// do. The first entry for a name wins, so a tree in two recipes shows one partner.
void ProgressionSystem::BuildCookbook() {
    const auto add = [this](const std::string& key, const std::string& icon, const std::string& dependency) {
        if (cookbook.contains(key)) {
            Log::Warning("Concurrent cook book keys: " + dependency);
            return;
        }
        cookbook[key] = icon;
    };
    for (const auto& tree : battleConfig.AbilityTrees) {
        const auto dependency = tree->EvolutionDependency.Lock();
        if (!tree->Evolution || !dependency) continue;
        if (tree->ActiveAbility) add(tree->Name, IconOfFirstAbility(*dependency), dependency->Name);
        if (dependency->ActiveAbility) add(dependency->Name, IconOfFirstAbility(*tree), dependency->Name);
    }
}

void ProgressionSystem::RunMethod(int32_t, ProgressionStateComponent& progression) {
    if (paused) return;

    auto& stats = *playerLookup.Stats();
    if (stats.GoldToAdd >= 1) {
        progression.goldToAdd += static_cast<float>(stats.GoldToAdd);
        stats.GoldToAdd = 0;
    }
    if (progression.killsToAdd >= 1) {
        progression.kills += std::exchange(progression.killsToAdd, 0);
        uiBattle.UpdateKillCount(progression.kills);
    }
    if (progression.goldToAdd > 0) {
        progression.gold += std::exchange(progression.goldToAdd, 0.0f);
        uiBattle.UpdateGold(Numeric::ToInt<int32_t>(progression.gold));
    }
    // A battle without an experience table has no levels to gain.
    if (!battleConfig.XpTable || progression.level == battleConfig.XpTable->MaxLevel) return;

    int32_t levelUps = 0;
    if (progression.xpToAdd > 0) {
        // Counted before any experience moves, as the count needs the whole amount. With a
        // threshold of 10, 8 gathered and 25 waiting, this frame moves 2 and RaiseOffer takes the
        // level; the other 23 wait for later frames.
        levelUps = GetNumberOfLevelUps(progression);
        // Experience never passes the present threshold in one frame.
        const float moved =
            std::min(static_cast<float>(progression.xpToNextLevel) - progression.xp, progression.xpToAdd);
        progression.xpToAdd -= moved;
        progression.xp += moved;
        uiBattle.UpdateCurrentXp(Numeric::ToInt<int32_t>(progression.xp));
    }

    if (!progression.initialAbilitiesRestored && stats.InitialStats.InitialHealth) {
        RestoreRun(progression);
    } else {
        // Has to be set before the starting ability is given, because SelectAbility queues no
        // evolution while it is false.
        progression.initialAbilitiesRestored = true;
        if (!progression.basicAbilityGiven) GiveStartingAbility(progression);
    }
    RaiseOffer(progression, levelUps);
}

int32_t ProgressionSystem::GetNumberOfLevelUps(const ProgressionStateComponent& progression) const {
    // Counted on copies of the three figures: the component holds the battle's abilities, whose copy allocates.
    const auto& thresholds = battleConfig.XpTable->XpToNextLevel;
    auto level = progression.level;
    auto xp = progression.xp;
    auto xpToAdd = progression.xpToAdd;
    int32_t count = 0;
    // With thresholds 10, 20 and 30, level 1, 4 gathered and 30 waiting, the first level takes 6
    // and the second 20; the 4 left do not reach 30, so the count is 2. The test on the level also
    // guards the index, as level 0 would read before the table.
    while (level >= 1 && level <= std::ssize(thresholds)) {
        const auto threshold = static_cast<float>(thresholds[level - 1]);
        if (xp + xpToAdd < threshold) break;
        xpToAdd -= std::min(threshold - xp, xpToAdd);
        xp = 0;
        ++level;
        ++count;
    }
    return count;
}

// Serves at most one request a call, in a fixed order: queued evolutions, a level, elite chests,
// crates, evolution choices, passives. The others stay counted in the component for later frames.
// True means that a request was used up, even when no offer was found and no window opened.
bool ProgressionSystem::RaiseOffer(ProgressionStateComponent& progression, int32_t levelUps) {
    const bool newSystem = battleConfig.NewSkillSystem;
    const int32_t maxPassives = playerLookup.Stats()->MaxPassiveAbilities;

    if (!progression.evolutionsToAdd.empty()) {
        const auto tree = progression.evolutionsToAdd.front();
        progression.evolutionsToAdd.erase(progression.evolutionsToAdd.begin());
        std::vector<AbilityOffer> offers;
        for (const auto& ability : tree->EvolutionAbilities)
            offers.push_back({tree, ability, progression.abilities.GetOr(tree)});
        uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), levelUps, false);
        return true;
    }

    if (progression.xp >= static_cast<float>(progression.xpToNextLevel)) {
        progression.xp -= static_cast<float>(progression.xpToNextLevel);
        // The lookup takes the level being reached less one, just as RestoreRun passes level - 1,
        // so it has to come before the increment. The increment in turn comes before the draw,
        // whose test of MinLevel then sees the new level.
        progression.xpToNextLevel =
            StageXpDefinitionExtensions::XpToNextLevel(*battleConfig.XpTable, progression.level);
        ++progression.level;
        if (newSystem) {
            auto offers = Offers(progression)
                              .SelectLevelUpAbilitiesByRarity({LevelUpChoices, 1, 1, 0}, battleConfig.AbilityTrees);
            uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), levelUps, true);
        } else {
            auto offers = Offers(progression).SelectLevelUpAbilities(LevelUpChoices, true, maxPassives, cookbook);
            uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), levelUps);
        }
        return true;
    }

    if (progression.eliteAbilitiesToAdd >= 1) {
        --progression.eliteAbilitiesToAdd;
        if (newSystem) {
            auto offers = GetEliteChestAbilities(LevelUpChoices);
            if (!offers.empty()) uiBattle.TriggerChestLevelUp(progression, std::move(offers), Self());
        } else {
            auto offers = Offers(progression).SelectLevelUpAbilities(1, false, maxPassives, cookbook);
            uiBattle.TriggerChestLevelUp(progression, std::move(offers), Self());
        }
        return true;
    }

    if (progression.crateAbilitiesToAdd >= 1) {
        --progression.crateAbilitiesToAdd;
        auto offers = GetCrateAbilities(LevelUpChoices);
        if (!offers.empty()) uiBattle.TriggerChestLevelUp(progression, std::move(offers), Self());
        return true;
    }

    if (progression.evolutionsChoicesToAdd >= 1) {
        // The window gets the count from before the decrement: with 3 waiting it is told 3, and 2
        // remain.
        const int32_t granted = progression.evolutionsChoicesToAdd--;
        if (newSystem) {
            auto offers = Offers(progression)
                              .SelectLevelUpAbilitiesByPools({2, 0, 0, 2}, battleConfig.EliteChestPool,
                                                             DefaultSelectAbilitySettings);
            if (!offers.empty()) uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), granted, false);
        } else {
            auto offers = Offers(progression).SelectLevelUpAbilities(1, false, maxPassives, cookbook);
            uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), granted);
        }
        return true;
    }

    if (progression.passiveAbilitiesToAdd >= 1) {
        const int32_t granted = progression.passiveAbilitiesToAdd--;
        const AbilityPoolType passives{AbilityPoolTypes::SpecialPool, EnumName(AbilityType::Passive)};
        auto offers =
            Offers(progression).SelectLevelUpAbilitiesByPools({2, 0, 2, 0}, {passives}, DefaultSelectAbilitySettings);
        if (!offers.empty()) uiBattle.TriggerLevelUp(progression, std::move(offers), Self(), granted, false);
        return true;
    }
    return false;
}

// AbilityOffers keeps references to both arguments, so it is made anew for each draw and must not
// outlive the component.
AbilityOffers ProgressionSystem::Offers(const ProgressionStateComponent& progression) const {
    return AbilityOffers(battleConfig, progression);
}

// Replays the saved choices through SelectAbility, so that their effects are applied again, and
// then sets the figures that the replay does not give. initialAbilitiesRestored stays false until
// the replay is over, which keeps SelectAbility from queueing evolutions for levels that are
// merely restored.
void ProgressionSystem::RestoreRun(ProgressionStateComponent& progression) {
    const auto& saved = playerLookup.Stats()->InitialStats;
    OrderedMap<Ref<IAbilityTree>, int32_t> levels;
    for (const auto& tree : battleConfig.AbilityTrees) {
        if (const auto* level = saved.InitialUnlockedAbilities.Find(tree->Id)) levels[tree] = *level;
    }

    // The detailed save names the abilities that were chosen. Without it only the levels are
    // known, and a tree at level 3 gets its abilities 0, 1 and 2 in turn.
    if (!saved.AdvancedUnlocks.empty()) {
        for (const auto& [treeId, abilityIds] : saved.AdvancedUnlocks) {
            const auto found =
                std::ranges::find_if(levels, [&](const auto& entry) { return entry.first->Id == treeId; });
            if (found == levels.end()) continue;
            const Ref<IAbilityTree> tree = found->first;
            std::vector<Ref<IAbilityDefinition>> abilities;
            for (const int32_t id : abilityIds) {
                if (auto ability = FindAbility(*tree, id)) abilities.push_back(std::move(ability));
            }
            for (const auto& ability : abilities) SelectAbility(tree, ability);
        }
    } else {
        progression.abilities = {};
        for (const auto& [tree, level] : levels) {
            for (int32_t i = 0; i < level; ++i) SelectAbility(tree);
        }
    }

    // The hero's level is the sum of the saved tree levels: trees at 3, 2 and 1 give level 6, and
    // the next threshold is looked up with 5.
    int32_t level = 0;
    for (const auto& [tree, saved] : levels) level += saved;
    progression.level = level;
    progression.basicAbilityGiven = true;
    progression.xpToNextLevel =
        StageXpDefinitionExtensions::XpToNextLevel(*battleConfig.XpTable, std::max(0, level - 1));

    progression.enemyKillStats = saved.EnemyKills;
    progression.kills = 0;
    for (const auto& [enemy, kills] : progression.enemyKillStats) progression.kills += kills;
    progression.initialAbilitiesRestored = true;
    uiBattle.UpdateKillCount(progression.kills);

    progression.additionalCurrencies = saved.CurrencyCollected;
    progression.gold = static_cast<float>(saved.InitialGold);
    uiBattle.UpdateGold(saved.InitialGold);
    // The saved health holds what the boost and the abilities gave; applying them once more raised it again.
    if (auto* health = playerLookup.Entity().TryGet<HealthComponent>())
        health->health = std::min(*saved.InitialHealth, health->maxHealth);
    uiBattle.SetLevelAndXp(progression);
}

// Finds the weapon's tree by id among the battle's trees. Its first unlock ability is given; a
// tree without one goes through the overload that takes the next ability by level.
void ProgressionSystem::GiveStartingAbility(ProgressionStateComponent& progression) {
    const auto& weaponTree = playerLookup.Stats()->WeaponTree;
    const auto found = std::ranges::find_if(battleConfig.AbilityTrees, [&](const Ref<IAbilityTree>& tree) {
        return weaponTree && tree->Id == weaponTree->Id;
    });
    if (found == battleConfig.AbilityTrees.end()) {
        // Asked again every frame, it would fill the log; the hero simply starts with nothing.
        progression.basicAbilityGiven = true;
        Log::Error("The weapon's ability tree is not among the battle's trees.");
        return;
    }
    const Ref<IAbilityTree> tree = *found;
    if (!tree->UnlockAbilities.empty()) {
        SelectAbility(tree, tree->UnlockAbilities.front());
    } else {
        SelectAbility(tree);
    }
    progression.basicAbilityGiven = true;
    Log::Debug("Giving starting ability: " + tree->Name);
}

// These counts limit later offers: the active one is held against MaxActiveTrees, the passive one
// against the hero's MaxPassiveAbilities in the older skill system.
void ProgressionSystem::CountNewTree(ProgressionStateComponent& progression, const IAbilityTree& tree) const {
    Log::Debug("New Ability added");
    ++(tree.ActiveAbility ? progression.activeAbilitiesCount : progression.passiveAbilitiesCount);
}

int32_t ProgressionSystem::SelectAbility(const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) {
    auto& progression = playerLookup.Progression();
    if (ability->TrackCapacity) TrackAbilityOperations(ability->Operations);
    if (!batchedOperationsToTrack.empty()) {
        // Tracking them again could batch them again; the hero exists by now.
        const auto batched = std::exchange(batchedOperationsToTrack, {});
        TrackAbilityOperations(batched);
    }
    // Entered before the one-off case returns, so exclusivity conditions see fallback abilities
    // too.
    progression.appliedAbilities[tree].push_back(static_cast<int32_t>(ability->Id));

    // A one-off tree gets no level and no place among the hero's trees. When it has unlock
    // abilities, a random one of them is applied instead of the ability passed in.
    if (tree->Id == OneOffTreeId) {
        const auto& choices = tree->UnlockAbilities;
        abilityApplicator.Apply(choices.empty() ? *ability : *GlobalRandom.Pick(choices));
        return 0;
    }
    if (ability->Rarity == AbilityRarity::Evolution) progression.evolvedAbilities.push_back(tree);

    const int32_t current = progression.abilities.GetOr(tree);
    const int32_t next = current + ability->LevelAmount;
    // Holds only for the choice that crosses the evolution level. With LevelOfEvo 5 and a
    // LevelAmount of 2, going from 4 to 6 queues the evolution, and going from 6 to 8 does not.
    if (!battleConfig.DoNotEvolve && progression.initialAbilitiesRestored && tree->Evolution &&
        current < tree->LevelOfEvo && next >= tree->LevelOfEvo) {
        progression.evolutionsToAdd.push_back(tree);
    }
    progression.abilities[tree] = next;

    // Counts the upgrades since the last new tree, which PickTree uses as the exponent of the
    // unowned bonus.
    if (current != 0) {
        ++progression.lastNewAbility;
    } else {
        CountNewTree(progression, *tree);
        progression.lastNewAbility = 0;
    }
    abilityApplicator.Apply(*ability);
    uiBattle.UpdateOwnedAbilities(progression);
    return current;
}

// The present level is the index of the ability to apply, so the first call applies ability 0.
// Unlike the other overload, this one enters nothing in appliedAbilities, evolvedAbilities or the
// tracked totals.
int32_t ProgressionSystem::SelectAbility(const Ref<IAbilityTree>& tree) {
    if (tree->Id == OneOffTreeId) {
        if (!tree->Abilities.empty()) abilityApplicator.Apply(*tree->Abilities.front());
        return 0;
    }
    auto& progression = playerLookup.Progression();
    const int32_t current = progression.abilities.GetOr(tree);
    progression.abilities[tree] = current + 1;

    const auto ability = current < std::ssize(tree->Abilities) ? tree->Abilities[current] : nullptr;
    if (!ability) {
        Log::Error("Failed to find a requested ability definition " + std::to_string(current) + " for " + tree->Name);
        return current;
    }
    if (current == 0) CountNewTree(progression, *tree);
    abilityApplicator.Apply(*ability);
    uiBattle.UpdateOwnedAbilities(progression);
    return current;
}

void ProgressionSystem::TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>& operations) {
    const Entity player = playerLookup.Entity();
    // Without a hero there is no component to hold the totals, so the operations wait until
    // SelectAbility is next called with a chosen ability.
    if (player.IsNone() || !player.Exists() || !player.Has<ProgressionStateComponent>()) {
        std::ranges::copy(operations, std::back_inserter(batchedOperationsToTrack));
        return;
    }
    auto& caps = playerLookup.Progression().abilityCaps;
    for (const auto& operation : operations) {
        if (!operation) continue;
        const std::string key = Text::ToLower(operation->Path);
        if (const auto* number = As<NumberAbilityOperation>(operation.Get())) {
            // The first operation on a path decides where its total starts: 0 for Add, 1 for the
            // other calculations. A first AddDefaultPercent of 25 gives 1.25, and a Multiply of 2
            // then gives 2.5. An existing total is left as it is by try_emplace.
            float& total =
                caps.try_emplace(key, number->Operation == NumericCalculation::Add ? 0.0f : 1.0f).first->second;
            if (const auto after = TotalAfter(*number, total)) total = *after;
        } else if (Is<AddProjectileOperation>(operation) || Is<AddMinionsOperation>(operation)) {
            float& total = caps.try_emplace(key, 0.0f).first->second;
            total = TotalAfter(*operation, total).value_or(total);
        }
    }
}

void ProgressionSystem::RerollAbilities(std::vector<ClassicAbilityOffer>& offers) {
    const auto count = static_cast<int32_t>(offers.size());
    offers = Offers(playerLookup.Progression())
                 .SelectLevelUpAbilities(count, true, playerLookup.Stats()->MaxPassiveAbilities, cookbook);
}

void ProgressionSystem::RerollAbilities(std::vector<AbilityOffer>& offers, RerollSource) {
    // Asks for as many cards as the window had, which may be fewer than three. The earlier offers
    // are not kept out of the new draw.
    const auto count = static_cast<int32_t>(offers.size());
    offers =
        Offers(playerLookup.Progression()).SelectLevelUpAbilitiesByRarity({count, 1, 1, 0}, battleConfig.AbilityTrees);
}

std::vector<AbilityOffer> ProgressionSystem::FromPools(int32_t choices, int32_t evolutions,
                                                       const std::vector<AbilityPoolType>& pools,
                                                       SelectAbilitySettings settings) {
    return Offers(playerLookup.Progression())
        .SelectLevelUpAbilitiesByPools({choices, 0, 0, evolutions}, pools, settings);
}

// All cards may be evolutions when the pool lists them, whereas a crate asks for 0 and draws none
// that way.
std::vector<AbilityOffer> ProgressionSystem::GetEliteChestAbilities(int32_t choices) {
    return FromPools(choices, choices, battleConfig.EliteChestPool);
}

std::vector<AbilityOffer> ProgressionSystem::GetCrateAbilities(int32_t choices) {
    return FromPools(choices, 0, battleConfig.CratePool);
}

// Once a boost is chosen, nothing more is drawn. Before that, the settings lift the limits on
// level and on active trees.
std::vector<AbilityOffer> ProgressionSystem::GetPrebattleBoostAbilities(int32_t choices) {
    if (playerLookup.Progression().preBattleBoost) return {};
    return FromPools(choices, 0, battleConfig.PreBattleBoostPool, NoLimitsSelectAbilitySettings);
}

std::vector<Ref<IAbilityDefinition>> ProgressionSystem::GetAbilitiesFromPool() {
    std::vector<Ref<IAbilityDefinition>> abilities;
    for (const auto& offer : GetPrebattleBoostAbilities(PoolChoices)) abilities.push_back(offer.Ability);
    return abilities;
}

const std::vector<Ref<IAbilityTree>>& ProgressionSystem::GetPoolForChest() const {
    return battleConfig.AbilityTrees;
}

// A boost comes without a tree, so no tree level is counted. Setting preBattleBoost is what ends
// further boost offers.
void ProgressionSystem::SelectBoost(const Ref<IAbilityDefinition>& boost) {
    abilityApplicator.Apply(*boost);
    auto& progression = playerLookup.Progression();
    progression.preBattleBoost = boost;
    uiBattle.UpdateOwnedAbilities(progression);
    Log::Trace("Selected boost " + boost->Name);
}

}  // namespace Tarnwick
