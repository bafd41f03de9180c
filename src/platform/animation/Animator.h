// Runs a controller's states on its object. Each step it only moves clocks, follows transitions and sends events; the
// bones of models are posed when they are drawn, so it behaves the same with or without a window.
#pragma once

#include <map>

#include "platform/animation/AnimatorController.h"
#include "runtime/Event.h"

namespace Quorvel {

/// Disabled, it freezes. When its object is deactivated it starts over and drops its triggers and flags.
class Animator final : public Component, public IPoseSource {
public:
    static void Describe(TypeBuilder<Animator> type);

    struct StateInfo {
        NameHash Name;
        /// Whole passes plus the share of this one; it goes on rising after a clip that does not loop has ended.
        float NormalizedTime = 0;
        /// None without a controller.
        Ref<AnimationClip> Clip;

        bool IsName(NameHash name) const { return Name == name; }
    };

    /// The frame loop calls it before the late updates.
    static void UpdateAll();

    const Ref<AnimatorController>& GetController() const { return controller; }
    /// Starts over in the new controller; flags and numbers are kept.
    void SetController(const Ref<AnimatorController>& value);

    // A name that the controller does not use does nothing.

    /// Stays set until a transition uses it. Ignored while the object is inactive.
    void SetTrigger(NameHash name);
    void ResetTrigger(NameHash name);
    void SetBool(NameHash name, bool value) { Store({name, value ? 1.0f : 0.0f, ParameterKind::Flag}); }
    void SetFloat(NameHash name, float value) { Store({name, value, ParameterKind::Number}); }
    bool GetBool(NameHash name) const { return GetFloat(name) > 0; }
    float GetFloat(NameHash name, float fallback = 0) const;

    /// Jumps to a state on its own layer, also while disabled. An unknown state is ignored.
    void Play(NameHash state, float normalizedTime = 0);
    bool HasState(NameHash state) const { return controller && controller->FindState(state) >= 0; }
    /// A state counts as current from the moment that the blend into it begins.
    StateInfo GetCurrentState(int layer = 0) const;

    /// Back to the first states, with no parameter set.
    void Rebind();
    /// The same on the objects that its clips are bound to already, with nothing from the heap: for a pooled view shown
    /// again, which starts from its first look.
    void StartOver();
    /// What a step does, for any length of time.
    void Advance(float seconds);

    void ApplyPose(const Model& model, std::span<BonePose> pose) const override;
    bool OnMessage(std::string_view name, std::string_view argument) override;

    /// 0 pauses.
    float Speed = 1;
    /// Runs on while the game's time is stopped.
    bool Unscaled = false;
    /// Keeps its states through deactivation.
    bool KeepsState = false;
    /// Starts over each time that it is enabled.
    bool RestartsOnEnable = false;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    enum class ParameterKind : uint8_t { Number, Flag, Trigger };

    struct Parameter {
        NameHash Name;
        float Value;
        ParameterKind Kind;
    };

    struct Playhead {
        int State = -1;
        float Time = 0;
    };

    /// What a step reads of a layer. The state that a blend leaves, read only to pose a drawn figure, is kept apart.
    struct LayerRun {
        Playhead Current;
        float Blend = 1;
        /// The state has not been sampled yet.
        bool IsFresh = true;
        /// The transitions were last looked at with the changes counted so far, and with its time before or past
        /// the end of its clip: no transition was taken then, and none can be until one of the two changes.
        bool IsChecked = false;
        bool WasBeforeEnd = false;
        /// The current state's speed parameter as it was read at that count of changes, while `HasSpeed`: a step that
        /// follows no change need not look through the parameters for it.
        bool HasSpeed = false;
        uint32_t CheckedAtChange = 0;
        uint32_t SpeedAtChange = 0;
        float StateSpeed = 1;
    };

    void Store(Parameter parameter);
    void Restart();
    void Enter(int state, bool blends);
    bool TryTake(const AnimatorController::Transition& transition, const LayerRun& run);
    /// False when a callback that it ran destroyed the animator or took its controller.
    bool AdvanceLayer(int layer, float seconds);
    void SampleObjects(Playhead playhead);
    /// Whether the cue falls after `from` and at or before `to`, in passes of the clip.
    static bool IsDue(const AnimationClip::Cue& cue, bool loops, float from, float to);
    void SendCues(const AnimationClip& clip, float from, float to);
    float ClipTime(Playhead playhead) const;
    void StartWatching();
    void StopWatching();

    // What every step reads stands together, after the speed and ahead of the rest: 120 bytes after the component's
    // own fields, for an animator of three layers.
    Ref<AnimatorController> controller;
    /// Counts every change of the parameters, the controller and the layers' states: what a transition looks at.
    uint32_t changes = 0;
    std::array<LayerRun, AnimatorController::MaxLayers> layers;
    /// Each layer's state that its blend leaves, frozen where it was left while the blend lasts.
    std::array<Playhead, AnimatorController::MaxLayers> previous;
    int watchSlot = -1;
    static constexpr size_t ExpectedParameters = 16;
    std::vector<Parameter> parameters;
    /// By state. Shared, since sampling runs callbacks that may replace the controller.
    std::map<int, std::shared_ptr<BoundClip>> boundClips;

public:
    /// A clip's event and its argument. Each is also sent as a message to the object, or the nearest ancestor that
    /// knows it.
    Event<std::string, std::string> ClipEvent;
};

}  // namespace Quorvel
