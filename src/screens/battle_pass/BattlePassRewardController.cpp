/*
 * Builds and redraws the reward track of a battle pass. Initialize has to run first: it fills four
 * maps keyed by stage index, from widgets placed in the view and from pool spawns, then sizes the
 * section around the rows. The update methods look widgets up in those maps and pass over an index
 * that has none. Reward states go through UpdateWidget, which turns a reward table into an amount,
 * an icon and a sparkle flag. The height of one row, measured in OnCreated, drives both the
 * section's size and the divider's position.
 */
#include "screens/battle_pass/BattlePassRewardController.h"

#include <cmath>
#include <limits>

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/battle_pass/BattlePassHeader.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

// Shared by the bar and the divider, so that both arrive together when a change of stage is
// animated.
constexpr float TweenSeconds = 0.5f;

// A missing widget, or one without a rectangle, counts as 0 high, so the caller needs no check of
// its own.
float HeightOf(const Ref<ABattlePassRewardWidget>& widget) {
    const auto rect = widget ? widget->GetSceneObject()->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->GetRect().height : 0;
}

// The tolerance is one millionth of the larger value, so 0.5 and 0.5000001 count as equal while
// 0.5 and 0.51 do not. The tiny floor keeps the comparison true for two zeros, where a purely
// relative tolerance would be 0 and the strict less-than would fail.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

template <class Widgets>
Ref<Transform> TransformOf(const Widgets& widgets, int32_t index) {
    // An index without an entry and an entry holding null both come back as null, so
    // UpdateRewardSpacing has one case to test.
    const auto found = widgets.find(index);
    return found != widgets.end() && found->second ? Ref<Transform>(found->second->GetTransform()) : nullptr;
}

/// The table's own picture; a table written in a stage without one shows the currency of its first row.
std::string IconOf(const IRewardTableDefinition& table) {
    if (!table.RewardInfo.Asset2DKey.empty()) return table.RewardInfo.Asset2DKey;
    const auto& rows = table.RewardRowDefinitions;
    // The fallback looks at the first row alone. No rows, a null first row or a first row that is
    // not a currency gives an empty key, and so does a currency that the version content cannot
    // supply.
    if (rows.empty() || !rows.front() || !rows.front()->Reference.Is(RewardType::Currency)) return {};
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto currency = content ? content->Find<CurrencyDefinition>(rows.front()->Reference.DefinitionId()) : nullptr;
    return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

}  // namespace

// Registers the public data members that the view fills in. The widget maps, the measured heights
// and the last model are left out because they are built while the screen runs.
void BattlePassRewardController::Describe(TypeBuilder<BattlePassRewardController> type) {
    type.Base<Behaviour>().Fields(
        FIELD(advancedContent), FIELD(premiumContent), FIELD(stageContent), FIELD(freeContent), FIELD(middleSection),
        FIELD(progressSlider), FIELD(finalRewardWidget), FIELD(buyStageButton), FIELD(premiumList), FIELD(advancedList),
        FIELD(stageList), FIELD(freeList), FIELD(dividersRect), FIELD(shiny), FIELD(startDuration), FIELD(endDuration),
        FIELD(topValue), FIELD(stageSpacer), FIELD(rewardSpacer));
}

void BattlePassRewardController::OnCreated() {
    const std::pair<const std::vector<Ref<ABattlePassRewardWidget>>*, Ref<ColumnLayout>> columns[] = {
        {&premiumList, premiumContent}, {&advancedList, advancedContent}, {&freeList, freeContent}};
    // One row's pitch is the widget's height plus its column's spacing: 200 high with a spacing of
    // 20 gives 220. The first list with a usable first widget decides for all columns. If no list
    // has one, the pitch stays 0, and then neither the section's height nor the divider's place
    // depends on the number of stages.
    for (const auto& [list, column] : columns) {
        if (list->empty() || !list->front()) continue;
        heightOfWidget = HeightOf(list->front()) + (column ? column->GetSpacing() : 0);
        break;
    }
    // Taken here, before Initialize resizes the section. Reading it later would take in rows
    // already added, and each new pass would build on the size of the one before.
    if (middleSection) baseHeight = middleSection->GetSizeDelta().y;
}

