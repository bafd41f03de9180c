/*
 * Runs the screens that end a battle: two kinds of victory and a defeat, with counters, reward
 * cards and the way on to the next screen. On opening, a view controller reads
 * GameResultParameters from the transition, fills the counters, starts the fade, loads the cards
 * and binds the buttons. A button tap does not act directly: the controller fires an event, and
 * the window that listens for it changes screen or asks the stage service to double the reward. A
 * doubled reward goes back to the controller, which merges it with the first one and counts the
 * figures up. The controllers keep the result and the card loader between calls, so the opening
 * step that sets them has to come before those that read them.
 */
#include "battle/windows/victory_defeat/ResultWindows.h"

#include "battle/screen/InBattleEvents.h"
#include "battle/windows/EndGameRewards.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/formatting/FormattingManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Sprite.h"
#include "platform/tween/Tweens.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

// Names handed to ShowDisplayable to choose the screen that follows; Leave picks among the first
// ones by progress mode, and the statistics button leads to the last.
constexpr const char* MainState = "MainState";
/// As many as a stage's end reward lists at most: its gems, gear, runes and other currencies.
constexpr size_t PreparedRewardCards = 8;
constexpr const char* LiveOpsEventState = "LiveOpsEventState";
constexpr const char* ElementalDungeonsState = "ElementalDungeonsState";
constexpr const char* BattleStatisticsState = "BattleStatisticsState";
// One key for both the question and the mark in RunFirstGameOverStep; if the two calls used
// different keys, the step would run again after it was done.
constexpr const char* GameOverTutorial = "GameOver";
constexpr int32_t FirstGameOverStepId = 2;
constexpr int32_t FirstGameOverTutorialVersion = 1;
// Shared by the gold and XP count-ups and by the wait that follows them, so that the doubled cards
// cannot come before the figures have finished.
constexpr float CountUpSeconds = 1.5f;

// With OpenTrigger, the two ways a heist safe can end its turn: shaken but shut, or opened.
constexpr NameHash ShakeTrigger("Shake");

/// The first tutorial battle is over: what a new player needs next comes in the background. The tutorial is the first
/// stage of the first chapter's road, numbered 1 there; a tutorial outside the road would be numbered 0.
void DownloadAfterFirstTutorialBattle(const GameOverEvent& event) {
    if (event.ChapterLevel == 1 && event.StageLevel <= 1)
        RemoteBundlesDownloader::DownloadRequiredAssetAfterFirstFTUELevelInBackground().Forget();
}
constexpr NameHash OpenTrigger("Open");

// Labels are optional in a view, so a missing one is passed over and callers need no check of
// their own.
void SetCounter(const Ref<Label>& label, int64_t value) {
    if (label) SetLocalized(label, ResultRewards::FormatCount(value));
}

// False when the button or the ad service is missing. The button is tested first because its own
// definition id is what the service is asked about.
bool AdAvailable(const Ref<UIAdButton>& button) {
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    return button && ads && ads->IsAdAvailable(button->AdActivityDefinitionId());
}

// Repacks the battle's figures as the event that the statistics button fires. The window that
// receives it passes a copy on to the statistics screen, so that screen needs nothing from the
// result window.
DamageDoneEvent StatisticsOf(const GameOverEvent& event) {
    DamageDoneEvent statistics;
    statistics.DamageDoneBySourceType = event.DamageDoneBySourceType;
    statistics.DamageReceived = event.DamageReceived;
    statistics.ParametersPlayerStats = event.PlayerStats;
    statistics.ParametersBattleTotalTime = event.BattleTotalTime;
    return statistics;
}

/// Marks the first game over done, and points at the way on.
bool RunFirstGameOverStep(const Ref<SceneObject>& hand) {
    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    // Victory and defeat share this one step, so whichever ends a player's first battle uses it
    // up. False means either that it was done before or that there is no onboarding service to
    // record it.
    if (!onboarding || onboarding->IsTutorialFinished(GameOverTutorial)) return false;
    onboarding->FinishTutorial(GameOverTutorial);
    if (hand) {
        // The animator and the object are switched on together here and off together in HideHand,
        // so a view that is shown again does not keep pointing.
        if (const auto animator = hand->GetComponent<Animator>()) animator->SetEnabled(true);
        hand->SetActive(true);
    }
    // Logged even when the view has no hand, since the step counts as done either way.
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogFtueStep(FirstGameOverStepId, "FirstGameOver", FirstGameOverTutorialVersion, false);
    return true;
}

// Undoes what RunFirstGameOverStep did to the hand. It is harmless when the hand was not shown, so
// the closing code calls it without asking.
void HideHand(const Ref<SceneObject>& hand) {
    if (!hand) return;
    if (const auto animator = hand->GetComponent<Animator>()) animator->SetEnabled(false);
    hand->SetActive(false);
}

