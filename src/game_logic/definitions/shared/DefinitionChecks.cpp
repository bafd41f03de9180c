/*
 * Tests baked rows against rules that join several fields or tables, and gathers the faults as
 * text. A Checker lives for one call: Run takes the tables by row type and hands their rows to the
 * Check methods, which report through Fail into one shared list. Rules that reach into another
 * table look the row up by id with Find, and most pass over an id that does not resolve.
 * Operations and added reactions may sit at any depth of a row, so they are found by walking its
 * objects through the runtime type information. A fault does not stop the run, so one bake can
 * report many.
 */
#include "game_logic/definitions/shared/DefinitionChecks.h"

#include <algorithm>
#include <functional>
#include <set>

#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/ReactionDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/assets/Tables.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

// Holds the rows by reference and the faults by value. The Check methods return nothing: what they
// find is only seen in the list, so a new rule must report through Fail and be called, directly or
// not, from Run.
class Checker {
public:
    explicit Checker(const BakedRows& rows) : rows(rows) {}

    // The order of the loops is the order of the faults in the result. The rules do not depend on
    // each other, so a row that breaks several is reported once for each.
    std::vector<std::string> Run() {
        for (const auto& setup : RowsOf<StageEnemiesDefinition>()) CheckWaves(*setup);
        for (const auto& weapon : RowsOf<PlayerWeaponDefinition>()) {
            // A weapon marked NoAttack is exempt from both the duration and the timings rule, so
            // it may leave them at 0 and empty.
            if (!weapon->NoAttack) CheckStrikes(*weapon, weapon->AttackDuration, weapon->AttackTimings, true);
        }
        for (const auto& minion : RowsOf<MinionDefinition>()) {
            // A minion may have no AttackTimings at all, hence the false, but its AttackDuration
            // must still be above 0, and timings that it does have are checked like the others.
            CheckStrikes(*minion, minion->AttackDuration, minion->AttackTimings, false);
            CheckReactions(*minion, *minion);
            CheckAction(*minion, minion->SpecialAction);
        }
        for (const auto& hex : RowsOf<HexDefinition>())
            CheckStrikes(*hex, hex->AttackDuration, hex->AttackTimings, true);
        for (const auto& archetype : RowsOf<EnemyArchetypeDefinition>()) CheckEnemy(*archetype);
        for (const auto& player : RowsOf<PlayerDefinition>()) {
            CheckReactions(*player, *player);
            CheckMultipliers(*player);
        }
        // Goes through every table rather than chosen types, because an operation or an added
        // reaction can be nested in a row of any of them.
        for (const auto& [table, tableRows] : rows) {
            for (const auto& row : tableRows) CheckOperations(*row);
        }
        for (const auto& global : RowsOf<GlobalBattleDefinition>()) CheckGlobal(*global);
        for (const auto& table : RowsOf<StageXpDefinition>()) {
            // The lowest MaxLevel that passes is 2: with 1 there is no level to rise to.
            if (table->MaxLevel < 2 || table->XpToNextLevel.empty()) {
                Fail(*table, "a level-up needs a MaxLevel above 1 and at least one entry of XpToNextLevel");
            }
        }
        for (const auto& stage : RowsOf<StageDefinition>()) {
            CheckPool(*stage, stage->GoldDropSettings, "GoldDropSettings");
            CheckMeasurable(*stage);
        }
        for (const auto& aura : RowsOf<AuraDefinition>()) {
            if (aura->CycleDuration <= 0 || aura->WaveTimings.empty() || aura->WaveVisuals.empty()) {
                Fail(*aura, "an aura needs a CycleDuration above 0, and at least one wave timing and one wave");
            }
        }
        // The move is written out because a member is not moved by a plain return. It leaves the
        // Checker's list spent, so Run is meant for one call per Checker.
        return std::move(faults);
    }

private:
    template <class TRow>
    std::vector<Ref<TRow>> RowsOf() const {
        // A table missing from the bake gives an empty list, so its checks do nothing. Rows found
        // under the name but not of type TRow are left out. The list is built anew on each call.
        std::vector<Ref<TRow>> found;
        if (const auto* table = rows.Find(TypeOf<TRow>().Name())) {
            for (const auto& row : *table) {
                if (auto typed = As<TRow>(row)) found.push_back(std::move(typed));
            }
        }
        return found;
    }