float BattlePassRewardController::SectionHeight(int32_t stageCount) const {
    // The last stage has no reward row, hence one row fewer than stages, and baseHeight already
    // covers the rows in freeList. With a base of 2500, 10 placed rows and a pitch of 220, 30
    // stages give 2500 + (29 - 10) * 220 = 6680, and 6 stages give 2500 + (5 - 10) * 220 = 1400.
    // The list's size is cast to a signed type because the difference may be negative.
    const int32_t rows = std::max(stageCount - 1, 0);
    return baseHeight + static_cast<float>(rows - static_cast<int32_t>(freeList.size())) * heightOfWidget;
}

Task<> BattlePassRewardController::Initialize(Ref<BattlePassModel> model) {
    // Holds the controller while the coroutine is suspended; its members are used again after the
    // await. The pool manager is fetched before the rows are built because GetRewardWidget and
    // GetStageWidget dereference it.
    const Ref<BattlePassRewardController> self(this);
    if (!poolmanager) poolmanager = CommonLocator::Get<IPoolManager>();
    co_await InitializeWidgetDictionaries(model);
    // The section holds this pass's rows, whatever an earlier pass of another length made of it.
    if (middleSection) {
        const Vector2 size = middleSection->GetSizeDelta();
        middleSection->SetSizeDelta(
            {size.x, SectionHeight(static_cast<int32_t>(model->Definition->StageDefinitions.size()))});
    }
}

Task<> BattlePassRewardController::InitializeWidgetDictionaries(Ref<BattlePassModel> model) {
    const Ref<BattlePassRewardController> self(this);
    const int32_t count = static_cast<int32_t>(model->Definition->StageDefinitions.size());
    // Rows are kept between openings, so a pass of the same length has nothing to build. The count
    // is stored before any spawn is awaited, which means that a second call for this length
    // returns here and does not start the same spawns again.
    if (stagesCount == count) co_return;
    stagesCount = count;
    DisablePayments(*model);
    // Gives null beyond the end of a list, since the placed lists may differ in length.
    // InitializeStage ignores a null widget.
    const auto at = [](const auto& list, int32_t i) {
        return i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    };
    std::vector<Task<>> spawns;
    // Spawned free rows take the name of the first placed one as their pool key, so that they
    // match the rows already in the view. FreeWidgetKey serves when nothing is placed.
    const std::string freeKey =
        !freeList.empty() && freeList.front() ? freeList.front()->GetName() : std::string(FreeWidgetKey);
    const bool liveOps = model->Definition->Type == BattlePassType::LiveOpsEvent;
    // Stops one short of the last stage: with 5 stages, rows 0 to 3 get rewards and index 4 gets
    // just a stage widget further down. A count of 0 or 1 makes no rows.
    for (int32_t i = 0; i < count - 1; ++i) {
        if (i < static_cast<int32_t>(freeList.size())) {
            InitializeStage(i, freeList[static_cast<size_t>(i)], at(advancedList, i), at(premiumList, i),
                            at(stageList, i));
            continue;
        }
        // The spawn writes through a pointer to a member map. That pointer stays valid because
        // SpawnRewardWidget holds a reference to the controller until it ends.
        spawns.push_back(SpawnRewardWidget(i, &freeWidgets, Ref<Transform>(freeContent->GetTransform()), freeKey));
        if (advancedContent) {
            spawns.push_back(SpawnRewardWidget(i, &advancedWidgets, Ref<Transform>(advancedContent->GetTransform()),
                                               std::string(AdvancedWidgetKey)));
        }
        if (premiumContent) {
            spawns.push_back(SpawnRewardWidget(i, &premiumWidgets, Ref<Transform>(premiumContent->GetTransform()),
                                               std::string(PremiumWidgetKey)));
        }
        spawns.push_back(SpawnStageWidget(i, std::string(liveOps ? LiveOpsStageWidgetKey : StageWidgetKey)));
    }
    // The last stage needs its number even though it has no reward row. With 5 stages and 4 placed
    // stage widgets, index 4 is spawned; with 5 placed, the widget at index 4 is used, unless an
    // earlier pass already filled that entry.
    if (count > 0 && count - 1 >= static_cast<int32_t>(stageList.size())) {
        spawns.push_back(SpawnStageWidget(count - 1, std::string(liveOps ? LiveOpsStageWidgetKey : StageWidgetKey)));
    } else if (count > 0 && !stageWidgets.contains(count - 1)) {
        stageWidgets[count - 1] = stageList[static_cast<size_t>(count - 1)];
    }
    // Ordering and visibility have to wait for this loop, because a widget enters its map when its
    // own spawn ends. The maps iterate by rising index, so rows are put in place from the top
    // down.
    for (auto& spawn : spawns) co_await spawn;
    // Spawns end in any order; the rows read in the order of their stages.
    for (const auto* widgets : {&freeWidgets, &advancedWidgets, &premiumWidgets}) {
        for (const auto& [index, widget] : *widgets) widget->GetTransform()->SetSiblingIndex(index);
    }
    for (const auto& [index, widget] : stageWidgets) widget->GetTransform()->SetSiblingIndex(index);
    ShowRows(count);
}

