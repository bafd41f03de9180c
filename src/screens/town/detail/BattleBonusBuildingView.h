// The body of a battle-bonus building's detail window: the upgrade button and an upright, scrolling track with a
// widget for each level, filled up to the building's level. A level takes room on the track by how much it grants, so
// that a rich level stands apart from a thin one. A level's detail button asks the window for its dialog.
#pragma once

#include <functional>

#include "platform/scene/Behaviour.h"
#include "runtime/Task.h"
#include "screens/town/TownEvents.h"

namespace Quorvel {
class ScrollView;
class UI_ModifiedScrollRectOcclusion;
}  // namespace Quorvel

namespace Tarnwick {

class BuildButtonSetter;
class UIBuildingProgressRewards;

class BattleBonusBuildingView final : public Behaviour {
public:
    static void Describe(TypeBuilder<BattleBonusBuildingView> type);

    /// The window's first fill. The track shows levels 1 and up; the upgrade button and the detail buttons fire
    /// into `events`.
    Task<> Populate(Ref<BuildingModel> building, Ref<BattleBonusBuilding> type, Ref<EventBuilder> events);
    /// After the building's record changed: the upgrade button, and the lock state of each level.
    Task<> Refresh(Ref<BuildingModel> building);
    /// Fills the track up to the building's level over half a second.
    Task<> AnimateProgressChange(Ref<BuildingModel> building);
    /// Initialises the occlusion the first time, and marks it dirty after that.
    void InitRewardsOcclusion();

    /// The track's measure of a level: the running sum of what the levels up to it take, each 0.1 plus one for each
    /// tree, ability and bonus; past the last level it stays there.
    static std::function<float(int32_t)> LevelToProgress(const std::vector<LevelUpBattleRewards>& levels);

    Ref<UIBuildingProgressRewards> ProgressRewards;
    Ref<BuildButtonSetter> UpgradeButton;
    /// Hides the level widgets outside the scroll's viewport.
    Ref<UI_ModifiedScrollRectOcclusion> RewardsOcclusion;
    Ref<ScrollView> ScrollRect;

private:
    Ref<EventBuilder> eventBuilder;
    std::function<float(int32_t)> levelToProgress;
};

void RegisterBattleBonusBuildingView();

}  // namespace Tarnwick
