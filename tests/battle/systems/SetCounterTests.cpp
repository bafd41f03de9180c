/*
 * Checks that a gear set's counter appears on the HUD at the start of the fight only when some
 * worn bonus can change its value. The fixture fills the set configuration and the stats cache,
 * makes a director and puts three hidden displays on the recording HUD. Each case names a set and
 * its bonuses; Wear passes them through that set's factory, and then the director is told that the
 * game has started. The order matters: the bonuses have to be wired before the start, and the
 * displays have to be hidden before either.
 */
#include "CombatFixture.h"
#include "battle/director/GameDirectorSystem.h"
#include "battle/gear_bonuses/GearBonusLogicFactory.h"
#include "battle/gear_bonuses/LichLordSetLogicFactory.h"
#include "battle/gear_bonuses/ShadowSetLogicFactory.h"
#include "battle/gear_bonuses/VampireSetLogicFactory.h"
#include "battle/hud/SetDisplays.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/session/IBattleSession.h"
#include "game_logic/definitions/shared/LichLordBonuses.h"
#include "game_logic/definitions/shared/ShadowBonuses.h"
#include "game_logic/definitions/shared/VampireBonuses.h"

namespace Tarnwick::BattleTests {
namespace {

// A session in which no time passes and nothing is ever paused. Requests to pause finish at once
// and change nothing.
class StillSession final : public IBattleSession {
public:
    float GetBattleTotalTime() const override { return 0; }
    Task<> SetPaused(bool) override { return CompletedTask(); }
    Task<> SetPausedProgression(bool) override { return CompletedTask(); }
    bool IsPaused() const override { return false; }
};

/// The counters of the Shadow, Lich Lord and Vampire sets on a HUD, and a director whose fight is about to start.
class SetCounters : public CombatFixture {
protected:
    // Gives all three sets enough configuration for their factories to run. One drop definition is
    // shared among them, as these tests look only at whether a counter shows and not at what is
    // dropped.
    SetCounters() {
        const auto drop = Make<CustomDropOnEntityReactionDefinition>();
        ShadowSetDefinition shadow;
        shadow.DropDefinition = drop;
        configuration->ShadowSet = Make<ShadowSetConfiguration>(shadow);
        configuration->VampireSet = Make<VampireSetConfiguration>(VampireSetDefinition{});
        configuration->VampireSet->DropDefinition = drop;
        configuration->LichLordSet = Make<LichLordSetConfiguration>(LichLordSetDefinition{});
        configuration->LichLordSet->LichGuardDefinition = tables.Add<MinionDefinition>(50, "Lich guard");
        configuration->LichLordSet->BonesPerMinion = 5;
        configuration->LichLordSet->MaxMinions = 3;
        // Holds a player, a minion family named "Horde" and one enemy kind, so that the bonuses
        // have unit stats to work on.
        cache = registry.Resolve<IStatsCache>();
        cache->Player = PlayerKind();
        cache->DefaultPlayer = PlayerKind();
        cache->MinionsByFamilyName.TryAdd("Horde", MinionKind());
        cache->Enemies[1] = EnemyKind();
        configuration->LichLordSet->BoneDrop = drop;

        // Registered before the director is made, so that it is already there when the registry
        // builds the director.
        registry.Register<IBattleSession>(Make<StillSession>());
        director = registry.Create<GameDirectorSystem>();
        hud->modules = {NewComponent<ShadowStateDisplay>(), NewComponent<GrimCollectionStackDisplay>(),
                        NewComponent<BloodedStateDisplay>()};
        // Hidden by hand, so that a display found active later must have been shown by the code
        // under test.
        for (const auto& module : hud->modules) Cast<AUIBattleModule>(module)->GetSceneObject()->SetActive(false);
    }