    template <class TRow>
    Ref<TRow> Find(int64_t id) const {
        // A linear search that returns the first row with the id, or null when there is none.
        // Callers must test for null before they read the row.
        for (const auto& row : RowsOf<TRow>()) {
            if (row->Id == id) return row;
        }
        return nullptr;
    }

    void Fail(const VersionContentDefinition& row, const std::string& fault) {
        const std::string& table = TypeOf(row).Name();
        // WhereIs can answer with the bare table name. The message already begins with that name,
        // so the place is put in front only when it says more.
        const std::string where = Quorvel::Tables::WhereIs(table, row.Name);
        const std::string what = Format("{0} {1}: {2}", table, row.Name, fault);
        faults.push_back(where == table ? what : where + ": " + what);
    }

    void CheckWaves(const StageEnemiesDefinition& setup) {
        const auto& waves = setup.StageWaves;
        // Returns at once, since back() on an empty vector is undefined and the rules below have
        // no wave to judge.
        if (waves.empty()) return Fail(setup, "a stage needs at least one wave");
        if (Is<WaveDefinitionPause>(waves.back())) Fail(setup, "the last wave is a pause, so the stage never ends");
        for (size_t i = 0; i < waves.size(); ++i) {
            const auto& wave = waves[i];
            // Waves are counted from 1 in the messages: the wave at index 0 is reported as wave 1.
            const std::string place = Format("wave {0}", i + 1);
            if (Is<HeistWaveDefinition>(wave) && i + 1 != waves.size()) Fail(setup, place + ": a heist must be last");
            const auto spawning = As<ISpawningWave>(wave);
            // Pauses and other waves that are not an ISpawningWave end here; the rules below read
            // fields that only a spawning wave has.
            if (!spawning) continue;
            // An entry counts only if it names an enemy and has a multiplier above 0. With
            // MinEnemies 5 and a single entry of multiplier 0, the wave asks for five enemies that
            // nothing can supply.
            const bool spawns = std::ranges::any_of(spawning->Enemies, [](const EnemyWaveSpawn& entry) {
                return entry.Enemy.DefinitionId != 0 && entry.SpawnMultiplier > 0;
            });
            if (spawning->MinEnemies > 0 && !spawns) {
                Fail(setup, place + ": MinEnemies asks for enemies, but no entry spawns any");
            }
            // A wave without common enemies may leave SpawnSpeed at 0, as there is nothing for it
            // to pace.
            if (spawning->SpawnSpeed <= 0 && !spawning->Enemies.empty()) {
                Fail(setup, place + ": SpawnSpeed must be above 0");
            }
            if (const auto boss = As<BossWaveDefinition>(wave)) CheckBossBar(setup, place, *boss);
            // Compares each group with the one before it, so it starts at 1. Equal times pass: 10,
            // 10, 20 is in order, while 10, 20, 15 is reported for the third group.
            for (size_t e = 1; e < spawning->EliteEnemies.size(); ++e) {
                if (spawning->EliteEnemies[e]->SpawnTime < spawning->EliteEnemies[e - 1]->SpawnTime) {
                    Fail(setup, place + ": elite groups must come in the order of their SpawnTime");
                }
            }
            CheckGroupBanners(setup, place, *spawning);
            if (const auto objective = As<ObjectiveWaveDefinition>(wave)) {
                CheckGuardianBanners(setup, place, *objective);
                CheckGuardiansCome(setup, place, *objective);
            }
        }
    }

