/*
 * Fills and animates the cards of personal quests and achievements, and runs the two tabs that
 * list them. A tab's Show spawns one pooled card per listener, wires its buttons to events and
 * calls SetupCard, which subscribes the card to that listener. Later progress reaches the card
 * through OnListenerUpdate, without passing through the tab. UpdateItem replays one card: it
 * disappears, is refreshed and appears again. Hide despawns the cards, and OnDespawn ends each
 * subscription and drops the listener, so a card goes back to the pool without its old goal.
 */
#include "screens/quest_book/QuestCards.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/RewardArea.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Pointer.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Redirections.h"

namespace Tarnwick {
namespace {

// The target replaces "value" in the localized text; a goal without a description key gets an
// empty string and no lookup.
std::string DescriptionOf(const std::string& key, int64_t target) {
    if (key.empty()) return {};
    return LocalizationExtensions::ToLocalized(key, {{"value", std::to_string(target)}});
}

std::string IconOf(const Selection<ICurrencyDefinition>& currency) {
    const auto definition = currency.Get();
    return definition ? definition->Asset2DKey.Asset2DKey : std::string();
}

void Trigger(const Ref<Animator>& animator, NameHash trigger) {
    if (animator) animator->SetTrigger(trigger);
}

/// A card is named after the goal it shows, so that the tutorial and the scripts find it as a player does.
template <class TDefinition>
void NameAfter(Component& card, const Selection<TDefinition>& goal) {
    if (const auto definition = goal.Get()) card.GetSceneObject()->SetName(definition->Name);
}

/// What a card does on each change of its listener: it shows the new progress, then the animation that fits it.
template <class TCard>
Task<> RefreshAndAnimate(Ref<TCard> card) {
    // The order matters for personal quests: RefreshAnimation reads the IsClaimed that Refresh
    // stores. The card is passed as a Ref by value, so it stays alive while the refresh is
    // awaited.
    co_await card->Refresh();
    card->RefreshAnimation();
}

}  // namespace

// Ends once the animator has entered the disappearing state, not when that animation is over. An
// animator without the state returns at once, since the wait could then end only by its limit.
Task<> QuestCardAnimations::Disappear(Ref<Animator> animator) {
    if (!animator || !animator->HasState(DisappearingAnimationState)) co_return;
    animator->SetTrigger(DisapearAnimationTrigger);
    int frames = 0;
    co_await WaitUntil([animator, &frames] {
        // The limit is tested first and counts the checks, so a state that is never entered, or is
        // passed between two checks, cannot hold up the claim forever. The counter is captured by
        // reference, which works because it lives in this coroutine until the wait ends.
        if (++frames >= CollectWaitFrames) return true;
        return animator->GetCurrentState().IsName(DisappearingAnimationState);
    });
}

// False for an empty id, a missing manager, an unknown redirection or one that cannot be followed
// now; the cards then hide their go button.
bool CanRedirectTo(const std::string& placementId) {
    if (placementId.empty()) return false;
    const auto manager = CommonLocator::TryGet<IUiRedirectionManager>();
    const auto redirection = manager ? manager->GetRedirection(placementId) : nullptr;
    return redirection && redirection->CanRedirect();
}

void PersonalQuestTabView::Describe(TypeBuilder<PersonalQuestTabView> type) {
    type.Base<Behaviour>().Fields(FIELD(Container), FIELD(ClaimAllBtn));
}

void AchievementTabView::Describe(TypeBuilder<AchievementTabView> type) {
    type.Base<Behaviour>().Fields(FIELD(AchievementsContainer), FIELD(ClaimAllBtn));
}

void PersonalQuestPoolable::Describe(TypeBuilder<PersonalQuestPoolable> type) {
    type.Base<Poolable>().Fields(FIELD(rewardWidget), FIELD(progressText), FIELD(description), FIELD(titleText),
                                 FIELD(questProgressSlider), FIELD(GoBtn), FIELD(ClaimBtn), FIELD(completedMarker),
                                 FIELD(animator));
}

Task<> PersonalQuestPoolable::SetupCard(Ref<IPersonalQuestStatisticListener> listener) {
    // A pooled card handed to another quest is no longer what a tap on it meant.
    if (listener != personalQuestStatisticListener) Pointers::Repurposed(*this);
    personalQuestStatisticListener = listener;
    NameAfter(*this, listener->PersonalQuest()->Definition);
    // The listener keeps this callback while the card keeps the listener, so a strong reference to
    // the card would close a cycle. Subscribing comes before the first Refresh, so a change that
    // arrives in between still redraws the card.
    const Weak<PersonalQuestPoolable> weak(this);
    listener->SubscribeOnUpdated([weak](const Ref<PersonalQuestStatisticListener>& updated) {
        if (const auto card = weak.Lock()) card->OnListenerUpdate(updated);
    });
    return Refresh();
}

void PersonalQuestPoolable::OnListenerUpdate(const Ref<PersonalQuestStatisticListener>& /*listener*/) {
    RefreshAndAnimate(Ref<PersonalQuestPoolable>(this)).Forget();
}

// Not a coroutine: texts, slider, marker and buttons are set before it returns, and just the
// reward widget's setup may still be pending in the returned task. UpdateItem relies on this when
// it drops the task and goes on. Without a listener or definition the card stays as it was.
Task<> PersonalQuestPoolable::Refresh() {
    const auto listener = personalQuestStatisticListener;
    if (!listener) return CompletedTask();
    const auto& quest = *listener->PersonalQuest();
    const auto definition = quest.Definition.Get();
    if (!definition) return CompletedTask();
    const int64_t target = PersonalQuestExtension::GetCurrentTarget(quest);
    const int32_t progress = listener->GetCurrentProgress();
    if (titleText) titleText->SetText(definition->Name);
    if (questProgressSlider) {
        questProgressSlider->SetMinValue(0);
        // At least 1, so that a target of 0 still gives the slider a range, 0 to 1; the text below
        // prints the real target.
        questProgressSlider->SetMaxValue(static_cast<float>(std::max<int64_t>(target, 1)));
        questProgressSlider->SetValue(static_cast<float>(progress));
    }
    SetLocalizedIfPresent(description, DescriptionOf(definition->Description, target));
    if (progressText) progressText->SetText(std::to_string(progress) + "/" + std::to_string(target));
    const bool canRedirect = CanRedirectTo(definition->RedirectionPlacementId.value_or(""));
    // Stored on the card because RefreshAnimation and the ordering in the tab's Show read it
    // later.
    IsClaimed = quest.IsClaimed;
    if (completedMarker) completedMarker->SetActive(IsClaimed);
    const bool completed = listener->IsCompleted();
    if (GoBtn) {
        GoBtn->SetState(UIButtonState::Default);
        GoBtn->SetLabel(LocalizationExtensions::ToLocalized(QuestConstants::CLAIM_BUTTON_GO));
        // Go and Collect exclude each other through completed. An open quest shows Go if its
        // destination can be reached, a completed one shows Collect, and a claimed one shows
        // neither, just the marker.
        SetActive(GoBtn, !IsClaimed && !completed && canRedirect);
    }
    if (ClaimBtn) {
        ClaimBtn->SetState(UIButtonState::Default);
        ClaimBtn->SetLabel(LocalizationExtensions::ToLocalized(QuestConstants::CLAIM_BUTTON_COLLECT));
        SetActive(ClaimBtn, completed && !IsClaimed);
    }
    if (!rewardWidget) return CompletedTask();
    return rewardWidget->Setup(IconOf(definition->CurrencyRewardSelection), definition->RewardAmount);
}

void PersonalQuestPoolable::RefreshAnimation() {
    const bool claimable =
        personalQuestStatisticListener && personalQuestStatisticListener->IsCompleted() && !IsClaimed;
    Trigger(animator,
            claimable ? QuestCardAnimations::ClaimableAnimationTrigger : QuestCardAnimations::DefaultAnimationTrigger);
}

void PersonalQuestPoolable::Appear() {
    Trigger(animator, QuestCardAnimations::AppearAnimationTrigger);
}

Task<> PersonalQuestPoolable::Disappear() {
    return QuestCardAnimations::Disappear(animator);
}

// Clearing the listener does two things: an update still under way finds none and Refresh returns
// early, and the next SetupCard sees a different listener and marks the card as repurposed, even
// for the same quest.
void PersonalQuestPoolable::OnDespawn() {
    if (personalQuestStatisticListener) personalQuestStatisticListener->UnSubscribe();
    personalQuestStatisticListener = nullptr;
    Poolable::OnDespawn();
}

void AchievementPoolable::Describe(TypeBuilder<AchievementPoolable> type) {
    type.Base<Poolable>().Fields(FIELD(rewardWidget), FIELD(description), FIELD(progressBar), FIELD(progressText),
                                 FIELD(GoBtn), FIELD(ClaimBtn), FIELD(ClaimAdsBtn), FIELD(brightBackground),
                                 FIELD(animator), FIELD(completedLabel));
}

// Unlike the personal quest card, this one does not compare listeners: Refresh calls FollowStage,
// which notices a new achievement as well as a new stage.
Task<> AchievementPoolable::SetupCard(Ref<IAchievementStatisticListener> listener) {
    achievementStatisticListener = listener;
    NameAfter(*this, listener->Achievement()->Definition);
    const Weak<AchievementPoolable> weak(this);
    listener->SubscribeOnUpdated([weak](const Ref<AchievementStatisticListener>& updated) {
        if (const auto card = weak.Lock()) card->OnListenerUpdate(updated);
    });
    return Refresh();
}

void AchievementPoolable::OnListenerUpdate(const Ref<AchievementStatisticListener>& /*listener*/) {
    RefreshAndAnimate(Ref<AchievementPoolable>(this)).Forget();
}

void AchievementPoolable::FollowStage() {
    const auto listener = achievementStatisticListener;
    if (!listener) return;
    // The id is part of the key because two achievements can be at the same stage. Going from {7,
    // 1} to {7, 2} or to {9, 1} counts as a change, while a second call with {7, 2} does nothing.
    // After OnDespawn the stored value is empty and differs from any pair.
    const std::pair stage{listener->Achievement()->Id, listener->Achievement()->Stage};
    if (shownStage != stage) {
        Pointers::Repurposed(*this);
        // A finger already down on "Collect" was aimed at the stage it showed, and would collect the next one unseen.
        Pointers::LetGoOf(*this);
    }
    shownStage = stage;
}

Task<> AchievementPoolable::Refresh() {
    const auto listener = achievementStatisticListener;
    if (!listener) return CompletedTask();
    // Comes before the texts and buttons change, so a press begun on the old stage is released
    // before the new one is drawn.
    FollowStage();
    const auto& achievement = *listener->Achievement();
    const auto definition = achievement.Definition.Get();
    if (!definition) return CompletedTask();
    const int32_t target = AchievementExtension::GetCurrentTarget(achievement);
    const int32_t progress = listener->GetCurrentProgress();
    if (progressBar) {
        progressBar->SetMinValue(0);
        progressBar->SetMaxValue(static_cast<float>(std::max(target, 1)));
        // Progress 12 of 10 gives 10, a full bar; target 0 gives a range of 0 to 1 and the value
        // 0. The inner max keeps the upper bound from falling below 0, since std::clamp is
        // undefined when its bounds are reversed.
        progressBar->SetValue(static_cast<float>(std::clamp(progress, 0, std::max(target, 0))));
    }
    // The counter shows the progress beyond the target; the bar stays full.
    if (progressText) progressText->SetText(std::to_string(progress) + "/" + std::to_string(target));
    SetLocalizedIfPresent(description, DescriptionOf(definition->Description, target));
    const bool canRedirect = CanRedirectTo(definition->RedirectionPlacementId.value_or(""));
    const bool finished = AchievementExtension::IsFinished(achievement);
    const bool completed = listener->IsCompleted();
    if (completedLabel) completedLabel->SetActive(finished);
    if (brightBackground) brightBackground->SetActive(completed);
    if (GoBtn) {
        GoBtn->SetState(UIButtonState::Default);
        GoBtn->SetLabel(LocalizationExtensions::ToLocalized(QuestConstants::CLAIM_BUTTON_GO));
        SetActive(GoBtn, !finished && !completed && canRedirect);
    }
    if (ClaimBtn) {
        ClaimBtn->SetState(UIButtonState::Default);
        ClaimBtn->SetLabel(LocalizationExtensions::ToLocalized(QuestConstants::CLAIM_BUTTON_COLLECT));
        SetActive(ClaimBtn, completed && !finished);
    }
    SetActive(ClaimAdsBtn, false);
    if (!rewardWidget) return CompletedTask();
    return rewardWidget->Setup(IconOf(definition->CurrencyRewardSelection), definition->Amount);
}

void AchievementPoolable::RefreshAnimation() {
    const bool completed = achievementStatisticListener && achievementStatisticListener->IsCompleted();
    Trigger(animator,
            completed ? QuestCardAnimations::ClaimableAnimationTrigger : QuestCardAnimations::DefaultAnimationTrigger);
}

void AchievementPoolable::Appear() {
    // The stage that appears may already be completed, as progress can exceed a target; the card
    // then goes straight to the claimable animation instead of the plain entrance.
    const bool completed = achievementStatisticListener && achievementStatisticListener->IsCompleted();
    Trigger(animator,
            completed ? QuestCardAnimations::ClaimableAnimationTrigger : QuestCardAnimations::AppearAnimationTrigger);
}

Task<> AchievementPoolable::Disappear() {
    return QuestCardAnimations::Disappear(animator);
}

void AchievementPoolable::OnDespawn() {
    if (achievementStatisticListener) achievementStatisticListener->UnSubscribe();
    achievementStatisticListener = nullptr;
    shownStage.reset();
    Poolable::OnDespawn();
}

PersonalQuestTabController::PersonalQuestTabController(Ref<PersonalQuestTabView> view, Ref<EventBuilder> eventBuilder)
    : personalQuestTabView(std::move(view)),
      eventBuilder(std::move(eventBuilder)),
      poolManager(CommonLocator::Get<IPoolManager>()) {}

Task<> PersonalQuestTabController::Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) {
    const Ref<PersonalQuestTabController> self(this);
    // Each card is awaited before the next is spawned, so the cards enter the container in the
    // order of the listeners. The tab becomes visible after the last one.
    for (const auto& [id, listener] : listeners.Quests) {
        co_await SpawnPersonalQuestCard(listener);
        listener->SubscribeOnCompleted([onStatisticCompleted](const Ref<PersonalQuestStatisticListener>&) {
            if (onStatisticCompleted) onStatisticCompleted();
        });
    }
    personalQuestTabView->GetSceneObject()->SetActive(true);
    // Claimed quests stand after all others, in the order they were spawned.
    for (const auto& [id, card] : personalQuestLogCardPoolables) {
        card->RefreshAnimation();
        // With A, B and C spawned in that order and A and C claimed, moving A gives B, C, A, and
        // moving C then gives B, A, C.
        if (card->IsClaimed) card->GetTransform()->SetAsLastSibling();
    }
}

