/*
 * Plays particle emitters frame by frame in a test scene and checks what is left alive. Each test
 * describes an emitter as YAML fields, spawns it, advances the scene, then reads the particle
 * count, the particles or the events raised. Long lifetimes make the live count equal the number
 * emitted; short ones let particles end within the test.
 */
#include "platform/particles/InterfaceParticles.h"
#include "platform/particles/Module.h"
#include "platform/render/Module.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

class Particles : public SceneFixture {
protected:
    Particles() {
        RegisterRender();
        RegisterParticles();
    }

    // An empty `rest` leaves a trailing comma, which a YAML flow mapping allows. The running
    // number gives the effects of one test different names, from Effect1 on.
    Ref<ParticleEmitter> Emitter(const std::string& fields, const std::string& rest = "") {
        const auto yaml = fmt::format("Effect{}: {{ParticleEmitter: {{{}}}, {}}}", ++effects, fields, rest);
        return Spawn(yaml)->GetComponent<ParticleEmitter>();
    }

    int effects = 0;
};

TEST_F(Particles, EmissionFollowsRatesBurstsAndLimits) {
    for (const auto& [fields, countAfter150Frames] :
         std::map<std::string, int>{{"Rate: 11, Looping: true", 27},
                                    {"Rate: 10.5, Duration: 1", 10},
                                    {"Burst: 4, Looping: true", 12},
                                    {"Burst: {Count: 4, Cycles: 3}", 12},
                                    {"Burst: 4, Delay: 3", 0},
                                    {"Burst: 4, Looping: true, SimulationSpeed: 0.5", 8},
                                    {"Burst: 4, Emitting: false", 0},
                                    {"Burst: 40, MaxParticles: 7", 7}}) {
        // A lifetime of 9 outlasts the 150 frames, so the count is all that was emitted. The
        // frames come to 2.5 seconds: a rate of 11 gives 27.5, so 27 whole particles, and at half
        // speed 1.25 seconds pass, enough for two bursts of 4.
        const auto emitter = Emitter("Lifetime: 9, " + fields);
        Step(150);
        EXPECT_EQ(emitter->GetParticleCount(), countAfter150Frames) << fields;
    }
}

// Particles for each metre that the emitter goes between its updates; a jump, as a pooled effect's to its next place,
// leaves none, and a rate set while it plays counts the way from then on.
TEST_F(Particles, EmissionOverDistanceFollowsTheWayGone) {
    const auto trail = Emitter("RateOverDistance: 2, Looping: true, Lifetime: 9");
    const auto step = [](const Ref<ParticleEmitter>& emitter, float metres) {
        emitter->GetTransform()->SetPosition(emitter->GetTransform()->GetPosition() + Vector3{metres, 0, 0});
        Step();
    };
    // An update at the starting place comes first. Ten moves of 0.5 metres at 2 a metre then give
    // 10.
    Step();
    for (int i = 0; i < 10; ++i) step(trail, 0.5f);
    EXPECT_EQ(trail->GetParticleCount(), 10);
    step(trail, 5);
    EXPECT_EQ(trail->GetParticleCount(), 10);

    const auto late = Emitter("Looping: true, Lifetime: 9");
    Step();
    step(late, 2);
    late->RateOverDistance = 2;
    // The update that first sees the new rate earns nothing, though the emitter moved a metre; the
    // next metre gives 2.
    step(late, 1);
    EXPECT_EQ(late->GetParticleCount(), 0);
    step(late, 1);
    EXPECT_EQ(late->GetParticleCount(), 2);

    // Switched off and on again: the way gone meanwhile, short of a jump, earns nothing.
    late->RateOverDistance = 0;
    for (int i = 0; i < 4; ++i) step(late, 0.5f);
    late->RateOverDistance = 2;
    step(late, 0.5f);
    EXPECT_EQ(late->GetParticleCount(), 2);
    step(late, 0.5f);
    EXPECT_EQ(late->GetParticleCount(), 3);
}

TEST_F(Particles, StoppingLetsTheLiveOnesEndAndReachesChildren) {
    const auto emitter = Emitter("Burst: 3, Looping: true, Duration: 5, Lifetime: 1",
                                 "/Smoke: {ParticleEmitter: {Rate: 30, Looping: true, Lifetime: 2}}");
    int stops = 0;
    emitter->Stopped.Add([&] { ++stops; });
    Step(10);
    emitter->Play();
    emitter->Pause();
    StepSeconds(3);
    emitter->Play();
    Step();
    // The lifetime is 1 second, so three left after a pause of 3 seconds shows that pausing stops
    // their ageing.
    EXPECT_EQ(emitter->GetParticleCount(), 3);

    emitter->Stop();
    EXPECT_FALSE(emitter->IsPlaying());
    StepSeconds(1.2f);
    EXPECT_EQ(stops, 1);
    // After 1.2 seconds the parent's own particles have ended, but smoke that lives 2 seconds
    // keeps it alive. By 2.2 seconds that is gone too, which a child still looping would prevent.
    EXPECT_TRUE(emitter->IsAlive());
    StepSeconds(1);
    EXPECT_FALSE(emitter->IsAlive());

    emitter->Play();
    Step();
    EXPECT_EQ(emitter->GetParticleCount(), 3);
}

// Particles of mixed lifetimes end each at its own time, and those left keep their order, orbiting or not.
TEST_F(Particles, FinishedParticlesLeaveTheRestInOrder) {
    for (const std::string orbit : {"0", "90"}) {
        const auto emitter = Emitter("PlayOnEnable: false, Speed: 1, Lifetime: [0.1, 2], Orbit: " + orbit);
        emitter->Emit(40);
        std::vector<float> lifetimes;
        for (const Particle& particle : emitter->Particles()) lifetimes.push_back(particle.Lifetime);
        StepSeconds(1);
        const float age = emitter->Particles().empty() ? 0 : emitter->Particles().front().Age;
        // All were emitted together and share one age, so the first one's age tells which
        // lifetimes have run out. Erasing keeps the order, so the comparison below checks order
        // too.
        std::erase_if(lifetimes, [&](float lifetime) { return lifetime <= age; });
        std::vector<float> left;
        for (const Particle& particle : emitter->Particles()) left.push_back(particle.Lifetime);
        EXPECT_GT(left.size(), 5u) << orbit;
        EXPECT_LT(left.size(), 35u) << orbit;
        EXPECT_EQ(left, lifetimes) << orbit;
        for (const Particle& particle : emitter->Particles()) EXPECT_EQ(particle.Age, age) << orbit;
    }
}

TEST_F(Particles, AnAttractorReportsEveryParticleOnce) {
    for (const std::string lifetime : {"[0.5, 2]", "0.02"}) {
        const auto emitter = Emitter("PlayOnEnable: false, Speed: 50, Lifetime: " + lifetime);
        const auto attractor = NewComponent<ParticleAttractor>();
        attractor->GetTransform()->SetPosition({300, 500, 0});
        attractor->Emitter = emitter;
        int arrivals = 0;
        attractor->Arrived.Add([&] { ++arrivals; });
        emitter->Emit(1, 0.0f);
        emitter->Emit(11);
        EXPECT_TRUE(StepUntil([&] { return emitter->GetParticleCount() == 0; }));
        EXPECT_EQ(arrivals, 12);
    }
}

}  // namespace
}  // namespace Quorvel
