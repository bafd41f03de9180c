/*
 * Runs the screen where a player picks an elemental dungeon, buys attempts and starts its stages.
 * The controller fills the view from the dungeon API's models and turns taps into events; the
 * state listens to these, calls the server and then has the controller redraw. What is shown hangs
 * on currentTab and currentDungeonModel, which SetTab sets together before PopulateCurrentTab and
 * PopulateStages read them. Many steps wait, so the controller asks HasView again afterwards.
 * Services are fetched in the controller's OnTransitionIn and the state's OnEventRegister, which
 * must run before the methods that use them.
 */
#include "screens/elemental_dungeons/ElementalDungeonsState.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/formatting/FormattingManager.h"
#include "game/redirections/RedirectWindowEvents.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UIAdButton.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/stage/client/StageApi.h"
#include "platform/device/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "screens/elemental_dungeons/DungeonComponents.h"
#include "screens/stage_selection/LevelCards.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

namespace {

// The loops over the tabs use this list. An element added here also needs a case in TabOf, which
// otherwise returns null, and the loops then pass the tab over.
constexpr EntityElement TabOrder[] = {EntityElement::Demonic, EntityElement::Skeletal, EntityElement::Spectral};
// The length of each half of a tab switch: 0.1 s out and 0.1 s in, so the fades alone take 0.2 s.
constexpr float FadeSeconds = 0.1f;
// Said as on the home screen's road: a stage opens once the one before it is won.
constexpr const char* StageLockedTextId = "UI/States/Main/StageLocked";

/// Whether the wallet covers the price of the next attempt; one for an advertisement costs nothing from it.
bool CanPay(ICurrencyApi& wallet, const ElementalDungeonAttemptPurchase& price) {
    // A price without CurrencyCost passes without the wallet being asked. Otherwise the whole list
    // is checked, and an error in the result means that it is not covered.
    return !price.CurrencyCost || !wallet.HasEnoughCurrency(*price.CurrencyCost)->HasError();
}

}  // namespace

void ElementalDungeonStyle::Describe(TypeBuilder<ElementalDungeonStyle> type) {
    type.Fields(FIELD(Element), FIELD(BackgroundColor), FIELD(TextColor), FIELD(BackgroundImage));
}

void UnlockDungeonDialog::Describe(TypeBuilder<UnlockDungeonDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(closeButton), FIELD(confirmPurchaseButton), FIELD(unlockText));
}

void UnlockDungeonDialog::Hide() {
    if (const auto dialogs = CommonLocator::TryGet<IDialogManager>()) dialogs->Hide();
}

// The local self keeps the dialog alive while the price is being set up. The button handlers hold
// it weakly instead, since a strong reference kept by the dialog's own buttons would stop it from
// ever being released. They hold the data by value, so the confirm action is still there at the
// tap.
Task<> UnlockDungeonDialog::OnShow(Ref<UnlockDungeonDialogData> data) {
    const Ref<UnlockDungeonDialog> self(this);
    const Weak<UnlockDungeonDialog> weak(this);
    if (closeButton) {
        closeButton->AddEventTrigger([weak] {
            if (const auto dialog = weak.Lock()) dialog->Hide();
        });
    }
    if (confirmPurchaseButton) {
        confirmPurchaseButton->AddEventTrigger([weak, data] {
            if (data->OnConfirmAction) data->OnConfirmAction();
            if (const auto dialog = weak.Lock()) dialog->Hide();
        });
        // Only the first entry of the cost is drawn on the button, while the check further down
        // covers the whole list. With an empty cost no price is set up at all.
        if (!data->UnlockCost.empty()) {
            const auto& cost = data->UnlockCost.front();
            co_await confirmPurchaseButton->SetupButton("", cost->DefinitionId(), cost->Amount);
        }
    }
    if (unlockText) SetLocalized(unlockText, data->HeaderText);
    if (confirmPurchaseButton) {
        const bool enough = !CommonLocator::Get<ICurrencyApi>()->HasEnoughCurrency(data->UnlockCost)->HasError();
        confirmPurchaseButton->SetState(enough ? UIButtonState::Default : UIButtonState::Disabled);
    }
}

