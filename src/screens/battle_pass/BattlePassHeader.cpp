/*
 * Fills the two places where a pass is summarised: the header over its track and the button on the
 * home screen. The header's Setup resolves the services it needs, sets title, season, offers and
 * timer, and ends with the picture. Its bar is filled separately through UpdateProgressBar. The
 * home widget first decides whether it may show at all, then derives the stage in progress from
 * the wallet's points and passes the missing points on to its counter and bar. Both bars get their
 * numbers from StageProgress, so they clamp alike. Widget references are tested for null before
 * use, so a layout may leave some out.
 */
#include "screens/battle_pass/BattlePassHeader.h"

#include <array>

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "game/notifications/UIHighlightNotification.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/TimerView.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/extension/playables/Playables.h"

namespace Tarnwick {
namespace {

constexpr int FirstSeasonYear = 2024;
constexpr int FirstSeasonMonth = 9;

/// The title of a monthly pass's season, by the month it runs in.
constexpr std::array<std::string_view, 12> displayNames = {
    "UI/BattlePass/Season/Header_season1",  "UI/BattlePass/Season/Header_season2",
    "UI/BattlePass/Season/Header_season3",  "UI/BattlePass/Season/Header_season4",
    "UI/BattlePass/Season/Header_season5",  "UI/BattlePass/Season/Header_season6",
    "UI/BattlePass/Season/Header_season7",  "UI/BattlePass/Season/Header_season8",
    "UI/BattlePass/Season/Header_season9",  "UI/BattlePass/Season/Header_season10",
    "UI/BattlePass/Season/Header_season11", "UI/BattlePass/Season/Header_season12"};

// Points are the wallet's amount of the pass's own currency. Without a wallet service the pass
// counts as having 0 points, which still gives a valid stage to display.
int32_t PointsOf(const IBattlePassDefinition& definition) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    return wallet ? wallet->GetCurrencyByDefinitionId(definition.PointsCurrencyDefinition.DefinitionId)->Amount : 0;
}

/// Whether the offer of a paid track may show: it is hidden only when the shop's filter refuses a track not owned.
bool MayOffer(const Ref<IStoreApi>& store, const Ref<IShopOffersManager>& shop, int64_t itemId, bool active) {
    const auto model = store ? store->GetStoreItemModel(itemId) : nullptr;
    const auto filter = shop ? shop->ShopFilter() : nullptr;
    // An owned track passes without asking the filter, and so does a track whose store item or
    // filter cannot be found: missing data leaves the offer visible.
    if (!model || active || !filter) return true;
    return filter->CanShowItem(*model->Definition());
}

}  // namespace

// A pass that does not repeat monthly shows the name and number written in its definition, and the
// date plays no part. A monthly one derives both from the date.
SeasonTitle SeasonTitle::Of(const IBattlePassDefinition& definition, DateTime now) {
    if (!definition.IsRepeatingEveryMonth) return {definition.DisplayName, definition.SeasonNumber};
    const int month = now.Month();
    // March 2025 gives (2025 - 2024) * 12 + 3 - 9 = 6, and September 2025 gives 12. The number
    // grows by one each month across year ends, while the title repeats after twelve. Dates before
    // September 2024 would give negative numbers.
    return {std::string(displayNames[static_cast<size_t>(std::clamp(month, 1, 12) - 1)]),
            (now.Year() - FirstSeasonYear) * 12 + month - FirstSeasonMonth};
}

// Turns missing points into done points. For a stage of 100, 30 missing gives 70 done, 130 missing
// gives 0 rather than -30, and 0 or fewer missing gives the full 100.
std::pair<int32_t, int32_t> StageProgress(const BattlePassStageDefinition& stage, int32_t pointsLeft) {
    const int32_t required = stage.RequiredBattlePassPoints;
    const int32_t done = pointsLeft <= 0 ? required : std::max(required - pointsLeft, 0);
    return {done, required};
}

void BattlePassInfoContainerController::Describe(TypeBuilder<BattlePassInfoContainerController> type) {
    type.Base<Behaviour>().Fields(
        FIELD(image), FIELD(topSlider), FIELD(topSliderText), FIELD(topSliderTextPlayableTween),
        FIELD(topSliderStageText), FIELD(timer), FIELD(eventNameText), FIELD(seasonText), FIELD(advancedSkullRoot),
        FIELD(advancedSkullButton), FIELD(advancedSkullText), FIELD(premiumSkullRoot), FIELD(premiumSkullButton),
        FIELD(premiumSkullText), FIELD(offers), FIELD(advancedCaption), FIELD(premiumCaption));
}

