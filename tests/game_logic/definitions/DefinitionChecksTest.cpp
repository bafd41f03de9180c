/*
 * Builds small sets of definition rows from JSON, runs CheckDefinitions over them and compares the
 * faults. One test holds rows that keep the rules and expects silence; the other breaks one rule
 * at a time and expects exactly one fault that names the table, the row and the rule. Since some
 * rules span tables, such as a boss and its health bar or a stage and its waves, rows of several
 * types are often added together. The rows pile up within a test, so each case clears them first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DefinitionChecks.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/assets/Content.h"
#include "runtime/Json.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class DefinitionChecks : public testing::Test {
protected:
    // Runs once before the suite's first test, so the row types and the names behind "$type" are
    // known when FromJson reads them.
    static void SetUpTestSuite() { RegisterGameDefinitions(); }

    // No content: a fault names the table instead of a file.
    DefinitionChecks() {
        std::filesystem::create_directories(root);
        Content::SetRoot(root);
    }
    // The root is shared by the whole process; resetting it keeps this folder from leaking into
    // other tests.
    ~DefinitionChecks() override { Content::SetRoot({}); }

    // Files a row under the registered name of TRow. The caller has to name the type, as the JSON
    // does not tell which table it belongs to.
    template <class TRow>
    void Add(std::string_view json) {
        rows[TypeOf<TRow>().Name()].push_back(FromJson<TRow>(json));
    }

    BakedRows rows;
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "definition_checks";
};

// Keeps the wave rules close to their limits. The pause is not last, the elite groups come in the
// order of their SpawnTime, and the announcement at 27 s is allowed because the group at 30 s is
// marked as a big wave; with MarkAsElite the same pair is a fault further down. Waves are numbered
// from 1 with the pause included, so the boss wave is wave 3.
constexpr std::string_view GoodWaves = R"({"Id":6,"Name":"Good","StageWaves":[
    {"$type":"RegularWaveDefinition","Duration":60,"SpawnSpeed":1,"MinEnemies":5,
     "Enemies":[{"Enemy":{"DefinitionId":1},"SpawnMultiplier":0.5}],
     "EliteEnemies":[{"SpawnTime":10},{"SpawnTime":30,"MarkAsBigWave":true}],
     "Announcements":[{"$type":"EliteWaveAnnouncement","SpawnTime":27}]},
    {"$type":"WaveDefinitionPause","Duration":5},
    {"$type":"BossWaveDefinition","Duration":60,"SpawnSpeed":2,"Boss":{"Enemy":{"DefinitionId":2}},
     "Enemies":[{"Enemy":{"DefinitionId":1}}]},
    {"$type":"ObjectiveWaveDefinition","Duration":60,"IsTimeLimited":true,
     "GuardianEnemies":[{"Enemy":{"DefinitionId":1}}],
     "Announcements":[{"$type":"ObjectiveWaveAnnouncement","SpawnTime":0}]}]})";

// Its EnemySetup points to id 6, so a waves row that is tested along with it must have that id.
constexpr std::string_view Stage =
    R"({"Id":5,"Name":"Stage","EnemySetup":{"DefinitionId":6},"GoldDropSettings":{"Thresholds":[{"Threshold":1}]}})";

TEST_F(DefinitionChecks, PassRowsThatKeepTheRules) {
    Add<StageEnemiesDefinition>(GoodWaves);
    Add<EnemyDefinition>(R"({"Id":1,"Name":"Imp","HealthBarAsset":{"AssetKey":"HealthBar_Enemy"}})");
    Add<EnemyDefinition>(R"({"Id":2,"Name":"Champion","HealthBarAsset":{"AssetKey":"HealthBar_Boss"}})");
    // This projectile has a generator, so the archetype below may shoot it. The broken cases use
    // one without.
    Add<ProjectileDefinition>(
        R"({"Id":3,"Name":"Fan","ProjectileGenerator":{"$type":"FanProjectileGeneratorDefinition"}})");
    // Each reaction sits on an event that can serve it: a status for the other party on a hit or a
    // death, a spawned enemy on a kill, a multiplier on received damage. The attack timing of 0.5
    // is above 0 and within the duration of 1.
    Add<EnemyArchetypeDefinition>(R"({"Name":"Shooter","AttackDuration":1,"AttackTimings":[0.5],
        "SpecialAction":{"$type":"ShootSpecialActionDefinition","Definition":{"DefinitionId":3}},
        "ReactionsOnHit":[{"$type":"ApplyStatusToOtherDefinition"}],
        "ReactionsOnDeath":[{"$type":"ApplyStatusToOtherDefinition"}],
        "ReactionsOnKill":[{"$type":"SpawnEnemyReactionDefinition"}],
        "ReactionsOnReceivingDamaged":[{"$type":"MultiplyValueReactionDefinition","Multiplier":0.5}]})");
    Add<StageDefinition>(Stage);

    EXPECT_THAT(CheckDefinitions(rows), IsEmpty());
}

// A row that breaks one rule, and the text expected after the table and row name. Both views point
// to string literals, which live as long as the program.
struct BrokenRow {
    std::string_view Json;
    std::string_view Fault;
};

TEST_F(DefinitionChecks, NameTheRowAndTheRuleItBreaks) {
    // A marked group arrives 3 s after its SpawnTime: one at 38 s is due at 41 s, past the wave's
    // end at 40 s, and one at -2 s would need its banner before the wave begins. The last two
    // cases differ in IsTimeLimited: without it guardians never come, so announcing them is wrong;
    // with it they bring their own announcement at the wave's Duration, so another one repeats it.
    const BrokenRow waves[] = {
        {R"({"Name":"Waves","StageWaves":[{"$type":"WaveDefinitionPause","Duration":5}]})", "the last wave is a pause"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"RegularWaveDefinition","SpawnSpeed":1,"MinEnemies":3,
            "Enemies":[{"Enemy":{"DefinitionId":1},"SpawnMultiplier":0}]}]})",
         "wave 1: MinEnemies asks for enemies, but no entry spawns any"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"RegularWaveDefinition","Duration":60,"SpawnSpeed":1,
            "EliteEnemies":[{"SpawnTime":30},{"SpawnTime":10}]}]})",
         "wave 1: elite groups must come in the order of their SpawnTime"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"RegularWaveDefinition","Duration":60,"SpawnSpeed":1,
            "EliteEnemies":[{"SpawnTime":30,"MarkAsElite":true}],
            "Announcements":[{"$type":"EliteWaveAnnouncement","SpawnTime":27}]}]})",
         "wave 1: the group at 30 s brings its EliteWaveAnnouncement, and the wave's own at 27 s repeats it"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"RegularWaveDefinition","Duration":40,"SpawnSpeed":1,
            "EliteEnemies":[{"SpawnTime":38,"MarkAsBigWave":true}]}]})",
         "wave 1: the group due at 41 s comes after the wave's end at 40 s"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"KillAllWaveDefinition","KillAmount":10,
            "EliteEnemies":[{"SpawnTime":-2,"MarkAsElite":true}]}]})",
         "wave 1: the group at -2 s would show its banner before the wave begins, and arrive 3 s later"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"HeistWaveDefinition"},{"$type":"RegularWaveDefinition"}]})",
         "wave 1: a heist must be last"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"ObjectiveWaveDefinition","Duration":100,
            "GuardianEnemies":[{"Enemy":{"DefinitionId":1}}],
            "Announcements":[{"$type":"ObjectiveGuardianAnnouncement","SpawnTime":100}]}]})",
         "wave 1: the wave's own ObjectiveGuardianAnnouncement at 100 s tells of guardians who never come"},
        {R"({"Name":"Waves","StageWaves":[{"$type":"ObjectiveWaveDefinition","Duration":60,"IsTimeLimited":true,
            "GuardianEnemies":[{"Enemy":{"DefinitionId":1}}],
            "Announcements":[{"$type":"ObjectiveGuardianAnnouncement","SpawnTime":60}]}]})",
         "wave 1: the guardians at 60 s bring their ObjectiveGuardianAnnouncement, and the wave's own at 60 s"},
    };
    for (const BrokenRow& broken : waves) {
        // A row left from the case before would add its own fault and break the match on a single
        // element.
        rows.clear();
        Add<StageEnemiesDefinition>(broken.Json);
        // The single element also proves that the row breaks no second rule. A new rule can
        // therefore fail old cases, whose JSON then needs the missing value.
        EXPECT_THAT(CheckDefinitions(rows),
                    ElementsAre(HasSubstr("StageEnemiesDefinition Waves: " + std::string(broken.Fault))))
            << broken.Json;
    }

    // The valid AttackDuration and AttackTimings are repeated so that only the intended rule
    // breaks. The fault names the event, not the JSON list: ReactionsOnReceivingDamaged is
    // reported as OnReceivingDamage. The fire breath sits inside a
    // MultipleSpecialActionDefinition, so the check has to look into nested actions.
    const BrokenRow enemies[] = {
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0]})", "every entry of AttackTimings must be above 0"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],"Logic":{"$type":"BulldozerEnemyLogicDefinition"}})",
         "a bulldozer rests between its runs with a CooldownSpecialAction"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "ReactionsOnDeath":[{"$type":"SpawnEnemyReactionDefinition"}]})",
         "SpawnEnemyReactionDefinition does nothing on OnDeath: it needs an event of one unit"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "ReactionsOnAttack":[{"$type":"ApplyStatusToOtherDefinition"}]})",
         "ApplyStatusToOtherDefinition does nothing on OnAttack: it needs an event with another party"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "ReactionsOnHit":[{"$type":"ModifyDamageReactionDefinition","DamageMultiplier":2}]})",
         "ModifyDamageReactionDefinition does nothing on OnHit: it needs a damage event"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "ReactionsOnBeingHit":[{"$type":"InterruptionReactionDefinition"}]})",
         "InterruptionReaction on OnBeingHit cancels every blow: no hit can kill it"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "ReactionsOnReceivingDamaged":[{"$type":"InterruptionReactionDefinition"}]})",
         "InterruptionReaction on OnReceivingDamage cancels every blow: no hit can kill it"},
        {R"({"Name":"Enemy","AttackDuration":1,"AttackTimings":[0.5],
            "SpecialAction":{"$type":"MultipleSpecialActionDefinition","ActionDefinitions":[
              {"$type":"FireBreathSpecialActionDefinition","Projectile":{"DefinitionId":4}}]}})",
         "FireBreathSpecialAction shoots Plain, whose generator cannot be used"},
    };
    for (const BrokenRow& broken : enemies) {
        rows.clear();
        // Present in every case, though only the fire breath refers to it. A projectile without a
        // generator is no fault by itself; it becomes one when an action shoots it.
        Add<ProjectileDefinition>(R"({"Id":4,"Name":"Plain"})");
        Add<EnemyArchetypeDefinition>(broken.Json);
        EXPECT_THAT(CheckDefinitions(rows),
                    ElementsAre(HasSubstr("EnemyArchetypeDefinition Enemy: " + std::string(broken.Fault))))
            << broken.Json;
    }

    // The first boss shares the bar of Imp, the second has none.
    const BrokenRow bosses[] = {
        {R"({"Id":2,"Name":"Champion","HealthBarAsset":{"AssetKey":"HealthBar_Enemy"}})",
         "wave 3: the boss Champion has the health bar of Imp, a common enemy of its wave"},
        {R"({"Id":2,"Name":"Champion"})", "wave 3: the boss Champion has no health bar"},
    };
    for (const BrokenRow& broken : bosses) {
        rows.clear();
        // The good waves bring the boss and the common enemy together in wave 3. That is why the
        // fault is reported on the waves row Good and not on the enemy's own row.
        Add<StageEnemiesDefinition>(GoodWaves);
        Add<EnemyDefinition>(R"({"Id":1,"Name":"Imp","HealthBarAsset":{"AssetKey":"HealthBar_Enemy"}})");
        Add<EnemyDefinition>(broken.Json);
        EXPECT_THAT(CheckDefinitions(rows),
                    ElementsAre(HasSubstr("StageEnemiesDefinition Good: " + std::string(broken.Fault))))
            << broken.Json;
    }

    // A time-limited wave whose one objective fades at 20 s ends before guardians due at 63 s; at 15 s they come.
    for (const auto& [duration, faults] : {std::pair{"60", 1}, {"12", 0}}) {
        rows.clear();
        // The wave names this objective by id 9; the 20 s after which it fades come from its
        // condition, so the check has to follow the reference.
        Add<ObjectiveDefinition>(
            R"({"Id":9,"Name":"Soul","Condition":{"$type":"ReachObjectiveCondition","TimeLimit":20}})");
        // The duration is spliced into the JSON as text. Guardians come 3 s after it: 60 gives 63
        // s, later than the 20 s of the objective, while 12 gives 15 s, early enough.
        Add<StageEnemiesDefinition>(
            std::string(R"({"Name":"Waves","StageWaves":[{"$type":"ObjectiveWaveDefinition","Duration":)") + duration +
            R"(,"IsTimeLimited":true,"GuardianEnemies":[{"Enemy":{"DefinitionId":1}}],
            "SpawnObjectiveAction":[{"$type":"TriggerSpawnObjective","Objectives":[{"Objective":{"DefinitionId":9}}]}]}]})");
        const auto found = CheckDefinitions(rows);
        EXPECT_EQ(found.size(), faults) << duration;
        if (faults == 1) {
            EXPECT_THAT(found,
                        ElementsAre(HasSubstr("StageEnemiesDefinition Waves: wave 1: the guardians come at 63 s, "
                                              "and the last objective fades at 20 s")));
        }
    }

    rows.clear();
    // The one entry in WaveVisuals is empty. The match covers only the start of the message, so
    // its remaining wording may change freely.
    Add<AuraDefinition>(R"({"Name":"Aura","CycleDuration":1,"WaveVisuals":[{}]})");
    EXPECT_THAT(CheckDefinitions(rows), ElementsAre(HasSubstr("AuraDefinition Aura: an aura needs")));

    // Operations are judged by the value they lead to and by what they leave out: a multiplier
    // that would become 0, an armor that would reach 1, and an AttackRange changed without its
    // AttackRangeSqr. The event number 2 of the first case is reported by its name, OnHit.
    const BrokenRow abilities[] = {
        {R"({"Name":"Ability","Operations":[{"$type":"AddReactionOperation","ReactionEvent":2,
            "Reaction":{"$type":"SpawnMinionReactionDefinition"}}]})",
         "SpawnMinionReactionDefinition does nothing on OnHit"},
        {R"({"Name":"Ability","Operations":[
            {"$type":"NumberAbilityOperation","Path":"<Player>/MinionDamageMultiplier","Operation":0,"Value":0}]})",
         "<Player>/MinionDamageMultiplier must never become 0"},
        {R"({"Name":"Ability","Operations":[{"$type":"NumberAbilityOperation","Path":"<Player>/Armor","Operation":1,"Value":1}]})",
         "<Player>/Armor must stay below 1"},
        {R"({"Name":"Ability","Operations":[
            {"$type":"NumberAbilityOperation","Path":"Horde/AttackRange","Operation":2,"Value":15}]})",
         "Horde/AttackRange changes without Horde/AttackRangeSqr"},
    };
    for (const BrokenRow& broken : abilities) {
        rows.clear();
        Add<AbilityDefinition>(broken.Json);
        EXPECT_THAT(CheckDefinitions(rows),
                    ElementsAre(HasSubstr("AbilityDefinition Ability: " + std::string(broken.Fault))))
            << broken.Json;
    }

    rows.clear();
    // The waves pass by themselves, as the single fault shows. It is the stage that uses them
    // which needs a pause or a boss wave, so the fault carries the stage's name.
    Add<StageEnemiesDefinition>(
        R"({"Id":6,"Name":"Endless","StageWaves":[{"$type":"RegularWaveDefinition","SpawnSpeed":1}]})");
    Add<StageDefinition>(Stage);
    EXPECT_THAT(
        CheckDefinitions(rows),
        ElementsAre(HasSubstr("StageDefinition Stage: the waves of Endless have neither a pause nor a boss wave")));

    rows.clear();
    // Four multipliers are given as 1. HexAttackSpeedMultiplier is left out and reads as 0, so a
    // forgotten value is reported like a written 0.
    Add<PlayerDefinition>(R"({"Name":"Hero","MinionDamageMultiplier":1,"MinionHealthMultiplier":1,
        "ResurrectionDurationMultiplier":1,"HexDamageMultiplier":1})");
    EXPECT_THAT(CheckDefinitions(rows), ElementsAre(HasSubstr("PlayerDefinition Hero: HexAttackSpeedMultiplier is 0")));

    rows.clear();
    // Exactly 0 is the edge of the rule: the duration must be above it.
    Add<MinionDefinition>(R"({"Name":"Minion","AttackDuration":0})");
    EXPECT_THAT(CheckDefinitions(rows),
                ElementsAre(HasSubstr("MinionDefinition Minion: AttackDuration must be above 0")));
}

}  // namespace
}  // namespace Tarnwick