void ElementalDungeonsView::Describe(TypeBuilder<ElementalDungeonsView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(ReturnButton), FIELD(TopBar), FIELD(DemonicTabButton), FIELD(SkeletalTabButton), FIELD(SpectralTabButton),
        FIELD(BuyTicketsGroup), FIELD(FullTicketsGroup), FIELD(DungeonBackground), FIELD(WatchAdForAttemptButton),
        FIELD(BuyAttemptButton), FIELD(AttemptCountBuy), FIELD(AttemptCountFull), FIELD(RemainingTime),
        FIELD(ThreeTicketsActive), FIELD(ThreeTicketsInactive), FIELD(DungeonIcon), FIELD(DungeonNameBackground),
        FIELD(DungeonName), FIELD(ElementalStyles), FIELD(DungeonContentCanvasGroup), FIELD(LevelContent));
}

// The controller.

Task<> ElementalDungeonsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    // The order matters. The models are reloaded before the tabs are set up from them, the tab is
    // filled before the transition layer fades and the view shows, and the collection effect comes
    // last, when the view is there to play it on.
    co_await WindowControllerBase::OnTransitionIn(info);
    if (!elementalDungeonsApi) elementalDungeonsApi = CommonLocator::Get<IElementalDungeonsApi>();
    if (!versionContent) versionContent = CommonLocator::Get<IVersionContent>();
    // Unlike the other three services, the clock may be missing; the device's UTC time is used in
    // its place.
    if (!time) time = CommonLocator::TryGet<ITime>();
    if (!currencyApi) currencyApi = CommonLocator::Get<ICurrencyApi>();
    const auto view = View();
    if (view->ReturnButton) FireOnTap(view->ReturnButton, ReturnEvent{});
    co_await elementalDungeonsApi->TryReload();
    // The view can go away during the reload, so it is asked for again before anything is drawn.
    // The same check follows the other long waits.
    if (!HasView()) co_return;
    if (view->LevelContent) view->LevelContent->SetToActive();

    // A dungeon battle's result brings the dungeon, or at least what it paid.
    const auto opening = info->GetData<OpenElementalDungeonsStateEvent>();
    const auto paid = opening ? opening->EndGameParameters : info->GetData<EndGameParameters>();
    // The tab is chosen in three steps: the dungeon of the battle just finished, else the tab that
    // the view remembers, else, in InitializeTabs, the first dungeon open today.
    std::optional<EntityElement> initial = view->LastOpenedTab;
    if (opening && opening->Dungeon && opening->Dungeon->ElementalDungeonDefinition)
        initial = opening->Dungeon->ElementalDungeonDefinition->Element;
    co_await InitializeTabs(initial);
    if (!HasView()) co_return;
    if (const auto layer = CommonLocator::TryGet<ITransitionLayer>()) co_await layer->FadeOut();
    co_await View()->Show();
    TransitionInFinished();
    if (paid) co_await TryPlayCurrencyFlyingEffect(paid);
}

Task<> ElementalDungeonsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    if (HasView()) {
        const auto view = View();
        if (view->ReturnButton) view->ReturnButton->AddEventTrigger([] {});
        for (const auto element : TabOrder) {
            const auto tab = TabOf(element);
            if (tab && tab->TabButton()) tab->TabButton()->AddEventTrigger([] {});
        }
        // The cards are unloaded while the view still exists. That can take time, so the view is
        // asked for again before it is hidden.
        if (view->LevelContent) co_await view->LevelContent->UnLoadCards();
        if (HasView()) co_await View()->Hide();
    }
    co_await WindowControllerBase::OnTransitionOut(info);
}

void ElementalDungeonsViewController::OnTimerTick() {
    ViewController::OnTimerTick();
    if (!HasView()) return;
    for (const auto element : TabOrder) {
        if (const auto tab = TabOf(element)) tab->Refresh();
    }
    const DateTime now = time ? time->DateTime() : DateTime::UtcNow();
    // The day changed with the screen open: today's dungeons and attempts come back before the countdown goes on.
    if (currentDungeonModel && nextResetTime != DateTime{} && now >= nextResetTime) {
        // nextResetTime stays in the past until the reload has filled the tab again, so several
        // ticks can arrive here. The flag lets only the first of them start a reload.
        if (!resetting) ReloadForNewDay().Forget();
        // Leaves before the countdown is set, which would otherwise be given a span of zero or
        // less.
        return;
    }
    if (View()->RemainingTime) View()->RemainingTime->SetTime(nextResetTime - now);
}

