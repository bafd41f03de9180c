// Every demon of the game's tables that has a special action uses it on a hero who stands still on a small ground,
// and each kind of action has its effect there: blows hurt, volleys fly, summons add demons, blinks move the demon at
// a stroke, and a telekinetic pull or push moves the hero.
#include <gtest/gtest.h>

#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "ecs/IEntitySystemScheduler.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/SpecialActionDefinitions.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

/// What an action shows of itself, besides being under way.
struct Effects {
    bool hurts = false;
    bool shoots = false;
    bool summons = false;
    bool blinks = false;
    bool shoves = false;

    bool operator==(const Effects&) const = default;
};

void Collect(const Ref<IUnitSpecialActionDefinition>& action, Effects& effects) {
    if (const auto multiple = As<MultipleSpecialActionDefinition>(action)) {
        for (const auto& member : multiple->ActionDefinitions) {
            Collect(member, effects);
            // A beam holds while the hero stays within its reach, and the hero here never leaves it.
            if (multiple->Cycle && Is<LaserSpecialActionDefinition>(member)) return;
        }
    } else if (Is<SpawnEnemySpecialActionDefinition>(action)) {
        effects.summons = true;
    } else if (Is<TeleportSpecialActionDefinition>(action)) {
        effects.blinks = true;
    } else if (Is<TelekinesisPullSpecialActionDefinition>(action)) {
        effects.shoves = true;
    } else if (Is<ShootSpecialActionDefinition>(action) || Is<FireBreathSpecialActionDefinition>(action)) {
        // A fan leans half a step aside, so a volley may pass by a hero who stands in its aim.
        effects.shoots = true;
    } else if (!Is<CooldownSpecialActionDefinition>(action)) {
        effects.hurts = true;
    }
}

std::string Describe(const Effects& effects) {
    std::string text;
    for (const auto& [shown, name] : {std::pair{effects.hurts, " hurts"}, std::pair{effects.shoots, " shoots"},
                                      std::pair{effects.summons, " summons"}, std::pair{effects.blinks, " blinks"},
                                      std::pair{effects.shoves, " shoves"}}) {
        if (shown) text += name;
    }
    return text.empty() ? " nothing" : text;
}

/// The hero stands unhurt and still at the middle of a 30 m ground; the one demon under test comes 5 m away and
/// cannot fall.
class ActionArena final : public GameTablesBattle {
public:
    using GameTablesBattle::Row;

    ActionArena() { StartOnEmptyGround("Scythe"); }

    /// What the demon showed within the time, with whether its action was ever under way.
    std::pair<bool, Effects> Watch(const EnemyDefinition& enemy, float seconds) {
        auto& cache = *registry->Resolve<IStatsCache>();
        cache.InitEnemy(enemy);
        auto& manager = *registry->Resolve<IEntityManager>();
        const auto& demons = manager.GetListFor<EnemyBehaviourComponent>();
        const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
        const Vector3 heroAt = hero.Get<PlacementComponent>().position;
        const Entity demon = Await(registry->Resolve<IEntityFactory>()->CreateEnemy(
            cache.Enemies.at(enemy.Id), 1, 1e6f, {heroAt + Vector3{5, 0, 0}, Vector3{-1, 0, 0}}));
        const int32_t health = hero.Get<HealthComponent>().health;
        const auto& clock = *registry->Resolve<IEntitySystemScheduler>();
        const int32_t demonsBefore = demons.Count();

        bool used = false;
        Effects shown;
        for (int32_t frame = 0; frame < seconds * 60; ++frame) {
            const Vector3 demonWas = demon.Get<PlacementComponent>().position;
            RunFrames(1);
            if (!demon.Exists() || !hero.Exists()) break;
            if (const auto* action = demon.TryGet<UnitSpecialActionComponent>(); action && action->actionLogic) {
                used |= action->actionLogic->IsInProgress(clock.TotalTime(), *action->data);
            }
            const Vector3 demonAt = demon.Get<PlacementComponent>().position;
            const Vector3 heroNow = hero.Get<PlacementComponent>().position;
            shown.hurts |= hero.Get<HealthComponent>().health < health;
            for (const int32_t shot : manager.GetListFor<ProjectileComponent>().EntityIds()) {
                const auto* owner = manager.GetEntity(shot).TryGet<OwnerComponent>();
                shown.shoots |= owner && owner->owner == demon;
            }
            shown.summons |= demons.Count() > demonsBefore;
            shown.blinks |= Vector3::Distance(demonWas, demonAt) > 0.5f;
            // Nothing steers the hero.
            shown.shoves |= Vector3::Distance(heroAt, heroNow) > 1;
        }
        return {used, shown};
    }

    /// The demons of the game's tables whose kind has a special action.
    std::vector<std::string> DemonsWithActions() const {
        std::vector<std::string> names;
        const auto rows =
            Cast<SerializableDataTable<EnemyDefinition>>(tables.Content->FindTable(TypeOf<EnemyDefinition>().Name()));
        for (const auto& enemy : rows->Data.Values()) {
            const auto archetype = enemy->Archetype.GetOrDefault();
            if (archetype && archetype->SpecialAction) names.push_back(enemy->Name);
        }
        return names;
    }

private:
    void TestBody() override {}
};

TEST(SpecialActionBattle, EachDemonsSpecialActionHasTheEffectsOfItsKind) {
    const std::vector<std::string> demons = ActionArena().DemonsWithActions();
    ASSERT_FALSE(demons.empty());
    for (const std::string& name : demons) {
        ActionArena arena;
        const auto demon = arena.Row<EnemyDefinition>(name);
        Effects expected;
        Collect(demon->Archetype.Get()->SpecialAction, expected);
        const auto [used, shown] = arena.Watch(*demon, 30);
        EXPECT_TRUE(used) << name << " never used its action";
        const Effects seen{expected.hurts && shown.hurts, expected.shoots && shown.shoots,
                           expected.summons && shown.summons, expected.blinks && shown.blinks,
                           expected.shoves && shown.shoves};
        EXPECT_EQ(Describe(seen), Describe(expected)) << name << " showed" << Describe(shown);
    }
}

}  // namespace
}  // namespace Tarnwick
