// The engine's toolbox of tutorial commands: show and hide the pointer, wait for a click on what it shows, wait, force
// the blocking layer, free every locked button, switch an anchored button on or off, play a narrative, and run a
// group of commands under a condition. Their fields can be written as content.
#pragma once

#include <optional>

#include "ui/tutorial/Logic.h"
#include "ui/tutorial/Narrative.h"
#include "ui/tutorial/PointerModule.h"

namespace Quorvel::Ftue {

class ShowPointerCommand : public ACommand {
public:
    static void Describe(TypeBuilder<ShowPointerCommand> type);

    ShowPointerCommand() = default;
    ShowPointerCommand(bool blockOtherButtons, std::optional<std::string> pointerCustomData,
                       Ref<PointerSettings> settings, std::vector<std::string> pointerIds);

    std::string GetDetail() const override;

    /// As the game's scripts always want it.
    bool BlockOtherButtons = true;
    std::optional<std::string> PointerCustomData;
    /// None stands for the defaults.
    Ref<PointerSettings> Settings;
    std::vector<std::string> PointerIds;

protected:
    Task<> OnRun() override;
};

class HidePointerCommand : public ACommand {
public:
    static void Describe(TypeBuilder<HidePointerCommand> type);

    HidePointerCommand() = default;
    explicit HidePointerCommand(std::vector<std::string> pointerIds) : PointerIds(std::move(pointerIds)) {}

    std::string GetDetail() const override;

    std::vector<std::string> PointerIds;

protected:
    Task<> OnRun() override;
};

/// Forces the blocking layer on or off. Adding one to a block marks the block as holding the layer.
class SetBlockingLayerActive : public ACommand {
public:
    static void Describe(TypeBuilder<SetBlockingLayerActive> type);

    SetBlockingLayerActive() = default;
    explicit SetBlockingLayerActive(bool isActive) : IsActive(isActive) {}

    std::string GetDetail() const override { return std::string("IsActive: ") + (IsActive ? "True" : "False"); }

    bool IsActive = false;

protected:
    Task<> OnRun() override;
};

class UnblockAllCommand : public ACommand {
public:
    static void Describe(TypeBuilder<UnblockAllCommand> type);

    std::string GetDetail() const override { return {}; }

protected:
    Task<> OnRun() override;
};

/// Shows or hides the button of the anchor of an id: the one on screen, or every copy while none is; logs and goes on
/// when there is none, or several on screen.
class SetGameObjectActiveCommand : public ACommand {
public:
    static void Describe(TypeBuilder<SetGameObjectActiveCommand> type);

    SetGameObjectActiveCommand() = default;
    SetGameObjectActiveCommand(bool isActive, std::string anchorId)
        : IsActive(isActive), AnchorId(std::move(anchorId)) {}

    std::string GetDetail() const override;

    bool IsActive = false;
    std::string AnchorId;

protected:
    Task<> OnRun() override;
};

/// Waits for a click on the anchor's button, or for a ButtonClickChange of the same id, whichever comes first.
class WaitForButtonClickCommand : public ACommand {
public:
    static void Describe(TypeBuilder<WaitForButtonClickCommand> type);

    WaitForButtonClickCommand() = default;
    WaitForButtonClickCommand(std::string id, std::optional<std::string> optionalData)
        : Id(std::move(id)), OptionalData(std::move(optionalData)) {}

    std::string GetDetail() const override { return "PointerId: " + Id; }
    bool IsWaiting() const { return isWaiting; }

    std::string Id;
    std::optional<std::string> OptionalData;

protected:
    Task<> OnRun() override;

private:
    bool isWaiting = false;
};

/// Shows the pointer, waits for the click, and hides the pointer without waiting for that.
class ShowPointerAndWaitForClick : public ACommand {
public:
    static void Describe(TypeBuilder<ShowPointerAndWaitForClick> type);

    ShowPointerAndWaitForClick() = default;
    ShowPointerAndWaitForClick(bool blockOthers, Ref<PointerSettings> settings, std::string pointerId,
                               std::optional<std::string> pointerCustomData = {});

    std::string GetDetail() const override { return "PointerId: " + PointerId; }

    bool BlockOthers = true;
    Ref<PointerSettings> Settings;
    std::string PointerId;
    std::optional<std::string> PointerCustomData;

protected:
    Task<> OnRun() override;
};

/// Seconds of game time: it stretches when time runs slow.
class WaitSecondsCommand : public ACommand {
public:
    static void Describe(TypeBuilder<WaitSecondsCommand> type);

    WaitSecondsCommand() = default;
    explicit WaitSecondsCommand(float duration) : Duration(duration) {}

    std::string GetDetail() const override;

    float Duration = 0;

protected:
    Task<> OnRun() override;
};

/// The blocking layer forced on for the wait, then off.
class WaitWithBlockLayer : public ACommand {
public:
    static void Describe(TypeBuilder<WaitWithBlockLayer> type);

    WaitWithBlockLayer() = default;
    explicit WaitWithBlockLayer(float duration) : Duration(duration) {}

    std::string GetDetail() const override;

    float Duration = 0;

protected:
    Task<> OnRun() override;
};

class PlayNarrativeCommand : public ACommand {
public:
    static void Describe(TypeBuilder<PlayNarrativeCommand> type);

    PlayNarrativeCommand() = default;
    explicit PlayNarrativeCommand(Ftue::NarrativeSequence sequence) : NarrativeSequence(std::move(sequence)) {}
    explicit PlayNarrativeCommand(std::string narrativeId) : NarrativeId(std::move(narrativeId)) {}

    std::string GetDetail() const override { return "Playing narrative sequence"; }

    /// Played in place of the id when it is set.
    std::optional<Ftue::NarrativeSequence> NarrativeSequence;
    std::string NarrativeId;

protected:
    Task<> OnRun() override;
};

/// Runs its commands when the condition holds. They get no context from it: give them theirs with SetContext.
class ConditionalCommand : public ACommand {
public:
    using ConditionFunction = std::function<Task<bool>()>;

    explicit ConditionalCommand(std::string conditionName) : ConditionName(std::move(conditionName)) {}
    ConditionalCommand(std::string conditionName, ConditionFunction condition)
        : ConditionName(std::move(conditionName)), Condition(std::move(condition)) {}

    ConditionalCommand& AddCommand(Ref<ACommand> command);
    std::string GetDetail() const override;

    std::string ConditionName;
    /// Without one, the commands never run.
    ConditionFunction Condition;
    std::vector<Ref<ACommand>> CommandsUnderCondition;

protected:
    Task<> OnRun() override;
};

/// Authoring templates for a block editor.
struct WaitSecondsCommandTemplate : CommandTemplate {
    WaitSecondsCommandTemplate();
};
struct WaitWithBlockLayerCommandTemplate : CommandTemplate {
    WaitWithBlockLayerCommandTemplate();
};

}  // namespace Quorvel::Ftue
