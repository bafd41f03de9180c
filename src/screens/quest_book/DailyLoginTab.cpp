/*
 * Builds the day cards of a login calendar and matches their look to the cached record. Show
 * spawns a pooled card for each day but the last, which has a widget fixed in the view, and gives
 * the cards their label, reward, claim button and state. GetState may also set itemOnCooldown, and
 * building the cards settles isEverythingClaimed; OnTimerTick reads both to decide whether the
 * timer shows. Claims and reloads leave as events, and UpdateItem redraws a single card. Hide must
 * run before the next Show, because Show adds to the card lists without clearing them.
 */
#include "screens/quest_book/DailyLoginTab.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/TimerView.h"
#include "platform/animation/Animator.h"
#include "platform/render/NameHash.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

constexpr NameHash ClaimableAnimationTrigger{"Claimable"};
constexpr NameHash DefaultAnimationTrigger{"Default"};

void Animate(const Ref<Animator>& animator, DailyLoginPoolableState state) {
    if (!animator) return;
    animator->SetTrigger(state == DailyLoginPoolableState::ToBeClaimed ? ClaimableAnimationTrigger
                                                                       : DefaultAnimationTrigger);
}

void SetOpacity(const Ref<SceneObject>& object, float alpha) {
    if (!object) return;
    if (const auto group = object->GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
}

// Both arguments are taken by value, so the coroutine keeps its own widget reference and its own
// copy of the row while it waits.
Task<> SetupReward(Ref<RewardItemWidget> widget, RewardRowDefinition row) {
    co_await widget->SetupFromReward(row.Reference.Type, row.Reference.DefinitionId(), row.Min);
}

}  // namespace

void CardStyleSwitcher::Describe(TypeBuilder<CardStyleSwitcher> type) {
    type.Base<Behaviour>().Fields(FIELD(claimBtn), FIELD(images), FIELD(unclaimedImageAlpha), FIELD(claimedImageAlpha),
                                  FIELD(texts), FIELD(lockedTextColor), FIELD(toBeClaimedTextColor),
                                  FIELD(claimedTextColor), FIELD(showWhenLocked), FIELD(showWhenToBeClaimed),
                                  FIELD(showWhenClaimed));
}

void CardStyleSwitcher::SetState(CardStyleState state) {
    // Everything goes off first, because the later loops keep whatever they find active; otherwise
    // objects left on by the previous state would stay on.
    for (const auto* list : {&showWhenLocked, &showWhenToBeClaimed, &showWhenClaimed}) {
        for (const auto& object : *list) SetActive(object, false);
    }
    for (const auto& object : showWhenLocked) SetActive(object, state == CardStyleState::Locked);
    // Adds to the loop above instead of overriding it. Take an object in both showWhenLocked and
    // showWhenClaimed, with state Locked: the first loop turns it on, and the claimed loop
    // evaluates false || true and leaves it on. A plain assignment there would turn it off again.
    for (const auto& object : showWhenToBeClaimed) {
        if (object) object->SetActive(state == CardStyleState::ToBeClaimed || object->IsActiveSelf());
    }
    for (const auto& object : showWhenClaimed) {
        if (object) object->SetActive(state == CardStyleState::Claimed || object->IsActiveSelf());
    }
    for (const auto& image : images) {
        if (image)
            SetOpacity(Ref<SceneObject>(image->GetSceneObject()),
                       state == CardStyleState::Claimed ? claimedImageAlpha : unclaimedImageAlpha);
    }
    const Color color = state == CardStyleState::Locked        ? lockedTextColor
                        : state == CardStyleState::ToBeClaimed ? toBeClaimedTextColor
                                                               : claimedTextColor;
    for (const auto& text : texts) {
        if (text) text->SetColor(color);
    }
    if (claimBtn) {
        claimBtn->SetState(state == CardStyleState::ToBeClaimed ? UIButtonState::Default : UIButtonState::Disabled);
    }
}

void DailyLoginWidget::Describe(TypeBuilder<DailyLoginWidget> type) {
    type.Base<Poolable>().Fields(FIELD(stageTxt), FIELD(currentStageTxt), FIELD(claimBtn), FIELD(checkMarkObject),
                                 FIELD(highlightObject), FIELD(amountGO), FIELD(animator), FIELD(rewardItemWidget),
                                 FIELD(claimedRewardAlpha), FIELD(normalRewardPosition), FIELD(claimableRewardPosition),
                                 FIELD(backgroundClaimed), FIELD(backgroundCurrent), FIELD(backgroundLocked),
                                 FIELD(claimedTextColor), FIELD(lockedTextColor));
}

