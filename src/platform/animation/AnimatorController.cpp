/*
 * Builds a controller from a content node in two passes. The first makes the states and layers,
 * which fixes their indices; the second fills in clips and transitions, which can then name states
 * that stand further down. Transitions hold those indices, so the order of the states must not
 * change afterwards.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/assets/ContentNode.h"
#include "platform/render/model/Words.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

/// "Walking and not Stunned".
std::vector<AnimatorController::Condition> ReadConditions(Words& words) {
    std::vector<AnimatorController::Condition> conditions;
    do {
        // "Walking and not Stunned" gives Walking with false, then Stunned with true.
        const bool negated = words.Skip("not");
        conditions.push_back({words.Next(), negated});
    } while (words.Skip("and"));
    if (!words.AtEnd()) words.Fail("conditions are joined by 'and'");
    return conditions;
}

}  // namespace

void AnimatorController::Describe(TypeBuilder<AnimatorController> type) {
    type.Base<Asset>();
}

Ref<AnimatorController> AnimatorController::Read(const ContentNode& node) {
    const auto controller = Make<AnimatorController>();
    auto& states = controller->States;
    auto& layers = controller->Layers;
    for (const auto& [name, body] : node.Entries()) {
        const int64_t layer = body.Find("Layer") ? body["Layer"].AsInteger() : 0;
        // A state may join a layer that exists or open the next one: with layers 0 and 1 present,
        // 2 is accepted and 3 fails. This leaves no layer without a state, and the first state on
        // each is where it starts.
        if (layer < 0 || layer > std::ssize(layers) || layer >= MaxLayers) name.Fail("layers are numbered 0, 1, 2, 3");
        if (layer == std::ssize(layers)) layers.push_back({.FirstState = static_cast<int>(states.size())});
        states.push_back({.Name = name.Text(), .Clip = Make<AnimationClip>(), .Layer = static_cast<int>(layer)});
        states.back().Clip->Name = name.Text();
    }
    // Entry i describes state i. ReadState keeps a reference into the states, which holds because
    // none is added any more.
    for (int i = 0; i < std::ssize(states); ++i) controller->ReadState(i, node.Entries()[i].second);
    return controller;
}

void AnimatorController::ReadState(int index, const ContentNode& node) {
    State& state = States[index];
    AnimationClip& clip = *state.Clip;
    // Read ahead of the other fields, so that it is set before a track is read, wherever it stands
    // in the node.
    clip.Loops = node.Find("Loop") && node["Loop"].AsBool();
    for (const auto& [key, value] : node.Entries()) {
        const std::string& name = key.Text();
        if (name.find('.') != name.npos) {
            if (!value.IsNull()) clip.ReadTrack(key, value);
        } else if (name == "Length") {
            clip.Length = value.AsFloat();
            // Written as a negation so that NaN fails too; the Animator divides by the length.
            if (!(clip.Length > 0)) value.Fail("a length must be above zero");
        } else if (name == "Additive") {
            clip.Additive = value.AsBool();
        } else if (name == "Stagger") {
            state.Staggered = value.AsBool();
        } else if (name == "Blend") {
            state.BlendIn = value.AsFloat();
        } else if (name == "Speed") {
            state.SpeedParameter = value.Text();
        } else if (name == "On") {
            // The state lists its own ways in, but they are kept on the layer, with this state as
            // their target.
            ReadLines(value,
                      [&](Words& words) { Layers[state.Layer].Entries.push_back({index, ReadConditions(words)}); });
        } else if (name == "Go" || name == "Then") {
            ReadLines(value, [&](Words& words) {
                // "Run if Moving" under Go leaves as soon as Moving holds; under Then it also
                // waits for the clip's end. Without conditions, Go leaves at the first look. The
                // target must share the layer, because Animator::Enter changes the layer of the
                // state it is given.
                Transition exit{StateOfLayer(value, words.Next(), state.Layer), {}, name == "Then"};
                if (words.Skip("if")) exit.Conditions = ReadConditions(words);
                if (!words.AtEnd()) words.Fail("a way out is 'State if Condition'");
                state.Exits.push_back(std::move(exit));
            });
        } else if (name == "Events") {
            ReadLines(value, [&](Words& words) {
                // Braces evaluate from left to right, so the number is read before the message:
                // "0.5 Step Left" sends Step with Left halfway through the clip.
                clip.Cues.push_back({words.Number(), std::string(words.Next())});
                if (!words.AtEnd()) clip.Cues.back().Argument = words.Next();
            });
        } else if (name != "Loop" && name != "Layer") {
            key.Fail("unknown field '" + name + "'");
        }
    }
}

int AnimatorController::StateOfLayer(const ContentNode& at, std::string_view name, int layer) const {
    const int index = FindState(name);
    if (index < 0 || States[index].Layer != layer) at.Fail("this layer has no state '" + std::string(name) + "'");
    return index;
}

int AnimatorController::FindState(NameHash name) const {
    const auto found = std::ranges::find(States, name, &State::Name);
    return found == States.end() ? -1 : static_cast<int>(found - States.begin());
}

std::vector<Ref<AnimationClip>> AnimatorController::GetClips() const {
    std::vector<Ref<AnimationClip>> clips;
    for (const State& state : States) clips.push_back(state.Clip);
    return clips;
}

}  // namespace Quorvel