// Brings the new day in without leaving the screen: first the models, then the tabs, then the
// contents. Both branches lead to PopulateCurrentTab, which sets a new nextResetTime; if it kept
// the old one, the next tick would find the day changed again and reload once more.
Task<> ElementalDungeonsViewController::ReloadForNewDay() {
    const Ref<ElementalDungeonsViewController> self(this);
    resetting = true;
    co_await elementalDungeonsApi->TryReload();
    if (HasView()) {
        SetupTabs();
        // The dungeon shown closed at midnight: its stages no longer play, and the screen moves on to today's.
        const auto& progress = currentDungeonModel ? currentDungeonModel->ElementalDungeonProgress : nullptr;
        // Holds a value only if the dungeon shown is now closed and another is open. A dungeon
        // that is still open keeps the screen, and so does a closed one when nothing is open
        // today.
        const auto today = progress && !progress->IsUnlocked ? FirstOpenToday() : std::nullopt;
        if (today) {
            co_await SetTab(*today);
        } else {
            co_await PopulateCurrentTab();
        }
    }
    resetting = false;
}

void ElementalDungeonsViewController::SetupTabs() {
    for (const auto element : TabOrder) {
        if (const auto tab = TabOf(element))
            tab->Setup(FirstDungeonOf(element), elementalDungeonsApi->ElementalDungeonScheduleDefinition());
    }
}

Task<> ElementalDungeonsViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void ElementalDungeonsViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

Task<> ElementalDungeonsViewController::PopulateTopBar() {
    if (HasView() && View()->TopBar) co_await View()->TopBar->Populate();
}

// Searches in the API's own order, so of two dungeons with the same element the earlier one is
// used. Callers ask anew at each setup or tab change and so pick up reloaded models. The result
// may be null; SetTab stores it as it is, and PopulateCurrentTab then draws nothing.
Ref<ElementalDungeonModel> ElementalDungeonsViewController::FirstDungeonOf(EntityElement element) const {
    for (const auto& model : elementalDungeonsApi->ElementalDungeonModels()) {
        if (model && model->ElementalDungeonDefinition && model->ElementalDungeonDefinition->Element == element)
            return model;
    }
    return nullptr;
}

Ref<ElementalDungeonTabButton> ElementalDungeonsViewController::TabOf(EntityElement element) const {
    if (!HasView()) return nullptr;
    switch (element) {
        case EntityElement::Demonic: return View()->DemonicTabButton;
        case EntityElement::Skeletal: return View()->SkeletalTabButton;
        case EntityElement::Spectral: return View()->SpectralTabButton;
        default: return nullptr;
    }
}

// Goes by the order of the API's models, not by TabOrder: with several dungeons open, the first in
// TabOrder need not be the one chosen.
std::optional<EntityElement> ElementalDungeonsViewController::FirstOpenToday() const {
    for (const auto& model : elementalDungeonsApi->ElementalDungeonModels()) {
        if (model && model->ElementalDungeonProgress && model->ElementalDungeonProgress->IsUnlocked)
            return model->ElementalDungeonDefinition->Element;
    }
    return std::nullopt;
}

// Each tab is wired and set up before one is chosen, so the tabs show their countdown or open
// label even on a day with no open dungeon. In that case the method ends without selecting a tab
// or filling the content.
Task<> ElementalDungeonsViewController::InitializeTabs(std::optional<EntityElement> initial) {
    const Ref<ElementalDungeonsViewController> self(this);
    for (const auto element : TabOrder) {
        const auto tab = TabOf(element);
        if (!tab) continue;
        if (tab->TabButton()) tab->TabButton()->AddEventTrigger(this, [this, element] { SwitchTab(element).Forget(); });
        tab->Setup(FirstDungeonOf(element), elementalDungeonsApi->ElementalDungeonScheduleDefinition());
    }
    if (!initial) {
        initial = FirstOpenToday();
        if (!initial) {
            Console::Error("No dungeons for today");
            co_return;
        }
    }
    co_await SetTab(*initial);
}

// The tab and its model change together here; changing one alone would mark one dungeon and fill
// in another. It does not check that the dungeon is open: SwitchTab does that for taps, and the
// other callers choose the element themselves.
Task<> ElementalDungeonsViewController::SetTab(EntityElement element) {
    if (HasView()) View()->LastOpenedTab = element;
    currentTab = element;
    currentDungeonModel = FirstDungeonOf(element);
    co_await UpdateTabs();
}

// This is no coroutine: the selection is marked during the call, and the caller receives the task
// of the refill to wait for or let run. BuyAttempt calls it directly to redraw the same dungeon.
Task<> ElementalDungeonsViewController::UpdateTabs() {
    for (const auto element : TabOrder) {
        if (const auto tab = TabOf(element)) tab->SetSelected(element == currentTab);
    }
    return PopulateCurrentTab();
}