    /// The lines unlocked on the gear worn, through the set's core and then each line that acts in battle, as a
    /// battle's set-up hands them on.
    template <class TFactory>
    void Wear(const std::vector<Ref<IGearBonus>>& worn) {
        // The full list is stored before the core is set up, so the core's set-up can already see
        // what else is worn.
        configuration->UnlockedGearBonuses = worn;
        Ref<TFactory> factory;
        // The factories take different arguments in a different order: the Shadow set takes the
        // director second, the Lich Lord set first and the Vampire set alone. With `if constexpr`
        // only the branch that fits TFactory is compiled.
        if constexpr (std::is_same_v<TFactory, ShadowSetLogicFactory>) {
            factory = registry.Create<TFactory>(nullptr, director);  // No status system.
        } else if constexpr (std::is_same_v<TFactory, LichLordSetLogicFactory>) {
            factory = registry.Create<TFactory>(director, nullptr);  // No pools.
        } else {
            factory = registry.Create<TFactory>(director);
        }
        factory->SetupCoreBonus();
        // Bonuses that aren't IGearBonusBattle are skipped here and are known only through
        // `UnlockedGearBonuses`.
        for (const auto& bonus : BonusesOfKind<IGearBonusBattle>(worn)) factory->SetupBonus(bonus);
        // Keeps the factory alive after this method returns, through the start of the fight.
        factories.push_back(factory);
    }

    // Looks at the first module that can be cast to TModule. With no such module the answer is
    // false, the same as for a hidden one.
    template <class TModule>
    bool Shows() const {
        for (const auto& module : hud->modules) {
            if (const auto shown = As<TModule>(module)) return shown->GetSceneObject()->IsActiveSelf();
        }
        return false;
    }

