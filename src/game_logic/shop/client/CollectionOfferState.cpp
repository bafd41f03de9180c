/*
 * Works out the state of the shop's collection offers, mostly from the last purchase time kept
 * with each store item. SequentialRoadData and UpsellOfferData compare that time with the start of
 * the current period, and share one helper for it. ChapterPackData instead offers the packs of
 * finished chapters and keeps a position among them. LimitedPurchaseTimeData takes the purchase of
 * a reference item as the start of its clock, so TryInitializeTimer comes before its expiry has a
 * meaning.
 */
#include "game_logic/shop/client/CollectionOfferState.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

std::string DefinitionIdOf(const IStoreItemModel& model) {
    const auto definition = model.Definition();
    return definition ? std::to_string(definition->Id) : "";
}

/// Bought after the start of the current period. A missing model or record is logged, under the state and the member
/// that asked, and counts as not bought.
bool BoughtInPeriod(const Ref<IStoreItemModel>& model, const PeriodicTimer& timer, const ITime& time, const char* owner,
                    const char* member, std::string_view noModel) {
    if (!model) {
        Log::Error(noModel, {}, {}, LogSite{member, owner});
        return false;
    }
    const auto item = model->Item();
    if (!item) {
        Log::Error(Format("[{0} - IsClaimed] Store item with definition id {1} is null", owner, DefinitionIdOf(*model)),
                   {}, {}, LogSite{member, owner});
        return false;
    }
    if (!item->Availability) return false;
    // The comparison is strict. For a period that starts on Monday at 00:00, a purchase on Sunday
    // at 23:59 does not count, nor does one at exactly 00:00, but one at 00:01 does.
    // DateTime::MinValue, the mark of no purchase, can never pass.
    return item->Availability->LastPurchaseTime > timer.CurrentIntervalStart(time.DateTime());
}

constexpr LogSite InitializedSite{"IsInitialized", "LimitedPurchaseTimeData"};
constexpr LogSite ClaimedSite{"IsClaimed", "LimitedPurchaseTimeData"};
constexpr LogSite StartSite{"TryInitializeTimer", "LimitedPurchaseTimeData"};

}  // namespace