// A tap on the tab already shown does nothing. A tap on a closed dungeon does not show it: with an
// UnlockPrice it raises OpenTabEvent, which leads to the state's dialog, and without one it has no
// effect.
Task<> ElementalDungeonsViewController::SwitchTab(EntityElement element) {
    const Ref<ElementalDungeonsViewController> self(this);
    if (element == currentTab || !HasView()) co_return;
    const auto dungeon = FirstDungeonOf(element);
    if (dungeon && dungeon->ElementalDungeonProgress && !dungeon->ElementalDungeonProgress->IsUnlocked) {
        // A dungeon closed today may be opened for its price.
        if (dungeon->ElementalDungeonDefinition && dungeon->ElementalDungeonDefinition->UnlockPrice)
            eventBuilder->FireEvent(OpenTabEvent{.Dungeon = dungeon});
        co_return;
    }
    // Kept in a local so that the same group is faded back in without asking the view again after
    // the waits. The dungeon is swapped at alpha 0, so the player doesn't see its parts change one
    // after another.
    const auto group = View()->DungeonContentCanvasGroup;
    if (group)
        co_await Tweens::Property(group, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, 0, FadeSeconds).ToTask();
    co_await SetTab(element);
    if (group)
        co_await Tweens::Property(group, &CanvasGroup::GetAlpha, &CanvasGroup::SetAlpha, 1, FadeSeconds).ToTask();
}

// Fills the head of the tab first and the stage cards last. The dungeon is held in a local, so a
// tab change during one of the waits does not mix two dungeons within this method; PopulateStages
// reads the field afresh.
Task<> ElementalDungeonsViewController::PopulateCurrentTab() {
    const Ref<ElementalDungeonsViewController> self(this);
    const auto dungeon = currentDungeonModel;
    if (!dungeon || !HasView()) co_return;
    const auto view = View();
    const auto& definition = *dungeon->ElementalDungeonDefinition;
    const auto& progress = *dungeon->ElementalDungeonProgress;

    // The first style for the element is used. An element without a style leaves the colours and
    // the background as they were.
    for (const auto& style : view->ElementalStyles) {
        if (style.Element != definition.Element) continue;
        if (view->DungeonName) view->DungeonName->SetColor(style.TextColor);
        if (view->DungeonNameBackground) view->DungeonNameBackground->SetColor(style.BackgroundColor);
        if (view->DungeonBackground && !style.BackgroundImage.empty())
            co_await view->DungeonBackground->SetImage(style.BackgroundImage);
        break;
    }
    if (!HasView()) co_return;
    if (view->DungeonName) SetLocalized(view->DungeonName, LocalizationExtensions::ToLocalized(definition.DisplayName));
    const std::string attempts = LocalizationExtensions::ToLocalized(
        "UI/Util/XofY",
        {{"X", std::to_string(progress.DailyAttemptsRemaining)}, {"Y", std::to_string(definition.MaxDailyAttempts)}});
    if (view->AttemptCountBuy) SetLocalized(view->AttemptCountBuy, attempts);
    if (view->AttemptCountFull) SetLocalized(view->AttemptCountFull, attempts);

    const auto price = ElementalDungeonDefinitionExtensions::GetAttemptCost(definition, progress);
    // The kind of price picks the button: an AdCost offers the advertisement, any other price the
    // purchase, so the two are not shown together. Without a price nothing is buyable; both
    // buttons are hidden and the full tickets group shows.
    const bool forAd = price && !price->AdCost.IsEmpty();
    const bool buyable = price && ElementalDungeonDefinitionExtensions::CanBuyAttempt(definition, progress);
    const bool affordable = price && CanPay(*currencyApi, *price);
    SetActive(view->BuyTicketsGroup, buyable);
    SetActive(view->FullTicketsGroup, !buyable);
    if (view->DungeonIcon) co_await view->DungeonIcon->SetImage(definition.ElementImage.Asset2DKey);
    if (!HasView()) co_return;

    if (const auto buy = view->BuyAttemptButton) {
        SetActive(buy, buyable && !forAd);
        FireOnTap(Ref<UIButton>(buy), BuyAttemptEvent{.Dungeon = dungeon});
        buy->SetState(affordable ? UIButtonState::Default : UIButtonState::Disabled);
    }
    if (const auto ad = view->WatchAdForAttemptButton) {
        SetActive(ad, buyable && forAd);
        // The callback sits on a button of the view, so it holds the controller weakly. If the
        // controller is gone by the time the advertisement ends, no event is fired.
        const Weak<ElementalDungeonsViewController> weak(this);
        ad->AdWatched = [weak, dungeon](const Ref<IAdActivity>&) {
            if (const auto controller = weak.Lock())
                controller->eventBuilder->FireEvent(BuyAttemptEvent{.Dungeon = dungeon});
        };
        // forAd is true only where there is a price, so the price needs no check of its own here.
        if (forAd) ad->SetAdActivityDefinitionId(price->AdCost.DefinitionId);
    }
    // OnTimerTick measures the countdown and the change of day against this time. Before the first
    // fill it still has its default value, which the tick takes as a sign that no reload is due.
    nextResetTime = ElementalDungeonScheduleDefinitionExtensions::NextResetDate(
        elementalDungeonsApi->ElementalDungeonScheduleDefinition().Get(), time ? time->DateTime() : DateTime::UtcNow());
    // The shorter list sets the number of slots, so neither is read past its end. With 3 slots and
    // 2 attempts left, slots 0 and 1 show the active picture and slot 2 the inactive one; with 5
    // attempts left, just the 3 slots light up.
    const size_t slots = std::min(view->ThreeTicketsActive.size(), view->ThreeTicketsInactive.size());
    for (size_t slot = 0; slot < slots; ++slot) {
        const bool held = static_cast<int32_t>(slot) < progress.DailyAttemptsRemaining;
        SetActive(view->ThreeTicketsActive[slot], held);
        SetActive(view->ThreeTicketsInactive[slot], !held);
    }
    // The button shows the first cost entry only, though CanPay has checked them all. If the
    // content does not know the currency, the price is not set up.
    if (price && price->CurrencyCost && !price->CurrencyCost->empty() && view->BuyAttemptButton) {
        const auto& cost = price->CurrencyCost->front();
        if (const auto currency = versionContent->Find<CurrencyDefinition>(cost->DefinitionId()))
            co_await view->BuyAttemptButton->SetupButton("", currency->Id, cost->Amount);
    }
    co_await PopulateStages();
}

