/*
 * Sends the player to the screen behind a button and tells beforehand whether that makes sense
 * now. CanRedirect joins a redirection's own availability with the unlock state of its feature;
 * Redirect then hands the target and its data to the switcher. The subclasses supply the parts
 * that differ: when the target is available, and which data it opens with. The advertisement
 * redirection has no target of its own but passes the call on to the first of its entries that can
 * be used.
 */
#include "game/redirections/GameRedirections.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "game/launch/EndGameParameters.h"
#include "game/redirections/ShopRedirections.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

// The feature None skips the unlock test, so such a redirection works without an unlock manager;
// with another feature a missing manager means no. The manager is kept once found, and a failed
// lookup is tried again on the next call.
bool AScreenRedirection::CanRedirect() {
    if (!IsAvailable()) return false;
    if (feature == Unlockable::None) return true;
    if (!featureUnlockManager) featureUnlockManager = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum key;
    key.Unlockable = feature;
    return featureUnlockManager && featureUnlockManager->IsFeatureUnlocked(key);
}

Task<> AScreenRedirection::Redirect(Ref<IDisplayableSwitcher> switcher, Boxed) {
    // The switcher's task is not awaited, so the returned task is complete before the screen need
    // be open. TargetData is asked for at this moment, not when the button was set up.
    if (switcher) (void)switcher->ShowDisplayable(target, TargetData());
    return CompletedTask();
}

bool BattlepassRedirection::IsAvailable() {
    const auto battlePass = CommonLocator::TryGet<IBattlePassApi>();
    return battlePass && battlePass->IsBattlePassActive(BattlePassExtensions::BattlePass);
}

// Only the requirement of the first rune slot decides; later slots are not looked at, and an empty
// list counts as locked.
bool ElementalDungeonsRedirection::CheckElementalDungeonsUnlocked() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    const auto settings = content ? content->FirstOrDefault<RuneSettingsDefinition>() : nullptr;
    if (!settings || !checker || settings->SlotRequirements.empty()) return false;
    return checker->Evaluate(settings->SlotRequirements.front());
}

bool LiveOpsRedirection::CheckLiveOpsDungeonAvailable() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    const auto time = CommonLocator::TryGet<ITime>();
    if (!content || !checker || !time) return false;
    const DateTime now = time->DateTime();
    // Both ends of an event count.
    return std::ranges::any_of(content->GetAll<LiveOpsEventDefinition>(),
                               [&](const Ref<LiveOpsEventDefinition>& event) {
                                   if (!event) return false;
                                   const auto [start, end] = event->RunningAt(now);
                                   // The dates are tested first, so the requirement is evaluated
                                   // only for events running now.
                                   return start <= now && now <= end && checker->Evaluate(event->UnlockRequirement) &&
                                          Is<EventSingleDungeonSettings>(event->Settings);
                               });
}

// Gives the nearest start or end among the single dungeon events, or nothing when none lies ahead.
// For a yearly event that RunningAt places on 1 to 10 June, 20 May gives 1 June, 5 June gives 10
// June, and 20 June gives 1 June of the next year. At the exact end the result equals `now`.
// Unlock requirements are not considered, so a returned date need not change what the player can
// enter.
std::optional<DateTime> LiveOpsRedirection::NextChangeAfter(DateTime now) {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return std::nullopt;
    std::optional<DateTime> next;
    for (const auto& event : content->GetAll<LiveOpsEventDefinition>()) {
        if (!event || !Is<EventSingleDungeonSettings>(event->Settings)) continue;
        const auto [start, end] = event->RunningAt(now);
        DateTime change = now < start ? start : end;
        // Ended this year: the next change is its next running's beginning.
        if (change < now && event->RepeatEveryYears > 0) change = start.AddYears(event->RepeatEveryYears);
        if (change < now) continue;
        if (!next || change < *next) next = change;
    }
    return next;
}

Boxed LiveOpsRedirection::TargetData() {
    return Boxed(Make<LiveOpsEventOpenEvent>());
}