/// The screen that a result leads to, with what the player won.
void Leave(const Ref<GameOverEvent>& event, const ConfirmEvent& confirm,
           const std::function<void(std::string, Boxed)>& show) {
    // Without an event the mode counts as Base, so the player still gets to the main screen.
    const ProgressMode mode = event ? event->Mode : ProgressMode::Base;
    if (mode == ProgressMode::LiveOpsDungeon) {
        // This screen is opened with empty data: the gold, XP and stage of the confirm event are
        // not passed on.
        show(LiveOpsEventState, {});
        return;
    }
    if (mode == ProgressMode::ElementalDungeon) {
        // The dungeons screen opens on the dungeon played, with what it paid.
        const auto opening = Make<OpenElementalDungeonsStateEvent>();
        opening->Dungeon = event ? event->ElementalDungeonModel : nullptr;
        // The arguments run gold, XP, stage, chapter, so the two -1 values stand where a road
        // battle would give its stage and chapter.
        opening->EndGameParameters = Make<EndGameParameters>(confirm.GoldAmount, confirm.XpAmount, -1, -1,
                                                             confirm.Victory, confirm.FirstVictory);
        show(ElementalDungeonsState, Boxed(Ref<Object>(opening)));
        return;
    }
    // The remaining modes go to the main screen with the stage and chapter as well, taken from the
    // confirm event and not from the game over event.
    show(MainState,
         Boxed(Ref<Object>(Make<EndGameParameters>(confirm.GoldAmount, confirm.XpAmount, confirm.Stage, confirm.Chapter,
                                                   confirm.Victory, confirm.FirstVictory))));
}

}  // namespace

// Shared reward arithmetic.

