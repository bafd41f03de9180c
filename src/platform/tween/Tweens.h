// Starts tweens: `co_await Tweens::Scale(panel, 1, 0.16f).From(Vector3::Zero).Eased(Ease::OutBack);`
// Each first moves in the next tween phase of the frame. Several may drive one value, and the newest writes last.
// A target is a Ref or a pointer; an empty one gives a tween that has already ended.
#pragma once

#include <memory>
#include <optional>

#include "platform/math/Color.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "runtime/Numeric.h"
#include "runtime/Recycler.h"

namespace Quorvel {

enum class Axis { X, Y, Z };

namespace Detail {

/// What a tween drives.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    /// Called once, when the delay ends.
    virtual void Begin() {}
    /// 0 is the start and 1 the end; some eases and loops go beyond.
    virtual void Apply(float progress) = 0;
};

/// A null `target` makes a tween that depends on no object.
Tween StartTween(const Object* target, std::shared_ptr<TweenTrack> track, float duration);

template <class T>
struct ValueTrack final : TweenTrack {
    void Begin() override {
        if (!from) from = get();
    }
    void Apply(float progress) override { set(progress == 1 ? to : Between(*from, progress)); }

    T Between(const T& start, float progress) const {
        if constexpr (std::is_integral_v<T>) {
            return Numeric::RoundToInt<T>(std::lerp<double, double, double>(start, to, progress));
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            return Quaternion::SlerpUnclamped(start, to, progress);
        } else {
            return start + (to - start) * progress;
        }
    }

    std::function<T()> get;
    std::function<void(T)> set;
    std::optional<T> from;
    T to{};
};

}  // namespace Detail

template <class T>
class ValueTween : public Tween {
public:
    ValueTween() = default;
    ValueTween(const Object* target, std::function<T()> get, std::function<void(T)> set, T to, float duration)
        : track(std::allocate_shared<Detail::ValueTrack<T>>(Recycler::Allocator<Detail::ValueTrack<T>>())) {
        track->get = std::move(get);
        track->set = std::move(set);
        track->to = to;
        Tween::operator=(Detail::StartTween(target, track, duration));
    }

    /// Starts from this value, which is set at once, whatever the delay. It comes first in a chain.
    Tween From(T value) const {
        if (!IsAlive()) return *this;
        track->from = value;
        track->set(value);
        return *this;
    }

private:
    std::shared_ptr<Detail::ValueTrack<T>> track;
};

struct ShakeSettings {
    float Strength = 10;
    /// Swings a second.
    int Vibrato = 10;
    /// How many degrees a swing may stray from going straight back.
    float Randomness = 90;
    bool FadeOut = true;
};