// Writes the label to both texts, since SetState shows one and hides the other. Without a widget,
// a table or a first row there is no reward to set up, and the returned task is already complete.
Task<> DailyLoginWidget::Setup(std::string label, Ref<RewardTableDefinition> rewards) {
    if (stageTxt) SetLocalized(stageTxt, label);
    if (currentStageTxt) SetLocalized(currentStageTxt, label);
    if (!rewardItemWidget || !rewards || rewards->RewardRowDefinitions.empty() || !rewards->RewardRowDefinitions[0])
        return CompletedTask();
    return SetupReward(rewardItemWidget, *rewards->RewardRowDefinitions[0]);
}

void DailyLoginWidget::SetState(DailyLoginPoolableState state) {
    const bool claimed = state == DailyLoginPoolableState::Claimed;
    const bool current = state == DailyLoginPoolableState::ToBeClaimed;
    SetActive(checkMarkObject, claimed);
    SetActive(amountGO, !claimed);
    SetActive(backgroundClaimed, claimed);
    SetActive(backgroundCurrent, current);
    SetActive(backgroundLocked, state == DailyLoginPoolableState::Locked);
    if (rewardItemWidget) {
        SetOpacity(Ref<SceneObject>(rewardItemWidget->GetSceneObject()), claimed ? claimedRewardAlpha : 1.0f);
        // Set for every state, not just the claimable one: a pooled card that was claimable before
        // has to move its reward back when it serves another day. If the marker is missing, the
        // widget stays where it is.
        const auto& place = current ? claimableRewardPosition : normalRewardPosition;
        if (place) rewardItemWidget->GetTransform()->SetPosition(place->GetPosition());
    }
    if (stageTxt) {
        // The two labels take turns, so the color set next can be seen only on claimed and locked
        // days.
        stageTxt->GetSceneObject()->SetActive(!current);
        stageTxt->SetColor(claimed ? claimedTextColor : lockedTextColor);
    }
    if (currentStageTxt) currentStageTxt->GetSceneObject()->SetActive(current);
    SetActive(highlightObject, current);
    if (claimBtn) claimBtn->SetState(current ? UIButtonState::Default : UIButtonState::Disabled);
}

void DailyLoginWidget::SetAnimation(DailyLoginPoolableState state) {
    Animate(animator, state);
}

void DailyLoginMultipleRewardsWidget::Describe(TypeBuilder<DailyLoginMultipleRewardsWidget> type) {
    type.Base<Poolable>().Fields(FIELD(stageTxt), FIELD(claimBtn), FIELD(rewardItemWidgets), FIELD(styleSwitcher),
                                 FIELD(animator));
}

Task<> DailyLoginMultipleRewardsWidget::Setup(std::string label, Ref<RewardTableDefinition> rewards) {
    const Ref<DailyLoginMultipleRewardsWidget> self(this);
    if (stageTxt) SetLocalized(stageTxt, label);
    const size_t rows = rewards ? rewards->RewardRowDefinitions.size() : 0;
    std::vector<Task<>> setups;
    for (size_t i = 0; i < rewardItemWidgets.size(); ++i) {
        const auto& widget = rewardItemWidgets[i];
        if (!widget) continue;
        // Widgets beyond the last row, and those whose row is null, are hidden. With 4 widgets and
        // 3 rows, i = 3 fails the first test and the fourth goes off; without a table rows is 0
        // and all go off.
        const bool shown = i < rows && rewards->RewardRowDefinitions[i];
        widget->GetSceneObject()->SetActive(shown);
        if (shown) setups.push_back(SetupReward(widget, *rewards->RewardRowDefinitions[i]));
    }
    if (rows > rewardItemWidgets.size()) {
        Log::Error("Only " + std::to_string(rewardItemWidgets.size()) + " reward widgets available, but " +
                       std::to_string(rows) + " rewards",
                   {}, {}, LogSite{"SetupRewards", "DailyLoginMultipleRewardsWidget"});
    }
    // Awaited only after the loop, so showing and hiding the widgets does not wait for any reward
    // to finish.
    for (auto& setup : setups) co_await setup;
}

void DailyLoginMultipleRewardsWidget::SetState(DailyLoginPoolableState state) {
    if (!styleSwitcher) return;
    styleSwitcher->SetState(state == DailyLoginPoolableState::ToBeClaimed ? CardStyleState::ToBeClaimed
                            : state == DailyLoginPoolableState::Claimed   ? CardStyleState::Claimed
                                                                          : CardStyleState::Locked);
}

void DailyLoginMultipleRewardsWidget::SetAnimation(DailyLoginPoolableState state) {
    Animate(animator, state);
}