int32_t ResultRewards::GoldOf(const IGameReward& reward, int64_t goldCurrencyId) {
    // Adds up each transaction in the gold currency, as a reward may list it more than once: 500
    // and 196 give 696. The sum is held in 64 bits and clamped at the end, so a negative total
    // gives 0 and one too large stops at the int32 maximum.
    int64_t sum = 0;
    for (const auto& transaction : reward.Currencies) {
        if (transaction && transaction->DefinitionId() == goldCurrencyId) sum += transaction->Amount;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// Builds a new reward and leaves both inputs as they were, which AddDoubledRewards relies on when
// it reads the first reward again afterwards. Gear and runes are put end to end with repeats kept,
// while currencies are merged by definition id.
Ref<IGameReward> ResultRewards::CombineRewards(const IGameReward& first, const IGameReward& second) {
    const auto combined = Make<IGameReward>();
    combined->Xp = first.Xp + second.Xp;
    combined->Energy = first.Energy + second.Energy;
    combined->GearItems = first.GearItems;
    combined->GearItems.insert(combined->GearItems.end(), second.GearItems.begin(), second.GearItems.end());
    combined->Runes = first.Runes;
    combined->Runes.insert(combined->Runes.end(), second.Runes.begin(), second.Runes.end());
    for (const auto& transaction : first.Currencies) {
        // Cloned, because the loop below adds to the held amounts; sharing the transaction would
        // change the first reward's own figures. Nulls are dropped here, so the search below and
        // the callers can use the entries without a check.
        if (transaction) combined->Currencies.push_back(Clone(transaction));
    }
    for (const auto& transaction : second.Currencies) {
        if (!transaction) continue;
        // Looks through what has been gathered so far, including entries just added from the
        // second reward, so a currency listed twice there also ends up in one entry.
        const auto same = std::find_if(combined->Currencies.begin(), combined->Currencies.end(), [&](const auto& held) {
            return held->DefinitionId() == transaction->DefinitionId();
        });
        // 696 gold in each reward becomes a single entry of 1,392. The addition saturates, so a
        // huge amount stops at the limit and does not wrap round.
        if (same != combined->Currencies.end()) {
            (*same)->Amount = Numeric::SaturatingAdd((*same)->Amount, transaction->Amount);
        } else {
            combined->Currencies.push_back(Clone(transaction));
        }
    }
    return combined;
}

// Sets the order of the cards: gems, gear, runes, then other currencies. Gold gets no card, since
// it has its own counter. A reward of gold, one other currency, gems and a piece of gear therefore
// gives three cards: gems, gear, the other currency.
std::vector<RewardData> ResultRewards::ListOf(const IGameReward& reward, int64_t goldCurrencyId,
                                              int64_t gemCurrencyId) {
    std::vector<RewardData> entries;
    for (const auto& transaction : reward.Currencies) {
        if (transaction && transaction->DefinitionId() == gemCurrencyId) entries.push_back(RewardData(transaction));
    }
    for (const auto& gear : reward.GearItems) entries.push_back(RewardData(gear));
    for (const auto& rune : reward.Runes) entries.push_back(RewardData(rune));
    // A second pass over the same list, taking what the gem pass left out. Entries are not merged,
    // so a currency listed twice gives two cards.
    for (const auto& transaction : reward.Currencies) {
        if (!transaction) continue;
        const int64_t id = transaction->DefinitionId();
        if (id != gemCurrencyId && id != goldCurrencyId) entries.push_back(RewardData(transaction));
    }
    return entries;
}

// Falls back to plain digits when there is no formatting service, so a counter still shows its
// number.
std::string ResultRewards::FormatCount(int64_t value) {
    if (const auto formatting = CommonLocator::TryGet<IFormattingManager>())
        return formatting->FormatNumberLocalized(value).GetFinalString();
    return std::to_string(value);
}

// The views.

void AResultWindowView::Describe(TypeBuilder<AResultWindowView> type) {
    // The fields shared by the result views are described once here; the three views below build
    // on this through Base and add only their own.
    type.Base<AWindowView>().Fields(FIELD(KillCounter), FIELD(ConfirmButton), FIELD(DamageDone), FIELD(GoldCurrency),
                                    FIELD(GemCurrency), FIELD(GoldCounter), FIELD(XpCounter), FIELD(RewardItemPrefab),
                                    FIELD(RewardArea), FIELD(RewardScrollView), FIELD(PlaySound));
}

namespace {

/// The icons of the gear and runes that a result can grant, whose sprites are made on first use; loaded once, they are
/// kept under the same keys.
void LoadRewardIcons() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return;
    const auto load = [](const std::string& key) {
        // A definition without an icon has an empty key, which must not be asked for as an asset.
        if (!key.empty()) Assets::Load<Sprite>(key);
    };
    // Goes through the whole content and not through a reward, because Prepare is given none:
    // which items will be won is not known to it.
    for (const auto& gear : content->GetAll<IGearDefinition>()) load(gear->Icon.Asset2DKey);
    for (const auto& rune : content->GetAll<IRuneDefinition>()) load(rune->Icon.Asset2DKey);
}

}  // namespace

// Does the costly work ahead of the opening: icons are loaded and reward cards made while the
// window is not yet needed. Cards are made inactive, so nothing shows until a result fills them.
void AResultWindowView::Prepare(const Boxed&) {
    LoadRewardIcons();
    if (!RewardArea || !RewardItemPrefab) return;
    // Inactive cards have to be counted, as the prepared ones are inactive themselves; otherwise
    // each further call would add eight more. With 3 cards present, 5 are made; with 8 or more,
    // none.
    size_t cards = RewardArea->FindAllInChildren<RewardItemWidget>(Inactive::Include).size();
    for (; cards < PreparedRewardCards; ++cards) {
        const auto card = Instantiate(RewardItemPrefab, RewardArea);
        if (card) card->GetSceneObject()->SetActive(false);
    }
}

void VictoryWindowView::Describe(TypeBuilder<VictoryWindowView> type) {
    type.Base<AResultWindowView>().Fields(FIELD(CloseButton), FIELD(FtueHand), FIELD(AdButton), FIELD(LevelImage),
                                          FIELD(AdFreeButton));
}

// CloseButton is not among these fields, unlike in VictoryWindowView, which is why the shared
// controller asks with a requires expression before it touches one.
void VictoryHeistWindowView::Describe(TypeBuilder<VictoryHeistWindowView> type) {
    type.Base<AResultWindowView>().Fields(FIELD(Safes), FIELD(HideOnTransitionIn), FIELD(ShowOnTransitionIn),
                                          FIELD(SafeAnimationDelay), FIELD(AdButton), FIELD(AdFreeButton));
}

void DefeatWindowView::Describe(TypeBuilder<DefeatWindowView> type) {
    type.Base<AResultWindowView>().Fields(FIELD(FtueHand), FIELD(LevelImage));
}

// The victory controllers.

template <class TView>
void AVictoryViewController<TView>::Show(bool visible) {
    // Starts the fade and returns at once, without waiting for it to end; a controller that has no
    // view does nothing.
    if (!this->HasView()) return;
    const auto view = this->View();
    visible ? view->Show() : view->Hide();
}

template <class TView>
Task<> AVictoryViewController<TView>::OpenCommon(Ref<TransitionInfo> info) {
    // Sets the state that the later steps read: gameResult, gameOverEvent, the earned amounts and
    // the card loader. Both victory controllers await it before anything else, since FinishOpening
    // and the button handlers use these members without setting them.
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = this->View();
    // Switched on for each opening, because AddDoubledRewards hides the button and a view can be
    // shown again. VictoryViewController may still hide it afterwards in ControlFTUE; the heist
    // leaves it on.
    SetActive(view->AdButton, true);
    if (view->AdFreeButton) view->AdFreeButton->DisplayableSwitcher = this->DisplayableSwitcher;
    gameResult = info->GetData<GameResultParameters>();
    if (view->RewardScrollView) view->RewardScrollView->SetVerticalPosition(1);
    // The loader needs both the area and the prefab. Without them it stays empty, and LoadRewards
    // then returns without making cards while the rest of the window still opens.
    if (!gearRewardsLoader && view->RewardArea && view->RewardItemPrefab)
        gearRewardsLoader = UIContentLoader<RewardItemWidget>(view->RewardArea, view->RewardItemPrefab);
    gameOverEvent = gameResult ? gameResult->Data : Make<GameOverEvent>();
    // An empty reward stands in for a missing one, so the counters show 0 and the code below needs
    // no null check.
    const auto reward = gameResult && gameResult->Reward ? gameResult->Reward : Make<IGameReward>();
    // XP is 64 bits wide in the reward but 32 in the confirm event; clamping keeps an oversized
    // value from turning negative in the cast.
    xpEarned = static_cast<int32_t>(std::clamp<int64_t>(reward->Xp, 0, std::numeric_limits<int32_t>::max()));
    // Kept as a member, like xpEarned, because the confirm handler reads it at the moment of the
    // tap, long after this method has returned.
    goldEarned = 0;
    for (const auto& transaction : reward->Currencies) {
        if (transaction && transaction->DefinitionId() == view->GoldCurrency.DefinitionId) {
            goldEarned = transaction->Amount;
            break;
        }
    }
    SetCounter(view->GoldCounter, goldEarned);
    SetCounter(view->XpCounter, xpEarned);
    if (view->KillCounter) view->KillCounter->SetText(std::to_string(gameOverEvent->TotalKills));
}

template <class TView>
Task<> AVictoryViewController<TView>::FinishOpening() {
    const auto view = this->View();
    // The window fades in from nothing, and takes no tap until it has. Its reward cards are filled under the fade's
    // first step, in the next frame, which still hides them, so that the frame that opens the window does not fill
    // them as well.
    const Task<> showing = view->Show();
    co_await NextFrame();
    co_await LoadRewards(
        ResultRewards::ListOf(*(gameResult && gameResult->Reward ? gameResult->Reward : Make<IGameReward>()),
                              view->GoldCurrency.DefinitionId, view->GemCurrency.DefinitionId),
        false);
    BindButtons();
    if (view->AdButton) {
        // Disabled, not hidden, when no ad is ready: the offer stays in sight, and OnFocusGained
        // refreshes the button later.
        view->AdButton->SetState(AdAvailable(view->AdButton) ? ButtonState::Default : ButtonState::Disabled);
        view->AdButton->InitGameContext(ToString(gameOverEvent->ProgressContext));
    }
    // The fade has been running since before the cards were loaded. Waiting for it here puts the
    // sound, the background download and the end of the transition after the window is fully
    // visible.
    co_await showing;
    if (view->PlaySound) view->PlaySound->PerformTrigger();
    DownloadAfterFirstTutorialBattle(*gameOverEvent);
    this->TransitionInFinished();
}

template <class TView>
Task<> AVictoryViewController<TView>::LoadRewards(std::vector<RewardData> entries, bool noFade) {
    // Used for both fills: the opening passes false for noFade, and the doubled reward passes true
    // so that cards already on screen are replaced without fading in again.
    if (!gearRewardsLoader) co_return;
    co_await gearRewardsLoader->Load(entries,
                                     [noFade](Ref<RewardItemWidget> widget, const RewardData& entry) -> Task<> {
                                         if (!noFade) return widget->SetupFromRewardData(entry);
                                         // An entry built by ListOf or AddDoubledRewards comes
                                         // from one transaction, one gear item or one rune, so the
                                         // first of these that is set decides the setup. An entry
                                         // with none of them leaves its widget alone and counts as
                                         // finished.
                                         if (entry.transaction)
                                             return widget->SetupFromCurrency(entry.transaction, true);
                                         if (entry.gearItem) return widget->SetupFromGear(entry.gearItem, true);
                                         if (entry.runeReward)
                                             return widget->SetupFromRuneReward(*entry.runeReward, true);
                                         return CompletedTask();
                                     });
}

template <class TView>
void AVictoryViewController<TView>::BindButtons() {
    const auto view = this->View();
    // Shared by the confirm and close buttons, so both leave in the same way. It reads the members
    // when tapped, and the first true marks the result as a victory.
    const auto confirm = [this] {
        this->eventBuilder->FireEvent(ConfirmEvent(goldEarned, xpEarned, gameOverEvent->StageLevel,
                                                   gameOverEvent->ChapterLevel, true, gameOverEvent->FirstVictory));
    };
    view->ConfirmButton->AddEventTrigger(this, confirm);
    // Decided at compile time: for a view type without a CloseButton this block is left out, where
    // a plain if would fail to compile.
    if constexpr (requires { view->CloseButton; }) {
        if (view->CloseButton) view->CloseButton->AddEventTrigger(this, confirm);
    }
    if (view->DamageDone) {
        // The statistics are put together on the tap, and the window's DamageDone listener opens
        // the screen with them.
        view->DamageDone->AddEventTrigger(this,
                                          [this] { this->eventBuilder->FireEvent(StatisticsOf(*gameOverEvent)); });
    }
    if (view->AdButton) {
        // The ad button keeps this callback, and an ad can outlast the window. A weak reference
        // lets a controller that is gone be skipped, and keeps the button from holding it alive.
        // The event reaches the window's DoubleReward, whose answer comes back through
        // AddDoubledRewards.
        const Weak<AVictoryViewController> self(this);
        view->AdButton->AdWatched = [self](const Ref<IAdActivity>&) {
            if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(DoubleRewardForAdEvent{});
        };
    }
}

template <class TView>
Task<> AVictoryViewController<TView>::AddDoubledRewards(Ref<IGameReward> extra) {
    // Called when the server has answered, by which time the view may have gone; then there is
    // nothing to update.
    const auto view = this->EnsuredView();
    if (!view || !extra) co_return;
    // Hidden at once, before the count-up, so the offer cannot be taken a second time while the
    // figures are moving.
    SetActive(view->AdButton, false);
    // Where there is a close button, the way on is now the confirm button alone.
    if constexpr (requires { view->CloseButton; }) {
        SetActive(view->CloseButton, false);
        SetActive(view->ConfirmButton, true);
    }
    const auto reward = gameResult && gameResult->Reward ? gameResult->Reward : Make<IGameReward>();
    const int64_t goldId = view->GoldCurrency.DefinitionId;
    // Start and target both come from GoldOf, so they fit the int32 tween. With 696 gold and
    // another 696 paid, the counter runs from 696 to 1,392.
    const int32_t currentGold = ResultRewards::GoldOf(*reward, goldId);
    const auto combined = ResultRewards::CombineRewards(*reward, *extra);
    const int32_t targetGold = ResultRewards::GoldOf(*combined, goldId);
    const Ref<Label> gold = view->GoldCounter;
    const Ref<Label> xp = view->XpCounter;
    // The handlers capture the labels and not the controller, so a running tween does not depend
    // on the controller's lifetime.
    Tweens::Value<int32_t>(view, currentGold, targetGold, CountUpSeconds, [gold](int32_t value) {
        SetCounter(gold, value);
    }).Eased(Ease::InOutCubic);
    Tweens::Value<int64_t>(view, reward->Xp, combined->Xp, CountUpSeconds, [xp](int64_t value) {
        SetCounter(xp, value);
    }).Eased(Ease::InOutCubic);
    // The doubled cards come with the figures that the server paid: shown a second into the count-ups, they stood
    // beside a gold still creeping up its eased tail (1,289 of the 1,392 that 696 twice made, 1,391 in its last
    // frames).
    co_await ScaledDelaySeconds(CountUpSeconds);
    // The view can close during the wait of one and a half seconds, so it is checked again before
    // anything more is drawn.
    if (!this->EnsuredView()) co_return;
    // Written outright, so the counters end on the exact totals whatever value the last tween step
    // produced.
    SetCounter(gold, targetGold);
    SetCounter(xp, combined->Xp);

    // Gear and runes come from the first reward, currencies from the combined one. If both rewards
    // hold the same helmet and 20 gems, the list has one helmet card and one card of 40 gems, and
    // the loop further down bumps both labels.
    std::vector<RewardData> entries;
    for (const auto& gear : reward->GearItems) entries.push_back(RewardData(gear));
    for (const auto& rune : reward->Runes) entries.push_back(RewardData(rune));
    for (const auto& transaction : combined->Currencies) {
        // No null check is needed, because CombineRewards leaves nulls out. Gold is skipped as in
        // ListOf, since its counter has already moved.
        if (transaction->DefinitionId() != goldId) entries.push_back(RewardData(transaction));
    }
    co_await LoadRewards(entries, true);
    // Matched by the entry each widget now shows: a reused widget still holds the item or currency of an earlier one.
    const auto widgets = gearRewardsLoader ? gearRewardsLoader->Widgets() : std::vector<Ref<RewardItemWidget>>{};
    // Entries and widgets are paired by index, so the order of the list above must be the order in
    // which it was loaded. The second bound covers a missing loader, which gives no widgets.
    for (size_t i = 0; i < entries.size() && i < widgets.size(); ++i) {
        const RewardData& entry = entries[i];
        // Gear is matched by item id and currency by definition id. A currency that only the first
        // reward held keeps its card but is not bumped, as its amount did not change.
        const bool extraGear =
            entry.gearItem && std::any_of(extra->GearItems.begin(), extra->GearItems.end(),
                                          [&](const auto& item) { return item && item->Id == entry.gearItem->Id; });
        const bool extraCurrency =
            entry.transaction &&
            std::any_of(extra->Currencies.begin(), extra->Currencies.end(), [&](const auto& transaction) {
                return transaction && transaction->DefinitionId() == entry.transaction->DefinitionId();
            });
        if (extraGear || extraCurrency) widgets[i]->BumpLevelLabel();
    }
    if (view->AdButton) view->AdButton->SetState(ButtonState::Disabled);
}

template <class TView>
Task<> AVictoryViewController<TView>::OnFocusGained() {
    // Passed on from the window when it regains focus, for example after another screen was opened
    // over it. Ad availability may have changed meanwhile, so both ad buttons are refreshed.
    const auto view = this->EnsuredView();
    if (!view) co_return;
    if (view->AdFreeButton) view->AdFreeButton->Refresh();
    if (view->AdButton) view->AdButton->Refresh();
}

template <class TView>
Task<> AVictoryViewController<TView>::CloseCommon(Ref<TransitionInfo> info) {
    // Does only the step common to both victories; dropping the cards and hiding the view is left
    // to each controller's own OnTransitionOut.
    co_await WindowControllerBase::OnTransitionOut(info);
}

Task<> VictoryViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await OpenCommon(info);
    const auto view = View();
    if (view->LevelImage) {
        const auto key = SharedEndGame::GetLevelAssetIcon(*gameOverEvent);
        // A battle without a level icon hides the picture's whole object, so no empty frame or
        // earlier image is left.
        if (key.Asset2DKey.empty()) {
            view->LevelImage->GetSceneObject()->SetActive(false);
        } else {
            view->LevelImage->SetImage(key.Asset2DKey);
        }
    }
    // Wider than its name: any mode except Hell and LiveOpsDungeon counts, so an ElementalDungeon
    // victory can offer doubling too.
    const bool baseMode =
        gameOverEvent->Mode != ProgressMode::Hell && gameOverEvent->Mode != ProgressMode::LiveOpsDungeon;
    // Comes before FinishOpening, which starts the fade, so the choice of buttons is settled
    // before the window becomes visible.
    co_await ControlFTUE(baseMode);
    co_await FinishOpening();
}