Task<> PersonalQuestTabController::SpawnPersonalQuestCard(Ref<IPersonalQuestStatisticListener> listener) {
    const Ref<PersonalQuestTabController> self(this);
    const auto card = co_await SpawnInterfaceAsync<PersonalQuestPoolable>(
        *poolManager,
        SpawnData(std::string(QuestConstants::PERSONAL_QUEST_CARD), personalQuestTabView->Container, false, true));
    const auto quest = listener->PersonalQuest();
    const auto definition = quest->Definition.Get();
    // Copied into a string for the trigger below, so a press does not depend on the definition; an
    // empty id fires no event.
    const std::string placement = definition ? definition->RedirectionPlacementId.value_or("") : "";
    const Ref<EventBuilder> events = eventBuilder;
    if (card->GoBtn) {
        card->GoBtn->AddEventTrigger([events, placement] {
            if (placement.empty()) return;
            events->FireEvent(RedirectEvent{.RedirectionPlacementId = placement});
        });
    }
    if (card->ClaimBtn) {
        const Weak<UIButton> button(card->ClaimBtn);
        const int64_t questId = quest->Id;
        card->ClaimBtn->AddEventTrigger([events, button, questId] {
            const auto pressed = button.Lock();
            events->FireEvent(ClaimPersonalQuestEvent{
                .QuestId = questId, .ButtonPosition = pressed ? Ref<Transform>(pressed->GetTransform()) : nullptr});
        });
    }
    co_await card->SetupCard(listener);
    // Added only after its setup has ended, so the loops over this map meet cards that are already
    // filled in.
    personalQuestLogCardPoolables.Add(quest->Id, card);
}

