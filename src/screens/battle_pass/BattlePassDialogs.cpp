/*
 * Runs the battle pass dialogs that sell tracks and stages: they show prices, list rewards as
 * pooled widgets and pass presses on to callbacks in the dialog data. OnShow clears hideTriggered
 * and binds the buttons through BindOnce. Where rewards are listed, InitializeRewardItems then
 * adds up the amounts and spawns a widget per reward, and SetupWidgets fills those widgets, so the
 * two must run in that order. Hide sets hideTriggered, plays the hide animation and then has the
 * dialog manager close the dialog. The widget tables outlive a showing, which is why widgets have
 * to be released or the table cleared.
 */
#include "screens/battle_pass/BattlePassDialogs.h"

#include <utility>

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/RewardItemWidget.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"
#include "screens/battle_pass/BattlePassHeader.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/IconButtons.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {
namespace {

constexpr std::string_view RewardSlotWidget = "RewardItem";

Task<> Play(Ref<APlayable> playable) {
    // A null playable finishes at once, so a dialog without an animation still opens and closes.
    if (playable) co_await playable->Play();
}

/// A dialog's way out: its hide plays, then the dialog manager closes it. `dialog` is kept alive meanwhile.
Task<> PlayHideAndClose([[maybe_unused]] Ref<Object> dialog, Ref<APlayable> hidePlayable) {
    // The dialog parameter looks unused, but it lives in the coroutine frame and holds the
    // reference until the manager has been called.
    co_await Play(hidePlayable);
    CommonLocator::Get<IDialogManager>()->Hide();
}

std::string TextOf(std::string_view key) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    // Without a text service the key itself is shown.
    return texts ? texts->GetText(key) : std::string(key);
}

std::string PriceOf(const Ref<IStoreApi>& store, int64_t itemId) {
    // An empty price is the result when there is no store or the store has no model for the item.
    const auto model = store ? store->GetStoreItemModel(itemId) : nullptr;
    return model ? store->GetPriceText(*model) : std::string();
}

std::string TrackLabel(std::string_view tierKey, const std::string& price) {
    // Builds rich text: the activation text and the tier name in capitals on the first line, the
    // price at one and a half times the size on the second.
    return TextOf(BattlePassConstants::ACTIVATE_TEXT) + " <allcaps>" + TextOf(tierKey) + "</allcaps><br><size=150%>" +
           price + "</size>";
}

void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) object->SetActive(active);
    }
}

int32_t PointsOf(const BattlePassModel& model) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    // Reads the balance of the pass's own points currency; without a wallet the player counts as
    // having 0 points.
    return wallet ? wallet->GetCurrencyByDefinitionId(model.Definition->PointsCurrencyDefinition.DefinitionId)->Amount
                  : 0;
}

/// Runs the action once in a showing: a press that comes while the dialog hides is dropped.
template <class Dialog>
void BindOnce(Dialog* dialog, bool* hideTriggered, const Ref<UIButton>& button, std::function<void()> action,
              bool hides) {
    if (!button) return;
    // The handler holds the dialog weakly, so a bound button does not keep it alive.
    const Weak<Dialog> weak(dialog);
    button->AddEventTrigger([weak, hideTriggered, action, hides] {
        const auto held = weak.Lock();
        // The flag is a member of the dialog, so it may be read only after the lock has succeeded;
        // the order of this condition matters.
        if (!held || *hideTriggered) return;
        if (action) action();
        // With hides set, Hide raises the flag in the call itself, so a second press finds it set.
        // Without it the press leaves the flag alone, and the dialog stays open until something
        // else calls Hide.
        if (hides) held->Hide().Forget();
    });
}

}  // namespace