    /// A marked group brings its own banner, which counts down to its arrival: a banner of that kind beside it shows
    /// the group twice, and one due before the wave begins shows as the wave begins and counts past the group's
    /// arrival. A wave that ends by its time drops the groups still to come, after their banner had shown.
    void CheckGroupBanners(const StageEnemiesDefinition& setup, const std::string& place, const ISpawningWave& wave) {
        // The boss wave releases no group.
        if (Is<BossWaveDefinition>(&wave)) return;
        // Only these two kinds are held to their Duration here; in other kinds a late group is not
        // reported.
        const bool timed = Is<RegularWaveDefinition>(&wave) || Is<GoldRushWaveDefinition>(&wave);
        for (const auto& group : wave.EliteEnemies) {
            if (!group) continue;
            const auto banner = MakeMarkAnnouncement(*group, !Is<KillAllWaveDefinition>(&wave));
            // A banner delays the group by the lead. With a lead of 3 s and a wave of 60 s, a
            // marked group due at 58 s arrives at 61 s and is reported, while an unmarked one at
            // 58 s passes. Arriving exactly at 60 s is already too late.
            const float arrival = group->SpawnTime + (banner ? MarkAnnouncementLead : 0);
            if (timed && arrival >= wave.Duration) {
                Fail(setup, Format("{0}: the group due at {1} s comes after the wave's end at {2} s", place, arrival,
                                   wave.Duration));
            }
            // The rules below concern the banner alone, so a group without one is done once its
            // arrival is checked.
            if (!banner) continue;
            if (group->SpawnTime < 0) {
                Fail(setup, Format("{0}: the group at {1} s would show its banner before the wave begins, and arrive "
                                   "{2} s later",
                                   place, group->SpawnTime, MarkAnnouncementLead));
            }
            // Kinds are compared by the address of their type information, so only an announcement
            // of exactly the banner's type counts as a repeat. Each such announcement is reported,
            // whatever its time.
            const TypeInfo& kind = TypeOf(*banner);
            for (const auto& announcement : wave.Announcements) {
                if (!announcement || &TypeOf(*announcement) != &kind) continue;
                Fail(setup, Format("{0}: the group at {1} s brings its {2}, and the wave's own at {3} s repeats it",
                                   place, group->SpawnTime, kind.Name(), announcement->SpawnTime));
            }
        }
    }

    /// An objective wave's guardians come only when it is time-limited, with a banner of their own as its time runs out
    /// and 3 s before they arrive: a guardian banner of the wave's own shows them twice, or tells of guardians who
    /// never come. A marked group of the wave is the group banners' to judge.
    void CheckGuardianBanners(const StageEnemiesDefinition& setup, const std::string& place,
                              const ObjectiveWaveDefinition& wave) {
        // One group marked as objective guardian is enough to leave the whole wave to
        // CheckGroupBanners, which compares that group's banner with the wave's own and would
        // otherwise report the same announcement a second time.
        if (std::ranges::any_of(wave.EliteEnemies,
                                [](const auto& group) { return group && group->MarkAsObjectiveGuardian; })) {
            return;
        }
        // Both parts are needed for guardians to come. The flag then chooses between the two
        // faults: a banner shown twice, or a banner for nobody.
        const bool guarded = wave.IsTimeLimited && !wave.GuardianEnemies.empty();
        for (const auto& announcement : wave.Announcements) {
            if (!Is<ObjectiveGuardianAnnouncement>(announcement)) continue;
            if (guarded) {
                Fail(setup, Format("{0}: the guardians at {1} s bring their ObjectiveGuardianAnnouncement, and the "
                                   "wave's own at {2} s repeats it",
                                   place, wave.Duration, announcement->SpawnTime));
            } else {
                Fail(setup,
                     Format("{0}: the wave's own ObjectiveGuardianAnnouncement at {1} s tells of guardians who "
                            "never come: an objective wave brings its GuardianEnemies only when it IsTimeLimited",
                            place, announcement->SpawnTime));
            }
        }
    }

    /// A time-limited wave's guardians come 3 s after its time runs out, and the wave ends with its last objective:
    /// where every objective it spawns fades by then, the guardians never come and the wave's clock counts down to
    /// nothing.
    void CheckGuardiansCome(const StageEnemiesDefinition& setup, const std::string& place,
                            const ObjectiveWaveDefinition& wave) {
        if (!wave.IsTimeLimited || wave.GuardianEnemies.empty()) return;
        // Becomes the longest TimeLimit among the objectives, which is when the last of them
        // fades. It stays 0 when no spawn action lists an objective, and the test at the end then
        // reports nothing.
        float lastFade = 0;
        for (const auto& action : wave.SpawnObjectiveAction) {
            const auto spawn = As<TriggerSpawnObjective>(action);
            if (!spawn) continue;
            for (const auto& entry : spawn->Objectives) {
                // An id that does not resolve leaves reach null too, and ends the check without a
                // fault, since nothing is known about when that objective ends.
                const auto objective = Find<ObjectiveDefinition>(entry.Objective.DefinitionId);
                const auto reach = objective ? As<ReachObjectiveCondition>(objective->Condition) : nullptr;
                // An objective that waits for the hero holds the wave open until the guardians come.
                if (!reach || reach->TimeLimit <= 0) return;
                lastFade = std::max(lastFade, reach->TimeLimit);
            }
        }
        const float arrival = wave.Duration + MarkAnnouncementLead;
        // With a Duration of 60 s and a lead of 3 s the guardians arrive at 63 s. Objectives that
        // fade at 40 s and 63 s give 63, which is reported; a last fade at 64 s passes.
        if (lastFade > 0 && lastFade <= arrival) {
            Fail(setup, Format("{0}: the guardians come at {1} s, and the last objective fades at {2} s, ending the "
                               "wave before them",
                               place, arrival, lastFade));
        }
    }