Task<> VictoryViewController::ControlFTUE(bool baseMode) {
    const auto view = View();
    RunFirstGameOverStep(view->FtueHand);
    // Starts from the layout with the confirm button; AddDoubledRewards sets the same one after a
    // doubling.
    SetButtonsLayoutWithCloseButton(false);
    // The same rule as every other feature: the road's progression unlock, unless a building opens it.
    const auto features = CommonLocator::TryGet<IFeatureUnlockManager>();
    // All three are needed: a fitting mode, the unlock service and the unlocked feature. Without
    // the service the offer is hidden, overriding the button that OpenCommon switched on.
    const bool doubling =
        baseMode && features && features->IsFeatureUnlocked(*Unlockables::Of(Unlockable::DoubleReward));
    SetActive(view->AdButton, doubling);
    co_return;
}

void VictoryViewController::SetButtonsLayoutWithCloseButton(bool closeButtonUsed) {
    const auto view = EnsuredView() ? EnsuredView() : (HasView() ? View() : nullptr);
    if (!view) return;
    // The two buttons are opposites, so exactly one way out is switched on if the view has both.
    SetActive(view->CloseButton, closeButtonUsed);
    SetActive(view->ConfirmButton, !closeButtonUsed);
}

Task<> VictoryViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await CloseCommon(info);
    // The base transition is awaited first, and the view may be gone by the time it ends.
    if (!HasView()) co_return;
    const auto view = View();
    HideHand(view->FtueHand);
    // The next showing starts from the cards that the next battle's loading makes.
    if (gearRewardsLoader) gearRewardsLoader->Clear();
    // OpenCommon makes a loader only when none is held, so this has to be emptied for the next
    // showing to get a new one.
    gearRewardsLoader.reset();
    co_await view->Hide();
}