// Builds two lists side by side, what each card shows and what it launches, then loads the cards
// and joins both to them by index. Chapters and stages that the content cannot find are passed
// over. A missing progression ends the method before LoadCards, so the loaded cards stay as they
// were.
Task<> ElementalDungeonsViewController::PopulateStages() {
    const Ref<ElementalDungeonsViewController> self(this);
    const auto dungeon = currentDungeonModel;
    if (!dungeon || !HasView() || !View()->LevelContent) co_return;
    const auto& definition = *dungeon->ElementalDungeonDefinition;
    const auto& progress = *dungeon->ElementalDungeonProgress;
    const auto chapters = versionContent->Find<ChapterProgressionDefinition>(definition.ChapterProgressDefinitionId);
    if (!chapters) {
        Console::Error("Chapter progression for elemental dungeon with definition id " + std::to_string(definition.Id) +
                       " doesn't exist");
        co_return;
    }
    const auto stages = CommonLocator::TryGet<IStageApi>();
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    std::vector<LevelCardInfo> infos;
    std::vector<Ref<BattleLaunchParameters>> launches;
    for (const auto& chapterSelection : chapters->Chapters) {
        const auto chapter = versionContent->Find(chapterSelection);
        if (!chapter) continue;
        // Starts again in each chapter and counts only the stages found, so it can differ from
        // index + 1. If the first entry of a chapter is not found, the stage at index 1 gets
        // number 1.
        int32_t position = 0;
        for (size_t index = 0; index < chapter->StageDefinitions.size(); ++index) {
            const auto stage = versionContent->Find(chapter->StageDefinitions[index]);
            if (!stage) continue;
            const auto record = stages ? stages->GetStageByDefinitionId(stage->Id) : nullptr;
            LevelCardInfo info;
            // Earlier chapters are open in full, the current one up to StageUnlocked, later ones
            // not at all. With ChapterUnlocked 2 and StageUnlocked 3, chapter 1 is open, chapter 2
            // has indexes 0 to 2 open, and chapter 3 is closed. IsStageUnlocked applies the same
            // rule at the tap, so the two must change together.
            info.Unlocked = chapter->ChapterOrder < progress.ChapterUnlocked ||
                            (chapter->ChapterOrder == progress.ChapterUnlocked &&
                             static_cast<int32_t>(index) < progress.StageUnlocked);
            // A stage without a record counts as not yet won, which is also the case when no stage
            // API is found.
            const bool firstWinPending = !record || !record->Completed;
            const auto win = versionContent->Find(stage->WinReward);
            const auto firstWin = versionContent->Find(stage->FirstWinReward);
            if (win && firstWinPending && firstWin) {
                // The two tables are joined in a new one. Adding the rows to the win table itself
                // would change the shared content, and its rows would grow with each redraw.
                const auto both = Make<RewardTableDefinition>();
                both->RewardRowDefinitions = win->RewardRowDefinitions;
                both->RewardRowDefinitions.insert(both->RewardRowDefinitions.end(),
                                                  firstWin->RewardRowDefinitions.begin(),
                                                  firstWin->RewardRowDefinitions.end());
                info.Reward = both;
            } else {
                info.Reward = win;
            }
            // The stage's number within its dungeon: the content's StageOrder only sorts the player's records.
            const int32_t number = ++position;
            const std::string order =
                formatting ? formatting->FormatNumberOrdinal(number) : std::to_string(number) + ". ";
            info.Name = order + LocalizationExtensions::ToLocalized(chapter->DisplayName);
            info.Record = "None";
            info.LevelImageName = chapter->StageImage.Asset2DKey;
            auto enemies = std::make_shared<std::vector<std::string>>();
            for (const auto& image : chapter->EnemyImages) enemies->push_back(image.Asset2DKey);
            info.EnemyImageNames = std::move(enemies);
            const auto launch = Make<BattleLaunchParameters>();
            launch->ChapterDefinition = chapter;
            launch->StageDefinition = stage;
            launch->StageOrder = number;
            launch->Mode = ProgressMode::ElementalDungeon;
            launch->ElementalDungeonModel = dungeon;
            // Both lists grow in the same pass, so infos[i] and launches[i] are about the same
            // stage. Skipping a stage between the two lines would give later cards the wrong
            // battle.
            infos.push_back(std::move(info));
            launches.push_back(launch);
        }
    }
    const auto wrapper = View()->LevelContent;
    const std::vector<LevelCardInfo> shown = infos;
    co_await wrapper->LoadCards(shown);
    if (!HasView()) co_return;
    // Ends up as the last unlocked card, since each unlocked one replaces the one before. With
    // five cards and the first three unlocked, the list scrolls to the third.
    Ref<LevelCard> target;
    const auto& cards = wrapper->ActiveCards();
    // The count of active cards need not match the list just built, so the loop stops at the
    // shorter of the two.
    for (size_t index = 0; index < std::min(cards.size(), launches.size()); ++index) {
        const auto& card = cards[index];
        if (!card || !card->Button()) continue;
        const bool unlocked = infos[index].Unlocked;
        if (unlocked) target = card;
        // A locked stage looks disabled but takes a tap, which says how it opens; with no attempts left a stage takes
        // none, and the attempts' panel says why.
        card->Button()->SetState(!unlocked                             ? UIButtonState::DisabledWithInteraction
                                 : progress.DailyAttemptsRemaining < 1 ? UIButtonState::Disabled
                                                                       : UIButtonState::Default);
        // Locked cards get the event as well: PlayDungeon tests the stage again and answers with a
        // toast rather than a battle.
        FireOnTap(card->Button(), PlayDungeonEvent{.Dungeon = dungeon, .LaunchParameters = launches[index]});
    }
    if (target) wrapper->ScrollToWidget(target);
}

