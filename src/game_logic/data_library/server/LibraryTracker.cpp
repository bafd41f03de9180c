/*
 * Turns gameplay events into library records: kills, evolutions, equipped weapons, level-ups,
 * progression and buildings each lead to a list of record definitions the player should hold. The
 * Evaluate methods gather those lists, create the records that are missing or raise kill counters,
 * and pass the changed ones to a single publishing step that informs the client and saves. Work
 * that depends on game data alone can be done ahead while a stage loads; it is kept in `prepared`
 * until the next stage result takes it. Other evaluations may read it meanwhile without using it
 * up.
 */
#include "game_logic/data_library/server/LibraryTracker.h"

#include <algorithm>
#include <set>

#include "framework/logging/Log.h"
#include "game_logic/buildings/server/BuildingService.h"
#include "game_logic/data_library/shared/DataLibraryMessages.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/statistics/server/IStatisticsCollector.h"
#include "runtime/Format.h"

namespace Tarnwick {

using DataLibraryServiceConstants::MAX_KILL_COUNT;

// Walks the user's records once and keeps those whose definition is wanted, keyed by definition id
// and not by record id. If two records share a definition, the first one met is kept.
OrderedMap<int64_t, Ref<ILibraryRecord>> LibraryRecordDataRepository::GetRecordsByDefinition(
    const std::vector<int64_t>& definitionIds, int64_t userId) const {
    const std::set<int64_t> wanted(definitionIds.begin(), definitionIds.end());
    OrderedMap<int64_t, Ref<ILibraryRecord>> found;
    for (const auto& record : AllOfUser(userId)) {
        if (wanted.contains(record->Definition.DefinitionId)) found.TryAdd(record->Definition.DefinitionId, record);
    }
    return found;
}

namespace {

// Takes 64 bits so that a caller can add before clamping without overflow. A counter at
// MAX_KILL_COUNT - 2 that gains 5 ends at MAX_KILL_COUNT, and a count of -3 gives 0.
int64_t ClampedKills(int64_t count) {
    return std::clamp<int64_t>(count, 0, MAX_KILL_COUNT);
}

}  // namespace

// Decides whether a skill record may be discovered through its ability tree. `test` lets the
// caller narrow the choice to one tree or accept whichever tree the definition names. A definition
// that is no skill, or whose tree is empty or not in the content, fails.
template <class TreeTest>
bool LibraryTracker::PassesSkillUnlockRule(const ILibraryRecordDefinition& definition, TreeTest test) const {
    const auto skill = As<LibraryRecordSkill>(definition.Data);
    if (!skill || skill->Ability.IsEmpty()) return false;
    const auto tree = Content().Find(skill->Ability);
    if (!tree || !test(*tree)) return false;
    switch (skill->SkillType) {
        case LibrarySkillType::Passive:
        case LibrarySkillType::Hex: return true;
        // A minion counts only when its definition is the default of its family; other minions are
        // not discovered by a tree unlock.
        case LibrarySkillType::Minion: {
            const auto minion = As<LibraryRecordMinion>(definition.Data);
            if (!minion || minion->Minion.IsEmpty()) return false;
            const auto family = Content().Find(minion->Minion);
            return family && family->FamilyDefault;
        }
        // These are refused because they have their own routes: weapons through equipping and the
        // starting weapon, evolutions through the abilities of a stage result.
        case LibrarySkillType::Weapon:
        case LibrarySkillType::Evolution: return false;
    }
    return false;
}

// Gathers what depends on the content and not on the player, so the outcome can be kept across
// actions. The two lists stay unset when their definitions can't be read, which callers treat
// differently from a list that is merely empty. The lookups for enemies and evolutions are built
// on request, since stage results alone use them.
LibraryTracker::Prepared LibraryTracker::Prepare(bool withLookups) const {
    Prepared data;
    if (withLookups) data.Lookups.emplace().Init(Content());
    std::vector<Ref<ILibraryRecordDefinition>> definitions;
    if (Content().TryGetAll(definitions)) {
        auto& skills = data.SkillTrees.emplace();
        for (const auto& definition : definitions) {
            if (!PassesSkillUnlockRule(*definition, [](const AbilityTreeDefinition&) { return true; })) continue;
            // Neither the cast nor the tree can be null here: the rule above has already resolved
            // both for this definition.
            skills.emplace_back(definition->Id, Content().Find(As<LibraryRecordSkill>(definition->Data)->Ability));
        }
    }
    std::vector<Ref<IProgressionUnlockDefinition>> unlocks;
    if (Content().TryGetAll(unlocks)) {
        auto& named = data.UnlockTrees.emplace();
        for (const auto& unlock : unlocks) {
            std::vector<int64_t> trees;
            for (const auto& feature : unlock->Features) {
                // A feature that the data lacks is passed over.
                const auto definition = Content().Find(feature);
                if (!definition) continue;
                if (const auto tree = As<UnlockableAbilityTreeSelection>(definition->Unlockable))
                    trees.push_back(tree->Selection.DefinitionId);
            }
            // Conditions are stored unevaluated, because whether they hold depends on the player
            // and may change before the data is used.
            named.emplace_back(unlock->Condition, std::move(trees));
        }
    }
    return data;
}

// Returns the kept data, or builds fresh data into the caller's `made`. The reference points into
// one of the two, so `made` must outlive it and `prepared` must not be reset meanwhile.
// `withLookups` affects fresh data only; kept data has its lookups already.
const LibraryTracker::Prepared& LibraryTracker::PreparedOr(std::optional<Prepared>& made, bool withLookups) const {
    if (prepared) return *prepared;
    return made.emplace(Prepare(withLookups));
}

void LibraryTracker::PrepareForStage() {
    // Replaces whatever an earlier stage left behind if no result ever took it.
    prepared = Prepare(true);
}

bool LibraryTracker::DoesAbilityTreeIdExistInLibraryDefinitions(const ILibraryRecordDefinition& definition,
                                                                int64_t abilityTreeId) const {
    return PassesSkillUnlockRule(
        definition, [abilityTreeId](const AbilityTreeDefinition& tree) { return tree.Id == abilityTreeId; });
}

// A new record starts in Reward, which is the state that lets its unlock reward be collected. It
// is added to the repository but not saved; that is left to Publish.
Ref<ILibraryRecord> LibraryTracker::NewRecord(const ActionContext& context, int64_t definitionId, int64_t counter) {
    const auto record = Make<LibraryRecord>();
    record->Definition = definitionId;
    record->RecordState = LibraryRecordState::Reward;
    record->UserId = context->Session->UserId;
    record->RecordCounter = counter;
    return records->Add(record);
}

// Creates records for the definitions the player lacks and returns just the new ones, so repeating
// an evaluation adds nothing.
LibraryTracker::Records LibraryTracker::CreateMissingRecords(const ActionContext& context,
                                                             const std::vector<int64_t>& definitionIds) {
    auto held = records->GetRecordsByDefinition(definitionIds, context->Session->UserId);
    Records created;
    for (const int64_t id : definitionIds) {
        if (held.Find(id)) continue;
        const auto record = NewRecord(context, id);
        // Marks the definition as held for the rest of the loop. With ids 5, 5, 7 and 7 already
        // held, the first 5 creates a record, the second finds it, and 7 is skipped.
        held.Add(id, record);
        created.push_back(record);
    }
    return created;
}

// The one place where the tracker saves. An evaluation that changed nothing sends no update and
// writes nothing.
void LibraryTracker::Publish(const ActionContext& context, const Records& changed) {
    if (changed.empty()) return;
    context->Add(Make<LibraryRecordContextUpdate>(changed));
    records->Save();
}

// Adds the kills of a battle to the records of the enemies, creating those not yet held. Enemies
// without a library definition are dropped first, so they count neither for a record nor for the
// statistic. The definitions are collected before any record is read, so one read serves all
// enemies.
LibraryTracker::Records LibraryTracker::ProcessKilledEnemies(const ActionContext& context, const CountsById& enemyKills,
                                                             const LibraryTrackerCache::DefinitionMap& byEnemy) {
    std::vector<std::pair<Ref<ILibraryRecordDefinition>, int32_t>> kept;
    std::vector<int64_t> definitionIds;
    for (const auto& [enemy, count] : enemyKills) {
        const auto definition = byEnemy.GetOr(enemy);
        if (!definition) continue;
        kept.emplace_back(definition, count);
        definitionIds.push_back(definition->Id);
    }
    auto held = records->GetRecordsByDefinition(definitionIds, context->Session->UserId);
    Records changed;
    int32_t total = 0;
    for (const auto& [definition, count] : kept) {
        Ref<ILibraryRecord> record = held.GetOr(definition->Id);
        if (record) {
            record->RecordCounter = ClampedKills(record->RecordCounter + int64_t{count});
        } else {
            record = NewRecord(context, definition->Id, ClampedKills(count));
            // Several enemies may lead to one definition. With 3 kills of one and 4 of another and
            // no record yet, the first creates it at 3 and the second finds it here and raises it
            // to 7.
            held.Add(definition->Id, record);
        }
        changed.push_back(record);
        // Sums the reported counts, not the clamped counters, so the statistic still grows when a
        // record has reached its maximum.
        total = Numeric::SaturatingAdd(total, count);
    }
    Ref<GameSettingsDefinition> settings;
    if (Content().TryGetFirstOrDefault(settings) && !settings->DefeatEnemiesStatisticDefinition.IsEmpty()) {
        server.Get<IStatisticsCollector>().UpdateStatistic(context, settings->DefeatEnemiesStatisticDefinition, total);
    }
    return changed;
}

LibraryTracker::Records LibraryTracker::ProcessLegacyEvolutions(const ActionContext& context,
                                                                const CountsById& abilityLevels,
                                                                const LibraryTrackerCache& cache) {
    const auto& byTree = cache.EvolutionAbilityTreeToLibraryRecordMap();
    if (!byTree) return {};
    std::vector<int64_t> definitionIds;
    for (const auto& [tree, level] : abilityLevels) {
        // Old clients report a level per tree instead of the abilities taken, so an evolution is
        // recognised by its tree being at exactly level 6. A tree reported at 5 discovers nothing.
        if (level != 6) continue;
        if (const auto definition = byTree->GetOr(tree)) definitionIds.push_back(definition->Id);
    }
    return definitionIds.empty() ? Records{} : CreateMissingRecords(context, definitionIds);
}

LibraryTracker::Records LibraryTracker::ProcessEvolutions(const ActionContext& context,
                                                          const AbilitiesByTree& abilities,
                                                          const LibraryTrackerCache& cache) {
    const auto& byAbility = cache.EvolutionAbilityToLibraryRecordMap();
    if (!byAbility) return {};
    std::vector<int64_t> definitionIds;
    std::set<int64_t> seen;
    for (const auto& [tree, gained] : abilities) {
        for (const int32_t ability : gained) {
            // An ability listed under two trees is looked up once. The tree it came from plays no
            // part in finding its record.
            if (!seen.insert(ability).second) continue;
            if (const auto definition = byAbility->GetOr(ability)) definitionIds.push_back(definition->Id);
        }
    }
    return definitionIds.empty() ? Records{} : CreateMissingRecords(context, definitionIds);
}

// Returns the trees of all unlocks whose condition the player meets, possibly with repeats. No
// value means that the unlock definitions could not be read; an empty list means that no satisfied
// unlock names a tree. EvaluateLevelUp depends on that difference.
std::optional<std::vector<int64_t>> LibraryTracker::ProgressionUnlockedTrees(const ActionContext& context,
                                                                             const Prepared& data) const {
    if (!data.UnlockTrees) return std::nullopt;
    std::vector<int64_t> trees;
    auto& checker = server.Get<IRequirementCheckerService>();
    for (const auto& [condition, named] : *data.UnlockTrees) {
        if (checker.IsRequirementSatisfied(context, condition)) trees.insert(trees.end(), named.begin(), named.end());
    }
    return trees;
}

// Joins the trees granted by progression with those granted by the levels of the player's
// buildings, then discovers each prepared skill whose tree is among them. Unreadable unlock
// definitions count as no trees here, so buildings can still unlock skills.
LibraryTracker::Records LibraryTracker::ProcessProgressionUnlock(const ActionContext& context, const Prepared& data) {
    if (!data.SkillTrees) {
        Log::Error("Failed to load library record definitions");
        return {};
    }
    std::vector<int64_t> trees = ProgressionUnlockedTrees(context, data).value_or(std::vector<int64_t>{});
    // Find gives a pointer that may be null, so a server without the building repository skips
    // this source.
    if (const auto* buildings = server.Find<IBuildingDataRepository>()) {
        for (const auto& tree : BuildingExtensions::GetLevelUpAbilityTrees(
                 buildings->GetDataByUserId(context->Session->UserId), *server.Content))
            if (tree) trees.push_back(tree->Id);
    }
    const std::set<int64_t> unlocked(trees.begin(), trees.end());
    std::vector<int64_t> definitionIds;
    for (const auto& [definition, tree] : *data.SkillTrees) {
        if (unlocked.contains(tree->Id)) definitionIds.push_back(definition);
    }
    return CreateMissingRecords(context, definitionIds);
}

// Takes the first matching definition for each tree, unlike ProcessProgressionUnlock, which takes
// all that share a tree. Trees without a skill that passes the unlock rule are passed over
// silently.
LibraryTracker::Records LibraryTracker::ProcessAbilityTreeUnlock(const ActionContext& context,
                                                                 const std::vector<int64_t>& abilityTreeIds) {
    std::vector<Ref<ILibraryRecordDefinition>> definitions;
    if (!Content().TryGetAll(definitions)) {
        Log::Error("Failed to load library record definitions");
        return {};
    }
    std::vector<int64_t> definitionIds;
    for (const int64_t tree : abilityTreeIds) {
        const auto first = std::ranges::find_if(definitions, [&](const auto& definition) {
            return DoesAbilityTreeIdExistInLibraryDefinitions(*definition, tree);
        });
        if (first != definitions.end()) definitionIds.push_back((*first)->Id);
    }
    return CreateMissingRecords(context, definitionIds);
}

// Gives the player the record of the default weapon, which needs no equip event to be discovered.
// It runs with each stage result and progression check, and once the record is held it returns
// nothing.
LibraryTracker::Records LibraryTracker::ProcessStartingWeapon(const ActionContext& context) {
    Ref<GameSettingsDefinition> settings;
    std::vector<Ref<ILibraryRecordDefinition>> definitions;
    if (!Content().TryGetFirstOrDefault(settings) || !Content().TryGetAll(definitions)) return {};
    const auto record = std::ranges::find_if(definitions, [&](const auto& definition) {
        const auto data = As<LibraryRecordWeapon>(definition->Data);
        return data && data->Weapon == settings->DefaultPlayerWeaponId;
    });
    if (record == definitions.end()) return {};
    return CreateMissingRecords(context, {(*record)->Id});
}

void LibraryTracker::EvaluateStageResult(const ActionContext& context, const CountsById& oldAbilityLevels,
                                         const AbilitiesByTree& abilities, const CountsById& enemyKills) {
    // What was prepared at the start of the battle is used once: it would go stale with the next.
    std::optional<Prepared> made = std::exchange(prepared, std::nullopt);
    // Both ways of filling `made` ask for the lookups, which is why they are dereferenced below
    // without a check.
    if (!made) made = Prepare(true);
    const Prepared& data = *made;
    const LibraryTrackerCache& cache = *data.Lookups;
    Records changed;
    if (const auto& byEnemy = cache.EnemyToLibraryRecordMap())
        changed = ProcessKilledEnemies(context, enemyKills, *byEnemy);
    const auto evolutions = oldAbilityLevels.empty() ? ProcessEvolutions(context, abilities, cache)
                                                     : ProcessLegacyEvolutions(context, oldAbilityLevels, cache);
    // The results of all steps are joined so that the client gets one update and the repository
    // one save for the whole battle.
    changed.insert(changed.end(), evolutions.begin(), evolutions.end());
    const auto progression = ProcessProgressionUnlock(context, data);
    changed.insert(changed.end(), progression.begin(), progression.end());
    const auto weapon = ProcessStartingWeapon(context);
    changed.insert(changed.end(), weapon.begin(), weapon.end());
    Publish(context, changed);
}

// Follows two links: from the gear to the player weapon that lists it in LinkedGears, then from
// that weapon to the library definition that names it. Gear in other slots ends the search
// quietly, while a broken link in the content is logged and discovers nothing.
void LibraryTracker::EvaluateGearEquip(const ActionContext& context, const IGearItem& equippedGear) {
    const auto gear = Content().Find(equippedGear.Definition);
    if (!gear || gear->Slot != ItemSlot::Weapon) return;
    std::vector<Ref<ILibraryRecordDefinition>> definitions;
    if (!Content().TryGetAll(definitions)) {
        Log::Error("Failed to find record definitions");
        return;
    }
    std::vector<Ref<IPlayerWeaponDefinition>> weapons;
    if (!Content().TryGetAll(weapons)) {
        Log::Error("Missing weapon Definitions");
        return;
    }
    Ref<IPlayerWeaponDefinition> weapon;
    for (const auto& candidate : weapons) {
        // The loop doesn't stop at a match, so if several weapons list the gear, the last one is
        // taken.
        if (std::ranges::any_of(candidate->LinkedGears, [&](const auto& linked) { return linked == gear->Id; }))
            weapon = candidate;
    }
    if (!weapon) {
        Log::Error(Format("Failed to find player weapon definition {0}", gear->Id));
        return;
    }
    const auto record = std::ranges::find_if(definitions, [&](const auto& definition) {
        const auto data = As<LibraryRecordWeapon>(definition->Data);
        return data && data->Weapon == weapon->Id;
    });
    if (record == definitions.end()) {
        Log::Error(Format("Failed to find record definition for weapon tree {0}", weapon->WeaponTree.DefinitionId));
        return;
    }
    // Equipping a weapon again ends here, with no second record and no update.
    if (records->GetRecordByDefinition((*record)->Id, context->Session->UserId)) return;
    Publish(context, {NewRecord(context, (*record)->Id)});
}

// Looks through all skill trees and not just those of the new level, so a jump from level 3 to 6
// also picks up trees for 4 and 5. Skills already held are skipped when the records are created.
void LibraryTracker::EvaluateLevelUp(const ActionContext& context, int32_t playerLevel) {
    std::optional<Prepared> made;
    const Prepared& data = PreparedOr(made, false);
    if (!data.SkillTrees) {
        Log::Error("Failed to load library record definitions");
        return;
    }
    const auto unlocked = ProgressionUnlockedTrees(context, data);
    std::vector<int64_t> definitionIds;
    for (const auto& [definition, tree] : *data.SkillTrees) {
        // The level is inclusive: a tree with AccountLevelUnlock 5 passes at level 5 and is
        // skipped at 4.
        if (tree->AccountLevelUnlock > playerLevel) continue;
        // When the unlock definitions could not be read, the level alone decides. Otherwise the
        // tree must also be among the unlocked ones, so an empty list lets nothing through.
        if (!unlocked || std::ranges::find(*unlocked, tree->Id) != unlocked->end()) definitionIds.push_back(definition);
    }
    Publish(context, CreateMissingRecords(context, definitionIds));
}

// Leaves data prepared for a stage in place, so the library can be loaded during a battle without
// costing the stage result its prepared work.
void LibraryTracker::EvaluateProgressionUnlock(const ActionContext& context) {
    std::optional<Prepared> made;
    Records changed = ProcessProgressionUnlock(context, PreparedOr(made, false));
    const auto weapon = ProcessStartingWeapon(context);
    changed.insert(changed.end(), weapon.begin(), weapon.end());
    Publish(context, changed);
}

// Works from the trees it is given and doesn't ask whether the player's buildings really grant
// them; the caller answers for that.
void LibraryTracker::EvaluateBuildingUnlockAbilityTree(const ActionContext& context,
                                                       const std::vector<int64_t>& abilityTreeIds) {
    Publish(context, ProcessAbilityTreeUnlock(context, abilityTreeIds));
}

}  // namespace Tarnwick