Task<> VictoryHeistViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await OpenCommon(info);
    const auto view = View();
    for (const auto& safe : view->Safes) {
        if (!safe) continue;
        // Disabled first so the safe cannot start playing by itself; ShowSafes enables it again
        // when its turn comes.
        safe->SetEnabled(false);
        // A view kept from an earlier heist still shows its safes as they were left: each waits for its turn shut.
        safe->StartOver();
        // Advancing by no time applies the reset before the object is switched off on the next
        // line.
        safe->Advance(0);
        safe->GetSceneObject()->SetActive(false);
    }
    // Not awaited, so the safes play out one after another while the window fades in and its cards
    // load. The buttons therefore work before the last safe has had its turn.
    ShowSafes(gameOverEvent->SafesToOpen, gameOverEvent->SafesOpened);
    co_await FinishOpening();
}

// Shows as many safes as the heist had and plays them in order. With five safes in the view,
// safesAmount 3 and openedAmount 2, the first three are shown; the first two of them open and the
// third shakes.
Task<> VictoryHeistViewController::ShowSafes(int32_t safesAmount, int32_t openedAmount) {
    const auto view = View();
    for (const auto& object : view->HideOnTransitionIn) SetActive(object, false);
    for (const auto& object : view->ShowOnTransitionIn) SetActive(object, true);
    // A copy that the coroutine keeps across its waits, so both loops see the same safes in the
    // same order.
    const auto safes = view->Safes;
    for (size_t i = 0; i < safes.size(); ++i) {
        // Safes are counted from 1 here and from 0 in the list: index 2 is the third safe and
        // shows when safesAmount is 3 or more.
        if (safes[i]) safes[i]->GetSceneObject()->SetActive(int32_t(i) + 1 <= safesAmount);
    }
    for (size_t i = 0; i < safes.size(); ++i) {
        if (!safes[i]) continue;
        safes[i]->SetEnabled(true);
        // The delay comes before the trigger, so even the first safe stands shut for a moment. It
        // applies to safes beyond safesAmount as well, which only lengthens the run after the
        // visible ones.
        co_await ScaledDelayMs(view->SafeAnimationDelay);
        safes[i]->SetTrigger(int32_t(i) + 1 <= openedAmount ? OpenTrigger : ShakeTrigger);
    }
}

