/*
 * Answers whether an item is shown, used up or free by comparing the player's record with the
 * definition's availability rule and the clock. It also builds the value that a purchase returns,
 * with equality and a hash over the same three parts.
 */
#include "game_logic/store/client/StoreItemModel.h"

#include <functional>

#include "framework/core/CommonLocator.h"
#include "runtime/Json.h"

namespace Tarnwick {

namespace {

std::string TextOf(const Ref<Object>& object) {
    return object ? ToJson(object) : "";
}

}  // namespace

// The clock may be missing; time limits then neither hide an item nor mark a daily or repeatable
// one as claimed.
StoreItemModel::StoreItemModel(Ref<IStoreItem> item, Ref<IStoreItemDefinition> definition)
    : timeProvider(CommonLocator::TryGet<ITime>()), item(std::move(item)), definition(std::move(definition)) {}

bool StoreItemModel::IsVisible() const {
    if (!item || !item->Availability || !definition->AvailabilityDefinition) return true;
    const StoreItemAvailability& availability = *item->Availability;
    const AvailabilityDefinition& rule = *definition->AvailabilityDefinition;
    if (rule.TimeLimitMode == TimeLimitMode::Limited && timeProvider && timeProvider->DateTime() > availability.EndTime)
        return false;
    // A count of 0 in the rule means that none was given: with LimitedCount 3 and nothing
    // remaining the item is hidden, with LimitedCount 0 it stays visible.
    return !(rule.LimitedCount > 0 && availability.RemainingCount == 0);
}

bool StoreItemModel::IsCurrentlyClaimed() const {
    if (!definition->AvailabilityDefinition) return false;
    if (!item || !item->Availability || item->Availability->RemainingCount > 0) return false;
    const StoreItemAvailability& availability = *item->Availability;
    const AvailabilityDefinition& rule = *definition->AvailabilityDefinition;
    switch (rule.TimeLimitMode) {
        case TimeLimitMode::Daily:
            // Compares calendar dates, not 24 hours: an item bought at 23:50 can be claimed again
            // at 00:00.
            return timeProvider && availability.LastPurchaseTime.Date() == timeProvider->DateTime().Date();
        case TimeLimitMode::Repeatable:
            // With TimeMinutes 60, a purchase at 10:00 keeps the item claimed until 11:00, when it
            // is open again. Clamping keeps a very long period from overflowing the date.
            return timeProvider && availability.LastPurchaseTime.AddClamped(TimeSpan::FromMinutes(rule.TimeMinutes)) >
                                       timeProvider->DateTime();
        case TimeLimitMode::Limited: return true;
        default: return false;
    }
}

bool StoreItemModel::IsFree() const {
    return definition->InGamePrice.empty() && !definition->IsIAP();
}

Purchase::Purchase(Ref<IPurchaseResult> result, Ref<Object> customData, enum Outcome outcome)
    : Result(std::move(result)), CustomData(std::move(customData)), Outcome(outcome) {}

// Wraps the text in an in-app result for either kind of purchase, so Result is set even when the
// server was not asked.
Purchase::Purchase(std::string error, Ref<Object> customData, enum Outcome outcome)
    : Purchase(Make<PurchaseInAppResult>(std::move(error)), std::move(customData), outcome) {}

bool Purchase::operator==(const Purchase& other) const {
    return Result == other.Result && CustomData == other.CustomData && Outcome == other.Outcome;
}

// Hashes the addresses of the objects, not their contents, so the value means nothing beyond this
// run.
size_t Purchase::Hash() const {
    const auto pointer = std::hash<const void*>();
    size_t hash = pointer(Result.GetObject());
    hash = hash * 31 + pointer(CustomData.GetObject());
    return hash * 31 + static_cast<size_t>(Outcome);
}

std::string Purchase::ToString() const {
    return "Purchase { Result = " + TextOf(Result) + ", CustomData = " + TextOf(CustomData) +
           ", Outcome = " + std::string(EnumName(Outcome)) + " }";
}

}  // namespace Tarnwick
