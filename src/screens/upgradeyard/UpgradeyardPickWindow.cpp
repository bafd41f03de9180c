/*
 * Runs the window in which the player picks one of the bonuses that a pull has drawn. On entry the
 * controller asks the API for an offer, or takes over an unfinished one, binds it to the cards and
 * sets up the two reroll buttons. Taps don't act directly: they fire events that the window
 * receives, and it then finishes the pick or sends the reroll back to the controller. The offer is
 * read from the API's record after each request, and a change in that record tells whether the
 * server accepted. SpentCosts gathers the gold and gems that are reported with the pick.
 */
#include "screens/upgradeyard/UpgradeyardPickWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/NotificationManager.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/UIAdButton.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeInfo.h"
#include "screens/upgradeyard/UpgradeyardComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {

namespace {

// A bonus without a record counts as level 0, so its first pick is a rise from 0 to 1.
int32_t LevelOf(IUpgradeyardApi& yard, int64_t bonus) {
    const auto* entry = yard.UpgradeData().Find(bonus);
    return entry ? entry->level : 0;
}

}  // namespace

void UpgradeyardPickView::Describe(TypeBuilder<UpgradeyardPickView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(Icons), FIELD(ReshuffleButton), FIELD(AdReshuffleButton),
                                    FIELD(ReshuffleAdCaption), FIELD(ReshuffleButtonIcon), FIELD(ReshuffleCost),
                                    FIELD(ReshuffleInfoGroup), FIELD(ReshuffleLeft), FIELD(ReshuffleChanceIncrease),
                                    FIELD(WheelOfFortune));
}

// Resets what an earlier visit left, then fetches the services, which the later steps use without
// looking them up again. The offer must be known before the buttons are bound, and the view shows
// last.
Task<> UpgradeyardPickViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    SpentCosts = {};
    co_await AWindowViewController::OnTransitionIn(info);
    guard = {};
    rerolling = false;
    hasOffer = false;
    upgradeyardApi = CommonLocator::Get<IUpgradeyardApi>();
    versionContent = CommonLocator::Get<IVersionContent>();
    currencyApi = CommonLocator::Get<ICurrencyApi>();
    // Ads and formatting may be absent, and the code tests both before use; the three services
    // above are taken as present.
    adActivityApi = CommonLocator::TryGet<IAdActivityApi>();
    formattingManager = CommonLocator::TryGet<IFormattingManager>();
    // Stays null for a recovered offer. AskForBonuses reads from it whether the pull is free.
    transitionInfo = info->GetData<GravePullEvent>();
    std::vector<Ref<IGraveBonusDefinition>> offer;
    if (transitionInfo) {
        offer = co_await AskForBonuses(3);
    } else if (const auto recovery = info->GetData<RecoveryEvent>()) {
        // An unfinished offer is shown as it was handed over, without a new pull.
        offer = recovery->Definitions;
    }
    // Set before the check for a view, because the window reads it even if there is nothing to
    // draw.
    hasOffer = !offer.empty();
    if (!HasView()) co_return;
    // The short spin isn't awaited, so it runs on while the buttons are bound and the window
    // opens.
    if (View()->WheelOfFortune)
        View()->WheelOfFortune->Spin(upgradeyardApi->ChosenDefinitions(), WheelOfFortuneConfig::ShortSpin()).Forget();
    co_await SetupButtons(offer);
    TransitionInFinished();
    const auto progression = versionContent->FirstOrDefault<GraveProgressionDefinition>();
    const auto costs = progression ? versionContent->Find(progression->GraveCosts) : nullptr;
    if (costs && !costs->GoldToNextLevel.empty()) {
        // The price of the latest paid pull, held within the list. With 10 prices, 3 paid pulls
        // give index 2, none gives 0 and 15 give 9, the last price.
        const auto index = std::min(std::max(upgradeyardApi->PayedPulls() - 1, 0),
                                    static_cast<int32_t>(costs->GoldToNextLevel.size()) - 1);
        SpentCosts.spentGold = costs->GoldToNextLevel[static_cast<size_t>(index)];
    }
    if (HasView()) co_await View()->Show();
}