namespace BattlePassDialogRules {

std::pair<int32_t, int32_t> StageOnOffer(const BattlePassModel& model, int32_t points) {
    const auto& definition = *model.Definition;
    // The index is used on the stage list without a range check, so the definition must hold at
    // least one stage, and that stage needs a price and a non-zero point requirement.
    const int32_t index = BattlePassExtensions::GetCurrentStageIndex(definition, points);
    bool isLast = false;
    const int32_t required = BattlePassExtensions::GetRequiredAmount(*model.BattlePass, definition, index, isLast);
    const auto& stage = definition.StageDefinitions[static_cast<size_t>(index)];
    // Charges only for the share of the stage still missing. If the required amount is 300, the
    // player has 240, and the stage takes 100 points and costs 50, the price is 60 / 100 * 50 =
    // 30. The casts matter: in integers 60 / 100 would be 0.
    const float price = static_cast<float>(required - points) / static_cast<float>(stage.RequiredBattlePassPoints) *
                        static_cast<float>(stage.Price->Amount);
    return {index, Numeric::RoundToInt(static_cast<double>(price))};
}

// The tables and spawn data are taken by value because they must last across the waits. The totals
// and widgets are written through pointers, so the caller has to keep both alive until the task is
// done.
Task<> InitializeRewardItems(std::vector<Ref<IRewardTableDefinition>> tables, SpawnData spawnData, RewardTotals* totals,
                             RewardWidgetTable* widgets) {
    const auto pool = CommonLocator::Get<IPoolManager>();
    for (const auto& table : tables) {
        // Stages without a reward on a track may hand in a null table, which is skipped like a
        // null row.
        if (!table) continue;
        for (const auto& row : table->RewardRowDefinitions) {
            if (!row) continue;
            const std::string type = row->Reference.Type;
            const int64_t id = row->Reference.DefinitionId();
            auto& inner = (*widgets)[type];
            // A widget left from an earlier showing or an earlier row is reused, so a reward gets
            // a single widget however many rows name it.
            if (!inner.contains(id)) inner[id] = co_await SpawnInterfaceAsync<RewardItemWidget>(*pool, spawnData);
            (*totals)[type][id] += row->Max;
        }
    }
}

void SetupWidgets(const RewardTotals& totals, RewardWidgetTable& widgets, std::vector<Task<>>& tasks) {
    for (const auto& [type, amounts] : totals) {
        for (const auto& [id, amount] : amounts) {
            const auto widget = widgets[type][id];
            // The lookup above inserts a null entry for a reward that has no widget, and that
            // entry is passed over here.
            if (!widget) continue;
            // The lambda captures nothing on purpose. Its arguments are copied into the coroutine
            // frame, whereas captures would die with the temporary lambda while the task still
            // needed them.
            tasks.push_back(
                [](Ref<RewardItemWidget> shown, std::string kind, int64_t definition, int32_t total) -> Task<> {
                    co_await shown->SetupFromReward(kind, definition, total);
                }(widget, type, id, amount));
        }
    }
}

// Gives back the widgets whose reward is not in the totals to keep. If the table has rewards 1 and
// 2 of one type and 3 of another, and only 1 is kept, then 2 and 3 go back to the pool and the
// second type disappears from the table.
void ReleaseWidgets(RewardWidgetTable& widgets, const RewardTotals& kept) {
    const auto pool = CommonLocator::Get<IPoolManager>();
    // The loop header has no increment because the body either erases the type or steps past it;
    // advancing an erased iterator would be invalid.
    for (auto type = widgets.begin(); type != widgets.end();) {
        const auto keptOfType = kept.find(type->first);
        std::erase_if(type->second, [&](const auto& entry) {
            const auto& [id, widget] = entry;
            if (keptOfType != kept.end() && keptOfType->second.contains(id)) return false;
            if (widget) {
                // Cleared before it goes back, since the pool may hand the widget out again once
                // it is despawned.
                widget->Clear();
                pool->Despawn(widget);
            }
            return true;
        });
        type = type->second.empty() ? widgets.erase(type) : std::next(type);
    }
}

}  // namespace BattlePassDialogRules

