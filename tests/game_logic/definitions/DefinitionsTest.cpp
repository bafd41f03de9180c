/*
 * Reads game definitions from inline JSON and checks their defaults, their descriptions and the
 * rewards that buildings derive from them. Bonus descriptions pass through a localizer that echoes
 * its input, so an expected string shows the key and variables instead of translated text.
 * Building rewards are resolved against a small in-memory set of tables that the test fills
 * itself. The definition types have to be registered before the JSON is parsed, which the shared
 * fixture takes care of.
 */
#include <gtest/gtest.h>

#include "data/version_contents/IVersionContent.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Json.h"

namespace Tarnwick {
namespace {

class Definitions : public testing::Test {
protected:
    // GoogleTest runs this once for the suite, before its first test, so the tests share one
    // registration.
    static void SetUpTestSuite() { RegisterGameDefinitions(); }
};

/// Shows the key and the values that a bonus passes.
class EchoLocalizer : public IGearBonusLocalizer {
public:
    std::string GetLocalizedDescription(const std::string& key, const Values& values) override {
        // The result is the key followed by " name=value" pairs in the iteration order of the
        // values, so the expected strings depend on that order as well.
        std::string text = key;
        for (const auto& [name, value] : values) text += " " + name + "=" + value;
        return text;
    }
    std::string FormatNum(float num, bool, bool) override { return ToText(num); }
    // Returns the bare number, which is why a status bonus with its default chance ends in
    // "chance=100".
    std::string WithAChanceLocalized(float chance) override { return ToText(chance); }
    std::string GetBonus(float attack, float health) override { return Format("{0}/{1}", attack, health); }
};

class Tables : public IVersionContent {
public:
    template <class TRow>
    void Add(std::string_view json) {
        // Rows are filed under NameOf<TRow>(), the same name that FindTable has to be asked for.
        // Adding a row type a second time replaces its earlier table.
        tables[NameOf<TRow>()] = FromJson<SerializableDataTable<TRow>>(json);
    }
    int64_t DataVersion() const override { return 1; }
    int32_t Count() const override { return static_cast<int32_t>(tables.size()); }
    Ref<ISerializableDataTable> FindTable(std::string_view name) const override {
        return tables.GetOr(std::string(name));
    }

private:
    OrderedMap<std::string, Ref<ISerializableDataTable>> tables;
};

TEST_F(Definitions, OmittedMembersKeepTheirDefaultsAndSurviveARoundTrip) {
    // The explicit zero for MinSpawnDistance must stay distinct from an omitted member, which
    // takes its default. The first wave names its type with "Kind" and the others use "$type";
    // both spellings have to be understood.
    const auto read = FromJson<StageEnemiesDefinition>(R"({"MinSpawnDistance":0,"StageWaves":[
        {"Kind":"RegularWaveDefinition","Enemies":[{"Enemy":{"DefinitionId":4}}],"EliteEnemies":[{}],
         "Announcements":[{"$type":"BigWaveAnnouncement"}]},
        {"$type":"WaveDefinitionPause"},{"$type":"StageMinigameWaveDefinition"}]})");
    // The checks run on the copy that was written and read again, so a default or a concrete wave
    // type lost by either direction shows up here.
    const auto setup = FromJson<StageEnemiesDefinition>(ToJson(read));

    EXPECT_EQ(setup->MaxEnemies, 300);
    EXPECT_EQ(setup->MinSpawnDistance, 0);
    const auto wave = Cast<RegularWaveDefinition>(setup->StageWaves.at(0));
    EXPECT_EQ(wave->Enemies.at(0).SpawnMultiplier, 1);
    EXPECT_TRUE(Is<SpawnStyleUsePreset>(wave->EliteEnemies.at(0)->SpawnStyle));
    EXPECT_EQ(wave->Announcements.at(0)->DescriptionText, "UI/States/Battle/Announcement/BigWaveAnnouncement");
    EXPECT_EQ(EnemyWaveTypeExtension::ToWaveType(setup->StageWaves.at(1)), EnemyWaveType::Pause);
    // A minigame wave can be read as a definition but has no matching EnemyWaveType, so the
    // conversion throws instead of returning some fallback.
    EXPECT_THROW(EnemyWaveTypeExtension::ToWaveType(setup->StageWaves.at(2)), ArgumentOutOfRangeException);

    const auto global = FromJson<GlobalBattleDefinition>("{}");
    EXPECT_EQ(global->XpDropSettings.MapDropLimit, 100);
    EXPECT_EQ(global->ShadowSetConfiguration.ShadowStateDuration, 10);
}

