// The windows that the home screen opens after a claimed joyride run: the victory window with the gold paid and an
// offer to double it for an advertisement, and the defeat window when nothing was paid. Both go back to the home
// screen with the run's end-of-game parameters.
#pragma once

#include "ui/extension/Window.h"

namespace Quorvel {
class Label;
}

namespace Tarnwick {

using namespace Quorvel;

class IJoyrideApi;
class UIAdButton;

struct CloseWindowEvent : AbstractEvent {};
struct DoubleRewardEvent : AbstractEvent {};

class JoyrideVictoryView final : public AWindowView {
public:
    static void Describe(TypeBuilder<JoyrideVictoryView> type);

    Ref<Label> GoldValue;
    Ref<UIButton> ClaimButton;
    Ref<UIAdButton> DoubleRewardButton;
};

class JoyrideVictoryViewController final : public AWindowViewController<JoyrideVictoryView> {
public:
    std::string OnGetViewKey() const override { return "JoyrideVictoryWindow"; }

    /// Shows the doubled total; the offer is spent.
    void AddDoubleReward(int32_t total);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class JoyrideVictoryWindow final : public ExtendedDisplayable<JoyrideVictoryViewController> {
public:
    JoyrideVictoryWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }

private:
    Task<> DoubleReward();
    void CloseWindow();

    Ref<IJoyrideApi> joyrideApi;
    int32_t goldReward = 0;
    /// A second tap on claim goes home no second time.
    bool closing = false;
};

class JoyrideDefeatView final : public AWindowView {
public:
    static void Describe(TypeBuilder<JoyrideDefeatView> type);

    Ref<UIButton> CloseButton;
};

class JoyrideDefeatViewController final : public AWindowViewController<JoyrideDefeatView> {
public:
    std::string OnGetViewKey() const override { return "JoyrideDefeatWindow"; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
};

class JoyrideDefeatWindow final : public ExtendedDisplayable<JoyrideDefeatViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;

private:
    void CloseWindow();

    bool closing = false;
};

void RegisterJoyrideResultWindows();

}  // namespace Tarnwick
