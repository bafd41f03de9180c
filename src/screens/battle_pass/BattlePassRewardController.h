// The scrolling track of a pass: a row for each stage with its number and a reward on each of the free, advanced and
// premium tracks, a progress bar beside the rows, a divider at the stage in progress with the button that buys the
// rest of it, and the last stage's reward at the foot. It decides every widget's state from the pass and the points,
// uses the rows placed in the view first and spawns the others from the pool, once for each length of pass.
#pragma once

#include <map>
#include <vector>

#include "screens/battle_pass/BattlePassWidgets.h"

namespace Quorvel {
class ColumnLayout;
class IPoolManager;
class RectTransform;
class Slider;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class BattlePassRewardController final : public Behaviour {
public:
    static constexpr std::string_view PremiumWidgetKey = "BattlePassRewardWidgetBig";
    static constexpr std::string_view AdvancedWidgetKey = "BattlePassRewardWidgetMedium";
    static constexpr std::string_view FreeWidgetKey = "BattlePassRewardWidgetSmall";
    static constexpr std::string_view StageWidgetKey = "BattlePassStageWidget";
    static constexpr std::string_view LiveOpsStageWidgetKey = "LiveOpsEventPassStageWidget";

    static void Describe(TypeBuilder<BattlePassRewardController> type);

    /// Builds the rows of the pass's length and sizes the rows' section to them.
    Task<> Initialize(Ref<BattlePassModel> model);
    Task<> UpdateRewardWidgets(Ref<BattlePassModel> model, int32_t battlePassPoints, Ref<EventBuilder> eventBuilder);
    Task<> UpdateProgressBar(Ref<BattlePassModel> model, int32_t battlePassPoints, int32_t pointsRequired,
                             bool isLastStage, int32_t stageIndex, bool animate);
    Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                Ref<IBattlePass> battlePass, bool isClaimable, bool animate);
    Task<> UpdateWidget(Ref<ABattlePassRewardWidget> widget, BattlePassStageReward stageReward, bool lockEnable,
                        bool isClaimed, bool isClaimable, bool animate);
    Task<> SetToState(BattlePassRewardWidgetState state, bool animate);
    /// The handle of the progress bar, where the track scrolls to.
    Ref<RectTransform> GetPosition() const;
    /// The stage widget of the stage in progress, or none.
    Ref<RectTransform> GetPosition(const BattlePassModel& model, int32_t bpPoints) const;
    void DoShinyEffect();
    void DoShinyEffectAnimation();
    static bool IsEpicSparkles(const IRewardTableDefinition& table);
    void UpdateRewardSpacing(int32_t stageIndex, bool isLastStage);
    void DisablePayments(const BattlePassModel& model);
    /// Widgets and rows stay for the next opening.
    void Clear() {}

    /// The height of the rows' section for a pass of that many stages.
    float SectionHeight(int32_t stageCount) const;
    const std::map<int32_t, Ref<ABattlePassRewardWidget>>& FreeWidgets() const { return freeWidgets; }
    const std::map<int32_t, Ref<ABattlePassRewardWidget>>& AdvancedWidgets() const { return advancedWidgets; }
    const std::map<int32_t, Ref<ABattlePassRewardWidget>>& PremiumWidgets() const { return premiumWidgets; }
    const std::map<int32_t, Ref<BattlePassStageWidget>>& StageWidgets() const { return stageWidgets; }
    const Ref<UIButton>& BuyStageButton() const { return buyStageButton; }
    const Ref<FinalRewardWidget>& FinalReward() const { return finalRewardWidget; }

    Ref<ColumnLayout> advancedContent;
    Ref<ColumnLayout> premiumContent;
    Ref<Transform> stageContent;
    Ref<ColumnLayout> freeContent;
    Ref<RectTransform> middleSection;
    Ref<Slider> progressSlider;
    Ref<FinalRewardWidget> finalRewardWidget;
    Ref<UIButton> buyStageButton;
    std::vector<Ref<ABattlePassRewardWidget>> premiumList;
    std::vector<Ref<ABattlePassRewardWidget>> advancedList;
    std::vector<Ref<BattlePassStageWidget>> stageList;
    std::vector<Ref<ABattlePassRewardWidget>> freeList;
    Ref<RectTransform> dividersRect;
    Ref<RectTransform> shiny;
    float startDuration = 0.1f;
    float endDuration = 0.3f;
    float topValue = 180;
    Ref<SceneObject> stageSpacer;
    Ref<SceneObject> rewardSpacer;

protected:
    void OnCreated() override;

private:
    Task<> InitializeWidgetDictionaries(Ref<BattlePassModel> model);
    void InitializeStage(int32_t index, const Ref<ABattlePassRewardWidget>& free,
                         const Ref<ABattlePassRewardWidget>& advanced, const Ref<ABattlePassRewardWidget>& premium,
                         const Ref<BattlePassStageWidget>& stage);
    Task<> SpawnRewardWidget(int32_t index, std::map<int32_t, Ref<ABattlePassRewardWidget>>* dictionary,
                             Ref<Transform> container, std::string key);
    Task<> SpawnStageWidget(int32_t index, std::string key);
    Task<Ref<ABattlePassRewardWidget>> GetRewardWidget(Ref<Transform> container, std::string key);
    Task<Ref<BattlePassStageWidget>> GetStageWidget(std::string key);
    /// Rows from the last stage on show no rewards: the last stage's reward is the final widget's.
    void ShowRows(int32_t stageCount);
    Ref<ABattlePassRewardWidget> Find(const std::map<int32_t, Ref<ABattlePassRewardWidget>>& widgets,
                                      int32_t index) const;

    std::map<int32_t, Ref<ABattlePassRewardWidget>> premiumWidgets;
    std::map<int32_t, Ref<ABattlePassRewardWidget>> advancedWidgets;
    std::map<int32_t, Ref<ABattlePassRewardWidget>> freeWidgets;
    std::map<int32_t, Ref<BattlePassStageWidget>> stageWidgets;
    Ref<IPoolManager> poolmanager;
    int32_t stagesCount = 0;
    float heightOfWidget = 0;
    /// The section's height as the view made it, with the rows placed there.
    float baseHeight = 0;
    Ref<BattlePassModel> lastModel;
};

}  // namespace Tarnwick