void DailyLoginTabView::Describe(TypeBuilder<DailyLoginTabView> type) {
    type.Base<Behaviour>().Fields(FIELD(Container), FIELD(DailyLoginMultipleRewardsWidget), FIELD(TimerView));
}

void DailyLoginInfoPanel::Describe(TypeBuilder<DailyLoginInfoPanel> type) {
    type.Base<Behaviour>().Fields(FIELD(timerView));
}

void DailyLoginInfoPanel::Show(Ref<IDailyLogin> record) {
    dailyLogin = std::move(record);
    GetSceneObject()->SetActive(true);
}

void DailyLoginInfoPanel::UpdateTime(const ITime& time) {
    if (!GetSceneObject()->IsActiveInHierarchy() || !dailyLogin || !timerView) return;
    timerView->SetTime(DailyLoginExtension::GetTimeLeftToNextStage(*dailyLogin, time.DateTime()));
}

// The record is kept; it is the inactive object that stops UpdateTime.
void DailyLoginInfoPanel::Hide() {
    GetSceneObject()->SetActive(false);
}

DailyLoginTabController::DailyLoginTabController(Ref<DailyLoginTabView> view, Ref<EventBuilder> eventBuilder)
    : dailyLoginTabView(std::move(view)),
      eventBuilder(std::move(eventBuilder)),
      poolManager(CommonLocator::Get<IPoolManager>()),
      dailyLoginApi(CommonLocator::Get<IDailyLoginApi>()),
      time(CommonLocator::Get<ITime>()) {}

// The order of the checks matters: claimed days first, then any day but the next one is locked,
// and only the next day is compared with the calendar. With LastClaimedStage 2, indices 0 to 2 are
// Claimed. If GetNextStage gives 3, index 4 is Locked, and index 3 is ToBeClaimed once
// GetCurrentStage gives 3 as well. Until then index 3 is Locked too, but its card is stored in
// itemOnCooldown, so this call can change what OnTimerTick shows.
DailyLoginPoolableState DailyLoginTabController::GetState(int32_t stageIndex, const Ref<ADailyLoginWidget>& card) {
    const auto record = dailyLoginApi->DailyLogin();
    if (!record) return DailyLoginPoolableState::Locked;
    if (record->LastClaimedStage >= stageIndex) return DailyLoginPoolableState::Claimed;
    const int32_t next = DailyLoginExtension::GetNextStage(*record);
    if (stageIndex != next) return DailyLoginPoolableState::Locked;
    if (DailyLoginExtension::GetCurrentStage(*record, *time) == next) return DailyLoginPoolableState::ToBeClaimed;
    itemOnCooldown = card;
    return DailyLoginPoolableState::Locked;
}

// Stage indices count from 0 and the label from 1, so index 0 reads as day 1.
std::string DailyLoginTabController::DayLabel(int32_t index) const {
    return LocalizationExtensions::ToLocalized(DailyLoginServiceConstants::DAY_KEY,
                                               {{"day", std::to_string(index + 1)}});
}

void DailyLoginTabController::SetupClaimButton(const Ref<UIButton>& button, int32_t index) {
    if (!button) return;
    const Ref<EventBuilder> events = eventBuilder;
    const Weak<UIButton> weak(button);
    // The button is held weakly, because a trigger that owned its own button would form a cycle
    // and keep it alive. If the button is gone, the event still carries the stage index, with a
    // null Transform.
    button->AddEventTrigger([events, weak, index] {
        const auto pressed = weak.Lock();
        events->FireEvent(ClaimDailyLoginEvent{
            .StageIndex = index, .Transform = pressed ? Ref<Transform>(pressed->GetTransform()) : nullptr});
    });
}

Task<> DailyLoginTabController::Show(QuestTabListeners /*listeners*/, std::function<void()> /*onStatisticCompleted*/) {
    const Ref<DailyLoginTabController> self(this);
    const auto record = dailyLoginApi->DailyLogin();
    const auto definition = record ? record->Definition.Get() : nullptr;
    dailyLoginApi->SetAutoPopupSeen();
    if (definition) co_await ShowRewards(definition->Rewards);
    // Made visible only once ShowRewards has finished, so the cards are not seen filling in; the
    // animation triggers follow the activation.
    dailyLoginTabView->GetSceneObject()->SetActive(true);
    UpdateRewardAnimations();
}

void DailyLoginTabController::UpdateRewardAnimations() {
    for (int32_t index = 0; index < static_cast<int32_t>(dailyLoginWidgets.size()); ++index) {
        const auto* card = dailyLoginWidgets.Find(index);
        if (card) (*card)->SetAnimation(GetState(index, *card));
    }
}