SequentialRoadData::SequentialRoadData(ElementModelPairs itemQueue, const ITimerSettings& settings)
    : ItemQueue(std::move(itemQueue)),
      periodicTimer(settings.OptionalStart(), HoursToSpan(settings.OptionalHours())),
      timeProvider(CommonLocator::Get<ITime>()) {
    const size_t count = ItemQueue.size();
    // Drops unclaimed entries that stand before a claimed one, so that the claimed entries end up
    // in front. Going backwards lets one claimed entry remove a whole run before it: with A and B
    // unclaimed and C claimed, B goes first, then A meets C and goes too. Entries dropped here do
    // not return to this object when a new period begins.
    for (size_t i = count; i-- > 1;) {
        if (i >= ItemQueue.size()) continue;
        if (!IsClaimed(ItemQueue[i - 1].second) && IsClaimed(ItemQueue[i].second))
            ItemQueue.erase(ItemQueue.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
}

bool SequentialRoadData::IsClaimed(const Ref<IStoreItemModel>& model) const {
    return BoughtInPeriod(model, periodicTimer, *timeProvider, "SequentialRoadData", "IsClaimed",
                          "[SequentialRoadData - IsClaimed] Store item model is null");
}

// After the pruning in the constructor, the first unclaimed entry is the one that follows the last
// claimed. Claims are checked anew on each call, so the answer moves on after a purchase. Null
// when all are claimed.
Ref<IStoreItemModel> SequentialRoadData::GetCurrent() const {
    for (const auto& [element, model] : ItemQueue) {
        if (!IsClaimed(model)) return model;
    }
    return nullptr;
}

UpsellOfferData::UpsellOfferData(std::vector<Ref<IStoreItemModel>> items, const ITimerSettings& settings)
    : Items(std::move(items)),
      periodicTimer(settings.OptionalStart(), HoursToSpan(settings.OptionalHours())),
      timeProvider(CommonLocator::Get<ITime>()) {}

// One purchase in the period is enough, and an empty list gives false.
bool UpsellOfferData::IsAnyClaimed() const {
    return std::ranges::any_of(Items, [&](const Ref<IStoreItemModel>& model) {
        return BoughtInPeriod(model, periodicTimer, *timeProvider, "UpsellOfferData", "IsAnyClaimed",
                              "[UpsellOfferData - IsClaimed] Store item model is null");
    });
}

// Without a stage API no chapter counts as finished, so Offers stays empty.
ChapterPackData::ChapterPackData(const ChapterPairs& itemQueue) : stageApi(CommonLocator::TryGet<IStageApi>()) {
    const auto content = CommonLocator::Get<IVersionContent>();
    for (const auto& [element, model] : itemQueue) {
        if (!element) continue;
        const auto chapter = content->Find<ChapterDefinition>(element->ChapterDefinitionId);
        if (!chapter || !IsFinished(*chapter)) continue;
        Offers.push_back({model, element, chapter});
    }
    // The stable sort keeps the packs of one chapter in the order of the queue.
    std::ranges::stable_sort(Offers, {},
                             [](const ChapterCardData& card) { return card.ChapterDefinition->ChapterOrder; });
    if (Offers.empty()) return;
    const int32_t highest = Offers.back().ChapterDefinition->ChapterOrder;
    // Starts at the first pack of the furthest finished chapter: for chapter orders 1, 3, 3 the
    // index becomes 1, not 2.
    for (size_t i = 0; i < Offers.size(); ++i) {
        if (Offers[i].ChapterDefinition->ChapterOrder == highest) {
            CurrentIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

bool ChapterPackData::IsFinished(const IChapterDefinition& chapter) const {
    // A chapter without stages has nothing to finish.
    if (!stageApi || chapter.StageDefinitions.empty()) return false;
    // The last stage in the list stands for the whole chapter; the earlier ones are not checked.
    const auto last = CommonLocator::Get<IVersionContent>()->Find<StageDefinition>(chapter.StageDefinitions.back());
    if (!last) return false;
    const auto record = stageApi->GetStageByDefinitionId(last->Id);
    return record && record->Completed;
}

bool ChapterPackData::IsCurrent(const Ref<IStoreItemModel>& model) const {
    // The index is tested first because GetCurrent needs an existing offer.
    return CurrentIndex >= 0 && model && GetCurrent().ItemModel == model;
}

bool ChapterPackData::CanMove(int32_t steps) const {
    // The sum is made in 64 bits so that a large step cannot overflow. With three offers and index
    // 2, a step of 1 is refused and a step of -2 is allowed.
    const int64_t target = int64_t{CurrentIndex} + steps;
    return target >= 0 && target < static_cast<int64_t>(Offers.size());
}

void ChapterPackData::Move(int32_t steps) {
    // An empty list would give the clamp an upper bound of -1, below its lower bound of 0, which
    // std::clamp does not permit.
    if (Offers.empty()) return;
    // Steps too far stop at the ends: with three offers and index 1, moving by 5 gives 2 and by -5
    // gives 0.
    const int64_t target =
        std::clamp<int64_t>(int64_t{CurrentIndex} + steps, 0, static_cast<int64_t>(Offers.size()) - 1);
    CurrentIndex = static_cast<int32_t>(target);
}

LimitedPurchaseTimeData::LimitedPurchaseTimeData(std::vector<Ref<IStoreItemModel>> items,
                                                 Ref<IStoreItemModel> referenceItemModel, float durationHours)
    : Items(std::move(items)),
      ReferenceItemModel(std::move(referenceItemModel)),
      durationHours(durationHours),
      timeProvider(CommonLocator::Get<ITime>()) {}

bool LimitedPurchaseTimeData::IsInitialized() const {
    if (!ReferenceItemModel) {
        Log::Error("[LimitedPurchaseTimeData - IsInitialized] Reference item model is null", {}, {}, InitializedSite);
        return false;
    }
    const auto item = ReferenceItemModel->Item();
    if (!item) {
        Log::Error(Format("[LimitedPurchaseTimeData - IsInitialized] Reference item with definition id {0} is null",
                          DefinitionIdOf(*ReferenceItemModel)),
                   {}, {}, InitializedSite);
        return false;
    }
    // Only a recorded time of DateTime::MinValue means that the clock has not started; an item
    // without an availability record counts as started.
    return !(item->Availability && item->Availability->LastPurchaseTime == DateTime::MinValue);
}

// True only if each item is claimed, which includes an empty list. The first missing model or
// record is logged and ends the check with false.
bool LimitedPurchaseTimeData::IsClaimed() const {
    for (const auto& model : Items) {
        if (!model) {
            Log::Error("[LimitedPurchaseTimeData - IsClaimed] Store item model is null", {}, {}, ClaimedSite);
            return false;
        }
        if (!model->Item()) {
            Log::Error(Format("[LimitedPurchaseTimeData - IsClaimed] Store item with definition id {0} is null",
                              DefinitionIdOf(*model)),
                       {}, {}, ClaimedSite);
            return false;
        }
        if (!model->IsCurrentlyClaimed()) return false;
    }
    return true;
}

bool LimitedPurchaseTimeData::IsItemExpired() const {
    // This check also guards the next line: it passes only when the reference model and its item
    // both exist.
    if (!IsInitialized()) return false;
    const auto item = ReferenceItemModel->Item();
    const DateTime start = item->Availability ? item->Availability->LastPurchaseTime : DateTime::MinValue;
    // The limit itself still belongs to the offer: with 48 hours, exactly 48 hours after the
    // purchase it has not expired.
    return timeProvider->DateTime() - start > HoursToSpan(durationHours);
}

// Buying the reference item is what starts the clock, as its last purchase time is the start that
// the other methods read. A clock that already runs gives true without another purchase. Of the
// outcomes, only Valid gives true; the rest are logged and give false.
Task<bool> LimitedPurchaseTimeData::TryInitializeTimer() {
    if (IsInitialized()) co_return true;
    const auto store = CommonLocator::Get<IStoreApi>();
    const Purchase purchase = co_await store->Purchase(ReferenceItemModel);
    switch (purchase.Outcome) {
        case Outcome::Valid: co_return true;
        case Outcome::Duplicate: Log::Warning("Duplicate purchase", {}, {}, StartSite); break;
        case Outcome::Delayed: Log::Warning("Delayed purchase", {}, {}, StartSite); break;
        default: Log::Error("Can't purchase dummy item for starter pack", {}, {}, StartSite); break;
    }
    co_return false;
}

// Passes the same start and duration to a timer. Without a reference model, item or availability
// record, the start falls back to DateTime::MinValue.
TimerSettings LimitedPurchaseTimeData::CreateTimerSettings() const {
    TimerSettings settings;
    settings.Mode = ShopTimerMode::Periodic;
    settings.Hours = durationHours;
    const auto item = ReferenceItemModel ? ReferenceItemModel->Item() : nullptr;
    settings.Start = item && item->Availability ? item->Availability->LastPurchaseTime : DateTime::MinValue;
    return settings;
}

}  // namespace Tarnwick