// Every row at or beyond the last stage is hidden, the spawned rows of a longer pass as well; the stage widgets show
// up to the last stage, whose reward the final widget holds.
void BattlePassRewardController::ShowRows(int32_t stageCount) {
    for (const auto* widgets : {&freeWidgets, &advancedWidgets, &premiumWidgets}) {
        for (const auto& [index, widget] : *widgets) SetActive(widget, index < stageCount - 1);
    }
    // Placed rows are also walked by position, since a short pass never enters the surplus ones in
    // the maps. With 10 placed rows and 6 stages, rows 0 to 4 show and rows 5 to 9 are hidden.
    for (size_t i = 0; i < freeList.size(); ++i) {
        const bool shown = static_cast<int32_t>(i) < stageCount - 1;
        for (const auto* list : {&freeList, &advancedList, &premiumList}) {
            if (i < list->size()) SetActive((*list)[i], shown);
        }
    }
    // The bound is one higher than for rewards, because the last stage shows its number but no
    // reward row. Placed stage widgets that did not enter the map are hidden in the loop below.
    for (const auto& [index, widget] : stageWidgets) SetActive(widget, index < stageCount);
    for (size_t i = 0; i < stageList.size(); ++i) {
        if (!stageWidgets.contains(static_cast<int32_t>(i))) SetActive(stageList[i], false);
    }
}

void BattlePassRewardController::InitializeStage(int32_t index, const Ref<ABattlePassRewardWidget>& free,
                                                 const Ref<ABattlePassRewardWidget>& advanced,
                                                 const Ref<ABattlePassRewardWidget>& premium,
                                                 const Ref<BattlePassStageWidget>& stage) {
    // The first widget entered for an index stays. A later pass with more stages comes through
    // here again for the same placed rows, and replacing an entry would drop a widget already in
    // use. Stage widgets have another type, so they repeat the same check below.
    const auto tryAdd = [index](const Ref<ABattlePassRewardWidget>& widget, auto& dictionary) {
        if (!widget || dictionary.contains(index)) return;
        widget->GetSceneObject()->SetActive(true);
        dictionary[index] = widget;
    };
    tryAdd(free, freeWidgets);
    tryAdd(advanced, advancedWidgets);
    tryAdd(premium, premiumWidgets);
    if (stage && !stageWidgets.contains(index)) {
        stage->GetSceneObject()->SetActive(true);
        stageWidgets[index] = stage;
    }
}

