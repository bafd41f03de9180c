/*
 * Drives the main screen's chapter view: which mode, chapter and stage are selected, and how the
 * view moves between them. A selection is applied in the order mode, chapter, stage, because the
 * mode decides the progression, the progression the chapter, and the chapter the valid stages. The
 * profile's unlocked numbers count from 1, while the selected indices count from 0. Overlapping
 * moves share a counter in the synchronization state, which SlideOut raises and SlideIn lowers, so
 * that they do not animate at once. Since the view may close during any wait, the coroutines hold
 * a reference to themselves and check again afterwards. ModeComponent is a smaller piece that
 * handles just the mode button and background colour.
 */
#include "screens/main/ChapterProgressVisualization.h"
#include "runtime/TypeInfo.h"

#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Graphic.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"
#include "screens/main/ChapterHeader.h"
#include "screens/main/MainEvents.h"
#include "screens/main/MainViewAnimators.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

// Compares an index from 0 with an unlocked count, so "less than" is right for the stage. With
// chapter 3 and stage 2 unlocked, all of chapter 2 can start, indices 0 and 1 of chapter 3 can,
// index 2 cannot, and nothing of chapter 4 can. A testing chapter is open regardless of progress.
bool ChapterProgressRules::CanStartStage(const IChapterDefinition& chapter, int32_t stageIndex, int32_t chapterUnlocked,
                                         int32_t stageUnlocked) {
    if (chapter.TestingChapter) return true;
    if (chapter.ChapterOrder < chapterUnlocked) return true;
    return chapter.ChapterOrder == chapterUnlocked && stageIndex < stageUnlocked;
}

int32_t ChapterProgressRules::StageCount(const Ref<IChapterDefinition>& chapter) {
    return chapter ? static_cast<int32_t>(chapter->StageDefinitions.size()) : 0;
}

void ChapterHeaderProgressVisualization::Describe(TypeBuilder<ChapterHeaderProgressVisualization> type) {
    type.Base<Behaviour>().Fields(FIELD(moveAnimator), FIELD(colorAnimator), FIELD(ModeButton), FIELD(ModeImage),
                                  FIELD(BaseModeAddressable), FIELD(BaseModeText), FIELD(HellModeAddressable),
                                  FIELD(HellModeText), FIELD(HeaderStageSelectionButton), FIELD(ChapterHeader),
                                  FIELD(LevelImage), FIELD(GrayScaleMaterial), FIELD(ImageStageSelectionButton),
                                  FIELD(ChapterName));
}

// Has to run before Refresh and the moves, which use the event builder and the state without a
// null check. Animators that are already assigned are kept.
void ChapterHeaderProgressVisualization::Setup(Ref<EventBuilder> events, Ref<MainScreenSynchronizationState> state) {
    playerProfileManager = CommonLocator::TryGet<IPlayerProfileManager>();
    featureUnlockManager = CommonLocator::TryGet<IFeatureUnlockManager>();
    eventBuilder = std::move(events);
    syncState = std::move(state);
    // The animators belong to the whole view, above this component.
    if (!moveAnimator) moveAnimator = FindInParents<MainViewMoveAnimator>();
    if (!colorAnimator) colorAnimator = FindInParents<BackgroundColorAnimator>();
}

int32_t ChapterHeaderProgressVisualization::ChapterCount() const {
    return ChapterProgression ? static_cast<int32_t>(ChapterProgression->Chapters.size()) : 0;
}

// Throws for a negative index, an index past the end and any index when no progression is loaded,
// so callers clamp or check first.
Ref<IChapterDefinition> ChapterHeaderProgressVisualization::ChapterAt(int32_t index) const {
    if (index < 0 || index >= ChapterCount()) {
        throw ArgumentOutOfRangeException("index", Format("The progression has no chapter {0}.", index));
    }
    return ChapterProgression->Chapters[index].Get();
}

void ChapterHeaderProgressVisualization::UpdateChapterProgression() {
    if (!IsViewOpen()) return;
    // When the mode has no progression the previous one stays in place.
    if (const auto progression = IPlayerProfileManagerExtensions::GetChapterProgression(mode)) {
        ChapterProgression = progression;
    }
}

