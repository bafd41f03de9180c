#include "platform/particles/ParticleEmitter.h"

#include "platform/particles/InterfaceParticles.h"
#include "platform/render/paint/WorldPicture.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Random.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// A longer move in one step is a jump, such as a pooled object's to its new place, and leaves no particles.
constexpr float LongestStride = 3;
/// A particle that faces its motion is as long as the way it goes in this many seconds.
constexpr float StreakSeconds = 0.04f;

/// Only emitters with something to do are updated.
auto& busyEmitters = *new std::vector<Weak<ParticleEmitter>>;

/// A place within the unit shape, and a direction; `spread` is the tangent of a cone's half angle.
std::pair<Vector3, Vector3> PickInShape(EmitterShape shape, float spreadTangent) {
    const auto spread = [&] { return VisualRandom.InsideUnitCircle() * spreadTangent; };
    const auto across = [] { return VisualRandom.Range(-1.0f, 1.0f); };
    switch (shape) {
        case EmitterShape::Sphere:
        case EmitterShape::Dome: {
            Vector3 out = VisualRandom.OnUnitSphere();
            if (shape == EmitterShape::Dome) out.y = std::abs(out.y);
            return {out * std::cbrt(VisualRandom.Value()), out};
        }
        case EmitterShape::Disc:
        case EmitterShape::Ring: {
            const Vector3 out = Vector3::FromXZ(VisualRandom.OnUnitCircle());
            return {out * (shape == EmitterShape::Ring ? 1 : std::sqrt(VisualRandom.Value())), out};
        }
        case EmitterShape::Cone:
            return {Vector3::FromXZ(VisualRandom.InsideUnitCircle()), Vector3::FromXZ(spread(), 1)};
        case EmitterShape::Jet: return {Vector3::FromXY(VisualRandom.InsideUnitCircle()), Vector3::FromXY(spread(), 1)};
        case EmitterShape::Box: return {{across(), across(), across()}, Vector3::Up};
        case EmitterShape::Line: return {{across(), 0, 0}, Vector3::Up};
    }
    return {};
}

float ScaleOf(const Affine& toWorld) {
    return (toWorld.AxisX.Length() + toWorld.AxisY.Length() + toWorld.AxisZ.Length()) / 3;
}

}  // namespace

void FloatRange::Describe(TypeBuilder<FloatRange> type) {
    type.Fields(FIELD(Min), FIELD(Max));
}

float FloatRange::Pick() const {
    return Max ? VisualRandom.Range(Min, *Max) : Min;
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst> type) {
    type.Fields(FIELD(Count), FIELD(Time), FIELD(Cycles), FIELD(Interval));
}

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter> type) {
    type.Base<Renderer>().Fields(
        FIELD(Duration), FIELD(Delay), FIELD(Looping), FIELD(PlayOnEnable), FIELD(Emitting), FIELD(SimulationSpeed),
        FIELD(Unscaled), FIELD(Rate), FIELD(RateOverDistance), FIELD(Burst), FIELD(MaxParticles), FIELD(Shape),
        FIELD(Radius), FIELD(Angle), FIELD(ShapePosition), FIELD(ShapeScale), FIELD(WorldSpace), FIELD(Lifetime),
        FIELD(Speed), FIELD(Drift), FIELD(Gravity), FIELD(Drag), FIELD(Orbit), FIELD(Rotation), FIELD(Spin),
        FIELD(Sprite), FIELD(Model), FIELD(Facing), FIELD(Size), FIELD(EndSize), FIELD(SizeOverLife), FIELD(StartColor),
        FIELD(OtherColor), FIELD(ColorOverLife), FIELD(Glow));
}

void ParticleEmitter::OnCreated() {
    // Room for the particles that one pass has alive at once, taken as the object is first shown: a pooled effect is
    // made and shown while the battle loads, and a field of deaths then starts a hundred of them with no allocation.
    particles.reserve(static_cast<size_t>(ExpectedPeak()));
    if (!GetComponent<InterfaceParticles>()) return;
    DrawnByInterface = true;
    WorldSpace = false;
}