// The parameters are marked as played before the effect is awaited, so opening the screen again
// with the same object does not repeat it. A result with neither gold nor XP skips the effect and
// is not marked.
Task<> ElementalDungeonsViewController::TryPlayCurrencyFlyingEffect(Ref<EndGameParameters> parameters) {
    const Ref<ElementalDungeonsViewController> self(this);
    if (parameters && !parameters->Played && (parameters->GoldAmount > 0 || parameters->XpAmount > 0)) {
        parameters->Played = true;
        std::pair<int32_t, int32_t> xp{0, 0};
        if (const auto profile = CommonLocator::TryGet<IPlayerProfileManager>())
            xp = TopBarController::GetXpBarAnimationData(profile->GetLevelInfo(), parameters->XpAmount);
        co_await CollectionEffect::PlayAtOnce(
            0, {{"elementalDungeonsViewGoldCollectionEffect", parameters->GoldAmount, std::nullopt},
                {"elementalDungeonsViewXpCollectionEffect", xp.first, xp.second}});
    }
    // Reached whether or not an effect played. After one, the top bar is filled again only once
    // the effect has ended.
    co_await PopulateTopBar();
}

// The state.

bool ElementalDungeonsState::IsStageUnlocked(const ElementalDungeonModel& dungeon,
                                             const BattleLaunchParameters& launch) {
    // Applies the cards' rule to the progress as it is at the tap, which may have changed since
    // the cards were drawn. The index counts from zero, so a StageUnlocked of 1 opens index 0
    // alone. A stage that its chapter does not list counts as locked.
    const auto& progress = dungeon.ElementalDungeonProgress;
    const auto& chapter = launch.ChapterDefinition;
    const auto& stage = launch.StageDefinition;
    if (!progress || !chapter || !stage) return false;
    const auto& list = chapter->StageDefinitions;
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry.DefinitionId == stage->Id; });
    if (found == list.end()) return false;
    const auto index = static_cast<int32_t>(found - list.begin());
    return chapter->ChapterOrder < progress->ChapterUnlocked ||
           (chapter->ChapterOrder == progress->ChapterUnlocked && index < progress->StageUnlocked);
}