std::vector<WatchAdRedirection::AdRedirection> WatchAdRedirection::GetAvailableAdRedirections() {
    std::vector<AdRedirection> available;
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    if (!ads) return available;
    // Keeps the order of the list, which makes it the priority: Redirect uses the first entry that
    // passes.
    for (const auto& entry : AdRedirections) {
        const int64_t placement = entry.AdActivityDefinition.DefinitionId;
        if (!ads->IsAdAvailable(placement) || !ads->IsGlobalRvAdLimitsSatisfied(placement)) continue;
        if (entry.Redirection && entry.Redirection->CanRedirect()) available.push_back(entry);
    }
    return available;
}

Task<> WatchAdRedirection::Redirect(Ref<IDisplayableSwitcher> switcher, Boxed) {
    const auto available = GetAvailableAdRedirections();
    // The filter has dropped entries without a redirection, so the pointer needs no test here.
    if (!available.empty()) (void)available.front().Redirection->Redirect(std::move(switcher), {});
    return CompletedTask();
}

Boxed BattleHellmodeRedirection::TargetData() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const int32_t unlocked = profile ? profile->ChapterUnlocked(ProgressMode::Hell) : 1;
    // Turns the chapter number into an index: chapter 3 gives 2, and without a profile the
    // fallback 1 gives 0.
    return Boxed(Make<BattleIndexParameters>(unlocked - 1, ProgressMode::Hell));
}

Boxed QuestBookRedirection::TargetData() {
    return Boxed(Make<OpenQuestScreenEvent>(DailyLoginServiceConstants::TAB_KEY));
}

void InboxRedirection::Describe(TypeBuilder<InboxRedirection> type) {
    type.Base<Behaviour>();
}
void BattleRedirection::Describe(TypeBuilder<BattleRedirection> type) {
    type.Base<Behaviour>();
}
void BattleHellmodeRedirection::Describe(TypeBuilder<BattleHellmodeRedirection> type) {
    type.Base<Behaviour>();
}
void QuestBookRedirection::Describe(TypeBuilder<QuestBookRedirection> type) {
    type.Base<Behaviour>();
}
void JoyrideRedirection::Describe(TypeBuilder<JoyrideRedirection> type) {
    type.Base<Behaviour>();
}
void GravePatrolRedirection::Describe(TypeBuilder<GravePatrolRedirection> type) {
    type.Base<Behaviour>();
}
void PurchaseEnergyRedirection::Describe(TypeBuilder<PurchaseEnergyRedirection> type) {
    type.Base<Behaviour>();
}
void GearRedirection::Describe(TypeBuilder<GearRedirection> type) {
    type.Base<Behaviour>();
}

void BattlepassRedirection::Describe(TypeBuilder<BattlepassRedirection> type) {
    type.Base<Behaviour>();
}

void ElementalDungeonsRedirection::Describe(TypeBuilder<ElementalDungeonsRedirection> type) {
    type.Base<Behaviour>();
}

void LiveOpsRedirection::Describe(TypeBuilder<LiveOpsRedirection> type) {
    type.Base<Behaviour>();
}

void WatchAdRedirection::AdRedirection::Describe(TypeBuilder<AdRedirection> type) {
    // The field has the same name as its definition type, so the type needs its namespace here;
    // the bare name would mean the field.
    type.Fields(FIELD(AdActivityDefinition).With(SelectionTypeAttribute<Tarnwick::AdActivityDefinition>()),
                FIELD(Redirection));
}

void WatchAdRedirection::Describe(TypeBuilder<WatchAdRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(AdRedirections));
}

void UiRedirectionButtonExtension::Describe(TypeBuilder<UiRedirectionButtonExtension> type) {
    type.Base<AUiRedirectionButtonExtension>().Fields(FIELD(placement));
}

// Registers the shop redirections as well, so one call covers both groups. A new redirection
// component of this group has to be added to the list.
void RegisterRedirections() {
    RegisterTypes<InboxRedirection, BattleRedirection, BattleHellmodeRedirection, QuestBookRedirection,
                  JoyrideRedirection, GravePatrolRedirection, PurchaseEnergyRedirection, GearRedirection,
                  UiRedirectionButtonExtension, BattlepassRedirection, WatchAdRedirection, ElementalDungeonsRedirection,
                  LiveOpsRedirection>();
    RegisterShopRedirections();
}

}  // namespace Tarnwick