Task<> UpgradeyardPickViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

// The result is the API's record after the request, not an answer of the request itself. It can be
// empty, and the window then closes again.
Task<std::vector<Ref<IGraveBonusDefinition>>> UpgradeyardPickViewController::AskForBonuses(int32_t amount) {
    const Ref<UpgradeyardPickViewController> self(this);
    if (transitionInfo && transitionInfo->FreePull) {
        co_await upgradeyardApi->UnlockFree(1, amount);
    } else {
        co_await upgradeyardApi->UnlockPayed(1, amount);
    }
    if (const auto notifications = CommonLocator::TryGet<INotificationManager>())
        notifications->ResetSpecificCache(InternalNotificationType::UpgradablePath);
    co_return upgradeyardApi->ChosenDefinitions();
}

Task<> UpgradeyardPickViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void UpgradeyardPickViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

// Binds the offer to the cards in order and hides the cards left over. The count moves on with
// bound cards and not with slots: if the second of four slots is empty, an offer of three goes to
// the first, third and fourth.
Task<> UpgradeyardPickViewController::SetupButtons(std::vector<Ref<IGraveBonusDefinition>> offer) {
    if (!HasView()) co_return;
    std::vector<Task<>> loading;
    size_t filled = 0;
    for (const auto& card : View()->Icons) {
        if (!card) continue;
        if (filled >= offer.size()) {
            card->GetSceneObject()->SetActive(false);
            continue;
        }
        card->GetSceneObject()->SetActive(true);
        const auto bonus = offer[filled];
        if (auto load = BonusIconSetter::Set(card, bonus)) loading.push_back(std::move(*load));
        if (card->Button) {
            card->Button->EnableAction();
            const Selection<IGraveBonusDefinition> target(bonus->Id);
            // The costs are read at the tap, not here. Gold is filled in after this binding and
            // gems grow with each reroll, so a copy taken now would be out of date.
            card->Button->AddEventTrigger(this, [this, target] {
                eventBuilder->FireEvent(ChooseBonus(target, SpentCosts.spentGold, SpentCosts.spentGems));
            });
        }
        ++filled;
    }
    co_await SetupRerollButton();
    // Awaited after the taps and the reroll button are ready, so a slow picture holds up neither.
    for (auto& load : loading) co_await load;
}

// Works the whole reroll area out anew from the API and the wallet. It runs with each binding of
// an offer, after a reroll and when the money turns out to be short, so every state it sets must
// also be undone in the opposite case.
Task<> UpgradeyardPickViewController::SetupRerollButton() {
    if (!HasView()) co_return;
    const auto view = View();
    const std::optional<int32_t> left = upgradeyardApi->ReshufflesLeft();
    const int32_t index = upgradeyardApi->ReshufflesIndex();
    // No value for the rerolls left means no limit. So 2 left at level 1 allows a reroll, 0 left
    // forbids it, and at level 0 it is forbidden even without a limit.
    const bool canReroll = (!left || *left > 0) && upgradeyardApi->CurrentLevel() > 0;
    const float increase = upgradeyardApi->ReshuffleChanceIncrease();

    SetActive(view->ReshuffleInfoGroup, left.has_value());
    if (view->ReshuffleLeft) SetLocalized(view->ReshuffleLeft, left ? std::to_string(std::max(*left, 0)) : "");
    if (view->ReshuffleChanceIncrease) {
        view->ReshuffleChanceIncrease->GetSceneObject()->SetActive(canReroll && increase > 0);
        const std::string chance =
            formattingManager ? formattingManager->FormatPercentageLocalized(increase, true) : std::to_string(increase);
        SetLocalized(
            view->ReshuffleChanceIncrease,
            LocalizationExtensions::ToLocalized("UI/Upgradeyard/ReshufflesChanceIncrease", {{"chance", chance}}));
    }
    const auto price = canReroll ? CreateCurrencyTransactionForReshuffle(index) : std::nullopt;
    if (canReroll) {
        SetActive(view->ReshuffleButtonIcon, true);
        if (price && !price->empty() && view->ReshuffleButton) {
            const int32_t cost = price->front()->Amount;
            if (view->ReshuffleCost) SetLocalized(view->ReshuffleCost, std::to_string(cost));
            // Kept for RunReRoll, which adds it to the spent gems once the reroll has gone
            // through. By then the API's index has moved on and would give the next price.
            SpentCosts.rerollGemCost = cost;
            // An error here means that the wallet can't pay. The price stays visible, but the
            // button is disabled.
            if (currencyApi->HasEnoughCurrency(*price)->HasError()) {
                view->ReshuffleButton->DisableAction();
            } else {
                view->ReshuffleButton->EnableAction();
                FireOnTap(view->ReshuffleButton, RerollEvent(false));
            }
        }
    } else {
        if (view->ReshuffleButton) view->ReshuffleButton->DisableAction();
        SetActive(view->ReshuffleButtonIcon, false);
        if (view->ReshuffleCost) SetLocalized(view->ReshuffleCost, "");
    }
    if (const auto ad = view->AdReshuffleButton) {
        ad->InitGameContext(std::string("graveyard_reroll"));
        const int64_t activity = upgradeyardApi->RerollAd().DefinitionId;
        ad->SetAdActivityDefinitionId(activity);
        // The ad button may outlive the controller, so its callback holds a weak reference and
        // does nothing once the controller is gone.
        const Weak<UpgradeyardPickViewController> self(this);
        ad->AdWatched = [self](const Ref<IAdActivity>&) {
            if (const auto controller = self.Lock()) controller->eventBuilder->FireEvent(RerollEvent(true));
        };
        // A reroll for an ad obeys the same limit and level condition as a paid one, and needs an
        // ad that is ready besides.
        const bool available = canReroll && adActivityApi && adActivityApi->IsAdAvailable(activity);
        ad->IsDisabled = !available;
        SetActive(view->ReshuffleAdCaption, available);
    }
}

