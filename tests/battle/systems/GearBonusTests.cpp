#include "CombatFixture.h"
#include "battle/gear_bonuses/GearBonusLogicFactory.h"
#include "battle/model/StatsCache.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/LichLordBonuses.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

/// Writes down the contexts of what it applies and the sizes of what it tracks.
class RecordingAbilities final : public IAbilityApplicator, public IAbilitySelector {
public:
    void Apply(const IAbilityDefinition& ability) override { Calls.push_back("apply " + ability.Name); }
    // Only the context and the count are kept, so an expected entry such as "gear bonus () 1"
    // means one operation was applied.
    void ApplyOperations(const std::vector<Ref<IAbilityOperation>>& operations, const std::string& context) override {
        Calls.push_back(fmt::format("{} {}", context, operations.size()));
    }
    int32_t SelectAbility(const Ref<IAbilityTree>&) override { return 0; }
    int32_t SelectAbility(const Ref<IAbilityTree>&, const Ref<IAbilityDefinition>&) override { return 0; }
    void RerollAbilities(std::vector<ClassicAbilityOffer>&) override {}
    void RerollAbilities(std::vector<AbilityOffer>&, RerollSource) override {}
    void TrackAbilityOperations(const std::vector<Ref<IAbilityOperation>>& operations) override {
        Calls.push_back(fmt::format("track {}", operations.size()));
    }

    std::vector<std::string> Calls;
};

class GearBonuses : public CombatFixture {
protected:
    GearBonuses() {
        // One object serves both interfaces, so Calls keeps applying and tracking in the order in
        // which they happened.
        registry.Register<IAbilityApplicator>(abilities);
        registry.Register<IAbilitySelector>(abilities);
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        tables.Add<MinionFamilyDefinition>(7, "Horde");
        family = MinionKind();
        // A bonus for family 7 changes this very object, which lets the tests read the result
        // through the family field.
        cache->MinionsByFamilyId[7] = family;
        factory = registry.Create<GearBonusLogicFactory>();
    }

    // The type must be named by the caller, as it cannot be deduced from a lambda. Without an edit
    // the bonus keeps its defaults.
    template <class T>
    Ref<T> Bonus(const std::function<void(T&)>& edit = {}) {
        auto bonus = Make<T>();
        if (edit) edit(*bonus);
        return bonus;
    }

    Ref<RecordingAbilities> abilities = Make<RecordingAbilities>();
    Ref<StatsCache> cache;
    Ref<MinionStats> family;
    Ref<GearBonusLogicFactory> factory;
};

// Percentages are added to the multiplier, not compounded: two bonuses of 25 give +0.5, where
// compounding from 1 would give 1.5625. Armour works likewise, 0.1 plus 10 percent making 0.2. The
// last damage bonus names no family and must leave the sum alone.
TEST_F(GearBonuses, StatBonusesAddUp) {
    const auto damage = Bonus<MinionFamilyBonusDamage>([](auto& bonus) {
        bonus.MinionFamily = 7;
        bonus.BonusPercents = 25;
    });
    const auto armor = Bonus<PlayerDamageReductionBonus>([](auto& bonus) { bonus.BonusReduction = 10; });
    const float multiplier = family->DynamicAttackMultiplier;
    cache->Player->Armor = 0.1f;
    factory->CreateBonusLogic({damage, damage, armor, Bonus<MinionFamilyBonusDamage>()});
    EXPECT_FLOAT_EQ(family->DynamicAttackMultiplier, multiplier + 0.5f);
    EXPECT_FLOAT_EQ(cache->Player->Armor, 0.2f);
}

TEST_F(GearBonuses, EachPassTakesOnlyTheBonusesOfItsKind) {
    // Worn gear mixes stat bonuses, which act before the battle, with those of the two passes.
    const std::vector<Ref<IGearBonus>> worn = {Bonus<AttackBonus>(), Bonus<MinionFamilyBonusDamage>(),
                                               Bonus<LichLordBoneDrops>()};
    // Of the three worn bonuses one belongs to each pass, and the third must turn up in neither.
    EXPECT_EQ(BonusesOfKind<IGearBonusBattleCore>(worn).size(), 1u);
    EXPECT_EQ(BonusesOfKind<IGearBonusBattle>(worn).size(), 1u);
}

TEST_F(GearBonuses, MinionUnlocksWaitForTheStartOfPlay) {
    // The unlock is left out of both the applied and the tracked operations, so two operations
    // count as 1 in each call.
    const auto bonus = Bonus<OperationBonus>([](auto& operations) {
        operations.Operations = {Make<UnlockMinionsOperation>(), Make<NumberAbilityOperation>()};
    });
    factory->CreateBonusLogic({bonus});
    EXPECT_THAT(abilities->Calls, ElementsAre("gear bonus () 1", "track 1"));

    abilities->Calls.clear();
    // With nothing but an unlock left, both calls still come, with empty lists.
    bonus->Operations = {Make<UnlockMinionsOperation>()};
    factory->CreateBonusLogic({bonus});
    EXPECT_THAT(abilities->Calls, ElementsAre("gear bonus () 0", "track 0"));
}

TEST_F(GearBonuses, AMinionsStatusOnAttackLandsOnWhatItHits) {
    // The attack names no one struck: the status goes with the hit, for one kind of minion or a whole family.
    tables.Add<MinionDefinition>(3, "Skeleton");
    // The same stats are reached by minion id 3 and by family id 7, so one loop can check both
    // kinds of bonus.
    cache->Minions[3] = family;
    const auto forOne = Bonus<MinionStatusOnAttack>([](auto& status) { status.Minion = 3; });
    const auto forFamily = Bonus<MinionFamilyStatusOnAttack>([](auto& status) { status.MinionFamily = 7; });
    using Case = std::tuple<const char*, Ref<IGearBonusBattle>, AStatusChanceBonus*>;
    // The tuple holds each bonus twice, once as the interface the factory takes and once as the
    // base that carries the status and its chance. The raw pointer stays valid because forOne and
    // forFamily own the bonuses for the whole test.
    for (const auto& [name, bonus, chance] :
         {Case{"one kind", forOne, forOne.Get()}, Case{"a family", forFamily, forFamily.Get()}}) {
        chance->Status = Make<SlowStatusDefinition>();
        chance->ChancePercents = 100;
        // Both cases write to the same stats, so the reaction left by the first would spoil the
        // count of the second.
        family->ReactionsOnHitting.clear();
        factory->CreateBonusLogic({bonus});
        EXPECT_THAT(family->ReactionsOnAttack, IsEmpty()) << name;
        // Stops the test here on a wrong count, since front() on an empty list is undefined.
        ASSERT_EQ(family->ReactionsOnHitting.size(), 1u) << name;
        EXPECT_TRUE(Is<ApplyStatusToOtherReaction>(family->ReactionsOnHitting.front()));
    }
}

}  // namespace
}  // namespace Tarnwick::BattleTests
