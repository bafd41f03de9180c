// The dialogs of a pass: the offer of its paid tracks with what each holds on the stages passed and to come, the rest
// of the stage in progress for gems, and the rules. Each button acts once in a showing: a second press while the
// dialog hides would buy again.
#pragma once

#include <map>

#include "game_logic/battle_pass/shared/BattlePass.h"
#include "ui/elements/Dialogs.h"

namespace Quorvel {
class APlayable;
class Label;
class UIIconButton;
}  // namespace Quorvel

namespace Tarnwick {

class IStoreItemModel;
class RewardItemWidget;
struct Currency;

/// Reward type name, then definition id.
using RewardWidgetTable = std::map<std::string, std::map<int64_t, Ref<RewardItemWidget>>>;
using RewardTotals = std::map<std::string, std::map<int64_t, int32_t>>;

struct BattlePassPurchaseDialogData : ADialogData {
    BattlePassPurchaseDialogData() { DialogAssetKey = "BattlePassPurchaseDialogDouble"; }

    std::function<void()> OnAdvancedConfirm;
    std::function<void()> OnPremiumConfirm;
    std::function<void()> OnDoubleConfirm;
    Ref<Tarnwick::BattlePassModel> BattlePassModel;
    Ref<IStoreItemModel> StoreItemModel;
};

struct BattlePassBuyStageDialogSimpleData : ADialogData {
    BattlePassBuyStageDialogSimpleData() { DialogAssetKey = "BattlePassBuyStageDialogSimple"; }

    std::function<void()> OnBuyStage;
    Ref<Tarnwick::BattlePassModel> BattlePassModel;
    Ref<Currency> BattlePassCurrency;
};

struct BattlePassBuyStageDialogData : BattlePassBuyStageDialogSimpleData {
    BattlePassBuyStageDialogData() { DialogAssetKey = "BattlePassBuyStageDialog"; }
};

/// The opener names the template.
struct BattlePassInfoDialogData : ADialogData {};

namespace BattlePassDialogRules {
/// The stage in progress and the gems its missing points cost: that share of the stage's price, halves to even.
std::pair<int32_t, int32_t> StageOnOffer(const BattlePassModel& model, int32_t points);
/// Adds each row of the tables to the totals of its reward, spawning a widget for each reward not yet in the table.
Task<> InitializeRewardItems(std::vector<Ref<IRewardTableDefinition>> tables, SpawnData spawnData, RewardTotals* totals,
                             RewardWidgetTable* widgets);
void SetupWidgets(const RewardTotals& totals, RewardWidgetTable& widgets, std::vector<Task<>>& tasks);
/// Gives back to the pool, cleared, every widget of a reward that the totals do not name.
void ReleaseWidgets(RewardWidgetTable& widgets, const RewardTotals& kept = {});
}  // namespace BattlePassDialogRules

class BattlePassPurchaseDialogDouble final : public ADialog<BattlePassPurchaseDialogData> {
public:
    static void Describe(TypeBuilder<BattlePassPurchaseDialogDouble> type);

    Task<> Hide();

    Ref<UIButton> advancedButton;
    Ref<UIButton> premiumButton;
    Ref<UIButton> doubleButton;
    Ref<SceneObject> doubleButtonContainer;
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    Ref<UIButton> closeButton;
    Ref<Transform> advancedContent;
    Ref<Transform> advancedContentNotAchieved;
    Ref<Transform> premiumContent;
    Ref<Transform> premiumContentNotAchieved;
    Ref<SceneObject> advancedOverlaySoldOut;
    Ref<SceneObject> premiumOverlaySoldOut;
    std::vector<Ref<SceneObject>> advancedGameObects;
    std::vector<Ref<SceneObject>> premiumGameObects;

protected:
    Task<> OnShow(Ref<BattlePassPurchaseDialogData> dialogData) override;
    void OnClear() override {}

private:
    void Bind(const Ref<UIButton>& button, std::function<void()> confirm);

    bool hideTriggered = false;
    RewardWidgetTable advancedWidgets;
    RewardWidgetTable advancedWidgetsNotAchieved;
    RewardWidgetTable premiumWidgets;
    RewardWidgetTable premiumWidgetsNotAchieved;
};

/// The rewards not yet claimed on the tracks the player does not own, and one confirm button. No window opens it.
class BattlePassPurchaseDialog final : public ADialog<BattlePassPurchaseDialogData> {
public:
    static void Describe(TypeBuilder<BattlePassPurchaseDialog> type);

    Task<> Hide();

    Ref<Label> firstText;
    Ref<Label> secondText;
    Ref<UIButton> button;
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    Ref<UIButton> closeButton;
    Ref<Transform> claimableContent;
    Ref<Transform> nonClaimableContent;

protected:
    Task<> OnShow(Ref<BattlePassPurchaseDialogData> dialogData) override;
    void OnClear() override {}

private:
    bool hideTriggered = false;
    RewardWidgetTable testWidgets;
};

class BattlePassBuyStageDialogSimple final : public ADialog<BattlePassBuyStageDialogSimpleData> {
public:
    static void Describe(TypeBuilder<BattlePassBuyStageDialogSimple> type);

    Task<> Hide();

    Ref<Label> panelHeaderText;
    Ref<UIIconButton> buyStageButton;
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    Ref<UIButton> closeButton;

protected:
    Task<> OnShow(Ref<BattlePassBuyStageDialogSimpleData> dialogData) override;
    void OnClear() override {}

private:
    bool hideTriggered = false;
};

/// Lists the stage's rewards on the free track and the tracks owned; its buy button leaves it open. No window opens it.
class BattlePassBuyStageDialog final : public ADialog<BattlePassBuyStageDialogData> {
public:
    static void Describe(TypeBuilder<BattlePassBuyStageDialog> type);

    Task<> Hide();

    Ref<Label> panelHeaderText;
    Ref<UIIconButton> buyStageButton;
    Ref<APlayable> showPlayable;
    Ref<APlayable> hidePlayable;
    Ref<UIButton> closeButton;
    Ref<Transform> content;

protected:
    Task<> OnShow(Ref<BattlePassBuyStageDialogData> dialogData) override;
    void OnClear() override {}

private:
    bool hideTriggered = false;
    RewardWidgetTable widgets;
};

class BattlePassInfoDialog final : public ADialog<BattlePassInfoDialogData> {
public:
    static void Describe(TypeBuilder<BattlePassInfoDialog> type);

    Ref<Label> infoText;

protected:
    Task<> OnShow(Ref<BattlePassInfoDialogData>) override { return CompletedTask(); }
    void OnClear() override {}
};

}  // namespace Tarnwick