// The container and key are taken by value because the coroutine may resume after the caller's own
// variables are gone. A failed spawn leaves no entry, and the updates then pass over that index.
Task<> BattlePassRewardController::SpawnRewardWidget(int32_t index,
                                                     std::map<int32_t, Ref<ABattlePassRewardWidget>>* dictionary,
                                                     Ref<Transform> container, std::string key) {
    const Ref<BattlePassRewardController> self(this);
    if (dictionary->contains(index)) co_return;
    const auto widget = co_await GetRewardWidget(container, key);
    // The index is checked again because another call may have filled it while this one was
    // suspended. The widget already in the map wins.
    if (!widget || dictionary->contains(index)) co_return;
    (*dictionary)[index] = widget;
}

Task<> BattlePassRewardController::SpawnStageWidget(int32_t index, std::string key) {
    const Ref<BattlePassRewardController> self(this);
    if (stageWidgets.contains(index)) co_return;
    const auto widget = co_await GetStageWidget(key);
    if (!widget || stageWidgets.contains(index)) co_return;
    stageWidgets[index] = widget;
}

Task<Ref<ABattlePassRewardWidget>> BattlePassRewardController::GetRewardWidget(Ref<Transform> container,
                                                                               std::string key) {
    return SpawnInterfaceAsync<ABattlePassRewardWidget>(*poolmanager,
                                                        SpawnData(std::move(key), container, false, true));
}

Task<Ref<BattlePassStageWidget>> BattlePassRewardController::GetStageWidget(std::string key) {
    return SpawnInterfaceAsync<BattlePassStageWidget>(*poolmanager,
                                                      SpawnData(std::move(key), stageContent, false, true));
}

Ref<ABattlePassRewardWidget> BattlePassRewardController::Find(
    const std::map<int32_t, Ref<ABattlePassRewardWidget>>& widgets, int32_t index) const {
    const auto found = widgets.find(index);
    return found != widgets.end() ? found->second : nullptr;
}