Task<> VictoryHeistViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await CloseCommon(info);
    // Cards and loader are dropped whether or not the view still exists; only the fade out needs
    // it.
    if (gearRewardsLoader) gearRewardsLoader->Clear();
    gearRewardsLoader.reset();
    if (HasView()) co_await View()->Hide();
}

// The template's methods are defined in this source file, so code elsewhere can link only to the
// versions instantiated here. A further victory view type needs its own line.
template class AVictoryViewController<VictoryWindowView>;
template class AVictoryViewController<VictoryHeistWindowView>;

// The defeat controller.

void DefeatViewController::Show(bool visible) {
    if (!HasView()) return;
    visible ? View()->Show() : View()->Hide();
}

void DefeatViewController::ControlFTUE() {
    // Uses the same tutorial key as the victory, so a player whose first battle was won does not
    // see the hand again after a defeat.
    RunFirstGameOverStep(View()->FtueHand);
}

Task<> DefeatViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    if (view->RewardScrollView) view->RewardScrollView->SetVerticalPosition(1);
    // Unlike the victories, OnTransitionOut here keeps the loader, so a later defeat reuses it
    // along with its cards.
    if (!gearRewardsLoader && view->RewardArea && view->RewardItemPrefab)
        gearRewardsLoader = UIContentLoader<RewardItemWidget>(view->RewardArea, view->RewardItemPrefab);
    const auto result = info->GetData<GameResultParameters>();
    // Both a missing result and a result without data give a fresh event, so the member is never
    // null from here on.
    gameOverEvent = result && result->Data ? result->Data : Make<GameOverEvent>();
    // Started at the beginning, where a victory waits until its fade has ended.
    DownloadAfterFirstTutorialBattle(*gameOverEvent);
    const auto reward = result && result->Reward ? result->Reward : Make<IGameReward>();
    if (view->LevelImage) {
        view->LevelImage->GetSceneObject()->SetActive(false);
        const auto key = SharedEndGame::GetLevelAssetIcon(*gameOverEvent);
        if (!key.Asset2DKey.empty()) {
            view->LevelImage->Clear();
            view->LevelImage->SetImage(key.Asset2DKey);
        }
    }
    const int32_t xp = static_cast<int32_t>(std::clamp<int64_t>(reward->Xp, 0, std::numeric_limits<int32_t>::max()));
    int32_t gold = 0;
    for (const auto& transaction : reward->Currencies) {
        if (transaction && transaction->DefinitionId() == view->GoldCurrency.DefinitionId) {
            gold = transaction->Amount;
            break;
        }
    }
    SetCounter(view->GoldCounter, gold);
    SetCounter(view->XpCounter, xp);
    if (view->KillCounter) view->KillCounter->SetText(std::to_string(gameOverEvent->TotalKills));
    // Before Show, so the hand is already in place when the window starts to appear.
    ControlFTUE();
    // As the victory's: the cards are filled under the fade's first step, which still hides them.
    const Task<> showing = view->Show();
    co_await NextFrame();
    if (gearRewardsLoader) {
        const auto entries =
            ResultRewards::ListOf(*reward, view->GoldCurrency.DefinitionId, view->GemCurrency.DefinitionId);
        co_await gearRewardsLoader->Load(entries, [](Ref<RewardItemWidget> widget, const RewardData& entry) {
            return widget->SetupFromRewardData(entry);
        });
    }
    // The handlers hold this showing's event themselves, so a tap reports this battle even if the
    // member is set anew.
    const auto event = gameOverEvent;
    // Gold and XP are captured by value, and the two false values say that this is no victory and
    // so no first victory either.
    view->ConfirmButton->AddEventTrigger(this, [this, gold, xp, event] {
        eventBuilder->FireEvent(ConfirmEvent(gold, xp, event->StageLevel, event->ChapterLevel, false, false));
    });
    if (view->DamageDone)
        view->DamageDone->AddEventTrigger(this, [this, event] { eventBuilder->FireEvent(StatisticsOf(*event)); });
    // The buttons are bound before this wait, so only the sound is held back until the window is
    // fully visible.
    co_await showing;
    if (view->PlaySound) view->PlaySound->PerformTrigger();
}