    /// The boss fight is read off the boss's bar, so it must not look like the bar of the demons around it.
    void CheckBossBar(const StageEnemiesDefinition& setup, const std::string& place, const BossWaveDefinition& wave) {
        const auto boss = Find<EnemyDefinition>(wave.Boss.Enemy.DefinitionId);
        // Without the boss's row there is no bar to compare, so nothing is reported. An empty bar
        // has its own fault and must leave before the loop, where it would match any enemy that
        // has none.
        if (!boss) return;
        if (boss->HealthBarAsset.IsEmpty()) {
            return Fail(setup, Format("{0}: the boss {1} has no health bar", place, boss->Name));
        }
        for (const EnemyWaveSpawn& entry : wave.Enemies) {
            const auto enemy = Find<EnemyDefinition>(entry.Enemy.DefinitionId);
            // The boss may be listed among the wave's own enemies: it shares its bar with itself,
            // which is no fault. The first other enemy with the same bar ends the search, so a
            // boss gets one such fault per wave.
            if (enemy && enemy != boss && enemy->HealthBarAsset == boss->HealthBarAsset) {
                return Fail(setup, Format("{0}: the boss {1} has the health bar of {2}, a common enemy of its wave",
                                          place, boss->Name, enemy->Name));
            }
        }
    }

    void CheckStrikes(const VersionContentDefinition& row, float duration, const std::vector<float>& timings,
                      bool needsTimings) {
        // The three rules are independent. An empty list passes the last one, as any_of is false
        // on no entries, which is why emptiness has its own test.
        if (duration <= 0) Fail(row, "AttackDuration must be above 0");
        if (needsTimings && timings.empty()) Fail(row, "AttackTimings needs at least one entry");
        if (std::ranges::any_of(timings, [](float timing) { return timing <= 0; })) {
            Fail(row, "every entry of AttackTimings must be above 0");
        }
    }

    void CheckEnemy(const EnemyArchetypeDefinition& archetype) {
        // An archetype marked AbilityOnly is spared the strike rules, but its reactions and
        // special action are still checked.
        if (!archetype.AbilityOnly) CheckStrikes(archetype, archetype.AttackDuration, archetype.AttackTimings, true);
        // The archetype is passed twice: as the row that a fault names, and as the holder of the
        // reaction lists.
        CheckReactions(archetype, archetype);
        // An interruption drops the event: on being hit or on the damage it cancels every blow, and a demon that no
        // blow can kill holds its wave and the pause after it open for good.
        for (const ReactionEvent event : {ReactionEvent::OnBeingHit, ReactionEvent::OnReceivingDamage}) {
            for (const auto& reaction : archetype.ReactionsOn(event)) {
                if (Is<InterruptionReactionDefinition>(reaction)) {
                    Fail(archetype,
                         Format("InterruptionReaction on {0} cancels every blow: no hit can kill it", event));
                }
            }
        }
        CheckAction(archetype, archetype.SpecialAction);
        if (Is<BulldozerEnemyLogicDefinition>(archetype.Logic) &&
            !Is<CooldownSpecialActionDefinition>(archetype.SpecialAction)) {
            Fail(archetype, "a bulldozer rests between its runs with a CooldownSpecialAction, and has none");
        }
    }

    /// A reaction only acts in some of the forms that the events run it in; placed elsewhere it does nothing.
    void CheckReactions(const VersionContentDefinition& row, const UnitReactionDefinitions& reactions) {
        for (const ReactionEvent event : EnumValues<ReactionEvent>()) {
            for (const auto& reaction : reactions.ReactionsOn(event)) {
                // Placement and projectile are judged separately, so a ShootReaction on a damage
                // event whose projectile also has an unsuitable generator gives two faults.
                CheckPlacement(row, event, reaction);
                if (const auto shoot = As<ShootReactionDefinition>(reaction)) {
                    CheckShot(row, shoot->Projectile.DefinitionId, "ShootReaction");
                }
            }
        }
    }