Task<> BattlePassRewardController::UpdateRewardWidgets(Ref<BattlePassModel> model, int32_t battlePassPoints,
                                                       Ref<EventBuilder> eventBuilder) {
    const Ref<BattlePassRewardController> self(this);
    // Kept for the button's handler, which reads it at the moment of the press and so sends the
    // model of the latest update, not the one current when the handler was added.
    lastModel = model;
    if (buyStageButton) {
        // The controller owns the button and the button holds the handler, so a strong reference
        // here would form a cycle that keeps the controller alive. If the controller is gone, the
        // press does nothing.
        const Weak<BattlePassRewardController> weak(this);
        buyStageButton->AddEventTrigger([weak, eventBuilder] {
            const auto held = weak.Lock();
            if (!held || !eventBuilder) return;
            eventBuilder->FireEvent(
                BattlePassBuyStageEvent(Ref<Transform>(held->buyStageButton->GetTransform()), held->lastModel));
        });
    }
    const auto& definition = *model->Definition;
    const auto& pass = *model->BattlePass;
    const int32_t count = static_cast<int32_t>(definition.StageDefinitions.size());
    const int32_t records = static_cast<int32_t>(pass.Stages.size());
    std::vector<Task<>> updates;
    int32_t sum = 0;
    // The sum runs over the requirements of the stages so far. With requirements of 100, 150 and
    // 200 and 260 points, the totals are 100, 250 and 450, so the first two stages are reached and
    // the third is not. The last definition and the last record stay out, as the final widget is
    // set up separately below.
    for (int32_t i = 0; i < count - 1 && i < records - 1; ++i) {
        const auto& stageDefinition = definition.StageDefinitions[static_cast<size_t>(i)];
        sum += stageDefinition.RequiredBattlePassPoints;
        const bool reached = battlePassPoints >= sum;
        const auto& record = pass.Stages[static_cast<size_t>(i)];
        if (const auto premium = Find(premiumWidgets, i)) {
            // The three flags name the track in the order free, advanced, premium, and one of them
            // is set in each of these calls. The widget is locked while its pass is not active;
            // the free track below is passed as unlocked.
            premium->SetupButton(i, false, false, true, eventBuilder, stageDefinition.PremiumReward);
            updates.push_back(UpdateWidget(premium, stageDefinition.PremiumReward, !pass.IsPremiumPassActive,
                                           record.ClaimedPremium, reached, false));
        }
        if (const auto advanced = Find(advancedWidgets, i)) {
            advanced->SetupButton(i, false, true, false, eventBuilder, stageDefinition.AdvancedReward);
            updates.push_back(UpdateWidget(advanced, stageDefinition.AdvancedReward, !pass.IsAdvancedPassActive,
                                           record.ClaimedAdvanced, reached, false));
        }
        if (const auto free = Find(freeWidgets, i)) {
            free->SetupButton(i, true, false, false, eventBuilder, stageDefinition.FreeReward);
            updates.push_back(
                UpdateWidget(free, stageDefinition.FreeReward, false, record.ClaimedFree, reached, false));
        }
        if (const auto found = stageWidgets.find(i); found != stageWidgets.end() && found->second) {
            found->second->UpdateWidget(std::to_string(record.Level()));
        }
    }
    if (records > 0 && finalRewardWidget) {
        const auto& last = pass.Stages.back();
        // The definition is found through the record's own slot index, not through the record's
        // position in the list. The final widget shows the free reward of that stage.
        const auto& lastDefinition = definition.StageDefinitions[static_cast<size_t>(last.DefinitionSlotIndex)];
        bool isLast = false;
        // The call demands isLast as an output, but the amount alone decides here: below it the
        // reward is locked, and from it on the reward is unlocked and claimable.
        const int32_t required =
            BattlePassExtensions::GetRequiredAmount(pass, definition, last.DefinitionSlotIndex, isLast);
        const bool locked = battlePassPoints < required;
        updates.push_back(
            UpdateWidget(finalRewardWidget, lastDefinition.FreeReward, locked, last.ClaimedFree, !locked, false));
        finalRewardWidget->SetupButton(last.DefinitionSlotIndex, true, false, false, eventBuilder,
                                       lastDefinition.FreeReward);
        const auto table = BattlePassExtensions::GetRewardTable(lastDefinition.FreeReward);
        const std::string rewardName = table ? table->RewardInfo.Name : std::string();
        finalRewardWidget->SetTexts(
            LocalizationExtensions::ToLocalized(BattlePassConstants::BONUS_REWARD),
            LocalizationExtensions::ToLocalized(
                BattlePassConstants::BONUS_REWARD_DESCRIPTION,
                {{"rewardName", rewardName}, {"points", std::to_string(lastDefinition.RequiredBattlePassPoints)}}));
        if (const auto found = stageWidgets.find(last.DefinitionSlotIndex);
            found != stageWidgets.end() && found->second) {
            found->second->UpdateWidget(std::to_string(last.Level()));
        }
    }
    for (auto& update : updates) co_await update;
}