void PersonalQuestTabController::Hide() {
    for (const auto& [id, card] : personalQuestLogCardPoolables) poolManager->Despawn(card);
    personalQuestLogCardPoolables.clear();
    personalQuestTabView->GetSceneObject()->SetActive(false);
}

void PersonalQuestTabController::OnTimerTick() {
    for (const auto& [id, card] : personalQuestLogCardPoolables) card->OnTimerTick();
}

Task<> PersonalQuestTabController::UpdateItem(int64_t itemId) {
    const auto* found = personalQuestLogCardPoolables.Find(itemId);
    if (!found) co_return;
    // Takes its own reference, because Find points into the map and Hide may clear that map during
    // the wait. After the wait only the card is used, not the controller.
    const Ref<PersonalQuestPoolable> card = *found;
    co_await card->Disappear();
    // Refreshed after the card has begun to disappear and before it appears, so the switch to its
    // claimed look is covered by the animation. The card then moves to the end, where Show also
    // places claimed quests.
    card->Refresh().Forget();
    card->GetTransform()->SetAsLastSibling();
    card->Appear();
}

AchievementTabController::AchievementTabController(Ref<AchievementTabView> view, Ref<EventBuilder> eventBuilder)
    : achievementTabView(std::move(view)),
      eventBuilder(std::move(eventBuilder)),
      poolManager(CommonLocator::Get<IPoolManager>()) {}

