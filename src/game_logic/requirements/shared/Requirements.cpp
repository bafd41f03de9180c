/*
 * Tells the runtime's type builder the base and the fields of the requirement kinds, and registers
 * those kinds. It also works out which running of a repeating date window applies at a given
 * moment, which RequirementDate::WindowAt passes on to the evaluator.
 */
#include "game_logic/requirements/shared/Requirements.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// RequirementEvaluator passes this kind without reading either field.
void Requirement::Describe(TypeBuilder<Requirement> type) {
    type.Base<ARequirement>().Fields(FIELD(RequiredInt), FIELD(OneTimeEvent));
}

void AllRequirement::Describe(TypeBuilder<AllRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Requirements));
}

void AnyRequirement::Describe(TypeBuilder<AnyRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Requirements));
}

void ListRequirement::Describe(TypeBuilder<ListRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Logic), FIELD(Conditions));
}

void NotRequirement::Describe(TypeBuilder<NotRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Condition));
}

void RequirementDate::Describe(TypeBuilder<RequirementDate> type) {
    type.Base<ARequirement>().Fields(FIELD(RequiredDate), FIELD(EndDate), FIELD(RepeatEveryYears));
}

// Example: a window from 20 December 2020 to 5 January 2021, repeated every year, asked on 2
// January 2023. The years differ by 3, but the running of December 2023 is still to come, so one
// step back gives 2 years: 20 December 2022 to 5 January 2023, which contains the date.
std::pair<DateTime, DateTime> YearlyWindowAt(DateTime start, DateTime end, int32_t everyYears, DateTime now) {
    // Zero must leave here, as the next line divides by `everyYears`. With `now` at or after
    // `start`, the step back below cannot make `years` negative.
    if (everyYears <= 0 || now < start) return {start, end};
    // The integer division rounds down to a whole number of periods: 5 years apart with a period
    // of 2 gives 4.
    int32_t years = (now.Year() - start.Year()) / everyYears * everyYears;
    // This year's running may be still to come.
    if (start.AddYears(years) > now) years -= everyYears;
    // The end moves by the same span as the start, so the window keeps its length even when leap
    // days fall in between.
    return {start.AddYears(years), end.AddClamped(start.AddYears(years) - start)};
}

void OldUnlockableRequirement::Describe(TypeBuilder<OldUnlockableRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Unlockable));
}

void ProgressUnlockRequirement::Describe(TypeBuilder<ProgressUnlockRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(ProgressMode), FIELD(Chapter), FIELD(Stage));
}

void StoreItemAvailableRequirement::Describe(TypeBuilder<StoreItemAvailableRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(StoreItem));
}

// The comparison and the threshold belong to the numeric base; only the mode is added here.
void ChapterUnlockRequirement::Describe(TypeBuilder<ChapterUnlockRequirement> type) {
    type.Base<ANumericUnlockRequirement>().Fields(FIELD(ProgressMode));
}

void HasCurrencyRequirement::Describe(TypeBuilder<HasCurrencyRequirement> type) {
    type.Base<ANumericUnlockRequirement>().Fields(FIELD(CurrencySelection));
}

void HoursSinceLastAdRequirement::Describe(TypeBuilder<HoursSinceLastAdRequirement> type) {
    type.Base<ANumericUnlockRequirement>().Fields(FIELD(AdType));
}

// No requirement itself but a pairing of a feature with the requirement that unlocks it, hence no
// base.
void CustomRequirement::Describe(TypeBuilder<CustomRequirement> type) {
    type.Fields(FIELD(Unlockable), FIELD(Condition));
}

// A new kind also needs a branch in RequirementEvaluator::Holds, or in ActualValue if it is
// numeric; without one it evaluates to false.
void RegisterRequirements() {
    RegisterTypes<Requirement, AllRequirement, AnyRequirement, ListRequirement, NotRequirement, RequirementDate,
                  OldUnlockableRequirement, HasPremiumAccountRequirement, IsPayerAccountRequirement,
                  ProgressUnlockRequirement, StoreItemAvailableRequirement, ChapterUnlockRequirement,
                  PlayerLevelRequirement, HasCurrencyRequirement, HoursSinceLastAdRequirement>();
}

}  // namespace Tarnwick
