// Keyed movement of a model's bones and of the properties of scene objects. Times run from 0 to 1 over the clip.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Curve.h"
#include "platform/render/Model.h"
#include "platform/scene/Transform.h"

namespace Quorvel {

class ContentNode;

/// One to four numbers that change together.
struct KeyedValue {
    using Numbers = std::array<float, 4>;

    /// Reads "[linear|step] 0 1 0, 0 2 0 @.8, ...". Keys without a time are spread evenly; a loop returns to its first
    /// key unless its last has a time.
    static KeyedValue Read(const ContentNode& node, bool loops);

    /// A single number stands for all four; other missing ones are 1.
    Numbers At(float time) const;

    std::vector<Curve> Channels;
    bool Steps = false;
};

class AnimationClip final : public Object {
public:
    static void Describe(TypeBuilder<AnimationClip> type);

    struct BoneTrack {
        NameHash Bone;
        Vector3 BonePose::* Property;
        KeyedValue Keys;
        /// Reflects the movement for a bone on the left.
        Vector3 Sign = Vector3::One;
        float Phase = 0;
    };

    struct ObjectTrack {
        std::string Path;
        /// "position", "rotation", "scale", "active", a field of the transform, or "Component.Field".
        std::string Property;
        KeyedValue Keys;
    };

    struct Cue {
        float Time = 0;
        std::string Message;
        std::string Argument;
    };

    Ref<AnimationClip> Copy() const { return Make<AnimationClip>(*this); }

    /// `name` is "Bone.move", "Bone.turn", "Bone.size" or "/Path.property".
    void ReadTrack(const ContentNode& name, const ContentNode& keys);
    void ApplyPose(const Model& model, float time, std::span<BonePose> pose) const;

    std::string Name;
    /// Seconds.
    float Length = 1;
    bool Loops = false;
    /// Its bone tracks add to the pose instead of replacing it.
    bool Additive = false;
    std::vector<BoneTrack> BoneTracks;
    std::vector<ObjectTrack> ObjectTracks;
    std::vector<Cue> Cues;
};

/// A clip's object tracks, tied to the objects under one root. A track that finds no target is warned of and skipped.
class BoundClip {
public:
    BoundClip(Ref<const AnimationClip> clip, Transform& root);

    /// A weight below 1 moves each property only that share of the way.
    void Sample(float time, float weight = 1) const;

private:
    using Writer = std::function<void(const KeyedValue::Numbers& value, float weight)>;

    Ref<const AnimationClip> clip;
    std::vector<Writer> writers;
};

}  // namespace Quorvel
