/*
 * Drives the two countdowns around elemental dungeons. A tab gets its dungeon and schedule through
 * Setup, which works out at once whether it is open and when it next opens; Refresh then relies on
 * those stored results, so a change in the dungeon's progress shows only after another Setup or
 * RecalculateIsActive. The separate timer needs no caller: it finds its own services on start and
 * moves on to the next switch date as each one passes.
 */
#include "screens/elemental_dungeons/DungeonComponents.h"

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace Schedule = ElementalDungeonScheduleDefinitionExtensions;

void ElementalDungeonTabButton::Describe(TypeBuilder<ElementalDungeonTabButton> type) {
    type.Base<Behaviour>().Fields(FIELD(selectionWidget), FIELD(timer), FIELD(unselectedOpenLabel), FIELD(tabButton));
}

// The service is looked up on first need and kept. While none is found, the device's UTC clock
// stands in and the lookup is tried again at the next call.
DateTime ElementalDungeonTabButton::Now() {
    if (!timeProvider) timeProvider = CommonLocator::TryGet<ITime>();
    return timeProvider ? timeProvider->DateTime() : DateTime::UtcNow();
}

void ElementalDungeonTabButton::Setup(Ref<ElementalDungeonModel> dungeon,
                                      Ref<IElementalDungeonScheduleDefinition> schedule) {
    currentDungeonModel = std::move(dungeon);
    dungeonScheduleDefinition = std::move(schedule);
    RecalculateIsActive();
}

void ElementalDungeonTabButton::RecalculateIsActive() {
    const auto& progress = currentDungeonModel ? currentDungeonModel->ElementalDungeonProgress : nullptr;
    const auto& definition = currentDungeonModel ? currentDungeonModel->ElementalDungeonDefinition : nullptr;
    isActive = progress && progress->IsUnlocked;
    // A tab without a dungeon counts as closed and gets the largest date, not one already past.
    nextActivationTime = definition ? Schedule::NextActivationTime(dungeonScheduleDefinition.Get(), *definition, Now())
                                    : DateTime::MaxValue;
    if (timer) timer->GetSceneObject()->SetActive(!isActive);
    if (unselectedOpenLabel) unselectedOpenLabel->SetActive(isActive);
}

void ElementalDungeonTabButton::SetSelected(bool selected) {
    isSelected = selected;
    if (selectionWidget) selectionWidget->SetState(selected);
}

void ElementalDungeonTabButton::Refresh() {
    if (isSelected || isActive || !timer) return;
    timer->SetTime(nextActivationTime - Now());
}

void ElementalDungeonsTimer::Describe(TypeBuilder<ElementalDungeonsTimer> type) {
    type.Base<Behaviour>().Fields(FIELD(timer));
}

void ElementalDungeonsTimer::OnStart() {
    if (!elementalDungeonsApi) elementalDungeonsApi = CommonLocator::TryGet<IElementalDungeonsApi>();
    if (!timeProvider) timeProvider = CommonLocator::TryGet<ITime>();
    Recompute();
}

void ElementalDungeonsTimer::Recompute() {
    const auto schedule = elementalDungeonsApi ? elementalDungeonsApi->ElementalDungeonScheduleDefinition() : nullptr;
    const DateTime now = timeProvider ? timeProvider->DateTime() : DateTime::UtcNow();
    nextActiveDungeonsSwitchDate = Schedule::NextSwitchDate(schedule.Get(), now);
}

void ElementalDungeonsTimer::OnUpdate() {
    const DateTime now = timeProvider ? timeProvider->DateTime() : DateTime::UtcNow();
    // The schedule is asked again only once the stored date has passed, not on each frame.
    if (nextActiveDungeonsSwitchDate < now) Recompute();
    if (timer) timer->SetTime(nextActiveDungeonsSwitchDate - now);
}

void RegisterDungeonComponents() {
    RegisterTypes<ElementalDungeonTabButton, ElementalDungeonsTimer>();
}

}  // namespace Tarnwick