Task<> BattlePassRewardController::UpdateProgressBar(Ref<BattlePassModel> model, int32_t battlePassPoints,
                                                     int32_t pointsRequired, bool isLastStage, int32_t stageIndex,
                                                     bool animate) {
    const Ref<BattlePassRewardController> self(this);
    const auto& definition = *model->Definition;
    const auto& pass = *model->BattlePass;
    // At least 1, so that a pass without stage records does not divide by zero.
    const float records = static_cast<float>(std::max<size_t>(pass.Stages.size(), 1));
    UpdateRewardSpacing(stageIndex, isLastStage);
    // The bar depends on the stage, not on the points gathered inside it. A stage in progress
    // fills five sixths of its share: with 10 records, stage 3 gives 0.3 + 1 / 12, about 0.383.
    // The last stage fills its whole share, so stage 9 gives 0.9 + 0.1 = 1.
    const float value =
        std::clamp(static_cast<float>(stageIndex) / records + (isLastStage ? 1.0f / records : 1.0f / (1.2f * records)),
                   0.0f, 1.0f);
    if (progressSlider) {
        if (!animate || isLastStage) {
            progressSlider->SetValue(value);
        } else {
            Tweens::Slide(progressSlider, value, TweenSeconds);
        }
    }
    // Read once the bar has been told where to go: a bar set at once already stands at its value, and the divider then
    // stands at once in its place too. A sliding bar has not moved yet.
    const float current = progressSlider ? progressSlider->GetValue() : value;
    const auto& stage = definition.StageDefinitions[static_cast<size_t>(stageIndex)];
    const bool lastReached = isLastStage && pointsRequired - battlePassPoints <= 0;
    if (lastReached) {
        if (buyStageButton && stage.Price->Amount >= 1) SetActive(buyStageButton, false);
        if (dividersRect) dividersRect->GetSceneObject()->SetActive(false);
    } else {
        // A price of 0 leaves nothing to buy, so the button goes. The divider is switched on again
        // here because reaching the end of the last stage may have hidden it earlier.
        SetActive(buyStageButton, stage.Price->Amount != 0);
        if (dividersRect) dividersRect->GetSceneObject()->SetActive(true);
    }
    if (dividersRect) {
        // With a topValue of 180 and a pitch of 220, stage 3 gives 180 + 3 * 220 = 840, and half
        // of a spacing of 20 makes it 850 when there is a reward spacer. The value is negated
        // because y grows upwards while the rows run down.
        float top = topValue + static_cast<float>(stageIndex) * heightOfWidget;
        if (rewardSpacer && freeContent) top += freeContent->GetSpacing() * 0.5f;
        const Vector2 target{dividersRect->GetAnchoredPosition().x, -top};
        // A bar already at its value means that the stage has not changed, so the divider is
        // placed without a slide or a shine even when animation was asked for. The same happens
        // without a slider, because current then equals value.
        if (!animate || Approximately(current, value)) {
            dividersRect->SetAnchoredPosition(target);
        } else {
            Tweens::AnchoredMove(dividersRect, target, TweenSeconds);
            DoShinyEffect();
        }
    }
    if (isLastStage && finalRewardWidget) {
        const auto& record = pass.Stages[static_cast<size_t>(stageIndex)];
        // A last reward that can be claimed repeatedly is not drawn as claimed, whatever the
        // record says. This differs from UpdateRewardWidgets, which passes the record's flag
        // unchanged.
        const bool claimed = definition.IsLastRewardClaimableMultipleTimes ? false : record.ClaimedFree;
        co_await UpdateWidget(finalRewardWidget, stage.FreeReward, battlePassPoints < pointsRequired, claimed,
                              battlePassPoints >= pointsRequired, false);
    }
}

void BattlePassRewardController::UpdateRewardSpacing(int32_t stageIndex, bool isLastStage) {
    const auto place = [&](const Ref<SceneObject>& spacer, const Ref<Transform>& beside) {
        if (!spacer) return;
        // The spacers open a gap for a stage in progress and are switched off on the last stage.
        // If the stage has no widget, the spacer stays visible where it was.
        spacer->SetActive(!isLastStage);
        if (isLastStage || !beside) return;
        // Clamped because a widget that comes first among its siblings would give -1.
        spacer->GetTransform()->SetSiblingIndex(std::max(beside->GetSiblingIndex() - 1, 0));
    };
    place(stageSpacer, TransformOf(stageWidgets, stageIndex));
    place(rewardSpacer, TransformOf(freeWidgets, stageIndex));
}