void ChapterHeaderProgressVisualization::ConfigureStageSelectionButtons() {
    // The mode is read when the button is pressed, not now, so the event carries the mode selected
    // at that moment.
    const auto openSelection = [this] { eventBuilder->FireEvent(OpenStageSelectionEvent(mode)); };
    if (ImageStageSelectionButton) ImageStageSelectionButton->AddEventTrigger(this, openSelection);
    if (HeaderStageSelectionButton) HeaderStageSelectionButton->AddEventTrigger(this, openSelection);
    if (!ChapterHeader) return;
    if (ChapterHeader->ForwardButton)
        ChapterHeader->ForwardButton->AddEventTrigger(this, [this] { ShiftStage(1).Forget(); });
    if (ChapterHeader->BackButton)
        ChapterHeader->BackButton->AddEventTrigger(this, [this] { ShiftStage(-1).Forget(); });
}

void ChapterHeaderProgressVisualization::ConfigureModeButton() {
    if (!ModeButton) return;
    UnlockableEnum hellMode;
    hellMode.Unlockable = Unlockable::HellMode;
    // Without an unlock manager the mode counts as locked and the button is hidden.
    const bool hellOpen = featureUnlockManager && featureUnlockManager->IsFeatureUnlocked(hellMode);
    ModeButton->GetSceneObject()->SetActive(hellOpen);
    ModeButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(ChangeModeEvent{}); });
    ModeButton->SetLabel(GetModeLabel(mode));
}

// The button names the mode it leads to, not the current one: in base it shows the hell text and
// in hell the base text. Other modes have no counterpart and get an empty label.
std::string ChapterHeaderProgressVisualization::GetModeLabel(ProgressMode forMode) const {
    if (forMode == ProgressMode::Base) return LocalizationExtensions::ToLocalized(HellModeText);
    if (forMode == ProgressMode::Hell) return LocalizationExtensions::ToLocalized(BaseModeText);
    return {};
}

Task<> ChapterHeaderProgressVisualization::Refresh() {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    UpdateChapterProgression();
    ConfigureStageSelectionButtons();
    ConfigureModeButton();
    // The entry animation is skipped when the view is already in place, so a repeated refresh does
    // not replay it.
    if (moveAnimator && !moveAnimator->InPlace()) co_await InitializeBackgroundAndChapterImage();
}

Task<> ChapterHeaderProgressVisualization::InitializeBackgroundAndChapterImage() {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    // The state is copied because Setup may replace syncState during the waits; the counter
    // lowered at the end must be the one that was raised.
    const auto state = syncState;
    if (moveAnimator) moveAnimator->KillProcess();
    co_await EnableInteraction(false);
    co_await ScaledDelaySeconds(0.05f);
    // Stops the animator again, as another move may have started it during the delay.
    if (moveAnimator) moveAnimator->KillProcess();
    if (colorAnimator) colorAnimator->Fade(mode == ProgressMode::Base);
    // Raises the counter even when no animation follows, which the unconditional decrement at the
    // end balances. Only the process that takes it from 0 to 1 animates.
    if (++state->movingProcesses == 1 && moveAnimator) {
        state->isShifting = true;
        co_await moveAnimator->GoFromTop();
        state->isShifting = false;
    }
    co_await EnableInteraction(true);
    --state->movingProcesses;
}

// Raises the counter and leaves it raised: a matching SlideIn must follow, or later moves on the
// same state will not animate. A positive direction leaves to the left, a negative one to the
// right, and 0, used for a mode change, to the top.
Task<> ChapterHeaderProgressVisualization::SlideOut(int32_t direction) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    const auto state = syncState;
    if (moveAnimator) moveAnimator->KillProcess();
    if (++state->movingProcesses != 1 || !moveAnimator) co_return;
    state->isShifting = true;
    if (direction == 0) {
        co_await moveAnimator->GoToTop();
    } else if (direction > 0) {
        co_await moveAnimator->GoToLeft();
    } else {
        co_await moveAnimator->GoToRight();
    }
    state->isShifting = false;
}

// Second half of a move, entering from the side opposite to the exit. When two moves overlap, the
// first SlideIn sees a count of 2, lowers it to 1 and returns; the second sees 1, animates and
// brings it to 0. The view thus comes in once, with the last selection.
Task<> ChapterHeaderProgressVisualization::SlideIn(int32_t direction) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    const auto state = syncState;
    if (moveAnimator) moveAnimator->KillProcess();
    if (state->movingProcesses > 1 || !moveAnimator) {
        --state->movingProcesses;
        co_return;
    }
    state->isShifting = true;
    if (direction == 0) {
        co_await moveAnimator->GoFromTop();
    } else if (direction > 0) {
        co_await moveAnimator->GoFromRight();
    } else {
        co_await moveAnimator->GoFromLeft();
    }
    state->isShifting = false;
    --state->movingProcesses;
}