    // The parties that an event hands to its reactions: one unit, a unit and another party, or a
    // damage value. CheckPlacement compares this with what a reaction can act on.
    enum class Form { OneEntity, TwoEntities, Value };

    static Form FormOf(ReactionEvent event) {
        switch (event) {
            case ReactionEvent::OnHit:
            case ReactionEvent::OnBeingHit:
            case ReactionEvent::OnDeath:
            case ReactionEvent::OnDeathStarted:
            case ReactionEvent::OnAuraHit: return Form::TwoEntities;
            case ReactionEvent::OnDealingDamage:
            case ReactionEvent::OnReceivingDamage: return Form::Value;
            // An event not listed above counts as one of a single unit. A new event with another
            // party or a value must be added to the cases, or its reactions are judged by the
            // wrong form.
            default: return Form::OneEntity;
        }
    }

    void CheckPlacement(const VersionContentDefinition& row, ReactionEvent event,
                        const Ref<IUnitEventReactionDefinition>& reaction) {
        if (!reaction) return;
        const Form form = FormOf(event);
        // Stays empty when the placement is fine, which includes every reaction type that the
        // chain does not name. For example, a ShootReaction passes on OnHit, which has two
        // parties, but fails on OnDealingDamage, which is about a value.
        std::string_view needs;
        if ((Is<SpawnEnemyReactionDefinition>(reaction) || Is<SpawnMinionReactionDefinition>(reaction)) &&
            form != Form::OneEntity) {
            needs = "an event of one unit, such as OnSpawn or OnKill";
        } else if (Is<ApplyStatusToOtherDefinition>(reaction) && form != Form::TwoEntities) {
            needs = "an event with another party, such as OnHit or OnDeath";
        } else if ((Is<MultiplyValueReactionDefinition>(reaction) || Is<ModifyDamageReactionDefinition>(reaction)) &&
                   form != Form::Value) {
            needs = "a damage event, OnDealingDamage or OnReceivingDamage";
        } else if ((Is<ShootReactionDefinition>(reaction) || Is<LeapOnSourceReactionDefinition>(reaction) ||
                    Is<AoePathReactionDefinition>(reaction)) &&
                   form == Form::Value) {
            needs = "an event that is not about damage";
        }
        if (!needs.empty()) {
            Fail(row, Format("{0} does nothing on {1}: it needs {2}", TypeOf(*reaction).Name(), event, needs));
        }
    }

    /// Reactions that abilities and objectives add, and numbers that the battle divides by.
    void CheckOperations(const Object& row) {
        const auto* definition = dynamic_cast<const VersionContentDefinition*>(&row);
        // Fail needs the name of a definition, so a row of another base is passed over.
        if (!definition) return;
        // Collected over the whole row before any is judged, so a range and its square may stand
        // in different operations and in either order. A set also reports a path once, however
        // many operations change it.
        std::set<std::string> paths;
        ForEachObject(row, [&](const Object& object) {
            if (const auto* add = dynamic_cast<const AddReactionOperation*>(&object)) {
                CheckPlacement(*definition, add->ReactionEvent, add->Reaction);
            } else if (const auto* trigger = dynamic_cast<const TriggerAddReactionToEnemies*>(&object)) {
                CheckPlacement(*definition, trigger->ReactionEvent, trigger->Reaction);
            } else if (const auto* number = dynamic_cast<const NumberAbilityOperation*>(&object)) {
                CheckNumber(*definition, *number);
                paths.insert(number->Path);
            }
        });
        // Ranges are compared squared: a range that changes alone leaves its square, which the battle reads, as it was.
        for (const std::string& path : paths) {
            // Takes the part after the last slash. Without a slash rfind gives npos, and adding 1
            // wraps it to 0, so the whole path is the property. The twin is sought under the full
            // path: Weapon/AttackRange needs Weapon/AttackRangeSqr.
            const std::string_view property = std::string_view(path).substr(path.rfind('/') + 1);
            const bool hasTwin =
                std::ranges::any_of(SquaredRanges, [&](std::string_view range) { return property == range; });
            if (hasTwin && !paths.contains(path + "Sqr")) {
                Fail(*definition, Format("{0} changes without {0}Sqr", path));
            }
        }
    }