Task<> BattlePassRewardController::UpdateWidgetsAtStage(BattlePassStage stage,
                                                        BattlePassStageDefinition stageDefinition,
                                                        Ref<IBattlePass> battlePass, bool isClaimable, bool animate) {
    const Ref<BattlePassRewardController> self(this);
    // Redraws the three reward tracks of one stage, leaving its number and the final widget alone.
    // Whether the rewards can be claimed is the caller's decision; no points are compared here.
    const int32_t row = stage.DefinitionSlotIndex;
    std::vector<Task<>> updates;
    if (const auto advanced = Find(advancedWidgets, row)) {
        updates.push_back(UpdateWidget(advanced, stageDefinition.AdvancedReward, !battlePass->IsAdvancedPassActive,
                                       stage.ClaimedAdvanced, isClaimable, animate));
    }
    if (const auto free = Find(freeWidgets, row)) {
        updates.push_back(
            UpdateWidget(free, stageDefinition.FreeReward, false, stage.ClaimedFree, isClaimable, animate));
    }
    if (const auto premium = Find(premiumWidgets, row)) {
        updates.push_back(UpdateWidget(premium, stageDefinition.PremiumReward, !battlePass->IsPremiumPassActive,
                                       stage.ClaimedPremium, isClaimable, animate));
    }
    for (auto& update : updates) co_await update;
}

Task<> BattlePassRewardController::UpdateWidget(Ref<ABattlePassRewardWidget> widget, BattlePassStageReward stageReward,
                                                bool lockEnable, bool isClaimed, bool isClaimable, bool animate) {
    // No reference to the controller is held in this coroutine, because nothing in it uses the
    // controller's members. A reward without a table leaves the widget as it was.
    if (!widget || !widget->GetSceneObject()) co_return;
    const auto table = BattlePassExtensions::GetRewardTable(stageReward);
    if (!table) co_return;
    const auto& rows = table->RewardRowDefinitions;
    // A single row shows its maximum, so a Max of 250 reads "250". Several rows count as one
    // bundle and read "1". No rows, or a single null row, leave the text empty.
    const std::string amount = rows.size() < 2 && !rows.empty() && rows.front() ? std::to_string(rows.front()->Max)
                               : rows.size() < 2                                ? std::string()
                                                                                : std::string("1");
    co_await widget->UpdateWidget(amount, IconOf(*table), lockEnable, isClaimed, isClaimable, stageReward.HasVideo,
                                  IsEpicSparkles(*table), animate);
}

bool BattlePassRewardController::IsEpicSparkles(const IRewardTableDefinition& table) {
    const auto& rows = table.RewardRowDefinitions;
    // Several rows are enough on their own, so the sums below matter for a table of one row at
    // most. Both limits are exclusive: a plain row needs a Max of 10001 or more, and a row that
    // leads to a nested table needs 11 or more.
    if (rows.size() > 1) return true;
    int64_t total = 0;
    int64_t nested = 0;
    for (const auto& row : rows) {
        if (!row) continue;
        total += row->Max;
        if (row->IsNestedTable()) nested += row->Max;
    }
    return total > 10000 || nested > 10;
}

Task<> BattlePassRewardController::SetToState(BattlePassRewardWidgetState state, bool animate) {
    const Ref<BattlePassRewardController> self(this);
    const auto api = CommonLocator::Get<IBattlePassApi>();
    const auto model = api->GetModel(BattlePassExtensions::BattlePass);
    if (!model || !model->BattlePass || !model->Definition) co_return;
    // Iterates over a copy because the loop suspends after each stage, and a change to the pass's
    // own list in the meantime would invalidate the iteration.
    for (const auto& stage : std::vector(model->BattlePass->Stages)) {
        const auto& definition = model->Definition->StageDefinitions[static_cast<size_t>(stage.DefinitionSlotIndex)];
        const auto simple = [](const BattlePassStageReward& reward) {
            const auto table = BattlePassExtensions::GetRewardTable(reward);
            // A reward without a table counts as simple, the same as one that earns no sparkles.
            return !table || !IsEpicSparkles(*table);
        };
        if (const auto advanced = Find(advancedWidgets, stage.DefinitionSlotIndex))
            advanced->SetToState(state, simple(definition.AdvancedReward), animate);
        if (const auto free = Find(freeWidgets, stage.DefinitionSlotIndex))
            free->SetToState(state, simple(definition.FreeReward), animate);
        if (const auto premium = Find(premiumWidgets, stage.DefinitionSlotIndex))
            premium->SetToState(state, simple(definition.PremiumReward), animate);
        // Staggers the stages so that the change runs along the track. The wait also applies when
        // animate is false, and 10 stages take ten waits of 0.1 seconds before the task ends.
        co_await ScaledDelaySeconds(0.1f);
    }
}