void ParticleEmitter::OnEnabled() {
    Renderer::OnEnabled();
    if (PlayOnEnable) PlayOwn();
}

void ParticleEmitter::OnDisabled() {
    Renderer::OnDisabled();
    StopOwn();
    ClearOwn();
    alive = false;
}

int ParticleEmitter::ExpectedPeak() const {
    const float bursts = static_cast<float>(std::max(Burst.Count, 0) * std::max(Burst.Cycles, 1));
    const float flow = std::max(Rate, 0.0f) * std::max(Lifetime.Largest(), 0.0f);
    const float peak = std::min(static_cast<float>(std::max(MaxParticles, 0)), bursts + std::ceil(flow));
    return Math::TruncateToInt(peak);
}

void ParticleEmitter::ForEachInFamily(void (ParticleEmitter::*action)()) {
    if (GetTransform()->GetChildCount() == 0) return (this->*action)();
    ForEachBelow(*GetSceneObject(), action);
}

void ParticleEmitter::ForEachBelow(SceneObject& object, void (ParticleEmitter::*action)()) {
    // In the order of FindAllInChildren, without gathering: no action changes the tree. A burst of deaths plays a few
    // hundred of these in one frame.
    for (const auto& component : object.GetAllComponents()) {
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(component.Get())) (emitter->*action)();
    }
    for (const auto& child : object.GetTransform()->GetChildren()) {
        SceneObject& below = *child->GetSceneObject();
        if (below.IsActiveSelf()) ForEachBelow(below, action);
    }
}

void ParticleEmitter::Play() {
    ForEachInFamily(&ParticleEmitter::PlayOwn);
}

void ParticleEmitter::Stop() {
    ForEachInFamily(&ParticleEmitter::StopOwn);
}

void ParticleEmitter::Pause() {
    ForEachInFamily(&ParticleEmitter::PauseOwn);
}

void ParticleEmitter::Clear() {
    ForEachInFamily(&ParticleEmitter::ClearOwn);
}

bool ParticleEmitter::OnMessage(std::string_view name, std::string_view) {
    if (name != "PlayParticles" && name != "StopParticles") return false;
    name == "PlayParticles" ? Play() : Stop();
    return true;
}

bool ParticleEmitter::IsAlive() const {
    return std::ranges::any_of(FindAllInChildren<ParticleEmitter>(),
                               [](const auto& emitter) { return emitter->emitting || !emitter->particles.empty(); });
}

void ParticleEmitter::PlayOwn() {
    if (!IsActiveAndEnabled() || (std::exchange(paused, false) && started) || emitting) return;
    started = emitting = true;
    time = -Delay;
    owed = 0;
    // Only the rate over distance needs the way the emitter goes: a crowd's effects start by the hundred in one frame,
    // and each would otherwise work out where its object stands in the world, once as it starts and again each frame.
    positionKnown = RateOverDistance != 0;
    if (positionKnown) lastPosition = GetTransform()->GetPosition();
    Wake();
}

void ParticleEmitter::Wake() {
    alive = true;
    if (!std::exchange(isQueued, true)) busyEmitters.emplace_back(this);
}

void ParticleEmitter::Emit(int count, std::optional<float> size) {
    if (!IsActiveAndEnabled()) return;
    const int room = std::min(count, MaxParticles - GetParticleCount());
    if (room <= 0) return;
    // What every particle of the batch shares is worked out once: a field of deaths bursts a thousand in one frame.
    const Emission emission = StartEmission();
    for (int i = room; i > 0; --i) {
        particles.push_back(NewParticle(emission));
        if (size) particles.back().Size = *size;
    }
    Wake();
}

