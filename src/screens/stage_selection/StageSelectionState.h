// The list of a progression's chapters, newest on top, opened from the home screen's chapter header. A card returns
// to the home screen on its chapter, in the mode whose chapters the list shows; the return button goes back as it was.
#pragma once

#include "game/launch/EndGameParameters.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "screens/stage_selection/LevelCards.h"
#include "ui/extension/Window.h"

namespace Tarnwick {

struct SelectStageEvent : AbstractEvent {
    explicit SelectStageEvent(int32_t stageIndex = 0) : StageIndex(stageIndex) {}

    /// The chosen chapter's index in the progression.
    int32_t StageIndex = 0;
};

class StageSelectionView final : public AWindowView {
public:
    static void Describe(TypeBuilder<StageSelectionView> type);

    Ref<LevelCardsContentWrapper> levelContent;
    Ref<UIButton> returnButton;
};

class StageSelectionViewController final : public AWindowViewController<StageSelectionView> {
public:
    std::string OnGetViewKey() const override { return "StageSelectionView"; }
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

    /// One card for each chapter, the last chapter first.
    Task<> ConfigureSelectionButtons();
    ProgressMode CurrentMode() const { return currentMode; }
    int32_t CurrentIndex() const { return currentIndex; }

private:
    Ref<IChapterProgressionDefinition> chapterProgression;
    int32_t currentIndex = 0;
    ProgressMode currentMode = ProgressMode::Base;
};

class StageSelectionState final : public ExtendedDisplayable<StageSelectionViewController> {
public:
    const Ref<StageSelectionViewController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> /*info*/) override { return CompletedTask(); }
    Task<> OnTransitionOut(Ref<TransitionInfo> /*info*/) override { return CompletedTask(); }
    Task<> OnFocusLost(Ref<TransitionInfo> /*info*/) override { return CompletedTask(); }
};

void RegisterStageSelection();

}  // namespace Tarnwick