Task<> AchievementTabController::Show(QuestTabListeners listeners, std::function<void()> onStatisticCompleted) {
    const Ref<AchievementTabController> self(this);
    for (const auto& [id, listener] : listeners.Achievements) {
        co_await SpawnAchievementCard(listener);
        listener->SubscribeOnCompleted([onStatisticCompleted](const Ref<AchievementStatisticListener>&) {
            if (onStatisticCompleted) onStatisticCompleted();
        });
    }
    achievementTabView->GetSceneObject()->SetActive(true);
    for (const auto& [id, card] : achievementLogCardPoolables) card->RefreshAnimation();
}

Task<> AchievementTabController::SpawnAchievementCard(Ref<IAchievementStatisticListener> listener) {
    const Ref<AchievementTabController> self(this);
    const auto card = co_await SpawnInterfaceAsync<AchievementPoolable>(
        *poolManager, SpawnData(std::string(QuestConstants::ACHIEVEMENT_CARD),
                                achievementTabView->AchievementsContainer, false, true));
    const auto achievement = listener->Achievement();
    const auto definition = achievement->Definition.Get();
    const std::string placement = definition ? definition->RedirectionPlacementId.value_or("") : "";
    // Taken from the definition when the card is spawned, so both claim buttons send the same
    // flag, whichever is pressed.
    const bool adsReward = definition && definition->IsAdsReward;
    const Ref<EventBuilder> events = eventBuilder;
    if (card->GoBtn) {
        card->GoBtn->AddEventTrigger([events, placement] {
            if (placement.empty()) return;
            events->FireEvent(RedirectEvent{.RedirectionPlacementId = placement});
        });
    }
    const int64_t achievementId = achievement->Id;
    for (const auto& claim : {card->ClaimBtn, card->ClaimAdsBtn}) {
        if (!claim) continue;
        const Weak<UIButton> button(claim);
        claim->AddEventTrigger([events, button, achievementId, adsReward] {
            const auto pressed = button.Lock();
            events->FireEvent(
                ClaimAchievementEvent{.AchievementId = achievementId,
                                      .IsAdsClaim = adsReward,
                                      .ButtonPosition = pressed ? Ref<Transform>(pressed->GetTransform()) : nullptr});
        });
    }
    co_await card->SetupCard(listener);
    achievementLogCardPoolables.Add(achievementId, card);
}

void AchievementTabController::Hide() {
    for (const auto& [id, card] : achievementLogCardPoolables) poolManager->Despawn(card);
    achievementLogCardPoolables.clear();
    achievementTabView->GetSceneObject()->SetActive(false);
}

void AchievementTabController::OnTimerTick() {
    for (const auto& [id, card] : achievementLogCardPoolables) card->OnTimerTick();
}

Task<> AchievementTabController::UpdateItem(int64_t itemId) {
    const auto* found = achievementLogCardPoolables.Find(itemId);
    if (!found) co_return;
    const Ref<AchievementPoolable> card = *found;
    // Called ahead of the wait, so a finger held on the button is let go before the card starts to
    // disappear, not only when Refresh runs. Refresh calls it again, which does nothing if the
    // stage is still the same. Unlike a claimed quest, the card keeps its place in the list.
    card->FollowStage();
    co_await card->Disappear();
    card->Refresh().Forget();
    card->Appear();
}

}  // namespace Tarnwick