Task<> DefeatViewController::OnTransitionOut(Ref<TransitionInfo>) {
    if (!HasView()) co_return;
    const auto view = View();
    // Put away before the fade out, so the hand does not linger over a closing window.
    HideHand(view->FtueHand);
    co_await view->Hide();
}

// The windows.

VictoryWindow::VictoryWindow() {
    // The controller hands this on to the ad-free button in OpenCommon, so it has to be set before
    // the first opening. It is weak because the window already owns the controller, and a strong
    // reference back would keep both alive.
    viewController->DisplayableSwitcher = Weak<IDisplayableSwitcher>(this);
}

void VictoryWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    // The other end of what BindButtons fires: the controller reports the tap, and the window
    // carries it out.
    events.AddListener<ConfirmEvent>(this, &VictoryWindow::Confirm);
    events.AddListener<DoubleRewardForAdEvent>(this, &VictoryWindow::DoubleReward);
    events.AddListener<DamageDoneEvent>(this, &VictoryWindow::DamageDone);
}

Task<> VictoryWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    // The window keeps its own reference to the event, since Leave needs the mode and the dungeon,
    // which the confirm event does not carry.
    if (const auto result = info->GetData<GameResultParameters>()) gameOverEvent = result->Data;
    return CompletedTask();
}

Task<> VictoryWindow::OnFocusGained(Ref<TransitionInfo>) {
    co_await viewController->OnFocusGained();
}