ParticleEmitter::Emission ParticleEmitter::StartEmission() const {
    Emission emission{.ConeSpread = std::tan(std::min(Angle, 89.0f) * Math::DegToRad)};
    if (!WorldSpace) return emission;
    emission.InWorld = true;
    emission.ToWorld = GetTransform()->GetLocalToWorld();
    emission.Scale = ScaleOf(emission.ToWorld);
    if (Facing == ParticleFacing::Ground) {
        emission.GroundTurn = std::atan2(emission.ToWorld.AxisZ.x, emission.ToWorld.AxisZ.z) * Math::RadToDeg;
    }
    return emission;
}

Particle ParticleEmitter::NewParticle(const Emission& emission) const {
    auto [place, direction] = PickInShape(Shape, emission.ConeSpread);
    if (DrawnByInterface) {
        // The interface's level is the plane of the screen.
        const bool isLevel = Shape == EmitterShape::Disc || Shape == EmitterShape::Ring;
        place = Vector3::FromXY(isLevel ? place.XZ() : place.XY());
        direction = Vector3::FromXY(isLevel ? direction.XZ() : direction.XY());
    }
    Particle particle{
        .Position = ShapePosition + Vector3::Scale(place * Radius, ShapeScale),
        .Velocity = direction.Normalized() * Speed.Pick() + Drift,
        .Size = Size.Pick(),
        .Angle = Rotation.Pick(),
        .Spin = Spin.Pick(),
        .Lifetime = Lifetime.Pick(),
        .StartColor = OtherColor ? Color::Lerp(StartColor, *OtherColor, VisualRandom.Value()) : StartColor};
    if (!emission.InWorld) return particle;

    particle.Position = emission.ToWorld.TransformPoint(particle.Position);
    particle.Velocity = emission.ToWorld.TransformVector(particle.Velocity);
    particle.Size *= emission.Scale;
    particle.Angle -= emission.GroundTurn;
    return particle;
}

void ParticleEmitter::UpdateAll() {
    for (size_t i = 0; i < busyEmitters.size(); ++i) {
        const Ref<ParticleEmitter> emitter = busyEmitters[i].Lock();
        if (!emitter || !emitter->alive || emitter->paused) continue;
        emitter->Update(emitter->SimulationSpeed *
                        (emitter->Unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta()));
    }
    std::erase_if(busyEmitters, [](const Weak<ParticleEmitter>& entry) {
        ParticleEmitter* emitter = entry.Get();
        if (emitter) emitter->isQueued = emitter->alive;
        return !emitter || !emitter->alive;
    });
}

void ParticleEmitter::Update(float seconds) {
    Move(seconds);
    if (emitting) EmitOverTime(seconds);
    if (emitting || !particles.empty()) return;
    started = alive = false;
    Diagnostics::RunGuarded([this] { Stopped(); }, "ParticleEmitter");
}

void ParticleEmitter::EmitOverTime(float seconds) {
    const float from = std::exchange(time, time + seconds);
    float stride = 0;
    if (RateOverDistance != 0) {
        // A rate set while playing counts the way from here on.
        const Vector3 position = GetTransform()->GetPosition();
        if (std::exchange(positionKnown, true)) stride = Vector3::Distance(lastPosition, position);
        lastPosition = position;
    } else {
        // Where it stood is no longer followed: a rate set again counts the way from then, not from where it stood.
        positionKnown = false;
    }
    if (time <= 0) return;

    const float pass = std::max(Duration, FrameTime::StepSeconds);
    if (Emitting) {
        owed += Rate * seconds + (stride < LongestStride ? RateOverDistance * stride : 0);
        Emit(Math::TruncateToInt(owed));
        owed -= std::floor(owed);
        for (int cycle = 0; cycle < Burst.Cycles && Burst.Count > 0; ++cycle) {
            const float due = Burst.Time + static_cast<float>(cycle) * Burst.Interval;
            if ((due >= from && due < time) || (Looping && due < time - pass)) Emit(Burst.Count);
        }
    }
    if (time < pass) return;
    emitting = Looping;
    time = std::fmod(time, pass);
}

