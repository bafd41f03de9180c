// The states that an Animator can be in, each with its clip, and what leads from one to another. An asset under
// content/animations.
#pragma once

#include "platform/animation/AnimationClip.h"

namespace Quorvel {

class AnimatorController final : public Asset {
public:
    static void Describe(TypeBuilder<AnimatorController> type);

    struct Condition {
        /// True for a set trigger, a true flag or a number above zero.
        NameHash Parameter;
        bool Negated = false;
    };

    struct Transition {
        int Target = 0;
        std::vector<Condition> Conditions;
        bool WaitsForEnd = false;
    };

    struct State {
        NameHash Name;
        Ref<AnimationClip> Clip;
        int Layer = 0;
        /// A parameter that multiplies its speed; unset, it counts as 1.
        NameHash SpeedParameter;
        /// The seconds over which bones move into it.
        float BlendIn = 0.1f;
        /// Starts anywhere in its loop, so that a crowd does not move as one.
        bool Staggered = false;
        std::vector<Transition> Exits;
    };

    /// Each layer is in one state. A higher layer overrides only what its clip has tracks for.
    struct Layer {
        int FirstState = -1;
        /// Taken from whatever state the layer is in.
        std::vector<Transition> Entries;
    };

    static constexpr int MaxLayers = 4;

    static Ref<AnimatorController> Read(const ContentNode& node);

    /// -1 when there is none.
    int FindState(NameHash name) const;
    std::vector<Ref<AnimationClip>> GetClips() const;

    std::vector<State> States;
    std::vector<Layer> Layers;

private:
    void ReadState(int index, const ContentNode& node);
    int StateOfLayer(const ContentNode& at, std::string_view name, int layer) const;
};

}  // namespace Quorvel
