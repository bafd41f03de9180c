/*
 * Reads keyed tracks from content and plays them on model bones and scene objects. ReadTrack
 * parses keys into one curve per number and files the track under bones or objects by its name.
 * ApplyPose evaluates the bone tracks straight into a pose, whereas object tracks are first bound
 * to a root by BoundClip, which resolves each to a writer function that Sample then calls. Writers
 * hold weak references, so a target destroyed after binding is skipped.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/assets/ContentReader.h"
#include "platform/render/model/Words.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

using Numbers = KeyedValue::Numbers;
using Writer = std::function<void(const Numbers&, float)>;

// The time stays empty until SpreadTimes fills it, so that a written time can be told from a
// missing one.
struct WrittenKey {
    std::vector<float> Values;
    std::optional<float> Time;
};

WrittenKey ReadKey(Words& words) {
    WrittenKey key{words.Numbers()};
    if (key.Values.empty() && words.Peek().starts_with('#')) {
        const auto color = Color::Parse(words.Next());
        // A colour becomes four values. One that does not parse leaves the list empty and is
        // reported by the count check below.
        if (color) key.Values = {color->r, color->g, color->b, color->a};
    }
    if (words.Peek().starts_with('@')) key.Time = Words(words.Next().substr(1)).Number();
    if (key.Values.empty() || key.Values.size() > 4 || !words.AtEnd())
        words.Fail("a key is one to four numbers and a @time");
    return key;
}

// Fills in missing times, with 0 for the first key and 1 for the last, and needs at least one key.
// For four keys of which only the third has a time, @.8, the result is 0, .4, .8 and 1.
void SpreadTimes(std::vector<WrittenKey>& keys) {
    if (!keys.front().Time) keys.front().Time = 0;
    if (!keys.back().Time) keys.back().Time = 1;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Finds the next key with a time, which may be this one. The search ends because the last
        // key has been given a time above.
        size_t timed = i;
        while (!keys[timed].Time) ++timed;
        const float previous = *keys[i - 1].Time;
        if (*keys[timed].Time <= previous) throw std::invalid_argument("the times of the keys must rise");
        // Takes one equal step towards the timed key. When this key is itself timed the divisor is
        // 1 and it keeps its own time.
        keys[i].Time = previous + (*keys[timed].Time - previous) / static_cast<float>(timed - i + 1);
    }
}

Vector3 ToVector(const Numbers& numbers) {
    return {numbers[0], numbers[1], numbers[2]};
}

Writer TransformWriter(Weak<Transform> transform, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
    return [=](const Numbers& value, float weight) {
        // A weight below 1 blends from the target's current value, not from a stored starting
        // value, so repeated samples keep moving it closer.
        Transform* target = transform.Get();
        if (!target) return;
        (target->*set)(weight < 1 ? Vector3::Lerp((target->*get)(), ToVector(value), weight) : ToVector(value));
    };
}

/// How many floats make up a value of the type; 0 when it is not made of floats.
int FloatsIn(const TypeInfo& type) {
    const bool isFloats =
        type == TypeOf<float>() || type == TypeOf<Vector2>() || type == TypeOf<Vector3>() || type == TypeOf<Color>();
    return isFloats ? static_cast<int>(type.Size() / sizeof(float)) : 0;
}

Writer FieldWriter(const Ref<Component>& component, std::string_view name) {
    const Weak<Component> owner = component;
    if (name == "Enabled") {
        // Enabled is set through SetEnabled instead of as a plain field. An on/off value cannot be
        // blended, so the weight is ignored and 0.5 is the threshold.
        return [owner](const Numbers& value, float) {
            if (owner) owner->SetEnabled(value[0] >= 0.5f);
        };
    }
    const FieldInfo* field = FindContentField(TypeOf(*component), name);
    const int floats = field ? FloatsIn(*field->Type) : 0;
    // An empty writer tells the caller that the field is missing or is neither a bool nor made of
    // floats. Past this line, a float count of 0 can only mean a bool, which the writer relies on.
    if (floats == 0 && (!field || field->Type->Kind() != TypeKind::Bool)) return {};
    return [=](const Numbers& value, float weight) {
        if (!owner) return;
        // The change reaches the field through one reference, which the function holds in place: a clip writes its
        // fields every frame that it plays.
        const struct {
            const Numbers& value;
            float weight;
            int floats;
        } sample{value, weight, floats};
        field->Modify(AddressOf(*owner.Get()), [&sample](void* address) {
            if (sample.floats == 0) *static_cast<bool*>(address) = sample.value[0] >= 0.5f;
            for (int i = 0; i < sample.floats; ++i) {
                float& number = static_cast<float*>(address)[i];
                number = sample.weight < 1 ? Math::Lerp(number, sample.value[i], sample.weight) : sample.value[i];
            }
        });
    };
}

Writer MakeWriter(const Ref<Transform>& target, std::string_view property) {
    if (property == "position")
        return TransformWriter(target, &Transform::GetLocalPosition, &Transform::SetLocalPosition);
    if (property == "scale") return TransformWriter(target, &Transform::GetLocalScale, &Transform::SetLocalScale);
    if (property == "rotation") {
        return [transform = Weak(target)](const Numbers& value, float weight) {
            if (!transform) return;
            const Quaternion turned = Quaternion::Euler(ToVector(value));
            transform->SetLocalRotation(Quaternion::Slerp(transform->GetLocalRotation(), turned, weight));
        };
    }
    if (property == "active") {
        return [transform = Weak(target)](const Numbers& value, float) {
            if (transform) transform->GetSceneObject()->SetActive(value[0] >= 0.5f);
        };
    }
    const size_t dot = property.find('.');
    // A name without a dot that matched none of the cases above is taken as a field of the
    // transform itself.
    if (dot == property.npos) return FieldWriter(target, property);
    const TypeInfo* type = FindType(property.substr(0, dot), &TypeOf<Component>());
    for (const auto& component : target->GetSceneObject()->GetAllComponents()) {
        // The first component that casts to the type decides, even if it lacks the field; later
        // components of the same type are not tried.
        if (type && type->Cast(component.GetObject())) return FieldWriter(component, property.substr(dot + 1));
    }
    return {};
}

}  // namespace

KeyedValue KeyedValue::Read(const ContentNode& node, bool loops) {
    KeyedValue result;
    bool straight = false;
    std::vector<WrittenKey> keys;
    ReadWords(node, [&](Words&) {
        for (const auto piece : std::views::split(node.Text(), ',')) {
            Words words({piece.begin(), piece.end()});
            // The words apply to the whole track, whichever key they stand on. "linear" has to
            // come before "step" if one key has both.
            straight |= words.Skip("linear");
            result.Steps |= words.Skip("step");
            keys.push_back(ReadKey(words));
        }
        if (keys.empty()) throw std::invalid_argument("a track needs a key");
        // Closes the loop by repeating the first key one full length later: "0, 5" becomes 0, 5, 0
        // at times 0, .5 and 1. It must happen before SpreadTimes, which would give the last
        // written key the time 1.
        if (loops && !keys.back().Time) keys.push_back({keys.front().Values, keys.front().Time.value_or(0) + 1});
        SpreadTimes(keys);
    });

    // The longest key sets the number of channels.
    for (const auto& key : keys) result.Channels.resize(std::max(result.Channels.size(), key.Values.size()));
    for (size_t channel = 0; channel < result.Channels.size(); ++channel) {
        Curve& curve = result.Channels[channel];
        for (const auto& [values, time] : keys) {
            // A key with a single number serves all channels, so "1, 2 3 4" starts at 1 1 1. Any
            // other difference in length is an error.
            if (values.size() != 1 && values.size() != result.Channels.size()) node.Fail("the keys differ in length");
            curve.Keys.push_back({*time, values[values.size() == 1 ? 0 : channel]});
        }
        straight ? curve.Straighten() : curve.Smooth();
    }
    return result;
}

Numbers KeyedValue::At(float time) const {
    if (Steps) {
        const auto& keys = Channels.front().Keys;
        // Moves the time back to the latest key at or before it: with keys at 0, .5 and 1, a time
        // of .6 reads the key at .5. The search starts at the second key so that a time before the
        // first still has a key to step back to. Channels share their key times, so the first
        // channel serves for all.
        time = std::prev(std::ranges::upper_bound(keys.begin() + 1, keys.end(), time, {}, &Curve::Key::Time))->Time;
    }
    Numbers numbers{1, 1, 1, 1};
    for (size_t i = 0; i < Channels.size(); ++i) numbers[i] = Channels[i].Evaluate(time);
    if (Channels.size() == 1) numbers.fill(numbers[0]);
    return numbers;
}

void AnimationClip::Describe(TypeBuilder<AnimationClip> type) {
    type.Fields(FIELD(Name), FIELD(Length));
}

void AnimationClip::ReadTrack(const ContentNode& name, const ContentNode& keys) {
    // Splits at the first dot, so in "/Door.Light.Color" the path is Door and the property is
    // "Light.Color".
    const size_t dot = name.Text().find('.');
    const std::string target = name.Text().substr(0, dot), property = name.Text().substr(dot + 1);
    KeyedValue value = KeyedValue::Read(keys, Loops);
    if (target.starts_with('/')) {
        ObjectTracks.push_back({target.substr(1), property, std::move(value)});
        return;
    }

    if (property != "move" && property != "turn" && property != "size") name.Fail("a bone can move, turn and size");
    const auto member = property == "move" ? &BonePose::Move : property == "turn" ? &BonePose::Turn : &BonePose::Size;
    // "ArmRL" moves both arms as mirror images; "ArmR~L" does so half a loop apart.
    const bool alternates = target.ends_with("R~L");
    if (!alternates && !target.ends_with("RL")) {
        BoneTracks.push_back({target, member, std::move(value)});
        return;
    }
    // Cutting at the last R turns both "ArmRL" and "ArmR~L" into "Arm", to which each side's
    // letter is added.
    const std::string stem = target.substr(0, target.rfind('R'));
    // Mirrors across the plane where x is 0: a movement flips along x, a turn flips about y and z,
    // and a size stays the same.
    const Vector3 sign = property == "move"   ? Vector3{-1, 1, 1}
                         : property == "turn" ? Vector3{1, -1, -1}
                                              : Vector3::One;
    BoneTracks.push_back({stem + "R", member, value});
    BoneTracks.push_back({stem + "L", member, value, sign, alternates ? 0.5f : 0});
}

void AnimationClip::ApplyPose(const Model& model, float time, std::span<BonePose> pose) const {
    for (const BoneTrack& track : BoneTracks) {
        const int bone = model.FindBone(track.Bone);
        // Bones that this model lacks are skipped, so one clip can serve models with different
        // skeletons.
        if (bone < 0) continue;
        const float shifted = time + track.Phase;
        // Wraps a shifted time back into the clip: .7 with a phase of .5 becomes 1.2 and reads .2.
        // Exactly 1 is not wrapped, so the end of a clip reads its last key.
        const Vector3 value = Vector3::Scale(ToVector(track.Keys.At(shifted > 1 ? shifted - 1 : shifted)), track.Sign);
        Vector3& property = pose[bone].*track.Property;
        if (!Additive) {
            property = value;
        } else {
            // Sizes combine by multiplying, which makes 1 the neutral size; moves and turns are
            // added, with 0 as neutral.
            property = track.Property == &BonePose::Size ? Vector3::Scale(property, value) : property + value;
        }
    }
}

BoundClip::BoundClip(Ref<const AnimationClip> animation, Transform& root) : clip(std::move(animation)) {
    for (const auto& track : clip->ObjectTracks) {
        Ref<Transform> target = track.Path.empty() ? Ref(&root) : root.Find(track.Path);
        // The exact path is tried first, and then the track's path is looked for among all
        // descendants of the root.
        if (!target) target = root.FindDescendant(track.Path);
        // A writer is stored for every track, empty or not, because Sample pairs writers with
        // ObjectTracks by index. The clip's object tracks must therefore keep their number and
        // order while it is bound.
        writers.push_back(target ? MakeWriter(target, track.Property) : nullptr);
        if (writers.back()) continue;
        Diagnostics::Warning("The clip " + clip->Name + " finds no /" + track.Path + "." + track.Property + " under " +
                             root.GetPath() + ".");
    }
}

void BoundClip::Sample(float time, float weight) const {
    for (size_t i = 0; i < writers.size(); ++i) {
        if (writers[i]) writers[i](clip->ObjectTracks[i].Keys.At(time), weight);
    }
}

}  // namespace Quorvel