void VictoryWindow::Confirm(const ConfirmEvent& event) {
    // The fade out is started but not awaited, so the next screen is asked for straight away.
    viewController->Show(false);
    Leave(gameOverEvent, event,
          [this](std::string name, Boxed data) { ShowDisplayable(std::move(name), std::move(data)); });
}

Task<> VictoryWindow::DoubleReward() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    if (!stages) co_return;
    const auto answer = co_await stages->DoubleRewards();
    // Without an answer, or with an error in it, the window stays as it was and the first reward
    // stands.
    if (!answer || answer->HasError()) co_return;
    // Not awaited: the request is finished here, and the controller runs the count-up by itself.
    viewController->AddDoubledRewards(answer->StageReward);
}

void VictoryWindow::DamageDone(const DamageDoneEvent& event) {
    // The event arrives by reference and may not outlive this call, so the screen gets a copy of
    // its own.
    ShowDisplayable(BattleStatisticsState, Boxed(Ref<Object>(Make<DamageDoneEvent>(event))));
}

VictoryHeistWindow::VictoryHeistWindow() {
    viewController->DisplayableSwitcher = Weak<IDisplayableSwitcher>(this);
}

void VictoryHeistWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ConfirmEvent>(this, &VictoryHeistWindow::Confirm);
    events.AddListener<DoubleRewardForAdEvent>(this, &VictoryHeistWindow::DoubleReward);
    events.AddListener<DamageDoneEvent>(this, &VictoryHeistWindow::DamageDone);
}

Task<> VictoryHeistWindow::OnFocusGained(Ref<TransitionInfo>) {
    co_await viewController->OnFocusGained();
}

void VictoryHeistWindow::Confirm(const ConfirmEvent& event) {
    viewController->Show(false);
    // Goes to the main screen whatever the mode, so unlike the other two windows this one keeps no
    // game over event and does not use Leave.
    ShowDisplayable(MainState,
                    Boxed(Ref<Object>(Make<EndGameParameters>(event.GoldAmount, event.XpAmount, event.Stage,
                                                              event.Chapter, event.Victory, event.FirstVictory))));
}

Task<> VictoryHeistWindow::DoubleReward() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    if (!stages) co_return;
    // The same exchange as in VictoryWindow: the server decides what the doubling pays, and the
    // controller shows only what came back.
    const auto answer = co_await stages->DoubleRewards();
    if (!answer || answer->HasError()) co_return;
    viewController->AddDoubledRewards(answer->StageReward);
}

void VictoryHeistWindow::DamageDone(const DamageDoneEvent& event) {
    ShowDisplayable(BattleStatisticsState, Boxed(Ref<Object>(Make<DamageDoneEvent>(event))));
}

void DefeatWindow::OnEventRegister(EventBuilder& events) {
    // No listener for a doubled reward, as the defeat view has no ad button to ask for one.
    events.AddListener<ConfirmEvent>(this, &DefeatWindow::Confirm);
    events.AddListener<DamageDoneEvent>(this, &DefeatWindow::DamageDone);
}

Task<> DefeatWindow::OnTransitionIn(Ref<TransitionInfo> info) {
    if (const auto result = info->GetData<GameResultParameters>()) gameOverEvent = result->Data;
    return CompletedTask();
}

void DefeatWindow::Confirm(const ConfirmEvent& event) {
    viewController->Show(false);
    // Shares the victory's routing, so a lost dungeon battle also returns to its own dungeon
    // screen; the confirm event's Victory is false here.
    Leave(gameOverEvent, event,
          [this](std::string name, Boxed data) { ShowDisplayable(std::move(name), std::move(data)); });
}

void DefeatWindow::DamageDone(const DamageDoneEvent& event) {
    ShowDisplayable(BattleStatisticsState, Boxed(Ref<Object>(Make<DamageDoneEvent>(event))));
}

void RegisterResultWindows() {
    // AResultWindowView has no window of its own but is registered too, because the other three
    // views name it as their base.
    RegisterTypes<AResultWindowView, VictoryWindowView, VictoryHeistWindowView, DefeatWindowView>();
    DeclareWindow<VictoryWindow>();
    DeclareWindow<VictoryHeistWindow>();
    DeclareWindow<DefeatWindow>();
}

}  // namespace Tarnwick