// The widget tables and hideTriggered are left out, as they are state built up while the dialog is
// in use.
void BattlePassPurchaseDialogDouble::Describe(TypeBuilder<BattlePassPurchaseDialogDouble> type) {
    type.Base<ADialogBase>().Fields(FIELD(advancedButton), FIELD(premiumButton), FIELD(doubleButton),
                                    FIELD(doubleButtonContainer), FIELD(showPlayable), FIELD(hidePlayable),
                                    FIELD(closeButton), FIELD(advancedContent), FIELD(advancedContentNotAchieved),
                                    FIELD(premiumContent), FIELD(premiumContentNotAchieved),
                                    FIELD(advancedOverlaySoldOut), FIELD(premiumOverlaySoldOut),
                                    FIELD(advancedGameObects), FIELD(premiumGameObects));
}

void BattlePassPurchaseDialogDouble::Bind(const Ref<UIButton>& button, std::function<void()> confirm) {
    BindOnce(this, &hideTriggered, button, std::move(confirm), true);
}

// Shows both tracks side by side, each with the rewards of passed stages apart from those still
// open. The dialog data stays in the coroutine frame, which keeps the references to the model
// valid across the waits.
Task<> BattlePassPurchaseDialogDouble::OnShow(Ref<BattlePassPurchaseDialogData> dialogData) {
    const Ref<BattlePassPurchaseDialogDouble> self(this);
    const auto store = CommonLocator::TryGet<IStoreApi>();
    // Reset before anything is bound: a pooled dialog still has the flag set from its last Hide,
    // and its buttons would ignore each press.
    hideTriggered = false;
    // With no action to run, the close button just hides the dialog.
    Bind(closeButton, nullptr);
    const auto& model = *dialogData->BattlePassModel;
    const auto& definition = *model.Definition;
    const auto& pass = *model.BattlePass;
    if (advancedButton) {
        advancedButton->SetLabel(TrackLabel(BattlePassConstants::BATTLE_PASS_ADVANCED_NAME,
                                            PriceOf(store, definition.AdvancedStoreItemDefinitionId)));
    }
    if (premiumButton) {
        premiumButton->SetLabel(TrackLabel(BattlePassConstants::BATTLE_PASS_PREMIUM_NAME,
                                           PriceOf(store, definition.PremiumStoreItemDefinitionId)));
    }
    if (doubleButton) doubleButton->SetLabel(PriceOf(store, definition.DoubleStoreItemDefinitionId));
    // Each of these confirms runs its callback and then hides the dialog.
    Bind(advancedButton, dialogData->OnAdvancedConfirm);
    Bind(premiumButton, dialogData->OnPremiumConfirm);
    Bind(doubleButton, dialogData->OnDoubleConfirm);

    const int32_t stageIndex = BattlePassExtensions::GetCurrentStageIndex(definition, PointsOf(model));
    std::vector<Ref<IRewardTableDefinition>> openAdvanced, passedAdvanced, openPremium, passedPremium;
    for (size_t i = 0; i < definition.StageDefinitions.size(); ++i) {
        const auto& stage = definition.StageDefinitions[i];
        // With a current index of 2, stages 0 and 1 are passed and stage 2 onwards is open. The
        // passed lists feed the containers whose names end in NotAchieved.
        const bool passed = static_cast<int32_t>(i) < stageIndex;
        (passed ? passedAdvanced : openAdvanced).push_back(BattlePassExtensions::GetRewardTable(stage.AdvancedReward));
        (passed ? passedPremium : openPremium).push_back(BattlePassExtensions::GetRewardTable(stage.PremiumReward));
    }
    // A track that is already active shows its sold-out overlay in place of its offer objects.
    if (advancedOverlaySoldOut) advancedOverlaySoldOut->SetActive(pass.IsAdvancedPassActive);
    if (premiumOverlaySoldOut) premiumOverlaySoldOut->SetActive(pass.IsPremiumPassActive);
    SetAll(advancedGameObects, !pass.IsAdvancedPassActive);
    SetAll(premiumGameObects, !pass.IsPremiumPassActive);
    // The double offer covers both tracks, so it is shown only while neither is active.
    if (doubleButtonContainer)
        doubleButtonContainer->SetActive(!pass.IsPremiumPassActive && !pass.IsAdvancedPassActive);

    const auto request = [](const Ref<Transform>& parent) {
        return SpawnData(std::string(RewardSlotWidget), parent, false, true);
    };
    // Each gathering below has its own totals and widget table, so none of them touches the
    // entries of another. A missing container leaves its totals empty, which later means no setups
    // for it.
    RewardTotals advancedTotals, advancedPassedTotals, premiumTotals, premiumPassedTotals;
    std::vector<Task<>> gathering;
    if (advancedContent)
        gathering.push_back(BattlePassDialogRules::InitializeRewardItems(openAdvanced, request(advancedContent),
                                                                         &advancedTotals, &advancedWidgets));
    if (advancedContentNotAchieved)
        gathering.push_back(BattlePassDialogRules::InitializeRewardItems(
            passedAdvanced, request(advancedContentNotAchieved), &advancedPassedTotals, &advancedWidgetsNotAchieved));
    if (premiumContent)
        gathering.push_back(BattlePassDialogRules::InitializeRewardItems(openPremium, request(premiumContent),
                                                                         &premiumTotals, &premiumWidgets));
    if (premiumContentNotAchieved)
        gathering.push_back(BattlePassDialogRules::InitializeRewardItems(
            passedPremium, request(premiumContentNotAchieved), &premiumPassedTotals, &premiumWidgetsNotAchieved));
    // The totals must be complete before the release below, because they decide which widgets
    // stay.
    for (auto& task : gathering) co_await task;
    // The dialog comes back from the pool with the widgets of its last showing: those of rewards that this one does
    // not list go.
    BattlePassDialogRules::ReleaseWidgets(advancedWidgets, advancedTotals);
    BattlePassDialogRules::ReleaseWidgets(advancedWidgetsNotAchieved, advancedPassedTotals);
    BattlePassDialogRules::ReleaseWidgets(premiumWidgets, premiumTotals);
    BattlePassDialogRules::ReleaseWidgets(premiumWidgetsNotAchieved, premiumPassedTotals);
    // Collected after the release, so that only widgets still in use are set up.
    std::vector<Task<>> setups;
    BattlePassDialogRules::SetupWidgets(advancedTotals, advancedWidgets, setups);
    BattlePassDialogRules::SetupWidgets(advancedPassedTotals, advancedWidgetsNotAchieved, setups);
    BattlePassDialogRules::SetupWidgets(premiumTotals, premiumWidgets, setups);
    BattlePassDialogRules::SetupWidgets(premiumPassedTotals, premiumWidgetsNotAchieved, setups);
    // The animation does not wait for the setups to finish, but OnShow itself ends only when both
    // are done.
    co_await Play(showPlayable);
    for (auto& task : setups) co_await task;
}

