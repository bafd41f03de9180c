/*
 * Tests what the hit resolver does when two visuals touch: how a projectile's blow is scaled, when
 * a hit is used up, and which targets are passed over. The tests hand visuals to OnPhysicsHit or
 * OnPhysicsHeal, or entities straight to Hit, and then read the components left on the target and
 * the projectile. No test here steps the world, so damage and healing stay pending on the unit and
 * can be compared as plain numbers.
 */
#include "CombatFixture.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/stats/WeaponStats.h"
#include "battle/visuals/ProjectileVisuals.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"

namespace Tarnwick::BattleTests {
namespace {

class Contacts : public CombatFixture {
protected:
    Contacts() {
        player = SpawnPlayer({0, 0, -20});
        enemy = SpawnEnemy({0, 0, 0}, true, 100);
        enemyVisual = GiveVisual(enemy);
        playerVisual = GiveVisual(player);
    }

    // The attack multiplier of 2 makes scaling visible: the default blow of 5 lands as 10. The
    // edit runs last, so it can override these values.
    Ref<ProjectileStats> Kind(const std::function<void(ProjectileStats&)>& edit = {}) {
        const auto stats = Make<ProjectileStats>(ProjectileDefinition{}, *registry.Resolve<IStatusFactory>(),
                                                 *registry.Resolve<IProjectileGeneratorFactory>());
        stats->AttackMultiplier = 2;
        stats->ForceMultiplier = 1;
        if (edit) edit(*stats);
        return stats;
    }
    /// A projectile of the hero's, with its own visual.
    Entity Shot(const Ref<ProjectileStats>& stats, int32_t hitsLeft, DamagingComponent blow = {5}) {
        const Entity shot = Spawn({0, 0, -1}).Add(SideComponent{PlayerSide}).Add(OwnerComponent{player});
        shot.Add(ProjectileComponent{stats, 100, hitsLeft}).Add(blow);
        // The resolver is given visuals and not entities, so a shot without one could not take
        // part in a contact.
        GiveVisual(shot, NewComponent<ProjectileVisualComponent>());
        return shot;
    }
    // The entity must still exist and have a visual, since the result is dereferenced unchecked.
    AVisualComponent& VisualOf(Entity entity) { return *entity.Get<AVisualComponent>(); }
    // A unit without the component counts as 0, so this does not tell an unhit unit from one hit
    // for nothing.
    int32_t Pending(Entity unit) const {
        const auto* damage = unit.TryGet<DamageSufferedComponent>();
        return damage ? damage->damageSuffered : 0;
    }