void ElementalDungeonsState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    // Fetched before the listeners are added, because the handlers behind them use the API without
    // checking it.
    if (!elementalDungeonsApi) elementalDungeonsApi = CommonLocator::Get<IElementalDungeonsApi>();
    events.AddListener<ReturnEvent>(this, &ElementalDungeonsState::ReturnHandler);
    events.AddListener<BuyAttemptEvent>(this, &ElementalDungeonsState::BuyAttemptHandler);
    events.AddListener<PlayDungeonEvent>(this, &ElementalDungeonsState::PlayDungeonHandler);
    events.AddListener<OpenTabEvent>(this, &ElementalDungeonsState::UnlockDungeonHandler);
    viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this)).Forget();
    viewController->AcquireTopBar(Ref<IDisplayableSwitcher>(this));
}

Task<> ElementalDungeonsState::OnTransitionIn(Ref<TransitionInfo>) {
    // Cleared on each entry, so the player can start another battle after coming back. PlayDungeon
    // sets it once a battle is on its way: it does not wait for the battle screen to appear, so
    // the flag has to hold off further taps after the method has returned.
    battleLaunched = false;
    return CompletedTask();
}

void ElementalDungeonsState::ReturnHandler() {
    ShowDisplayable("MainState").Forget();
}

// Buying, playing and unlocking all go through the same block, which guards them against one
// another and not just against a second tap on the same button. The lambda holds the state so that
// it outlives the work.
void ElementalDungeonsState::BuyAttemptHandler(BuyAttemptEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    block.Guard([self, event] { return self->BuyAttempt(event); }).Forget();
}

void ElementalDungeonsState::PlayDungeonHandler(PlayDungeonEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    block.Guard([self, event] { return self->PlayDungeon(event); }).Forget();
}

void ElementalDungeonsState::UnlockDungeonHandler(OpenTabEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    block.Guard([self, event] { return self->UnlockDungeon(event); }).Forget();
}

// Only prepares the question; nothing is bought until the player confirms, and then
// FinishDungeonUnlock makes the call. A dungeon without an UnlockPrice gives an empty cost, for
// which the dialog sets up no price.
Task<> ElementalDungeonsState::UnlockDungeon(OpenTabEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    if (!event.Dungeon || !event.Dungeon->ElementalDungeonDefinition) co_return;
    const auto& definition = *event.Dungeon->ElementalDungeonDefinition;
    const auto data = Make<UnlockDungeonDialogData>();
    data->HeaderText = LocalizationExtensions::ToLocalized("UI/Unlock") + " " +
                       LocalizationExtensions::ToLocalized(definition.DisplayName);
    data->UnlockCost = definition.UnlockPrice.value_or(Transactions{});
    const Weak<ElementalDungeonsState> weak(this);
    // The dialog's data keeps this action, so it holds the state weakly: a confirmation that comes
    // after the state is gone does nothing.
    data->OnConfirmAction = [weak, event] {
        if (const auto state = weak.Lock()) state->FinishDungeonUnlock(event).Forget();
    };
    if (const auto dialogs = CommonLocator::TryGet<IDialogManager>()) co_await dialogs->Show<UnlockDungeonDialog>(data);
}

