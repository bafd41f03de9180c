/*
 * Turns a building's level into a position on the reward track and keeps the track, the upgrade
 * button and the scroll position in line with it. Populate has to come first: it stores the event
 * builder and the level measure that Refresh and AnimateProgressChange use later. Refresh puts the
 * track at the building's level in one step, while AnimateProgressChange moves it there from its
 * present value. Both read the level from the model, so the model must be updated before either is
 * called.
 */
#include "screens/town/detail/BattleBonusBuildingView.h"

#include <algorithm>

#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/detail/BuildButtonSetter.h"
#include "screens/town/detail/BuildingLevelWidgets.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/Scrolling.h"
#include "ui/utilities/ScrollOcclusion.h"

namespace Tarnwick {
namespace {

/// The room that a level with no rewards still takes.
constexpr float LevelSpacing = 0.1f;
constexpr float FillSeconds = 0.5f;

// Fills one level's widget and then wires its detail button. Only a BuildingLevelWidget has that
// button; another kind of widget is done after its own set-up.
Task<> SetupLevelWidget(Ref<ABuildingLevelWidget> widget, LevelUpBattleRewards rewards, int32_t index, bool reached,
                        Ref<EventBuilder> events) {
    co_await widget->Setup(rewards, reached);
    const auto compact = As<BuildingLevelWidget>(widget);
    if (!compact || !compact->LevelDetailButton) co_return;
    compact->LevelDetailButton->AddEventTrigger([events, rewards, index] {
        OpenLevelDetailEvent event;
        // The index counts from 0 in a list that starts at level 1, so index 2 opens level 3.
        event.Level = index + 1;
        event.Rewards = rewards;
        if (events) events->FireEvent(event);
    });
}

}  // namespace

void BattleBonusBuildingView::Describe(TypeBuilder<BattleBonusBuildingView> type) {
    type.Base<Behaviour>().Fields(FIELD(ProgressRewards), FIELD(UpgradeButton), FIELD(RewardsOcclusion),
                                  FIELD(ScrollRect));
}

// Entry 0 belongs to level 0. If level 0 grants nothing, level 1 two bonuses and level 2 one
// ability, the sums are 0.1, 2.2 and 3.3, so level 1 lies at 2.2 and level 2 at 3.3.
std::function<float(int32_t)> BattleBonusBuildingView::LevelToProgress(
    const std::vector<LevelUpBattleRewards>& levels) {
    std::vector<float> heightCumulativeSum;
    float sum = 0;
    for (const auto& level : levels) {
        sum += LevelSpacing +
               static_cast<float>(level.Abilities.size() + level.AbilityTrees.size() + level.Bonuses.size());
        heightCumulativeSum.push_back(sum);
    }
    // The sums are captured by value, so the function outlives the list it was built from. The
    // clamp also sends a level below 0 to the first entry, and with no entries the answer is 0.
    return [heightCumulativeSum](int32_t level) {
        if (heightCumulativeSum.empty()) return 0.0f;
        const auto last = static_cast<int32_t>(heightCumulativeSum.size()) - 1;
        return heightCumulativeSum[static_cast<size_t>(std::clamp(level, 0, last))];
    };
}

Task<> BattleBonusBuildingView::Populate(Ref<BuildingModel> building, Ref<BattleBonusBuilding> type,
                                         Ref<EventBuilder> events) {
    const Ref<BattleBonusBuildingView> self(this);
    // Kept for Refresh, which sets the button up again without being handed a builder.
    eventBuilder = events;
    if (UpgradeButton) co_await UpgradeButton->Setup(events, building);
    const auto& all = type->LevelUpRewards;
    // Drops the entry of level 0, which gets no widget. The check for empty matters because
    // std::next must not step past the end.
    const std::vector<LevelUpBattleRewards> list(all.empty() ? all.end() : std::next(all.begin()), all.end());
    // Built from the full list, not the shortened one, so that a level number is its own index.
    levelToProgress = LevelToProgress(all);
    const auto progressOf = levelToProgress;
    const auto& maxLevel = building->Definition->MaxLevel;
    // With no max level given, the last level is the size of the shortened list: three entries
    // leave two widgets, and level 2 is the last.
    const float maxProgress = progressOf(maxLevel ? *maxLevel : static_cast<int32_t>(list.size()));
    const float currentProgress = progressOf(building->Level());
    if (!ProgressRewards) co_return;
    // A level counts as reached when progress is at least its own mark. Both numbers come from the
    // same stored sums, so the building's current level compares as equal and no rounding can
    // leave it locked.
    co_await ProgressRewards->Initialize<LevelUpBattleRewards>(
        list, [progressOf](const LevelUpBattleRewards&, int32_t index) { return progressOf(index + 1); },
        currentProgress, maxProgress, [](const LevelUpBattleRewards&, int32_t) { return 0.0f; },
        [events](Ref<ABuildingLevelWidget> widget, const LevelUpBattleRewards& rewards, int32_t index, float progress,
                 float required) { return SetupLevelWidget(widget, rewards, index, progress >= required, events); },
        [](Ref<ABuildingLevelWidget> widget, const LevelUpBattleRewards&, int32_t, float progress, float required) {
            return Task<>(widget->Refresh(progress >= required));
        });
    const auto widgets = ProgressRewards->Widgets();
    if (widgets.empty() || !ScrollRect) co_return;
    // The highest level reached, or the first when none is.
    Ref<ABuildingLevelWidget> shown = widgets.front();
    // A later match replaces an earlier one, so the loop must run through to the end; inactive
    // widgets are passed over.
    for (const auto& widget : widgets) {
        if (widget && widget->GetSceneObject()->IsActiveSelf() && widget->IsUnlocked) shown = widget;
    }
    // In the middle of the track as near as the levels let it, with no level cut at the top edge.
    std::vector<Ref<RectTransform>> rows;
    for (const auto& widget : widgets) {
        if (widget) rows.push_back(Cast<RectTransform>(widget->GetTransform()));
    }
    if (const auto rect = Cast<RectTransform>(shown->GetTransform()))
        ScrollViewFocusFunctions::FocusOnItemBetweenRows(ScrollRect, rect, rows);
}

Task<> BattleBonusBuildingView::Refresh(Ref<BuildingModel> building) {
    const Ref<BattleBonusBuildingView> self(this);
    if (UpgradeButton) co_await UpgradeButton->Setup(eventBuilder, building);
    if (ProgressRewards && levelToProgress) co_await ProgressRewards->Refresh(levelToProgress(building->Level()));
}

// Starts from what the track shows now, not from the previous level, so a call during a running
// fill carries on from there.
Task<> BattleBonusBuildingView::AnimateProgressChange(Ref<BuildingModel> building) {
    const Ref<BattleBonusBuildingView> self(this);
    if (!ProgressRewards || !levelToProgress) co_return;
    const float endValue = levelToProgress(building->Level());
    const float currentProgress = ProgressRewards->Progress();
    Tweens::Kill(ProgressRewards);
    // The callback holds the track weakly and skips its step once the track is gone.
    const Weak<UIBuildingProgressRewards> track(ProgressRewards);
    co_await Tweens::Value(Ref<Object>(ProgressRewards), currentProgress, endValue, FillSeconds, [track](float value) {
        if (const auto held = track.Lock()) held->Refresh(value).Forget();
    }).Eased(Ease::OutCubic);
}

void BattleBonusBuildingView::InitRewardsOcclusion() {
    if (RewardsOcclusion) RewardsOcclusion->Refill();
}

void RegisterBattleBonusBuildingView() {
    RegisterTypes<BattleBonusBuildingView>();
}

}  // namespace Tarnwick