namespace Tweens {

/// Counts from one number, vector or colour to another. With no owner it runs to its end whatever is destroyed.
template <class T>
Tween Value(const Ref<Object>& owner, T from, std::type_identity_t<T> to, float duration,
            std::type_identity_t<std::function<void(T)>> set) {
    return ValueTween<T>(owner.Identity(), [from] { return from; }, std::move(set), to, duration);
}

/// Any value with a getter and a setter, which are methods of the target or functions that take it first:
/// `Property(image, &Image::GetFillAmount, &Image::SetFillAmount, 1, 0.5f)`.
template <class Target, class Get, class Set,
          class T = std::decay_t<std::invoke_result_t<Get, decltype(*std::declval<Target>())>>>
ValueTween<T> Property(const Target& target, Get get, Set set, std::type_identity_t<T> to, float duration) {
    auto* object = Ref(target).Get();
    if (!object) return {};
    // The two accessors are stored through the recycler where they do not fit inside their functions: a bar that fills
    // or a number that fades starts a tween in frame after frame.
    return {object, Recycler::Callable([=] { return std::invoke(get, *object); }),
            Recycler::Callable([=](T value) { std::invoke(set, *object, value); }), to, duration};
}

/// A data member: `Field(material, &Material::Tint, Color::Red, 0.2f)`.
template <class Target, class T, class Owner>
ValueTween<T> Field(const Target& target, T Owner::* field, std::type_identity_t<T> to, float duration) {
    return Property(target, field, [field](Owner& owner, T value) { owner.*field = value; }, to, duration);
}

// These take an object or any of its components, and drive its transform.

ValueTween<Vector3> Move(const Ref<SceneNode>& node, Vector3 to, float duration);
ValueTween<float> Move(const Ref<SceneNode>& node, Axis axis, float to, float duration);
ValueTween<Vector3> LocalMove(const Ref<SceneNode>& node, Vector3 to, float duration);
ValueTween<float> LocalMove(const Ref<SceneNode>& node, Axis axis, float to, float duration);
ValueTween<Vector3> Scale(const Ref<SceneNode>& node, Vector3 to, float duration);
ValueTween<Vector3> Scale(const Ref<SceneNode>& node, float to, float duration);
ValueTween<float> Scale(const Ref<SceneNode>& node, Axis axis, float to, float duration);
/// To Euler angles in degrees, each the shorter way round.
ValueTween<Vector3> Rotate(const Ref<SceneNode>& node, Vector3 to, float duration);
ValueTween<Vector3> LocalRotate(const Ref<SceneNode>& node, Vector3 to, float duration);
/// Turns about its own axes by that much, full turns included.
Tween RotateBy(const Ref<SceneNode>& node, Vector3 degrees, float duration);
/// Turns towards a point in the world, aiming anew as the object moves.
Tween LookAt(const Ref<SceneNode>& node, Vector3 point, float duration);
/// Moves at an even pace in `count` arcs of that height.
Tween Jump(const Ref<SceneNode>& node, Vector3 to, float height, int count, float duration);
Tween LocalJump(const Ref<SceneNode>& node, Vector3 to, float height, int count, float duration);
/// Springs out by `punch` and swings back to rest, `vibrato` times a second. At an elasticity of 0 it never swings
/// past the rest.
Tween PunchScale(const Ref<SceneNode>& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// In local x and y, which suits the interface and cameras. Both shakes end where they began.
Tween ShakePosition(const Ref<SceneNode>& node, float duration, ShakeSettings settings = {});
/// About the local z axis; the strength is in degrees.
Tween ShakeRotation(const Ref<SceneNode>& node, float duration, ShakeSettings settings = {});

// These take whatever has the getter and setter of that name: graphics, canvas groups, rectangles.

#define QUORVEL_TWEEN_OF(Function, Type, Name)                                        \
    template <class Target>                                                           \
    ValueTween<Type> Function(const Target& target, Type to, float duration) {        \
        return Property(                                                              \
            target, [](auto& object) -> Type { return object.Get##Name(); },          \
            [](auto& object, Type value) { object.Set##Name(value); }, to, duration); \
    }

QUORVEL_TWEEN_OF(Fade, float, Alpha)
QUORVEL_TWEEN_OF(Tint, Color, Color)
QUORVEL_TWEEN_OF(Fill, float, FillAmount)
QUORVEL_TWEEN_OF(Slide, float, Value)
QUORVEL_TWEEN_OF(AnchoredMove, Vector2, AnchoredPosition)
QUORVEL_TWEEN_OF(Resize, Vector2, SizeDelta)

#undef QUORVEL_TWEEN_OF

Sequence NewSequence();
/// Calls back after `delay` scaled seconds, unless the owner is gone by then.
Tween After(const Ref<Object>& owner, float delay, std::function<void()> callback);

/// Kills the tweens of a target. Given a scene object, it kills those of all its components.
void Kill(const Ref<Object>& target);
void KillNamed(std::string_view name);
bool IsTweening(const Ref<Object>& target);
/// The tweens under way, a sequence counted once: what a finished piece of the game should have left behind is none.
int RunningCount();

}  // namespace Tweens
}  // namespace Quorvel