Task<> ElementalDungeonsState::FinishDungeonUnlock(OpenTabEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    const auto result = co_await elementalDungeonsApi->UnlockDungeon(event.Dungeon);
    // On a failed unlock the screen stays as it was: no tab is set up again and none is switched
    // to.
    if (!result || result->HasError() || !event.Dungeon->ElementalDungeonDefinition) co_return;
    // The price has left the wallet: the top bar follows, as after an attempt bought.
    viewController->PopulateTopBar().Forget();
    // Its tab says that it is open now, where it went on counting down to the day that the schedule opens it.
    viewController->SetupTabs();
    // SwitchTab reads IsUnlocked for itself, so the model must already hold the unlock. If it
    // still said closed, the switch would raise OpenTabEvent and bring the dialog up again.
    co_await viewController->SwitchTab(event.Dungeon->ElementalDungeonDefinition->Element);
}

Task<> ElementalDungeonsState::BuyAttempt(BuyAttemptEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    // The button's look follows the wallet once the tab is filled again, as after an unlock that took the gems: a tap
    // before then finds the price out of reach, and is shown the way to the shop, as the shop shows it.
    const auto& dungeon = event.Dungeon;
    const auto price = dungeon && dungeon->ElementalDungeonDefinition && dungeon->ElementalDungeonProgress
                           ? ElementalDungeonDefinitionExtensions::GetAttemptCost(*dungeon->ElementalDungeonDefinition,
                                                                                  *dungeon->ElementalDungeonProgress)
                           : nullptr;
    if (price && !CanPay(*CommonLocator::Get<ICurrencyApi>(), *price)) {
        ShowDisplayable("RedirectWindow", Boxed(Ref<Object>(Make<RedirectParameter>(RedirectionPlacements::SHOP_GEMS))))
            .Forget();
        co_return;
    }
    // An attempt paid with an advertisement has no currency cost, so it passes the check above and
    // comes straight here. After an error nothing is redrawn.
    const auto result = co_await elementalDungeonsApi->BuyAttempt(event.Dungeon);
    if (!result || result->HasError()) co_return;
    viewController->PopulateTopBar().Forget();
    // The dungeon stays the same, but its attempt count, its next price and the state of its stage
    // cards must follow the purchase, so the whole tab is filled again.
    viewController->UpdateTabs().Forget();
}

// Works from the cheapest check to the costliest step: first the local tests, then the download,
// then the stage and the attempt on the server. A stage beyond the progress is the only refusal
// that shows a toast; the others end quietly.
Task<> ElementalDungeonsState::PlayDungeon(PlayDungeonEvent event) {
    const Ref<ElementalDungeonsState> self(this);
    const auto dungeon = event.Dungeon;
    const auto launch = event.LaunchParameters;
    if (battleLaunched || !dungeon || !launch || !launch->StageDefinition) co_return;
    // Nothing starts on the server for a dungeon closed today, without attempts, or beyond its unlocked stages.
    const auto& progress = dungeon->ElementalDungeonProgress;
    if (!progress || !progress->IsUnlocked) co_return;
    if (!IsStageUnlocked(*dungeon, *launch)) {
        if (const auto toasts = CommonLocator::TryGet<IToastManager>())
            toasts->ShowToast(LocalizationExtensions::ToLocalized(StageLockedTextId), ToastType::Default, true);
        co_return;
    }
    if (progress->DailyAttemptsRemaining < 1) co_return;
    const auto stages = CommonLocator::Get<IStageApi>();
    // Awaited before StartStage, so the stage does not start on the server until the download call
    // has returned.
    co_await RemoteBundlesDownloader::DownloadElementalDungeons(launch->ChapterDefinition);
    const auto started = co_await stages->StartStage(launch->StageDefinition->Id);
    if (!started || started->HasError()) co_return;
    const auto spent = co_await elementalDungeonsApi->UseAttempt(dungeon);
    if (!spent || spent->HasError()) {
        // A stage whose attempt was not spent must not stay started, to be resumed later for nothing.
        co_await stages->AbandonStage();
        co_return;
    }
    battleLaunched = true;
    ShowDisplayable("BattleState", Boxed(Ref<Object>(launch))).Forget();
}

void RegisterElementalDungeonsScreen() {
    RegisterTypes<ElementalDungeonStyle, ElementalDungeonsView, UnlockDungeonDialog>();
    DeclareScreen<ElementalDungeonsState>();
}

}  // namespace Tarnwick