Task<> DailyLoginTabController::ShowRewards(std::vector<Selection<IRewardTableDefinition>> rewards) {
    const Ref<DailyLoginTabController> self(this);
    // Starts true and is cleared by any card that is not Claimed, here or in SpawnPoolable, so it
    // has to be set before the first spawn begins. An empty reward list leaves it true.
    isEverythingClaimed = true;
    std::vector<Task<>> started;
    for (int32_t index = 0; index < static_cast<int32_t>(rewards.size()); ++index) {
        const Ref<RewardTableDefinition> table = rewards[static_cast<size_t>(index)].Get();
        // With 7 rewards, indices 0 to 5 get pooled cards and index 6 falls through to the fixed
        // one; a single reward uses the fixed card alone.
        if (index < static_cast<int32_t>(rewards.size()) - 1) {
            started.push_back(SpawnPoolable(index, table));
            continue;
        }
        const Ref<ADailyLoginWidget> last = dailyLoginTabView->DailyLoginMultipleRewardsWidget;
        if (!last) break;
        const auto state = GetState(index, last);
        if (state != DailyLoginPoolableState::Claimed) isEverythingClaimed = false;
        started.push_back(last->Setup(DayLabel(index), table));
        SetupClaimButton(last->ClaimBtn(), index);
        dailyLoginWidgets.Add(index, last);
        last->SetState(state);
    }
    for (auto& task : started) co_await task;
}

Task<> DailyLoginTabController::SpawnPoolable(int32_t index, Ref<RewardTableDefinition> rewards) {
    const Ref<DailyLoginTabController> self(this);
    const Ref<ADailyLoginWidget> card = co_await SpawnInterfaceAsync<DailyLoginWidget>(
        *poolManager, SpawnData(std::string(CARD_KEY), dailyLoginTabView->Container, false, true));
    // Only pooled cards enter this list, since Hide despawns whatever it holds; the fixed card is
    // kept in dailyLoginWidgets alone.
    spawnedPoolables.push_back(card);
    dailyLoginWidgets.Add(index, card);
    SetupClaimButton(card->ClaimBtn(), index);
    const auto state = GetState(index, card);
    if (state != DailyLoginPoolableState::Claimed) isEverythingClaimed = false;
    co_await card->Setup(DayLabel(index), rewards);
    card->SetState(state);
    // The pool hands cards out in the order they finish; the calendar reads in the order of its days.
    card->GetTransform()->SetSiblingIndex(index);
}

void DailyLoginTabController::OnTimerTick() {
    const auto record = dailyLoginApi->DailyLogin();
    if (!record) return;
    const TimeSpan left = DailyLoginExtension::GetTimeLeftToNextStage(*record, time->DateTime());
    // With a card waiting and 5 seconds left the timer is visible; at zero it goes off, unless all
    // days were claimed when the cards were built, in which case it stays on whatever the time
    // left.
    const bool visible = (itemOnCooldown && left > TimeSpan::Zero) || isEverythingClaimed;
    if (const auto timer = dailyLoginTabView->TimerView) {
        if (visible) timer->SetTime(left);
        const auto object = timer->GetSceneObject();
        if (object->IsActiveSelf() != visible) object->SetActive(visible);
    }
    // Stands outside the timer block, so the reload is requested even when the view has no timer.
    // It fires on each tick for which no time is left.
    if (left <= TimeSpan::Zero) eventBuilder->FireEvent(ReloadDailyLoginEvent{});
}

// The item id is the stage index here. The state is worked out anew from the record, so the claim
// must already be in the record; an index without a card is ignored.
Task<> DailyLoginTabController::UpdateItem(int64_t itemId) {
    const auto* card = dailyLoginWidgets.Find(static_cast<int32_t>(itemId));
    if (!card) return CompletedTask();
    const auto state = GetState(static_cast<int32_t>(itemId), *card);
    (*card)->SetState(state);
    (*card)->SetAnimation(state);
    return CompletedTask();
}

// The pooled cards are despawned before their list is cleared. The fixed card is merely dropped
// from the map, and the next ShowRewards sets it up again. Clearing itemOnCooldown keeps a card of
// this showing from turning on the timer in the next one.
void DailyLoginTabController::Hide() {
    for (const auto& card : spawnedPoolables) poolManager->Despawn(card);
    itemOnCooldown = nullptr;
    spawnedPoolables.clear();
    dailyLoginWidgets.clear();
    dailyLoginTabView->GetSceneObject()->SetActive(false);
}

}  // namespace Tarnwick