void ParticleEmitter::Move(float seconds) {
    if (particles.empty()) return;
    const float kept = std::exp(-Drag * seconds);
    const Vector3 fall = Vector3::Down * (Gravity * seconds);
    if (Orbit == 0)
        return MoveAndDrop(seconds, [&](Particle& particle) {
            particle.Velocity = particle.Velocity * kept + fall;
            particle.Position += particle.Velocity * seconds;
        });
    const Vector3 axis = WorldSpace ? GetTransform()->GetPosition() : Vector3();
    const Quaternion turn = Quaternion::AngleAxis(Orbit * seconds, DrawnByInterface ? Vector3::Back : Vector3::Up);
    MoveAndDrop(seconds, [&](Particle& particle) {
        particle.Velocity = particle.Velocity * kept + fall;
        particle.Position += particle.Velocity * seconds;
        particle.Position = axis + turn * (particle.Position - axis);
    });
}

template <typename Step>
void ParticleEmitter::MoveAndDrop(float seconds, const Step& step) {
    // One pass that ages, moves and closes up over the finished, in order: the particles are read once a frame.
    size_t live = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        particle.Age += seconds;
        step(particle);
        particle.Angle += particle.Spin * seconds;
        if (particle.Age >= particle.Lifetime) continue;
        if (live != i) particles[live] = particle;
        ++live;
    }
    particles.resize(live);
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
    const float life = Math::InverseLerp(0, particle.Lifetime, particle.Age);
    if (!ColorOverLife.Keys.empty()) return particle.StartColor * ColorOverLife.Evaluate(life);
    return particle.StartColor.WithAlpha(particle.StartColor.a * (Model ? 1 : Math::InverseLerp(1, 0.6f, life)));
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
    const float life = Math::InverseLerp(0, particle.Lifetime, particle.Age);
    if (!SizeOverLife.Keys.empty()) return particle.Size * SizeOverLife.Evaluate(life);
    // Growth is quick at first, like a blast; shrinking comes late.
    return particle.Size * Math::Lerp(1, EndSize, EndSize > 1 ? life * (2 - life) : life * life);
}

void ParticleEmitter::Draw(WorldPicture& picture) {
    if (particles.empty()) return;
    const Affine toWorld = WorldSpace ? Affine() : GetTransform()->GetLocalToWorld();
    const float scale = ScaleOf(toWorld);
    const Affine& eye = picture.View.Pose;
    const SurfaceLook look = GetLook();
    for (const Particle& particle : particles) {
        const Vector3 centre = toWorld.TransformPoint(particle.Position);
        const float size = SizeOf(particle) * scale;
        if (size <= 0 || !picture.View.Sees(centre, size)) continue;

        SurfaceLook own = look;
        own.Tint = look.Tint * ColorOf(particle);
        const Vector3 velocity = toWorld.TransformVector(particle.Velocity);
        if (Model) {
            const Quaternion rotation = Facing == ParticleFacing::Motion ? Quaternion::LookRotation(velocity)
                                        : Facing == ParticleFacing::Ground
                                            ? Quaternion::Euler(0, -particle.Angle, 0)
                                            : Quaternion::Euler(Vector3{1, 0.7f, 0.4f} * particle.Angle);
            picture.AddModel(*Model, Affine::From(centre, rotation, Vector3::One * size), {}, own, 0);
            continue;
        }

        Vector3 right = eye.AxisX, up = eye.AxisY;
        Vector2 heading = Vector2::Up.Rotated(particle.Angle);
        float length = size;
        if (Facing == ParticleFacing::Ground) {
            right = toWorld.AxisX.Normalized();
            up = toWorld.AxisZ.Normalized();
        } else if (Facing == ParticleFacing::Motion) {
            const Vector2 seen{Vector3::Dot(velocity, right), Vector3::Dot(velocity, up)};
            if (!seen.IsNearZero()) heading = seen.Normalized();
            length += seen.Length() * StreakSeconds;
        }
        picture.AddSprite(Sprite, centre, (right * heading.y - up * heading.x) * (size / 2),
                          (right * heading.x + up * heading.y) * (length / 2), own.Tint, Glow);
    }
}

}  // namespace Quorvel