Task<> ChapterHeaderProgressVisualization::SetMode(ProgressMode progressMode) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    mode = progressMode;
    // As with the label, the picture shows the mode that the button switches to.
    if (ModeImage) co_await ModeImage->SetImage(mode != ProgressMode::Base ? BaseModeAddressable : HellModeAddressable);
    if (ModeButton) ModeButton->SetLabel(GetModeLabel(mode));
    if (colorAnimator) colorAnimator->Switch(mode == ProgressMode::Base);
    // Loads the new mode's progression, which a following SetChapter relies on for its range.
    UpdateChapterProgression();
}

// Too high an index is brought down to the last chapter, while a negative one, or an empty
// progression, makes ChapterAt throw.
Task<> ChapterHeaderProgressVisualization::SetChapter(int32_t requestedChapter) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    if (!IsViewOpen()) co_return;
    if (requestedChapter >= ChapterCount()) requestedChapter = ChapterCount() - 1;
    selectedChapter = ChapterAt(requestedChapter);
    selectedChapterIndex = requestedChapter;

    const int32_t unlocked = playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) : 1;
    const int32_t stages = ChapterProgressRules::StageCount(selectedChapter);
    // Converts progress into the header's level. With chapter 3 unlocked and 5 stages in each,
    // index 0 gets 6, so that all tickets are done, index 2 gets the unlocked stage, and index 3
    // keeps 0, so that none is reached.
    int32_t level = 0;
    if (requestedChapter < unlocked - 1) level = stages + 1;
    if (requestedChapter == unlocked - 1) level = playerProfileManager ? playerProfileManager->StageUnlocked(mode) : 1;

    if (!IsViewOpen()) co_return;
    if (ChapterName) SetLocalized(ChapterName, LocalizationExtensions::ToLocalized(selectedChapter->DisplayName));
    // The header starts with the first stage's name, which SetStage replaces with the selected
    // stage's label.
    std::string firstStageName;
    if (stages > 0) {
        if (const auto first = selectedChapter->StageDefinitions.front().Get()) firstStageName = first->DisplayName;
    }
    std::vector<Task<>> loads;
    if (LevelImage) {
        // Hidden until all loads have finished, so that the previous chapter's picture does not
        // show under the new name.
        LevelImage->GetSceneObject()->SetActive(false);
        loads.push_back(LevelImage->SetImage(selectedChapter->StageImage.Asset2DKey));
    }
    if (ChapterHeader)
        loads.push_back(
            ChapterHeader->SetupChapter(stages, level, LocalizationExtensions::ToLocalized(firstStageName)));
    // The picture and the tickets load side by side, and the wait ends when both are done.
    co_await WhenAll(std::move(loads));
    if (LevelImage) LevelImage->GetSceneObject()->SetActive(true);
}

// Needs a chapter chosen by SetChapter and does nothing without one. It records the stage, tells
// the listener, updates the buttons and finally enlarges the ticket.
Task<> ChapterHeaderProgressVisualization::SetStage(int32_t requestedStage) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    if (!IsViewOpen() || !selectedChapter) co_return;
    const int32_t chapterUnlocked = playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) : 1;
    const int32_t stageUnlocked = playerProfileManager ? playerProfileManager->StageUnlocked(mode) : 1;
    const bool unlocked =
        ChapterProgressRules::CanStartStage(*selectedChapter, requestedStage, chapterUnlocked, stageUnlocked);
    // A locked stage shows its chapter's picture in grey.
    if (LevelImage) {
        // The original material is remembered once, before it can be replaced by the grey one, so
        // that it can be put back for an unlocked stage.
        if (!levelImageMaterial) levelImageMaterial = LevelImage->Material;
        LevelImage->Material = unlocked ? *levelImageMaterial : GrayScaleMaterial;
    }

    const int32_t stages = ChapterProgressRules::StageCount(selectedChapter);
    // For 5 stages a request of 7 becomes 4. A chapter without stages gives -1, which the listener
    // receives too and which ends the method before the header is asked for a ticket.
    const int32_t index = requestedStage >= stages ? stages - 1 : requestedStage;
    selectedStageIndex = index;
    if (OnStageChanged) OnStageChanged(mode, selectedChapterIndex, index, unlocked);
    // Comes after selectedStageIndex is set, because the arrows are enabled according to it.
    co_await EnableInteraction(true);

    if (!ChapterHeader || index < 0) co_return;
    // The stage's number in its chapter: its definition's StageOrder only sorts records.
    const std::string label =
        Format("{0} - {1}", index + 1, LocalizationExtensions::ToLocalized(selectedChapter->DisplayName));
    co_await ChapterHeader->HighLightStage(index, label);
}

