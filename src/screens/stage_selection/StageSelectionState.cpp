/*
 * Lists a progression's chapters as cards and turns a press into a switch to MainState. The
 * transition's BattleIndexParameters supply the mode, which selects the progression that the cards
 * are built from, so both are set before ConfigureSelectionButtons runs. The controller only fires
 * events; the state listens for them and does the switching. Cards run opposite to the
 * progression, so a card's position and a chapter's index are converted into each other by count -
 * 1 - x.
 */
#include "screens/stage_selection/StageSelectionState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/formatting/FormattingManager.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {

void StageSelectionView::Describe(TypeBuilder<StageSelectionView> type) {
    type.Base<AWindowView>().Fields(FIELD(levelContent), FIELD(returnButton));
}

Task<> StageSelectionViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto view = View();
    if (view->returnButton)
        view->returnButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(ReturnEvent{}); });
    const auto parameters = info->GetData<BattleIndexParameters>();
    if (!parameters) {
        Log::Error("Missing battle parameters.");
        co_return;
    }
    currentMode = parameters->ProgressMode;
    chapterProgression = IPlayerProfileManagerExtensions::GetChapterProgression(currentMode);
    co_await ConfigureSelectionButtons();
    const auto count = static_cast<int32_t>(view->levelContent->ActiveCards().size());
    // With 5 cards, BattleIndex 1 gives position 3. An index past the end, such as 7, would give
    // -3 and is clamped to 0, the top card; an empty list also gives 0.
    currentIndex = std::max(0, count - 1 - parameters->BattleIndex);
    view->levelContent->HighlightCard(currentIndex, true);
    view->levelContent->SetToActive();
    co_await view->Show();
    TransitionInFinished();
}

Task<> StageSelectionViewController::ConfigureSelectionButtons() {
    // Keeps the controller alive while the cards load, as the code after the await still uses its
    // members.
    const Ref<StageSelectionViewController> self(this);
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    // Without a profile manager the limit is 1, so the list still opens with its first chapter
    // available.
    const int32_t unlocked = profile ? profile->ChapterUnlocked(currentMode) : 1;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    std::vector<LevelCardInfo> infos;
    if (chapterProgression) {
        const auto& chapters = chapterProgression->Chapters;
        // Walked from the back, so the last chapter gets position 0.
        for (auto entry = chapters.rbegin(); entry != chapters.rend(); ++entry) {
            const auto chapter = entry->Get();
            if (!chapter) continue;
            LevelCardInfo info;
            const std::string number = formatting ? formatting->FormatNumberOrdinal(chapter->ChapterOrder)
                                                  : std::to_string(chapter->ChapterOrder) + ". ";
            info.Name = number + LocalizationExtensions::ToLocalized(chapter->DisplayName);
            info.Record = "None";
            info.LevelImageName = chapter->StageImage.Asset2DKey;
            auto enemies = std::make_shared<std::vector<std::string>>();
            for (const auto& image : chapter->EnemyImages) enemies->push_back(image.Asset2DKey);
            info.EnemyImageNames = std::move(enemies);
            // A testing chapter ignores the player's progress. For the others the limit is
            // inclusive: with 3 unlocked, order 3 is open and order 4 is locked.
            info.Unlocked = chapter->TestingChapter || chapter->ChapterOrder <= unlocked;
            infos.push_back(std::move(info));
        }
    }
    const auto content = View()->levelContent;
    co_await content->LoadCards(std::move(infos));
    // Read after the load has finished, since the buttons wired below belong to the loaded cards.
    const auto& cards = content->ActiveCards();
    const auto count = static_cast<int32_t>(cards.size());
    for (int32_t position = 0; position < count; ++position) {
        // Undoes the reversed order: with 5 cards, position 0 sends index 4 and position 4 sends
        // index 0. The lambda copies the index, so each button keeps its own.
        const int32_t index = count - 1 - position;
        cards[position]->Button()->AddEventTrigger(this,
                                                   [this, index] { eventBuilder->FireEvent(SelectStageEvent(index)); });
    }
}

Task<> StageSelectionViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<StageSelectionViewController> self(this);
    if (HasView()) {
        const auto view = View();
        // The highlight is removed while the cards are still loaded, because currentIndex is a
        // position among them.
        view->levelContent->HighlightCard(currentIndex, false);
        co_await view->levelContent->UnLoadCards();
        co_await view->Hide();
    }
    co_await AWindowViewController::OnTransitionOut(info);
}

void StageSelectionState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ReturnEvent>(this, [this] { ShowDisplayable("MainState"); });
    events.AddListener<SelectStageEvent>(this, [this](const SelectStageEvent& event) {
        // The answer names the mode whose chapters the list shows: a hell chapter chosen here opens in hell mode.
        const auto parameters = Make<BattleIndexParameters>(event.StageIndex, viewController->CurrentMode());
        ShowDisplayable("MainState", Boxed(Ref<Object>(parameters)));
    });
}

void RegisterStageSelection() {
    RegisterTypes<LevelCard, LevelCardsContentWrapper>();
    DeclareScreen<StageSelectionState>();
}

}  // namespace Tarnwick