    Ref<StatsCache> cache;
    Ref<GameDirectorSystem> director;
    std::vector<Ref<Object>> factories;
};

// Returns the base type on purpose: `std::vector{Bonus<A>(), Bonus<B>()}` then deduces a vector of
// Ref<IGearBonus> even when the bonuses differ in class. An empty list has nothing to deduce from,
// which is why those cases spell the type out.
template <class T>
Ref<IGearBonus> Bonus(std::function<void(T&)> fill = nullptr) {
    auto bonus = Make<T>();
    if (fill) fill(*bonus);
    return bonus;
}

enum class Set { Shadow, LichLord, Vampire };

// One case of the table: what is worn and whether the counter should show.
struct Worn {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there, such as letters and digits.
    std::string name;
    Set set;
    // A function and not a finished list, because GoogleTest makes the parameters before it runs
    // the tests. This way the bonuses are made inside the test that wears them.
    std::function<std::vector<Ref<IGearBonus>>()> bonuses;
    bool shows;
};

// GoogleTest finds this by its name and the type's namespace, and prints the case's name on
// failure instead of the raw bytes of the struct.
void PrintTo(const Worn& worn, std::ostream* out) {
    *out << worn.name;
}

// Adds the parameter to the plain fixture, which itself knows nothing of the table.
class SetCounter : public SetCounters, public testing::WithParamInterface<Worn> {};

// A set's counter shows once the fight starts only where what is worn can move it. The Shadow Armour of rare or lower
// tier brings the shadow form and nothing that fills it: its counter stood at 0 through the whole battle.
TEST_P(SetCounter, ShowsOnlyWhereTheWornPiecesCanMoveIt) {
    const Worn& worn = GetParam();
    const auto bonuses = worn.bonuses();
    // Wear is a template, so the set known only at run time has to be turned into a factory type
    // here.
    switch (worn.set) {
        case Set::Shadow: Wear<ShadowSetLogicFactory>(bonuses); break;
        case Set::LichLord: Wear<LichLordSetLogicFactory>(bonuses); break;
        case Set::Vampire: Wear<VampireSetLogicFactory>(bonuses); break;
    }
    // Asked twice, before and after the start, so it reads the display afresh on each call.
    const auto shows = [&] {
        switch (worn.set) {
            case Set::Shadow: return Shows<ShadowStateDisplay>();
            case Set::LichLord: return Shows<GrimCollectionStackDisplay>();
            case Set::Vampire: return Shows<BloodedStateDisplay>();
        }
        // Reached by none of the three sets, but it gives the lambda a result on every path.
        return false;
    };
    // Holds for every case, including those whose counter shows later: wiring the bonuses alone
    // mustn't show it.
    EXPECT_FALSE(shows()) << "The counter waits for the fight.";
    director->OnInternalGameStarted();
    EXPECT_EQ(shows(), worn.shows);
}

// Each set has its core alone, which expects false, and then cases that add one source: drops,
// gain over time or critical hits, as far as the set has them. A new bonus that can fill a counter
// belongs here with true, and one that only changes amounts or strength with false.
INSTANTIATE_TEST_SUITE_P(
    Worn, SetCounter,
    testing::Values(
        Worn{"ShadowCoreAlone", Set::Shadow, [] { return std::vector<Ref<IGearBonus>>{}; }, false},
        Worn{"ShadowCoreWithBiggerDropsButNoDrops", Set::Shadow,
             [] {
                 // Bigger drops and a stronger form, but nothing that drops: adding 1 to each drop
                 // changes nothing while there are none, so the counter stays hidden.
                 return std::vector{Bonus<ShadowDropBonusAmount>([](auto& bonus) { bonus.BonusAmount = 1; }),
                                    Bonus<ShadowFormDamageBoost>([](auto& bonus) { bonus.DamageBonus = 0.3f; })};
             },
             false},
        Worn{"ShadowCoreWithEssenceDrops", Set::Shadow, [] { return std::vector{Bonus<ShadowDrop>()}; }, true},
        Worn{"ShadowCoreWithEssenceOverTime", Set::Shadow,
             [] { return std::vector{Bonus<ShadowGeneration>([](auto& bonus) { bonus.AmountPerSecond = 1; })}; }, true},
        Worn{"ShadowCoreWithEssenceOnCriticalHits", Set::Shadow,
             [] { return std::vector{Bonus<ShadowBonusOnCritical>([](auto& bonus) { bonus.EssenceAmount = 2; })}; },
             true},
        Worn{"LichLordCoreAlone", Set::LichLord, [] { return std::vector{Bonus<LichGuardSummon>()}; }, false},
        Worn{"LichLordCoreWithDemonsBones", Set::LichLord, [] { return std::vector{Bonus<LichLordBoneDrops>()}; },
             true},
        Worn{"LichLordCoreWithBonesOverTime", Set::LichLord,
             [] { return std::vector{Bonus<LichLordBoneGeneration>([](auto& bonus) { bonus.BonesPerSecond = 1; })}; },
             true},
        Worn{"LichLordCoreWithBonesOnCriticalHits", Set::LichLord,
             [] { return std::vector{Bonus<LichLordCriticalBones>([](auto& bonus) { bonus.BonesOnCritical = 2; })}; },
             true},
        Worn{"LichLordCoreWithTheHordesBones", Set::LichLord,
             [] {
                 // This bonus brings a drop definition of its own and doesn't rely on the one in
                 // the set's configuration.
                 return std::vector{Bonus<HordeBoneDrop>(
                     [](auto& bonus) { bonus.BoneDrop = Make<CustomDropOnEntityReactionDefinition>(); })};
             },
             true},
        Worn{"VampireCoreAlone", Set::Vampire, [] { return std::vector<Ref<IGearBonus>>{}; }, false},
        Worn{"VampireCoreWithBloodBags", Set::Vampire, [] { return std::vector{Bonus<BloodBagDrop>()}; }, true},
        Worn{"VampireCoreWithSipsOnCriticalHits", Set::Vampire,
             [] {
                 return std::vector{Bonus<BloodSipOnCritical>([](auto& bonus) {
                     bonus.AllowCritical = true;
                     bonus.Amount = 1;
                 })};
             },
             true}),
    [](const testing::TestParamInfo<Worn>& info) { return info.param.name; });

}  // namespace
}  // namespace Tarnwick::BattleTests