// The index is the number of rerolls so far and selects the cost. This only describes the price
// for checks and display; nothing is taken from the wallet here.
std::optional<Transactions> UpgradeyardPickViewController::CreateCurrencyTransactionForReshuffle(int32_t index) const {
    const auto progression = versionContent->FirstOrDefault<GraveProgressionDefinition>();
    if (!progression) return std::nullopt;
    return Transactions{MakeTransaction(progression->ReshuffleCurrencyType.DefinitionId,
                                        GraveProgressionDefinitionExtensions::GetReshuffleCost(*progression, index))};
}

// Paid and ad rerolls both enter here and so share one guard. The callback holds a reference of
// its own, so the controller lives as long as the guarded work needs it.
Task<> UpgradeyardPickViewController::ReRoll(bool forAd) {
    const Ref<UpgradeyardPickViewController> self(this);
    return guard.Guard([self, forAd] { return self->RunReRoll(forAd); });
}

Task<> UpgradeyardPickViewController::RunReRoll(bool forAd) {
    const Ref<UpgradeyardPickViewController> self(this);
    // Remembered from before the request; after it, a different index shows that the reroll was
    // accepted.
    const int32_t index = upgradeyardApi->ReshufflesIndex();
    if (!forAd) {
        // The button took its price from the wallet as it was when it was set up: what was spent since, the server
        // would refuse. A shortfall disables the button, and nothing is asked.
        const auto price = CreateCurrencyTransactionForReshuffle(index);
        if (price && currencyApi->HasEnoughCurrency(*price)->HasError()) {
            co_await SetupRerollButton();
            co_return;
        }
    }
    // Until the new offer is bound, a tap on a card would pick from the old one, which the server no longer offers:
    // the cards look disabled while the reels spin, so that the player sees why a tap does nothing.
    rerolling = true;
    SetPicksEnabled(false);
    try {
        if (forAd) {
            co_await upgradeyardApi->AdReRoll(3);
        } else {
            // The API takes the price from the wallet once the server has taken it; a refusal costs nothing.
            co_await upgradeyardApi->ReRoll(3);
            // Must come before the reroll button is set up again, which overwrites the stored
            // cost. If this reroll costs 20 and the next 40, 20 is added here and 40 is stored
            // afterwards; in the other order 40 would be reported.
            if (upgradeyardApi->ReshufflesIndex() != index) SpentCosts.spentGems += SpentCosts.rerollGemCost;
        }
        if (HasView() && View()->TopBar) co_await View()->TopBar->Populate();
        // Done ahead of the spin, so that the next price and the rerolls left show while the reels
        // still turn.
        co_await SetupRerollButton();
        if (HasView() && View()->WheelOfFortune)
            co_await View()->WheelOfFortune->Spin(upgradeyardApi->ChosenDefinitions());
        // Binding the new offer also enables the card buttons, so the success path has no call for
        // that. The flag stays set until the pictures have loaded, and the window ignores picks up
        // to then.
        co_await SetupButtons(upgradeyardApi->ChosenDefinitions());
    } catch (...) {
        // Without this, a failed request would leave the cards disabled and the window deaf to
        // picks. The error still goes on to the caller.
        rerolling = false;
        SetPicksEnabled(true);
        throw;
    }
    rerolling = false;
}

