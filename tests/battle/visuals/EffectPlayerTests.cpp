#include <gtest/gtest.h>

#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/effects/Players.h"
#include "battle/visuals/effects/Waves.h"
#include "platform/particles/Module.h"
#include "platform/particles/ParticleEmitter.h"
#include "support/allocations/AllocationCount.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

class EffectPlayerTest : public InterfaceTest {
protected:
    EffectPlayerTest() {
        RegisterParticles();
        RegisterBattleVisuals();
    }

    static Ref<ParticleEmitter> Emitter(const Ref<SceneObject>& effect, std::string_view part) {
        return effect->GetTransform()->Find(part)->GetComponent<ParticleEmitter>();
    }

    static bool Playing(const Ref<SceneObject>& effect, std::string_view part) {
        return Emitter(effect, part)->IsPlaying();
    }
};

// A heal plays the hero's crosses and ring, and an explosion its parts, many times in a battle: each plays and stops
// the parts that it names with nothing from the heap, once the emitters have their room.
TEST_F(EffectPlayerTest, AnEffectPlaysAndStopsItsNamedPartsWithNothingFromTheHeap) {
    const struct {
        const char* yaml;
        std::vector<std::string_view> parts;
        bool stops;
    } cases[] = {
        {R"(
Heal:
  DoubleEffectPlayer: {dots: Dots, rays: Rays}
  /Dots: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Rays: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
)",
         {"Dots", "Rays"},
         false},
        {R"(
Blast:
  BaseExplosionAnimation: {sparkles: Sparkles, fragments: Fragments, circle: Circle, smoke: Smoke}
  /Sparkles: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Fragments: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Circle: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Smoke: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
)",
         {"Sparkles", "Fragments", "Circle", "Smoke"},
         true},
        {R"(
Bones:
  BoneExplosionAnimation: {bones: Bones, fragments: Shards, circle: Ring}
  /Bones: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Shards: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
  /Ring: {ParticleEmitter: {PlayOnEnable: false, Looping: true}}
)",
         {"Bones", "Shards", "Ring"},
         true},
    };
    for (const auto& effect : cases) {
        const auto object = Spawn(effect.yaml);
        const auto player = object->GetComponent<AVFXPlayer>();
        ASSERT_TRUE(player) << effect.yaml;
        for (int pass = 0; pass < 2; ++pass) {
            const int64_t before = AllocationCount();
            player->StartAnimation();
            const int64_t playing = AllocationCount() - before;
            for (const auto part : effect.parts) EXPECT_TRUE(Playing(object, part)) << part;
            if (pass == 1) EXPECT_EQ(playing, 0) << effect.parts.front();
            if (effect.stops) {
                const int64_t stopping = AllocationCount();
                player->StopAnimation();
                EXPECT_EQ(AllocationCount() - stopping, 0) << effect.parts.front();
            } else {
                // A heal's effect runs out by itself: its parts are stopped here so that the next heal starts them.
                for (const auto part : effect.parts) Emitter(object, part)->Stop();
            }
            for (const auto part : effect.parts) EXPECT_FALSE(Playing(object, part)) << part;
        }
    }
}

// The hero's arrows point at the demons that the wave's end waits for: as many as it has arrows, each at its own
// distance from the hero along the way to its demon, and the rest put away.
TEST_F(EffectPlayerTest, TheArrowsPointAtTheFirstTargetsThatTheyHaveArrowsFor) {
    const auto object = Spawn(R"(
Arrows:
  ArrowsToTargets: {distanceFromCenter: 2}
  /A: {}
  /B: {}
  /C: {}
)");
    const auto arrows = object->GetComponent<ArrowsToTargets>();
    ASSERT_TRUE(arrows);
    EXPECT_EQ(arrows->Key(), EffectsKeys::ARROWS_TO_TARGET_EFFECT);
    EXPECT_FALSE(object->IsActiveSelf()) << "Put away until it is started.";
    const auto arrow = [&](std::string_view name) { return object->GetTransform()->Find(name); };
    const auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; };

    arrows->StartAnimation(std::vector<Vector3>{{10, 0, 0}, {0, 0, -4}, {-3, 0, 0}, {0, 0, 9}, {5, 0, 5}});
    EXPECT_TRUE(object->IsActiveSelf());
    EXPECT_TRUE(near(arrow("A")->GetPosition(), Vector3{2, 0, 0})) << "A";
    EXPECT_TRUE(near(arrow("A")->GetForward(), Vector3{1, 0, 0})) << "A";
    EXPECT_TRUE(near(arrow("B")->GetPosition(), Vector3{0, 0, -2})) << "B";
    EXPECT_TRUE(near(arrow("C")->GetForward(), Vector3{-1, 0, 0})) << "C";
    for (const auto name : {"A", "B", "C"}) EXPECT_TRUE(arrow(name)->GetSceneObject()->IsActiveSelf()) << name;

    arrows->StartAnimation(std::vector<Vector3>{{0, 0, 9}, {5, 0, 5}});
    EXPECT_TRUE(near(arrow("A")->GetForward(), Vector3{0, 0, 1})) << "A";
    EXPECT_FALSE(arrow("C")->GetSceneObject()->IsActiveSelf()) << "Two targets leave the third arrow put away.";

    arrows->StopAnimation();
    EXPECT_FALSE(object->IsActiveSelf());
}

// A unit takes aim again and again: its line's first show takes from the heap no more than a later one, once another
// line's show has made what all the shows share.
TEST_F(EffectPlayerTest, ATargetingLinesFirstShowTakesNoMoreFromTheHeapThanALaterOne) {
    const auto lineOf = [](const char* name) {
        return Spawn(fmt::format("{}: {{TargetingLine: {{lineRenderer: Line}}, /Line: {{LineRenderer: {{}}}}}}", name))
            ->GetComponent<TargetingLine>();
    };
    const auto first = lineOf("First");
    const auto second = lineOf("Second");
    Step();
    const auto blocksOfShow = [&](const Ref<TargetingLine>& line) {
        const int64_t before = AllocationCount();
        auto shown = line->Show({10, 0, 0}, 0.1f);
        const int64_t blocks = AllocationCount() - before;
        StepSeconds(0.5f);
        EXPECT_TRUE(shown.IsCompleted());
        return blocks;
    };
    blocksOfShow(first);
    blocksOfShow(first);
    const int64_t firstShow = blocksOfShow(second);
    EXPECT_EQ(firstShow, blocksOfShow(second));
}

}  // namespace
}  // namespace Tarnwick