    Entity player;
    Entity enemy;
    Ref<AVisualComponent> enemyVisual;
    Ref<AVisualComponent> playerVisual;
};

// The blow of 5 is multiplied by 2, and one of the two hits is spent.
TEST_F(Contacts, AProjectileUsesAHitAndScalesItsBlow) {
    const Entity shot = Shot(Kind(), 2);
    hitResolver->OnPhysicsHit(*enemyVisual, &VisualOf(shot), {});
    EXPECT_EQ(Pending(enemy), 10);
    EXPECT_EQ(shot.Get<ProjectileComponent>().hitsLeft, 1);
}

// With no hits left the multiplier is not applied, so 5 stays 5, and the count stays at 0 instead
// of going negative.
TEST_F(Contacts, AProjectileWithNoHitsLeftStillHitsWithItsPlainBlow) {
    const Entity shot = Shot(Kind(), 0);
    hitResolver->OnPhysicsHit(*enemyVisual, &VisualOf(shot), {});
    EXPECT_EQ(Pending(enemy), 5);
    EXPECT_EQ(shot.Get<ProjectileComponent>().hitsLeft, 0);
}

// When the projectile passes through, it deals nothing and keeps its one hit. When its curse
// ignores the victim's, it deals 5 x 2 = 10 and the hit is spent.
TEST_F(Contacts, ACurseFliesThroughTheCursedUnlessItIgnoresTheirCurse) {
    for (const bool ignores : {false, true}) {
        SCOPED_TRACE(ignores ? "ignores the curse" : "passes through");
        const Entity victim = SpawnEnemy({1, 0, 0}, true, 100);
        victim.Add(CurseComponent{{nullptr, 10}});
        const auto curse = Status<CurseStatusDefinition>(
            5, [&](auto& definition) { definition.TargetingIgnoresCurseComponent = ignores; });
        const Entity shot = Shot(Kind([&](ProjectileStats& stats) { stats.StatusesApplyOnAttack = {curse}; }), 1);
        hitResolver->OnPhysicsHit(*GiveVisual(victim), &VisualOf(shot), {});

        EXPECT_EQ(Pending(victim), ignores ? 10 : 0);
        EXPECT_EQ(shot.Get<ProjectileComponent>().hitsLeft, ignores ? 0 : 1);
    }
}

// The same blow goes to a prop and an enemy, so the enemy shows that the stun itself works. The
// slow lands on both, which means the prop refuses particular statuses and not all of them.
TEST_F(Contacts, StunsAndCursesAreKeptOffProps) {
    const auto stun = Status<StunStatusDefinition>(2, [](auto& definition) { definition.EffectName = "StunEffect"; });
    const auto slow = Status<SlowStatusDefinition>(2, [](auto& definition) { definition.Amount = 50; });
    const Entity prop =
        Spawn({1, 0, 0}).Add(DestructibleBehaviourComponent{Make<DestructibleStats>(DestructibleDefinition{})});
    prop.Add(HealthComponent(10, EntityElement{}));
    hitResolver->Hit(player, prop, {1, 0, {}, {stun, slow}});
    hitResolver->Hit(player, enemy, {1, 0, {}, {stun, slow}});

    EXPECT_FALSE(prop.Has<StunComponent>());
    EXPECT_TRUE(prop.Has<SlowComponent>());
    EXPECT_TRUE(enemy.Has<StunComponent>());
    EXPECT_TRUE(enemy.Has<SlowComponent>());
}

TEST_F(Contacts, AHitFromAGoneAttackerIsReportedAndDropped) {
    const Entity shot = Shot(Kind(), 1);
    // The visual is fetched before the deletion, because the entity can no longer be asked for it
    // afterwards.
    auto& visual = VisualOf(shot);
    manager.DeleteEntity(shot);
    hitResolver->OnPhysicsHit(*enemyVisual, &visual, {});
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Attacker entity does not exist. Attacker name: ")));
    EXPECT_EQ(Pending(enemy), 0);
    // A null attacker visual has no expectation of its own; the call just has to return.
    hitResolver->OnPhysicsHit(*enemyVisual, nullptr, {});
}

// A heal of 4 is doubled to 8 for the minion. The owner gets nothing, yet the two contacts
// together bring the count from 3 to 1.
TEST_F(Contacts, AHealProjectileHealsOthersButNotItsOwner) {
    const Entity minion = SpawnMinion({1, 0, -20}, MinionKind());
    const auto minionVisual = GiveVisual(minion);
    const Entity heal = Shot(Kind(), 3);
    heal.Add(HealingSourceComponent{4});
    hitResolver->OnPhysicsHeal(*minionVisual, &VisualOf(heal));
    hitResolver->OnPhysicsHeal(*playerVisual, &VisualOf(heal));

    EXPECT_EQ(minion.Get<HealthHealedComponent>().healthHealed, 8);
    EXPECT_FALSE(player.Has<HealthHealedComponent>());
    EXPECT_EQ(heal.Get<ProjectileComponent>().hitsLeft, 1);

    const Entity empty = Shot(Kind(), 1);
    empty.Add(HealingSourceComponent{0});
    // The earlier heal left its component on the minion, so it must go before the test can show
    // that a heal of 0 adds none.
    minion.Remove<HealthHealedComponent>();
    hitResolver->OnPhysicsHeal(*minionVisual, &VisualOf(empty));
    EXPECT_FALSE(minion.Has<HealthHealedComponent>());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