// The owned mark and the buy button exclude each other: one is shown exactly when the other is
// hidden. The store service is not looked up here, so Setup must have resolved it before this
// call, or the event would carry no store item.
void BattlePassInfoContainerController::SetupTrack(const Ref<BattlePassModel>& model, int64_t storeItemId, bool active,
                                                   const Ref<UIButton>& button, const Ref<SceneObject>& owned,
                                                   const Ref<EventBuilder>& eventBuilder) {
    const auto item = storeApi ? storeApi->GetStoreItemModel(storeItemId) : nullptr;
    if (owned) owned->SetActive(active);
    if (!button) return;
    button->GetSceneObject()->SetActive(!active);
    button->SetLabel(textApi ? textApi->GetText(BattlePassConstants::UNLOCK_NOW_TEXT_BUYBUTTONS)
                             : std::string(BattlePassConstants::UNLOCK_NOW_TEXT_BUYBUTTONS));
    // The handler runs long after this call returns, so it holds its own references to the
    // builder, the model and the item instead of borrowing the parameters. The item is the one
    // found now, not looked up again at the press.
    button->AddEventTrigger([eventBuilder, model, item] {
        if (eventBuilder) eventBuilder->FireEvent(BattlePassPurchaseEvent(model, item));
    });
}

// The points are not used here, so a caller that wants the bar filled must also call
// UpdateProgressBar. The model must carry both its definition and the player's pass, as both are
// dereferenced unchecked.
Task<> BattlePassInfoContainerController::Setup(Ref<BattlePassModel> model, int32_t /*battlePassPoints*/,
                                                Ref<EventBuilder> eventBuilder) {
    // Keeps the controller alive while the coroutine waits for the picture, even if the other
    // references to it are dropped meanwhile.
    const Ref<BattlePassInfoContainerController> self(this);
    if (!time) time = CommonLocator::TryGet<ITime>();
    if (!textApi) textApi = CommonLocator::TryGet<ITextsApi>();
    const auto& definition = *model->Definition;
    const SeasonTitle title = SeasonTitle::Of(definition, time ? time->DateTime() : DateTime::UtcNow());
    // Without a text service the key itself is displayed, so the labels are never left with stale
    // text.
    const auto text = [this](std::string_view key) { return textApi ? textApi->GetText(key) : std::string(key); };
    if (eventNameText) SetLocalized(eventNameText, text(title.Key));
    if (seasonText)
        SetLocalized(seasonText, text(BattlePassConstants::SEASON_TEXT) + " " + std::to_string(title.Number));
    if (!storeApi) storeApi = CommonLocator::TryGet<IStoreApi>();
    DisablePayments(*model);
    SetupTrack(model, definition.AdvancedStoreItemDefinitionId, model->BattlePass->IsAdvancedPassActive,
               advancedSkullButton, advancedSkullText, eventBuilder);
    SetupTrack(model, definition.PremiumStoreItemDefinitionId, model->BattlePass->IsPremiumPassActive,
               premiumSkullButton, premiumSkullText, eventBuilder);
    UpdateTimer(*model);
    // Loading the picture is the only wait, and it comes last so that texts, offers and timer are
    // already in place while it loads. The returned task completes only after the picture is set.
    if (image && !definition.Asset2DKey.IsEmpty()) co_await image->SetImage(definition.Asset2DKey.Asset2DKey);
}

void BattlePassInfoContainerController::UpdateProgressBar(const BattlePassStageDefinition& stageDefinition,
                                                          int32_t pointsLeft, const std::string& level) {
    if (topSliderStageText) {
        // The old text must be compared before it is overwritten below. The tween then plays only
        // when the level changes, not on each gain of points within a stage.
        if (topSliderStageText->GetText() != level && topSliderTextPlayableTween) {
            topSliderTextPlayableTween->PlayAndForget();
        }
        topSliderStageText->SetText(level);
    }
    const auto [done, required] = StageProgress(stageDefinition, pointsLeft);
    if (topSliderText) topSliderText->SetText(std::to_string(done) + "/" + std::to_string(required));
    // A stage that requires no points shows a full bar, which also avoids dividing by zero.
    if (topSlider) topSlider->SetValue(required > 0 ? static_cast<float>(done) / static_cast<float>(required) : 1.0f);
}

// Shows the span from now to the moment the pass ends. The clock is the one Setup resolved, so a
// call before Setup changes nothing, and unlike the season title there is no fallback to the
// system's UTC time.
void BattlePassInfoContainerController::UpdateTimer(const BattlePassModel& model) {
    if (!time || !timer || !model.BattlePass || !model.Definition) return;
    timer->SetTime(BattlePassExtensions::GetTotalDuration(*model.BattlePass, *model.Definition) - time->DateTime());
}

// Looks up its own services, so it can be called apart from Setup. It sets visibility both ways:
// an offer hidden by one call comes back in a later one if the filter then accepts it or the track
// has been bought.
void BattlePassInfoContainerController::DisablePayments(const BattlePassModel& model) {
    if (!storeApi) storeApi = CommonLocator::TryGet<IStoreApi>();
    if (!shopOffersManager) shopOffersManager = CommonLocator::TryGet<IShopOffersManager>();
    const auto& definition = *model.Definition;
    const bool advanced = MayOffer(storeApi, shopOffersManager, definition.AdvancedStoreItemDefinitionId,
                                   model.BattlePass->IsAdvancedPassActive);
    const bool premium = MayOffer(storeApi, shopOffersManager, definition.PremiumStoreItemDefinitionId,
                                  model.BattlePass->IsPremiumPassActive);
    for (const auto& [shown, objects] : {std::pair{advanced, std::array{advancedSkullRoot, advancedCaption}},
                                         std::pair{premium, std::array{premiumSkullRoot, premiumCaption}}}) {
        for (const auto& object : objects) {
            if (object) object->SetActive(shown);
        }
    }
    // A pass whose paid tracks are neither owned nor for sale keeps no empty room for their offers.
    if (offers) offers->SetActive(advanced || premium);
}

