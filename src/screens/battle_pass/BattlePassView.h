// The battle pass window's view and controller, and their twin for a pass shown inside another window (the live
// event's): both spread each update over the reward track and the header, read the player's points from the wallet,
// and fly the currencies of a claim to their counters.
#pragma once

#include <functional>
#include <vector>

#include "screens/battle_pass/BattlePassEvents.h"
#include "ui/extension/Window.h"

namespace Quorvel {
class ColumnLayout;
class RectTransform;
class ScrollView;
}  // namespace Quorvel

namespace Tarnwick {

class BattlePassInfoContainerController;
class BattlePassRewardController;
class CurrencyCollectionEffect;
class IBattlePassApi;
class ICurrencyApi;
class TopBarController;
struct CurrencyTransactionDefinition;
struct Reward;

/// The operations that the window's view and the embedded one share, on a header and a track. Each view holds the
/// four parts and hands them over.
struct PassTrackView {
    Ref<BattlePassInfoContainerController> infoController;
    Ref<BattlePassRewardController> rewardController;
    Ref<Quorvel::ScrollView> ScrollRect;
    Ref<ColumnLayout> verticalLayoutGroup;

    Ref<RectTransform> GetPosition() const;
    /// Scrolls the track to the player's stage, once the layout has settled: the row above the stage in progress, whose
    /// reward may wait to be claimed, at the top, with no row cut at the top edge, where the stage in progress then
    /// stands whole in view; else the bar's handle in the middle.
    void FocusOnProgress(const BattlePassModel& model, int32_t points) const;
    /// Builds the track for the pass, lays it out, and lets it scroll.
    Task<> Initialize(Ref<BattlePassModel> model) const;
    /// The track, the header and the bar, together.
    Task<> SpawnContent(Ref<BattlePassModel> model, int32_t points, Ref<EventBuilder> eventBuilder) const;
    Task<> UpdateInfoController(Ref<BattlePassModel> model, int32_t points, Ref<EventBuilder> eventBuilder) const;
    Task<> UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate) const;
    Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                Ref<IBattlePass> battlePass, bool isClaimable, bool animate) const;
    void Clear() const;
    void UpdateTimer(const BattlePassModel& model) const;
};

class BattlePassView final : public AWindowView {
public:
    static void Describe(TypeBuilder<BattlePassView> type);

    PassTrackView Track() const { return {infoController, rewardController, ScrollRect, verticalLayoutGroup}; }

    Ref<BattlePassInfoContainerController> infoController;
    Ref<BattlePassRewardController> rewardController;
    Ref<Quorvel::ScrollView> ScrollRect;
    Ref<ColumnLayout> verticalLayoutGroup;
    Ref<UIButton> CloseButton;
    Ref<TopBarController> TopBar;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
};

/// The fly-in effects of a view: which currencies have one, and playing them.
struct CurrencyFlights {
    static bool IsAnimated(const std::vector<Ref<CurrencyCollectionEffect>>& effects, int64_t currencyId);
    static Task<> Animate(Ref<Transform> origin, Ref<Reward> reward,
                          std::vector<Ref<CurrencyCollectionEffect>> effects);
    static Task<> Animate(Vector3 origin, Ref<Reward> reward, std::vector<Ref<CurrencyCollectionEffect>> effects);
    static Task<> Animate(Ref<Transform> origin, std::vector<Ref<CurrencyTransactionDefinition>> transactions,
                          std::vector<Ref<CurrencyCollectionEffect>> effects);
};

class BattlePassViewController final : public AWindowViewController<BattlePassView> {
public:
    std::string OnGetViewKey() const override { return "BattlePassView"; }
    Task<> OnSetup() override;

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(Ref<IDisplayableSwitcher> switcher);
    Task<> LoadBattlePass(Ref<BattlePassModel> model);
    /// The track built again from the model as it stands now, as the window's opening builds it.
    Task<> ReloadTrack();
    void SelectAndFocusOnItem(Ref<BattlePassModel> model);
    Task<> UpdateInfoController(Ref<BattlePassModel> model, int32_t points);
    Task<> UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate);
    Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                Ref<IBattlePass> battlePass, bool isClaimable, bool animate);
    void OnUpdate(Ref<BattlePassModel> model);
    Task<> RefreshCommonElements();
    Task<> AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward);
    Task<> AnimateCurrency(Ref<Reward> reward);
    Task<> AnimateCurrency(Ref<Transform> transform, std::vector<Ref<CurrencyTransactionDefinition>> transactions);
    bool IsAnimatedCurrency(int64_t currencyId) const;
    /// The season pass as the client holds it; none when it holds none.
    Ref<BattlePassModel> Model() const;
    Ref<BattlePassView> OpenView() const { return EnsuredView(); }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    int32_t PointsOf(const BattlePassModel& model) const;

    Ref<ICurrencyApi> currencyApi;
    Ref<IBattlePassApi> battlePassApi;
};

/// A pass shown inside another window's view; `type` names which of the player's passes.
class BattlePassPrefab final : public Behaviour {
public:
    static void Describe(TypeBuilder<BattlePassPrefab> type);

    BattlePassType Type() const { return type; }
    PassTrackView Track() const { return {infoController, rewardController, ScrollRect, verticalLayoutGroup}; }

    Ref<BattlePassInfoContainerController> infoController;
    Ref<BattlePassRewardController> rewardController;
    Ref<Quorvel::ScrollView> ScrollRect;
    Ref<ColumnLayout> verticalLayoutGroup;

private:
    BattlePassType type = BattlePassType::LiveOpsEvent;
};

class BattlePassPrefabController final : public Object {
public:
    BattlePassPrefabController(Ref<BattlePassPrefab> view, Ref<EventBuilder> eventBuilder,
                               std::function<Task<>()> refreshCommonElements,
                               std::vector<Ref<CurrencyCollectionEffect>> collectionEffects);

    /// Loads the pass and scrolls to its progress; again at every regain of the host's focus.
    Task<> OnTransitionIn();
    Task<> UpdateInfoController(Ref<BattlePassModel> model, int32_t points);
    Task<> UpdateProgressBar(Ref<BattlePassModel> model, int32_t points, bool animate);
    Task<> UpdateWidgetsAtStage(BattlePassStage stage, BattlePassStageDefinition stageDefinition,
                                Ref<IBattlePass> battlePass, bool isClaimable, bool animate);
    void OnUpdate(Ref<BattlePassModel> model);
    Task<> RefreshCommonElements();
    Task<> AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward);
    Task<> AnimateCurrency(Ref<Reward> reward);
    Task<> AnimateCurrency(Ref<Transform> transform, std::vector<Ref<CurrencyTransactionDefinition>> transactions);
    bool IsAnimatedCurrency(int64_t currencyId) const;
    /// The pass of the view's type, or none: with none the embedded pass stays hidden.
    Ref<BattlePassModel> Model() const;

    const BattlePassType Type;
    const Ref<EventBuilder> EventBuilder;

private:
    Task<> LoadBattlePass(Ref<BattlePassModel> model);

    Ref<BattlePassPrefab> view;
    std::vector<Ref<CurrencyCollectionEffect>> collectionEffects;
    Ref<ICurrencyApi> currencyApi;
    Ref<IBattlePassApi> battlePassApi;
    std::function<Task<>()> refreshCommonElements;
};

/// Whether the model holds a pass that can be drawn: a record with stages and its definition.
bool IsDrawable(const Ref<BattlePassModel>& model);

}  // namespace Tarnwick
