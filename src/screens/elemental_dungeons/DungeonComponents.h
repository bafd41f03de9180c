// Pieces of the elemental dungeons' views: an element's tab, which counts down to the next day its dungeon opens while
// it is closed, and a countdown to the next change of the set of open dungeons.
#pragma once

#include "game/widgets/TimerView.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"

namespace Quorvel {
class ITime;
}

namespace Tarnwick {

class ElementalDungeonTabButton final : public Behaviour {
public:
    static void Describe(TypeBuilder<ElementalDungeonTabButton> type);

    void Setup(Ref<ElementalDungeonModel> dungeon, Ref<IElementalDungeonScheduleDefinition> schedule);
    void RecalculateIsActive();
    void SetSelected(bool selected);
    /// Redraws the countdown of a closed tab that is not selected.
    void Refresh();

    const Ref<TwoStateWidget>& SelectionWidget() const { return selectionWidget; }
    const Ref<ATimerView>& Timer() const { return timer; }
    const Ref<SceneObject>& UnselectedOpenLabel() const { return unselectedOpenLabel; }
    const Ref<UIButton>& TabButton() const { return tabButton; }
    bool IsActive() const { return isActive; }
    DateTime NextActivationTime() const { return nextActivationTime; }

private:
    DateTime Now();

    Ref<TwoStateWidget> selectionWidget;
    Ref<ATimerView> timer;
    Ref<SceneObject> unselectedOpenLabel;
    Ref<UIButton> tabButton;
    Ref<ElementalDungeonModel> currentDungeonModel;
    Ref<IElementalDungeonScheduleDefinition> dungeonScheduleDefinition;
    bool isSelected = false;
    bool isActive = false;
    DateTime nextActivationTime{};
    Ref<ITime> timeProvider;
};

class ElementalDungeonsTimer final : public Behaviour {
public:
    static void Describe(TypeBuilder<ElementalDungeonsTimer> type);

    DateTime NextSwitchDate() const { return nextActiveDungeonsSwitchDate; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void Recompute();

    Ref<ATimerView> timer;
    Ref<IElementalDungeonsApi> elementalDungeonsApi;
    Ref<ITime> timeProvider;
    DateTime nextActiveDungeonsSwitchDate{};
};

void RegisterDungeonComponents();

}  // namespace Tarnwick