void BattlePassWidgetMainScreen::Describe(TypeBuilder<BattlePassWidgetMainScreen> type) {
    type.Base<Behaviour>().Fields(FIELD(button), FIELD(amountText), FIELD(currentStageText), FIELD(progressBar),
                                  FIELD(notificationWithNumber));
}

Task<> BattlePassWidgetMainScreen::Setup(Ref<EventBuilder> eventBuilder) {
    const auto api = CommonLocator::TryGet<IBattlePassApi>();
    const auto model = api ? api->GetModel(BattlePassExtensions::BattlePass) : nullptr;
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum feature;
    feature.Unlockable = Unlockable::BattlePass;
    // The order of the tests matters: a model exists only if the service does, so the service can
    // be used unchecked after it. The test for stage definitions is needed because the overload
    // called below indexes into them.
    const bool shown =
        model && model->BattlePass && model->Definition && !model->Definition->StageDefinitions.empty() &&
        api->IsBattlePassActive(BattlePassExtensions::BattlePass) && unlocks && unlocks->IsFeatureUnlocked(feature);
    GetSceneObject()->SetActive(shown);
    if (shown) Setup(std::move(eventBuilder), *model, PointsOf(*model->Definition));
    return CompletedTask();
}

// Expects a model with its pass, its definition and at least one stage definition, which the other
// overload has checked.
void BattlePassWidgetMainScreen::Setup(Ref<EventBuilder> eventBuilder, const BattlePassModel& model,
                                       int32_t battlePassPoints) {
    if (button) {
        button->AddEventTrigger([eventBuilder] {
            if (eventBuilder) eventBuilder->FireEvent(BattlePassOpenEvent{});
        });
    }
    const auto& definition = *model.Definition;
    const int32_t stageIndex = BattlePassExtensions::GetCurrentStageIndex(definition, battlePassPoints);
    bool isLastStage = false;
    const int32_t required =
        BattlePassExtensions::GetRequiredAmount(*model.BattlePass, definition, stageIndex, isLastStage);
    // Both amounts are totals over the whole track. With 300 required by the end of the stage and
    // 270 held, 30 are missing, and a stage of 100 then shows 70/100. The result goes negative
    // once the points pass the requirement.
    const int32_t missing = required - battlePassPoints;
    if (notificationWithNumber) {
        UpdateNotification(model, stageIndex, isLastStage, missing);
    } else if (button) {
        button->SetState(false);
    }
    const auto& stages = model.BattlePass->Stages;
    // The player's stages are a separate list from the definitions, so the index is checked
    // against it. If it does not fit, the label keeps its former text.
    if (currentStageText && stageIndex >= 0 && stageIndex < static_cast<int32_t>(stages.size())) {
        currentStageText->SetText(std::to_string(stages[static_cast<size_t>(stageIndex)].Level()));
    }
    UpdateProgressBar(definition.StageDefinitions[static_cast<size_t>(stageIndex)], missing);
}

// Counts one for each unclaimed reward on the stages already passed, taking paid tracks only if
// owned. With stage index 3, nothing claimed and only the advanced track owned, that is 3 free and
// 3 advanced, so 6.
void BattlePassWidgetMainScreen::UpdateNotification(const BattlePassModel& model, int32_t stageIndex, bool isLastStage,
                                                    int32_t currentMissingStagePoints) {
    const auto& pass = *model.BattlePass;
    int32_t count = 0;
    for (int32_t i = 0; i < stageIndex && i < static_cast<int32_t>(pass.Stages.size()); ++i) {
        const auto& stage = pass.Stages[static_cast<size_t>(i)];
        count += stage.ClaimedFree ? 0 : 1;
        if (pass.IsAdvancedPassActive && !stage.ClaimedAdvanced) ++count;
        if (pass.IsPremiumPassActive && !stage.ClaimedPremium) ++count;
    }
    // The loop stops before the stage in progress, so a completed last stage is added here. It
    // counts as one, however many tracks are owned.
    if (isLastStage && currentMissingStagePoints <= 0) ++count;
    if (!button) return;
    button->SetLabel(std::to_string(count));
    button->SetState(count > 0);
}

// Past the track's end, on a repeatable last stage, the points missing can exceed the stage or fall far below zero:
// the bar is held within the stage, empty ("0/100") when more points are missing than it holds, and full when none are.
void BattlePassWidgetMainScreen::UpdateProgressBar(const BattlePassStageDefinition& stageDefinition,
                                                   int32_t pointsLeft) {
    const auto [done, required] = StageProgress(stageDefinition, pointsLeft);
    if (amountText) amountText->SetText(std::to_string(done) + "/" + std::to_string(required));
    if (progressBar) progressBar->SetValue(required > 0 ? static_cast<float>(done) / static_cast<float>(required) : 1);
}

}  // namespace Tarnwick