    // Names are matched whole, so AttackRangeSqr does not itself ask for a twin. A new property
    // that is kept with its square must be added here to be covered.
    static constexpr std::string_view SquaredRanges[] = {"AttackRange", "AggroRange", "MaxDistanceFromOwner",
                                                         "KeepDistanceFromOwner"};

    /// The battle divides by every multiplier when it changes, and by one minus the armour.
    void CheckNumber(const VersionContentDefinition& row, const NumberAbilityOperation& operation) {
        const std::string_view property = std::string_view(operation.Path).substr(operation.Path.rfind('/') + 1);
        // Set and Multiply by 0 give 0 whatever the value was before. What an Add leaves depends
        // on that earlier value, which is not known here, so it is not judged.
        const bool setsOrScales =
            operation.Operation == NumericCalculation::Set || operation.Operation == NumericCalculation::Multiply;
        if (property.ends_with("Multiplier") && setsOrScales && operation.Value == 0) {
            Fail(row, Format("{0} must never become 0", operation.Path));
        }
        // Armour of 1 would make the divisor 0. Setting or adding 1 or more is reported, 0.9
        // passes; a Multiply is left out, as its result depends on the value it scales.
        const bool raises =
            operation.Operation == NumericCalculation::Set || operation.Operation == NumericCalculation::Add;
        if (property == "Armor" && raises && operation.Value >= 1) {
            Fail(row, Format("{0} must stay below 1", operation.Path));
        }
    }

    void CheckMultipliers(const PlayerDefinition& player) {
        // Each value is paired with its field name, because the message must tell which one is 0.
        // A multiplier added to PlayerDefinition is only checked once it is listed here.
        const std::pair<std::string_view, float> multipliers[] = {
            {"MinionDamageMultiplier", player.MinionDamageMultiplier},
            {"MinionHealthMultiplier", player.MinionHealthMultiplier},
            {"MinionMovementSpeedMultiplier", player.MinionMovementSpeedMultiplier},
            {"ResurrectionDurationMultiplier", player.ResurrectionDurationMultiplier},
            {"HexDamageMultiplier", player.HexDamageMultiplier},
            {"HexAttackSpeedMultiplier", player.HexAttackSpeedMultiplier},
        };
        for (const auto& [name, value] : multipliers) {
            if (value == 0) Fail(player, Format("{0} is 0; the battle divides by it, so write it, usually as 1", name));
        }
    }

    /// A defeat reports how far the stage went by its pauses and boss waves.
    void CheckMeasurable(const StageDefinition& stage) {
        const auto setup = Find<StageEnemiesDefinition>(stage.EnemySetup.DefinitionId);
        if (!setup) return;
        // One pause or boss wave anywhere in the stage is enough. A stage without waves fails this
        // too, as any_of finds nothing.
        const bool measurable = std::ranges::any_of(setup->StageWaves, [](const auto& wave) {
            return Is<WaveDefinitionPause>(wave) || Is<BossWaveDefinition>(wave);
        });
        if (!measurable) {
            Fail(stage, Format("the waves of {0} have neither a pause nor a boss wave, by which a defeat is measured",
                               setup->Name));
        }
    }

    // Visits the object itself first, then whatever it owns. The other overload does the
    // descending and comes back here for each owned object, so visit also sees objects several
    // levels down.
    static void ForEachObject(const Object& object, const std::function<void(const Object&)>& visit) {
        visit(object);
        ForEachObject(TypeOf(object), AddressOf(object), visit);
    }

    static void ForEachObject(const TypeInfo& type, const void* value,
                              const std::function<void(const Object&)>& visit) {
        if (type.Kind() == TypeKind::Reference) {
            // Follows only references that own their object. One that merely points at an object
            // held elsewhere is not followed, so the walk stays within the row.
            if (const auto object = type.GetObject(value); object && type.IsOwning()) ForEachObject(*object, visit);
        } else if (type.Kind() == TypeKind::List || type.Kind() == TypeKind::Optional) {
            for (size_t i = 0; i < type.Count(value); ++i) ForEachObject(type.Element(), type.At(value, i), visit);
        } else if (type.Kind() == TypeKind::Map) {
            // Only the values of a map are walked; the keys are ignored.
            type.ForEach(value, [&](const void*, void* item) { ForEachObject(type.Element(), item, visit); });
        }
        // A struct held by value has its fields walked but is not handed to visit, which happens
        // only to the row and to objects behind an owning reference. Fields that are not state are
        // skipped.
        for (const FieldInfo& field : type.Fields()) {
            if (field.IsState())
                field.Read(value, [&](const void* member) { ForEachObject(*field.Type, member, visit); });
        }
    }