Task<> BattlePassPurchaseDialogDouble::Hide() {
    // Hide is a plain function, not a coroutine, so the flag is raised during the call and a
    // second call returns a finished task without closing twice.
    if (std::exchange(hideTriggered, true)) return CompletedTask();
    return PlayHideAndClose(Ref<Object>(this), hidePlayable);
}

void BattlePassPurchaseDialog::Describe(TypeBuilder<BattlePassPurchaseDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(firstText), FIELD(secondText), FIELD(button), FIELD(showPlayable),
                                    FIELD(hidePlayable), FIELD(closeButton), FIELD(claimableContent),
                                    FIELD(nonClaimableContent));
}

Task<> BattlePassPurchaseDialog::OnShow(Ref<BattlePassPurchaseDialogData> dialogData) {
    const Ref<BattlePassPurchaseDialog> self(this);
    hideTriggered = false;
    BindOnce(this, &hideTriggered, closeButton, nullptr, true);
    // Buying does not hide the dialog from here, unlike the close button.
    BindOnce(this, &hideTriggered, button, dialogData->OnConfirmAction, false);
    // The animation plays to its end first, and the rewards are gathered after it.
    co_await Play(showPlayable);
    const auto& model = *dialogData->BattlePassModel;
    std::vector<Ref<IRewardTableDefinition>> tables;
    const auto stageOf = [&](const BattlePassStage& stage) -> const BattlePassStageDefinition& {
        // The pass's stages point to their definitions by slot index, which has to lie within the
        // definition's stage list.
        return model.Definition->StageDefinitions[static_cast<size_t>(stage.DefinitionSlotIndex)];
    };
    // Lists what the player would gain: the unclaimed rewards of each track that is not active
    // yet, whatever stage has been reached. Both tracks go into one list, so equal rewards merge
    // into one widget.
    if (!model.BattlePass->IsPremiumPassActive) {
        for (const auto& stage : model.BattlePass->Stages) {
            if (!stage.ClaimedPremium)
                tables.push_back(BattlePassExtensions::GetRewardTable(stageOf(stage).PremiumReward));
        }
    }
    if (!model.BattlePass->IsAdvancedPassActive) {
        for (const auto& stage : model.BattlePass->Stages) {
            if (!stage.ClaimedAdvanced)
                tables.push_back(BattlePassExtensions::GetRewardTable(stageOf(stage).AdvancedReward));
        }
    }
    if (!claimableContent) co_return;
    RewardTotals totals;
    co_await BattlePassDialogRules::InitializeRewardItems(
        tables, SpawnData(std::string(RewardSlotWidget), claimableContent, false, true), &totals, &testWidgets);
    std::vector<Task<>> setups;
    BattlePassDialogRules::SetupWidgets(totals, testWidgets, setups);
    for (auto& task : setups) co_await task;
}