Task<> ChapterHeaderProgressVisualization::SetChapterAndStage(int32_t requestedChapter, int32_t requestedStage) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    co_await SetChapter(requestedChapter);
    co_await SetStage(requestedStage);
}

Task<> ChapterHeaderProgressVisualization::SetModeChapterAndStage(ProgressMode progressMode, int32_t requestedChapter,
                                                                  int32_t requestedStage) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    co_await SetMode(progressMode);
    co_await SetChapter(requestedChapter);
    co_await SetStage(requestedStage);
}

// Disabling turns off both arrows and the mode button. Enabling works out each arrow from the
// current selection, so calling it again after a change of stage also corrects them.
Task<> ChapterHeaderProgressVisualization::EnableInteraction(bool enable) {
    if (!IsViewOpen()) return CompletedTask();
    const auto setEnabled = [](const Ref<UIButton>& button, bool on) {
        if (!button) return;
        if (on) {
            button->EnableAction();
        } else {
            button->DisableAction();
        }
    };
    const auto forward = ChapterHeader ? ChapterHeader->ForwardButton : nullptr;
    const auto back = ChapterHeader ? ChapterHeader->BackButton : nullptr;
    if (!enable) {
        setEnabled(forward, false);
        setEnabled(back, false);
        setEnabled(ModeButton, false);
        return CompletedTask();
    }
    const int32_t unlocked = playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) : 1;
    bool forwardOn = true;
    // Below the newest unlocked chapter there is always another to go to. In the newest one,
    // forward stops at the last stage: with 5 stages, index 3 leaves it on and index 4 turns it
    // off. Locked stages of that chapter can therefore still be viewed.
    if (selectedChapterIndex >= unlocked - 1) {
        forwardOn = selectedStageIndex + 1 != ChapterProgressRules::StageCount(ChapterAt(selectedChapterIndex));
    }
    setEnabled(forward, forwardOn);
    // Back is off at the first stage of the first chapter and on everywhere else.
    setEnabled(back, selectedStageIndex != 0 || selectedChapterIndex != 0);
    setEnabled(ModeButton, true);
    return CompletedTask();
}

// Moves the selection by one stage and crosses into the neighbouring chapter at either end. From
// index 4 of 5, a step forward lands on stage 0 of the next chapter; from index 0, a step back
// lands on the last stage of the previous one.
Task<> ChapterHeaderProgressVisualization::ShiftStage(int32_t shiftAmount) {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    if (!ChapterProgression) co_return;
    selectedStageIndex += shiftAmount;
    const int32_t stages = ChapterProgressRules::StageCount(ChapterAt(selectedChapterIndex));
    // Keeps the target as it was before any change of chapter; being outside the old chapter's
    // range, such as 5 or -1, is what later tells a crossing from a move within it.
    const int32_t index = selectedStageIndex;
    const int32_t unlocked = playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) : 1;
    if (index >= stages) {
        if (selectedChapterIndex >= unlocked - 1) {
            // At the edge of what can be visited the step is undone, so the selection still
            // matches what is on screen.
            selectedStageIndex -= shiftAmount;
            co_return;
        }
        selectedStageIndex = 0;
        ++selectedChapterIndex;
    }
    if (selectedStageIndex < 0) {
        if (selectedChapterIndex < 1) {
            selectedStageIndex -= shiftAmount;
            co_return;
        }
        --selectedChapterIndex;
        selectedStageIndex = ChapterProgressRules::StageCount(ChapterAt(selectedChapterIndex)) - 1;
    }
    // Within the chapter the picture stays the same, so the ticket and the buttons change without
    // a slide.
    if (index >= 0 && index < stages) {
        co_await SetStage(index);
        co_return;
    }
    if (!IsViewOpen()) co_return;
    // Remembered so that a new Setup during the slide can be noticed below.
    const auto state = syncState;
    co_await SlideOut(shiftAmount);
    co_await SetChapterAndStage(selectedChapterIndex, selectedStageIndex);
    co_await ScaledDelaySeconds(0.05f);
    // A closed view stops here; its count stays behind in its own state, which the next entry replaces.
    if (!IsViewOpen() || state != syncState) co_return;
    co_await SlideIn(shiftAmount);
}