    void CheckAction(const VersionContentDefinition& row, const Ref<IUnitSpecialActionDefinition>& action) {
        if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
            // Calls itself for each part, so a shooting action is found however deeply it is
            // nested in multiple actions.
            for (const auto& part : multiple->ActionDefinitions) CheckAction(row, part);
        } else if (const auto shoot = As<ShootSpecialActionDefinition>(action)) {
            CheckShot(row, shoot->Definition.DefinitionId, "ShootSpecialAction");
        } else if (const auto breath = As<FireBreathSpecialActionDefinition>(action)) {
            CheckShot(row, breath->Projectile.DefinitionId, "FireBreathSpecialAction");
        }
    }

    /// Actions and reactions shoot without a target to follow, which these generators need.
    void CheckShot(const VersionContentDefinition& row, int64_t projectileId, const std::string& by) {
        const auto projectile = Find<ProjectileDefinition>(projectileId);
        if (!projectile) return;
        const auto& generator = projectile->ProjectileGenerator;
        // A projectile with no generator is reported like the three named kinds; any other
        // generator passes.
        if (!generator || Is<DefaultProjectileGeneratorDefinition>(generator) ||
            Is<BouncingProjectileGeneratorDefinition>(generator) || Is<ChainProjectileGeneratorDefinition>(generator)) {
            Fail(row, Format("{0} shoots {1}, whose generator cannot be used by an action or a reaction", by,
                             projectile->Name));
        }
    }

    void CheckPool(const VersionContentDefinition& row, const DropPoolSettings& pool, const std::string& name) {
        // The name tells which pool of the row is at fault, as a global row has two of them.
        if (pool.Thresholds.empty()) return Fail(row, name + " needs at least one drop size");
        for (size_t i = 0; i < pool.Thresholds.size(); ++i) {
            if (pool.Thresholds[i].Threshold < 1) Fail(row, name + ": every threshold must be 1 or more");
            // Equal thresholds fail as well: 1, 5, 5 is reported for the third, and 0, 5 for the
            // first, which is below 1.
            if (i > 0 && pool.Thresholds[i].Threshold <= pool.Thresholds[i - 1].Threshold) {
                Fail(row, name + ": thresholds must ascend");
            }
        }
    }

    void CheckGlobal(const GlobalBattleDefinition& global) {
        if (global.XpTable.DefinitionId == 0) Fail(global, "XpTable is not set");
        if (global.ReviveGemCosts.empty()) Fail(global, "ReviveGemCosts needs at least one entry");
        const auto& rarities = global.RaritySettingsList;
        // An empty list fails through none_of, which is true on no entries. Weights 0 and 3 pass,
        // 0 and 0 fail for want of a positive one, and -1 and 3 fail for the negative one.
        if (std::ranges::any_of(rarities, [](const RaritySettings& rarity) { return rarity.Weight < 0; }) ||
            std::ranges::none_of(rarities, [](const RaritySettings& rarity) { return rarity.Weight > 0; })) {
            Fail(global, "rarity weights must be 0 or more, and one of them above 0");
        }
        CheckPool(global, global.XpDropSettings, "XpDropSettings");
        CheckPool(global, global.GoldRush.GoldDropSettings, "GoldRush.GoldDropSettings");
    }

    // Not a copy, so the rows must outlive the Checker. CheckDefinitions keeps to this by using a
    // temporary that is gone when it returns.
    const BakedRows& rows;
    std::vector<std::string> faults;
};

}  // namespace

std::vector<std::string> CheckDefinitions(const BakedRows& rows) {
    return Checker(rows).Run();
}

void RegisterDefinitionChecks() {
    // The callback is called once per fault, and not at all when the rows keep the rules.
    Quorvel::AddBakeCheck([](const BakedRows& rows, const Quorvel::BakeFault& fail) {
        for (const std::string& fault : CheckDefinitions(rows)) fail(fault);
    });
}

}  // namespace Tarnwick