Task<> BattlePassPurchaseDialog::Hide() {
    if (std::exchange(hideTriggered, true)) return CompletedTask();
    // The widgets are handed back before the hide animation starts, so they do not fade out with
    // the dialog.
    BattlePassDialogRules::ReleaseWidgets(testWidgets);
    return PlayHideAndClose(Ref<Object>(this), hidePlayable);
}

namespace {

/// The header, the price on the buy button and the price currency's icon of the stage on offer.
Task<> ShowStageOffer(Ref<Label> header, Ref<UIIconButton> buy, Ref<BattlePassModel> model, int32_t points) {
    // Takes its arguments by value because the icon is awaited below; the model in the frame keeps
    // the stage reference valid.
    const auto [index, price] = BattlePassDialogRules::StageOnOffer(*model, points);
    if (buy) buy->SetLabel(std::to_string(price));
    if (header) {
        const auto texts = CommonLocator::TryGet<ITextsApi>();
        const std::string key(BattlePassConstants::BATTLE_PASS_BUY_STAGE_DIALOG_HEADER_TEXT);
        // Stage indexes start at 0 and the header counts from 1, so index 4 reads as stage 5.
        // Without a text service the bare key is shown.
        SetLocalized(header, texts ? texts->GetText(key, {{"stage", std::to_string(index + 1)}}) : key);
    }
    const auto& stage = model->Definition->StageDefinitions[static_cast<size_t>(index)];
    const auto content = CommonLocator::TryGet<IVersionContent>();
    Ref<CurrencyDefinition> currency;
    // The currency is filled in by the lookup and used only when that succeeds; otherwise the
    // button keeps the icon it has.
    if (buy && content && content->TryGet(stage.Price->CurrencyDefinitionId.DefinitionId, currency)) {
        co_await buy->SetImage(currency->Asset2DKey.Asset2DKey);
    }
}

}  // namespace

void BattlePassBuyStageDialogSimple::Describe(TypeBuilder<BattlePassBuyStageDialogSimple> type) {
    type.Base<ADialogBase>().Fields(FIELD(panelHeaderText), FIELD(buyStageButton), FIELD(showPlayable),
                                    FIELD(hidePlayable), FIELD(closeButton));
}

