// What a status source reports of the unit's template while it puts its status on.
#include "LogicFixture.h"
#include "battle/behaviours/UnitTools.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/visuals/effects/Players.h"
#include "game_logic/definitions/shared/StatusDefinitions.h"
#include "platform/particles/Module.h"
#include "platform/particles/ParticleEmitter.h"
#include "runtime/TypeInfo.h"
#include "support/allocations/AllocationCount.h"

namespace Tarnwick::BattleTests {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Counts what it is told; a copy of a shared one starts from nothing.
class CountingEffect final : public Component, public IVFXPlayer {
public:
    static void Describe(TypeBuilder<CountingEffect> type) { type.Base<Component>(); }

    const std::string& Key() const override { return key; }
    void StartAnimation(const EffectParameter&) override { ++Starts; }
    void StopAnimation() override { ++Stops; }

    int Starts = 0;
    int Stops = 0;

private:
    std::string key = "PoisonEffect";
};

class StatusSources : public LogicFixture {
protected:
    /// A unit whose template holds a working effect of that name among its shared ones.
    Entity WithSharedEffect(std::string_view key) {
        RegisterTypes<CountingEffect>();
        const Entity unit = Spawn({});
        const auto visual = GiveVisual(unit);
        const auto effects = SceneObject::Create("Effects");
        SceneObject::Create(std::string(key), effects->GetTransform())->AddComponent<CountingEffect>();
        TypeOf<AVisualComponent>().FindField("sharedEffects")->Modify(visual.Get(), [&](void* field) {
            *static_cast<Ref<SceneObject>*>(field) = effects;
        });
        return unit;
    }

    /// A unit whose template holds an effect object of that name, with no player on it.
    Entity WithBrokenEffect(std::string_view key) {
        const Entity unit = Spawn({});
        const auto visual = GiveVisual(unit);
        const auto effects = SceneObject::Create("Effects");
        SceneObject::Create(std::string(key), effects->GetTransform());
        TypeOf<AVisualComponent>().FindField("sharedEffects")->Modify(visual.Get(), [&](void* field) {
            *static_cast<Ref<SceneObject>*>(field) = effects;
        });
        return unit;
    }
};

TEST_F(StatusSources, AStunWhoseEffectObjectHasNoPlayerReportsTheTemplateOnAndOff) {
    const auto stun =
        Status<StunStatusDefinition>(1, [](StunStatusDefinition& definition) { definition.EffectName = "StunEffect"; });
    const Entity broken = WithBrokenEffect("StunEffect");
    stun->AddSelfToEntity(broken);
    const std::string report =
        "Missing VFXPlayer component on the visual: " + broken.ToString() + " for vfx key StunEffect";
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith(report)));
    EXPECT_THAT(AnimatorOf(broken).Calls, ElementsAre("pause")) << "The stun holds all the same.";

    broken.Get<StunComponent>().RemoveAction(broken);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith(report)));

    // A unit that has no such effect at all is no fault.
    const Entity plain = WithBrokenEffect("FreezeEffect");
    stun->AddSelfToEntity(plain);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(StatusSources, AnEffectThatNeverPlayedIsStoppedWithoutBeingCopied) {
    const Entity unit = WithSharedEffect("PoisonEffect");
    Transform& visual = *VisualOf(unit)->GetTransform();
    const int parts = visual.GetChildCount();
    EXPECT_TRUE(UnitTools::StopEffect(unit, "PoisonEffect")) << "The unit has the effect, playing or not.";
    EXPECT_EQ(visual.GetChildCount(), parts);
    EXPECT_FALSE(UnitTools::StopEffect(unit, "NoSuchEffect"));

    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    ASSERT_EQ(visual.GetChildCount(), parts + 1);
    EXPECT_TRUE(UnitTools::StopEffect(unit, "PoisonEffect"));
    const auto copy = visual.GetChild(parts)->FindInChildren<CountingEffect>(Inactive::Include);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Starts, 1);
    EXPECT_EQ(copy->Stops, 1);
}

