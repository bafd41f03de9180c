/*
 * Decides whether a requirement holds by testing it against one kind after another and asking the
 * derived class for the player's facts through the virtual getters. Composite kinds go through
 * Combine, which calls Holds on the children, so a tree is walked recursively. Numeric kinds take
 * two steps: ActualValue measures the player, then EvaluateNumeric sets the result against the
 * threshold.
 */
#include "game_logic/requirements/shared/RequirementEvaluator.h"

#include <algorithm>

#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

// The tolerance grows with the larger value: 2,000,000 and 2,000,001 count as equal, since their
// gap of 1 is below about 2, while 100 and 101 do not. The tiny floor serves two zeros, whose
// relative tolerance of 0 no difference could fall below.
bool Approximately(float a, float b) {
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

}  // namespace

bool RequirementEvaluator::Holds(const Ref<IRequirement>& requirement) const {
    if (!requirement || Is<Requirement>(requirement)) return true;

    if (const auto all = As<AllRequirement>(requirement)) return Combine(ListConditionLogic::All, all->Requirements);
    if (const auto any = As<AnyRequirement>(requirement)) return Combine(ListConditionLogic::Any, any->Requirements);
    if (const auto list = As<ListRequirement>(requirement)) return Combine(list->Logic, list->Conditions);
    // An absent condition holds, so its negation fails; a condition of an unknown kind fails, so
    // its negation holds.
    if (const auto negation = As<NotRequirement>(requirement)) return !Holds(negation->Condition);

    if (const auto date = As<RequirementDate>(requirement)) {
        // Read once, so that the window is chosen and tested for the same moment.
        const DateTime now = Now();
        const auto [start, end] = date->WindowAt(now);
        return start <= now && now < end;
    }
    if (const auto feature = As<OldUnlockableRequirement>(requirement)) return IsFeatureUnlocked(feature->Unlockable);
    if (Is<HasPremiumAccountRequirement>(requirement)) return HasAccountFlag(AccountFlags::PermaSkipAds);
    if (Is<IsPayerAccountRequirement>(requirement)) return HasAccountFlag(AccountFlags::Payer);
    if (const auto item = As<StoreItemAvailableRequirement>(requirement)) return IsStoreItemAvailable(item->StoreItem);
    if (const auto progress = As<ProgressUnlockRequirement>(requirement)) {
        // Pairs compare by chapter first and by stage only on a tie: a player at chapter 3, stage
        // 1 passes a demand for chapter 2, stage 5, but one at chapter 2, stage 4 does not.
        const std::pair reached{ChapterUnlocked(progress->ProgressMode), StageUnlocked(progress->ProgressMode)};
        return reached >= std::pair(progress->Chapter, progress->Stage);
    }
    if (const auto numeric = As<ANumericUnlockRequirement>(requirement)) {
        // With nothing measured the requirement fails whatever the comparison: a player without
        // the building does not even pass "level below 3".
        const auto actual = ActualValue(requirement);
        return actual && EvaluateNumeric(numeric->Condition, numeric->Value, *actual);
    }
    return false;
}

bool RequirementEvaluator::EvaluateNumeric(Comparison comparison, float conditionValue, float value) {
    switch (comparison) {
        case Comparison::LessThan: return value < conditionValue;
        case Comparison::LessThanOrEqual: return value <= conditionValue;
        case Comparison::IsEqual: return Approximately(value, conditionValue);
        case Comparison::NotEqual: return !Approximately(value, conditionValue);
        case Comparison::GreaterThanOrEqual: return value >= conditionValue;
        case Comparison::GreaterThan: return value > conditionValue;
    }
    throw ArgumentOutOfRangeException("comparison");
}

bool RequirementEvaluator::Combine(ListConditionLogic logic, const std::vector<Ref<IRequirement>>& children) const {
    const auto holds = [this](const Ref<IRequirement>& child) { return Holds(child); };
    // Both searches stop at the first child that settles the answer. An empty list holds under All
    // and fails under Any.
    if (logic == ListConditionLogic::All) return std::ranges::all_of(children, holds);
    return logic == ListConditionLogic::Any && std::ranges::any_of(children, holds);
}

// Whole numbers become floats here, so above 16,777,216 neighbouring amounts can turn into the
// same value.
std::optional<float> RequirementEvaluator::ActualValue(const Ref<IRequirement>& requirement) const {
    if (Is<PlayerLevelRequirement>(requirement)) return PlayerLevel();
    if (const auto chapter = As<ChapterUnlockRequirement>(requirement)) return ChapterUnlocked(chapter->ProgressMode);
    if (const auto wealth = As<HasCurrencyRequirement>(requirement)) return CurrencyAmount(wealth->CurrencySelection);
    if (const auto building = As<BuildingLevelRequirement>(requirement))
        return BuildingLevel(building->BuildingSelection);
    if (const auto ad = As<HoursSinceLastAdRequirement>(requirement))
        return (Now() - LastAdWatched(ad->AdType)).TotalHours();
    return std::nullopt;
}

}  // namespace Tarnwick