Task<> BattlePassBuyStageDialogSimple::OnShow(Ref<BattlePassBuyStageDialogSimpleData> dialogData) {
    const Ref<BattlePassBuyStageDialogSimple> self(this);
    hideTriggered = false;
    BindOnce(this, &hideTriggered, closeButton, nullptr, true);
    BindOnce(this, &hideTriggered, buyStageButton, dialogData->OnBuyStage, true);
    // The points come from the currency in the dialog data, not from the wallet as in the double
    // dialog; a missing currency counts as 0.
    const int32_t points = dialogData->BattlePassCurrency ? dialogData->BattlePassCurrency->Amount : 0;
    // Awaited before the animation, so the price and the icon are in place when the dialog
    // appears.
    co_await ShowStageOffer(panelHeaderText, buyStageButton, dialogData->BattlePassModel, points);
    co_await Play(showPlayable);
}

Task<> BattlePassBuyStageDialogSimple::Hide() {
    if (std::exchange(hideTriggered, true)) return CompletedTask();
    return PlayHideAndClose(Ref<Object>(this), hidePlayable);
}

void BattlePassBuyStageDialog::Describe(TypeBuilder<BattlePassBuyStageDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(panelHeaderText), FIELD(buyStageButton), FIELD(showPlayable),
                                    FIELD(hidePlayable), FIELD(closeButton), FIELD(content));
}

Task<> BattlePassBuyStageDialog::OnShow(Ref<BattlePassBuyStageDialogData> dialogData) {
    const Ref<BattlePassBuyStageDialog> self(this);
    hideTriggered = false;
    BindOnce(this, &hideTriggered, closeButton, nullptr, true);
    // A purchase leaves this dialog open, while the simple variant hides on the same press.
    BindOnce(this, &hideTriggered, buyStageButton, dialogData->OnBuyStage, false);
    const auto model = dialogData->BattlePassModel;
    const int32_t points = dialogData->BattlePassCurrency ? dialogData->BattlePassCurrency->Amount : 0;
    co_await ShowStageOffer(panelHeaderText, buyStageButton, model, points);
    // Worked out from the same points as the header, so the rewards listed belong to the stage
    // that is named there.
    const auto [index, price] = BattlePassDialogRules::StageOnOffer(*model, points);
    const auto& stage = model->Definition->StageDefinitions[static_cast<size_t>(index)];
    // The free reward is listed in any case, the other two only where their track is active,
    // because buying the stage brings nothing from a track the player lacks.
    std::vector<Ref<IRewardTableDefinition>> tables{BattlePassExtensions::GetRewardTable(stage.FreeReward)};
    if (model->BattlePass->IsPremiumPassActive)
        tables.push_back(BattlePassExtensions::GetRewardTable(stage.PremiumReward));
    if (model->BattlePass->IsAdvancedPassActive)
        tables.push_back(BattlePassExtensions::GetRewardTable(stage.AdvancedReward));
    RewardTotals totals;
    // Without a container the totals stay empty, so no setups are made and only the animation
    // plays.
    if (content) {
        co_await BattlePassDialogRules::InitializeRewardItems(
            tables, SpawnData(std::string(RewardSlotWidget), content, false, true), &totals, &widgets);
    }
    std::vector<Task<>> setups;
    BattlePassDialogRules::SetupWidgets(totals, widgets, setups);
    co_await Play(showPlayable);
    for (auto& task : setups) co_await task;
}

Task<> BattlePassBuyStageDialog::Hide() {
    if (std::exchange(hideTriggered, true)) return CompletedTask();
    const auto pool = CommonLocator::Get<IPoolManager>();
    for (const auto& [type, kinds] : widgets) {
        for (const auto& [id, widget] : kinds) {
            if (widget) pool->Despawn(widget);
        }
    }
    // Must follow the despawning: InitializeRewardItems would otherwise find the old entries at
    // the next showing and reuse widgets that already went back to the pool.
    widgets.clear();
    return PlayHideAndClose(Ref<Object>(this), hidePlayable);
}

void BattlePassInfoDialog::Describe(TypeBuilder<BattlePassInfoDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(infoText));
}

}  // namespace Tarnwick