// Goes to the other mode at the player's furthest chapter and stage there. The content is
// exchanged between SlideOut and SlideIn, while the old view is gone and the new one has not come
// in.
Task<> ChapterHeaderProgressVisualization::SwitchMode() {
    const Ref<ChapterHeaderProgressVisualization> self(this);
    co_await EnableInteraction(false);
    co_await SetMode(mode == ProgressMode::Base ? ProgressMode::Hell : ProgressMode::Base);
    // Read after SetMode, so it is the new mode's progress; unlocked chapter 3 becomes index 2.
    const int32_t chapter = playerProfileManager ? playerProfileManager->ChapterUnlocked(mode) - 1 : 0;
    const auto state = syncState;
    co_await SlideOut(0);
    UpdateChapterProgression();
    co_await SetChapter(chapter);
    if (!IsViewOpen()) co_return;
    co_await SetStage(playerProfileManager ? playerProfileManager->StageUnlocked(mode) - 1 : 0);
    // SetStage has just enabled the buttons, so they are turned off again until the view has slid
    // in.
    co_await EnableInteraction(false);
    co_await ScaledDelaySeconds(0.05f);
    // Stops if the view was closed or set up anew, since SlideIn would otherwise lower the counter
    // of a different state.
    if (!IsViewOpen() || state != syncState) co_return;
    if (colorAnimator) colorAnimator->Fade(mode == ProgressMode::Base);
    co_await SlideIn(0);
    co_await EnableInteraction(true);
}

}  // namespace Tarnwick

namespace Tarnwick {

void ProgressModeSettings::ModeSettings::Describe(TypeBuilder<ModeSettings> type) {
    type.Fields(FIELD(ModeAddressable), FIELD(ModeText));
}

void ProgressModeSettings::Describe(TypeBuilder<ProgressModeSettings> type) {
    type.Fields(FIELD(BaseMode), FIELD(HellMode));
}

void ModeComponent::Describe(TypeBuilder<ModeComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(ColorAnimator), FIELD(ModeButton), FIELD(ModeImage),
                                  FIELD(ProgressModeSettings));
}

// Sets up the button for the starting mode; it stays hidden if there is no unlock manager or hell
// mode is locked.
void ModeComponent::Initialize(Ref<EventBuilder> eventBuilder, ProgressMode mode) {
    if (ModeButton) {
        UnlockableEnum hellMode;
        hellMode.Unlockable = Unlockable::HellMode;
        const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
        ModeButton->GetSceneObject()->SetActive(unlocks && unlocks->IsFeatureUnlocked(hellMode));
        // The builder is captured by value, so the trigger keeps its own reference after this call
        // has returned.
        ModeButton->AddEventTrigger(this, [eventBuilder] {
            if (eventBuilder) eventBuilder->FireEvent(ChangeModeEvent{});
        });
        ModeButton->SetLabel(GetModeLabel(mode));
    }
    if (ColorAnimator) ColorAnimator->Fade(mode == ProgressMode::Base);
}

// Crossed on purpose of the switch: each mode gets the text of the mode that a press leads to, and
// other modes get none.
std::string ModeComponent::GetModeLabel(ProgressMode mode) const {
    if (mode == ProgressMode::Base) return LocalizationExtensions::ToLocalized(ProgressModeSettings.HellMode.ModeText);
    if (mode == ProgressMode::Hell) return LocalizationExtensions::ToLocalized(ProgressModeSettings.BaseMode.ModeText);
    return {};
}

// The label and the colour follow after the image has loaded, so the button does not name the new
// mode beside the old picture.
Task<> ModeComponent::UpdateModeButton(ProgressMode mode) {
    const Ref<ModeComponent> self(this);
    if (ModeImage) {
        co_await ModeImage->SetImage(mode != ProgressMode::Base ? ProgressModeSettings.BaseMode.ModeAddressable
                                                                : ProgressModeSettings.HellMode.ModeAddressable);
    }
    if (ModeButton) ModeButton->SetLabel(GetModeLabel(mode));
    if (ColorAnimator) ColorAnimator->Switch(mode == ProgressMode::Base);
}

void ModeComponent::EnableHellButtonInteraction(bool enable) {
    if (!ModeButton) return;
    if (enable) {
        ModeButton->EnableAction();
    } else {
        ModeButton->DisableAction();
    }
}

}  // namespace Tarnwick