TEST_F(StatusSources, AnEffectCopiedAheadWaitsStoppedUntilItIsStarted) {
    const Entity unit = WithSharedEffect("PoisonEffect");
    AVisualComponent& visual = *VisualOf(unit);
    Transform& body = *visual.GetTransform();
    const int parts = body.GetChildCount();
    visual.PrepareEffect("PoisonEffect", true);
    visual.PrepareEffect("PoisonEffect", true);
    ASSERT_EQ(body.GetChildCount(), parts + 1) << "Copied once, ahead of its first use.";
    const auto copy = body.GetChild(parts)->FindInChildren<CountingEffect>(Inactive::Include);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Starts, 0);
    EXPECT_EQ(copy->Stops, 1);

    // Given back to its pool and shown again, it sleeps: a wave's spawns switch on none of their crowd's effects.
    visual.Despawn();
    visual.Spawn("Unit");
    EXPECT_FALSE(copy->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(copy->Stops, 1);
    // Asked for, it wakes stopped, as the particles of a copied effect would play on being switched on.
    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    EXPECT_TRUE(copy->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(body.GetChildCount(), parts + 1);
    EXPECT_EQ(copy->Stops, 2);
    EXPECT_EQ(copy->Starts, 1);
}

TEST_F(StatusSources, AnEffectCopiedInAFightSleepsWhileTheFigureIsAwayAndWakesStoppedWhenAskedFor) {
    const Entity unit = WithSharedEffect("PoisonEffect");
    AVisualComponent& visual = *VisualOf(unit);
    Transform& body = *visual.GetTransform();
    const int parts = body.GetChildCount();
    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    const auto copy = body.GetChild(parts)->FindInChildren<CountingEffect>(Inactive::Include);
    ASSERT_TRUE(copy);
    const SceneObject& holder = *body.GetChild(parts)->GetSceneObject();

    // Given back to its pool and shown again, the figure leaves the effect asleep and untouched.
    visual.Despawn();
    visual.Spawn("Unit");
    EXPECT_FALSE(holder.IsActiveSelf());
    EXPECT_FALSE(copy->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(copy->Stops, 0);
    EXPECT_TRUE(UnitTools::StopEffect(unit, "PoisonEffect")) << "Stopping it does not wake it.";
    EXPECT_FALSE(holder.IsActiveSelf());

    // Asked for, it wakes stopped, since the particles of a copied effect play on being switched on, and only then
    // starts; it is not copied again.
    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    EXPECT_EQ(body.GetChildCount(), parts + 1);
    EXPECT_TRUE(copy->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(copy->Stops, 2);
    EXPECT_EQ(copy->Starts, 2);
}

TEST_F(StatusSources, AnEffectCopiedAheadForOneBodySleepsWhileTheFigureIsAwayAsOneCopiedInAFight) {
    const Entity unit = WithSharedEffect("PoisonEffect");
    AVisualComponent& visual = *VisualOf(unit);
    Transform& body = *visual.GetTransform();
    const int parts = body.GetChildCount();
    visual.PrepareEffect("PoisonEffect", false);
    ASSERT_EQ(body.GetChildCount(), parts + 1);
    const auto copy = body.GetChild(parts)->FindInChildren<CountingEffect>(Inactive::Include);
    ASSERT_TRUE(copy);
    const SceneObject& holder = *body.GetChild(parts)->GetSceneObject();

    visual.Despawn();
    visual.Spawn("Unit");
    EXPECT_FALSE(holder.IsActiveSelf()) << "A spawn switches on only the figure.";
    EXPECT_EQ(copy->Stops, 1);
    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    EXPECT_EQ(body.GetChildCount(), parts + 1) << "It is not copied again.";
    EXPECT_TRUE(copy->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_EQ(copy->Stops, 2);
    EXPECT_EQ(copy->Starts, 1);
}

TEST_F(StatusSources, ACopiedEffectsParticlesPlayOnlyWhileItIsStarted) {
    RegisterParticles();
    RegisterTypes<SimpleParticlePlayer>();
    const Entity unit = Spawn({});
    const auto visual = GiveVisual(unit);
    const auto effects = SceneObject::Create("Effects");
    const auto shared = SceneObject::Create("PoisonEffect", effects->GetTransform());
    const auto sharedEmitter = shared->AddComponent<ParticleEmitter>();
    sharedEmitter->Looping = true;
    sharedEmitter->Rate = 50;
    TypeOf<SimpleParticlePlayer>()
        .FindField("particleSystem")
        ->Modify(shared->AddComponent<SimpleParticlePlayer>().Get(),
                 [&](void* field) { *static_cast<Ref<ParticleEmitter>*>(field) = sharedEmitter; });
    TypeOf<AVisualComponent>().FindField("sharedEffects")->Modify(visual.Get(), [&](void* field) {
        *static_cast<Ref<SceneObject>*>(field) = effects;
    });

    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    Transform& body = *visual->GetTransform();
    const auto emitter = body.GetChild(body.GetChildCount() - 1)->FindInChildren<ParticleEmitter>();
    ASSERT_TRUE(emitter);
    EXPECT_TRUE(emitter->IsAlive());

    // Shown again, and woken when it is asked for, it shows nothing until it is started.
    visual->Despawn();
    visual->Spawn("Unit");
    EXPECT_TRUE(UnitTools::StopEffect(unit, "PoisonEffect"));
    ASSERT_TRUE(UnitTools::FindEffect(unit, "PoisonEffect"));
    EXPECT_TRUE(emitter->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_FALSE(emitter->IsAlive());
    ASSERT_TRUE(UnitTools::StartEffect(unit, "PoisonEffect"));
    EXPECT_TRUE(emitter->IsAlive());
}

// A crowd's blows carry their statuses onto every shot, and the statuses come and go by the dozen a frame.
TEST_F(StatusSources, ABlowsStatusesCopiedPutOnAndTakenOffAgainTakeNothingFromTheHeap) {
    const auto slow = Status<SlowStatusDefinition>(1, [](SlowStatusDefinition& definition) { definition.Amount = 30; });
    const DamagingComponent blow{.damage = 4, .statuses = {slow, slow}};
    const Entity unit = Spawn({});
    const auto round = [&] {
        const DamagingComponent shot = blow;
        for (const auto& status : shot.statuses) status->AddSelfToEntity(unit);
        const auto expire = unit.Get<SlowComponent>().RemoveAction;
        expire(unit);
        unit.Remove<SlowComponent>();
    };
    round();
    const int64_t before = AllocationCount();
    for (int i = 0; i < 20; ++i) round();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_FALSE(unit.Has<SlowComponent>());
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Tarnwick::BattleTests