void UpgradeyardPickViewController::SetPicksEnabled(bool enabled) {
    if (!HasView()) return;
    for (const auto& card : View()->Icons) {
        if (!card || !card->Button) continue;
        if (enabled) {
            card->Button->EnableAction();
        } else {
            card->Button->DisableAction();
        }
    }
}

void UpgradeyardPickWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ChooseBonus>(this, &UpgradeyardPickWindow::ChooseBonusHandler);
    events.AddListener<RerollEvent>(this, &UpgradeyardPickWindow::RerollHandler);
}

// The top bar is filled before it is acquired for this window.
Task<> UpgradeyardPickWindow::OnPreTransitionIn(bool) {
    const Ref<UpgradeyardPickWindow> self(this);
    co_await viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this));
    viewController->AcquireTopBar(Ref<IDisplayableSwitcher>(this));
}

// Lets the window take a pick again when it is opened anew.
Task<> UpgradeyardPickWindow::OnTransitionIn(Ref<TransitionInfo>) {
    bonusChosen = false;
    return CompletedTask();
}

// Relies on the flag that the controller's transition in has set, so it must run after that one.
Task<> UpgradeyardPickWindow::OnPostTransitionIn() {
    // The window has no close of its own: with nothing to pick, the player would be held in it for good. The yard
    // shows what the refused pull left, the pull itself included.
    if (!viewController->HasOffer()) SwitchToPreviousCheckpoint();
    return CompletedTask();
}

void UpgradeyardPickWindow::RerollHandler(RerollEvent event) {
    viewController->ReRoll(event.ForAd).Forget();
}

// The flag is set before the request starts, so a second tap during the wait can't send another
// pick. It isn't cleared here, because both ways out of Choose leave the window.
void UpgradeyardPickWindow::ChooseBonusHandler(ChooseBonus event) {
    if (bonusChosen || viewController->IsRerolling()) return;
    bonusChosen = true;
    Choose(event).Forget();
}

Task<> UpgradeyardPickWindow::Choose(ChooseBonus event) {
    const Ref<UpgradeyardPickWindow> self(this);
    const auto yard = CommonLocator::Get<IUpgradeyardApi>();
    const int64_t bonus = event.targetBonus.DefinitionId;
    // Must be read before the request, which may raise the level. From 2 to 3 counts as picked; 2
    // before and after means that it was refused, and the yard gets no bonus to animate.
    const int32_t before = LevelOf(*yard, bonus);
    const GraveBonusList upgrades{{event.targetBonus, 1}};
    co_await yard->FinishTransaction(1, {BonusPick{event.targetBonus, 1}});
    // The API keeps its record when the server refuses: only a level that rose is reported and animated.
    if (LevelOf(*yard, bonus) <= before) {
        SwitchToPreviousCheckpoint();
        co_return;
    }
    if (const auto analytics = CommonLocator::TryGet<IAnalyticsHubManager>())
        analytics->LogGraveTreeUpgrade(upgrades, event.spentGold, event.spentGems);
    SwitchToPreviousCheckpoint(Boxed(Ref<Object>(Make<GraveUpgraded>(event.targetBonus))));
}

}  // namespace Tarnwick