Ref<RectTransform> BattlePassRewardController::GetPosition() const {
    return progressSlider ? progressSlider->GetHandleRect() : nullptr;
}

Ref<RectTransform> BattlePassRewardController::GetPosition(const BattlePassModel& model, int32_t bpPoints) const {
    const int32_t index = BattlePassExtensions::GetCurrentStageIndex(*model.Definition, bpPoints);
    const auto found = stageWidgets.find(index);
    if (found == stageWidgets.end() || !found->second) return nullptr;
    return found->second->GetSceneObject()->GetComponent<RectTransform>();
}

// The shine's upper edge rises 100 above where it stands and falls back to its anchors: the strip stretches up from the
// divider and shrinks back, its lower edge staying on the line.
void BattlePassRewardController::DoShinyEffect() {
    if (!shiny) return;
    const Vector2 start = shiny->GetOffsetMax();
    const auto target = shiny;
    const float back = startDuration;
    const auto upperEdge = [](const Ref<RectTransform>& rect, Vector2 to, float seconds) {
        return Tweens::Property(rect, &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax, to, seconds);
    };
    // The rise takes endDuration and the fall takes startDuration, 0.3 and 0.1 seconds by default.
    // The fall goes to a y of 0 and not back to start.y. The callback captures the rectangle and
    // the numbers it needs, not the controller.
    upperEdge(shiny, Vector2{start.x, start.y + 100}, endDuration).OnComplete([upperEdge, target, start, back] {
        upperEdge(target, Vector2{start.x, 0}, back);
    });
}

void BattlePassRewardController::DoShinyEffectAnimation() {
    const auto api = CommonLocator::TryGet<IBattlePassApi>();
    const auto model = api ? api->GetModel(BattlePassExtensions::BattlePass) : nullptr;
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    if (!model || !model->Definition || !wallet || !dividersRect) return;
    const int32_t points =
        wallet->GetCurrencyByDefinitionId(model->Definition->PointsCurrencyDefinition.DefinitionId)->Amount;
    const int32_t stage = BattlePassExtensions::GetCurrentStageIndex(*model->Definition, points);
    // The divider's place is noted before the move and restored in one step at its end, so the
    // animation leaves the layout as it found it.
    const Vector2 remembered = dividersRect->GetAnchoredPosition();
    const auto divider = dividersRect;
    // Aims one row further than the stage itself: for stage 3 with a pitch of 220, y becomes -(180
    // + 4 * 220) = -1060. The shine starts at the same time as the move, not after it.
    Tweens::AnchoredMove(dividersRect, Vector2{remembered.x, -(180 + static_cast<float>(stage + 1) * heightOfWidget)},
                         TweenSeconds)
        .OnComplete([divider, remembered] { divider->SetAnchoredPosition(remembered); });
    DoShinyEffect();
}

void BattlePassRewardController::DisablePayments(const BattlePassModel& model) {
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto shop = CommonLocator::TryGet<IShopOffersManager>();
    const auto mayShow = [&](int64_t itemId, bool active) {
        const auto item = store ? store->GetStoreItemModel(itemId) : nullptr;
        const auto filter = shop ? shop->ShopFilter() : nullptr;
        // A column is hidden in just one case: the store knows the item, the pass is not active,
        // and a filter exists that refuses the item. A missing service or item leaves the column
        // visible, and an active pass keeps its column without the filter being asked.
        return !item || active || !filter || filter->CanShowItem(*item->Definition());
    };
    SetActive(advancedContent,
              mayShow(model.Definition->AdvancedStoreItemDefinitionId, model.BattlePass->IsAdvancedPassActive));
    SetActive(premiumContent,
              mayShow(model.Definition->PremiumStoreItemDefinitionId, model.BattlePass->IsPremiumPassActive));
}

}  // namespace Tarnwick