TEST_F(Definitions, BonusesDescribeThemselves) {
    // Pairs of bonus JSON and expected text. They pin down number handling too: 2.6 bones per
    // second becomes +3, a fraction of 0.25 becomes +25%, and an omitted reduction shows its
    // default of 30 as -30%. The custom key "GearBonus/Own" comes out as "Own", without its
    // prefix.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"$type":"DinoEnableSnackDrop"})",
         "DinoEnableSnackDrop DinoSnackColor=#C0532C SnackType=DinoSnackType/Red"},
        {R"({"$type":"DinoBonusStatus","CustomLocalization":"GearBonus/Own"})", "Own"},
        {R"({"$type":"LichLordBoneGeneration","BonesPerSecond":2.6})", "LichLordBoneGeneration Amount=<+3>"},
        {R"({"$type":"ShadowFormDamageBoost","DamageBonus":0.25})", "ShadowFormDamageBoost DamageBonus=<+25%>"},
        {R"({"$type":"ShamanDamageReductionFromPoison"})", "ShamanDamageReductionFromPoison ReductionPercents=<-30%>"},
        {R"({"$type":"BloodPools","AttackPercents":5,"HealthPercents":7})", "BloodPools Bonus=5/7"},
        {R"({"$type":"PlayerStatusOnHit","Status":{"$type":"SlowStatusDefinition"}})",
         "PlayerStatusOnHit Status=<Battle/Status/Slow> chance=100"},
        {R"({"$type":"PlayerReflectStatusOnBeingHit","Status":{"$type":"SlowStatusDefinition"}})",
         "PlayerReflectStatusOnBeingHit Status=<Battle/Status/Slow> chance=100"},
        {R"({"$type":"OperationBonus","CustomDescriptionTextId":"{{2}} for {{3 s}}"})", "<2> for <3 s>"},
    };
    EchoLocalizer localizer;
    // Angle brackets make it visible which values go through the wrapper. Amounts and status names
    // do, while the snack color, the attack/health pair and the chance do not. In a custom
    // description, each part in double braces is wrapped and loses its braces.
    localizer.VarWrapper = [](const std::string& value) { return "<" + value + ">"; };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(FromJson<IGearBonus>(json)->GetDescription(localizer), expected);
}

TEST_F(Definitions, BuildingsGrantTheLevelsTheyHaveReached) {
    Tables content;
    // Tree 404, granted below by the first level, is deliberately absent from this table. It must
    // be dropped from the results instead of failing the lookup.
    content.Add<AbilityTreeDefinition>(R"({"Data":{"1":{"Id":1},"2":{"Id":2}}})");
    content.Add<AbilityDefinition>(R"({"Data":{"9":{"Id":9}}})");
    content.Add<BuildingDefinition>(
        R"({"Data":{"1":{"Id":1,"BuildingType":{"$type":"BattleBonusBuilding","LevelUpRewards":[
        {"AbilityTrees":[{"DefinitionId":1},{"DefinitionId":404}]},
        {"AbilityTrees":[{"DefinitionId":2}],"Abilities":[{"DefinitionId":9}],"Bonuses":[{"Bonus":{"$type":"AttackBonus"}}]}]}}}})");
    const auto building = Make<BuildingEntity>();
    // The definition id matches the row added above; the level is set later, once for each case.
    building->Definition = 1;
    BuildingMap buildings;
    buildings.Add(1, building);

    struct Case {
        int Level;
        size_t Trees, Bonuses;
        std::vector<int64_t> Current;
    };
    // LevelState is a zero-based index into LevelUpRewards, and -1 means that nothing has been
    // reached. Trees and bonuses add up over the reached levels: level 0 gives one tree, level 1
    // gives two. Current lists only the trees of the exact level, so it is {2} at level 1 and
    // empty at INT32_MAX, where the totals stop at the last entry without running past it.
    for (const Case& expected :
         {Case{-1, 0, 0, {}}, Case{0, 1, 0, {1}}, Case{1, 2, 1, {2}}, Case{INT32_MAX, 2, 1, {}}}) {
        SCOPED_TRACE(expected.Level);
        building->LevelState = expected.Level;
        EXPECT_EQ(BuildingExtensions::GetLevelUpAbilityTrees(buildings, content).size(), expected.Trees);
        EXPECT_EQ(BuildingExtensions::GetLevelUpBonuses(buildings, content).size(), expected.Bonuses);
        EXPECT_EQ(BuildingExtensions::GetCurrentLevelUpAbilityTreeIds(*building, content), expected.Current);
        // Ability 9 belongs to the second reward entry, so it has to be unlocked from level 1 on
        // and locked before that.
        EXPECT_EQ(BuildingExtensions::GetLevelUpUnlockableAbilities(buildings, content).GetOr(9).Unlocked,
                  expected.Level >= 1);
    }
}

}  // namespace
}  // namespace Tarnwick
