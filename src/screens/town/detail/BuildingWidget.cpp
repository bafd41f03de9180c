/*
 * Shows a building in the town as a picture, a detail button and the stage that matches its level,
 * with the price of the next step. Each set-up picks at most one stage, switches the others off
 * and lets the chosen one fill in its price. A locked building is made transparent and its stages
 * are left alone.
 */
#include "screens/town/detail/BuildingWidget.h"

#include <limits>

#include "game/widgets/CollectionEffect.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game_logic/currency/shared/Currency.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "runtime/TypeInfo.h"
#include "screens/town/BuildingModel.h"
#include "screens/town/UIObjectRenderComponent.h"
#include "ui/elements/UIButton.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {
namespace {

constexpr float DimmedPriceAlpha = 0.4f;

}  // namespace

void BuildingStage::Describe(TypeBuilder<BuildingStage> type) {
    type.Base<Behaviour>().Fields(FIELD(CurrenciesWidget), FIELD(CurrenciesAlpha), FIELD(CollectionTarget),
                                  FIELD(CollectionIcon));
}

Task<> BuildingStage::Initialize(Ref<EventBuilder>, Ref<BuildingModel> building) {
    const Ref<BuildingStage> self(this);
    std::vector<std::pair<int32_t, int64_t>> entries;
    // Missing costs are skipped; the others become pairs of amount and currency id.
    for (const auto& cost : building->GetCurrentBuildPrice()) {
        if (cost) entries.emplace_back(cost->Amount, cost->DefinitionId());
    }
    if (CurrenciesWidget) {
        co_await CurrenciesWidget->SetAsync(std::move(entries));
        // Switched on only after the amounts are set, which also undoes an earlier hiding of the
        // prices.
        CurrenciesWidget->GetSceneObject()->SetActive(true);
    }
    if (!CollectionIcon) co_return;
    // The scale is remembered the first time only. Reading it on each call could take a changed
    // scale for the original one.
    if (!initialCollectionIconScale) initialCollectionIconScale = CollectionIcon->GetTransform()->GetLocalScale();
    CollectionIcon->GetTransform()->SetLocalScale(*initialCollectionIconScale);
}

void BuildingWidget::Describe(TypeBuilder<BuildingWidget> type) {
    type.Base<Behaviour>().Fields(FIELD(BuildingDefinition), FIELD(UIBuildingRenderer), FIELD(DetailButton),
                                  FIELD(detailPointerAnchorRef), FIELD(Stages), FIELD(CanvasGroup));
}

Task<> BuildingWidget::Setup(Ref<EventBuilder> events, Ref<BuildingModel> building) {
    const Ref<BuildingWidget> self(this);
    if (!building || !building->Definition) co_return;
    if (UIBuildingRenderer && building->Renderer) UIBuildingRenderer->ShowSnapshot(building->Renderer);
    // A building not yet built has no details to open.
    if (DetailButton) DetailButton->SetState(building->Level() > 0 ? ButtonState::Default : ButtonState::Disabled);
    SetVisible(building->IsUnlocked);
    if (!building->IsUnlocked) co_return;

    activeStage = nullptr;
    const auto count = static_cast<int32_t>(Stages.size());
    const int32_t level = building->Level();
    // A building without a maximum level gets the largest integer as its cap.
    const int32_t cap = building->Definition->MaxLevel.value_or(std::numeric_limits<int32_t>::max());
    std::vector<Task<>> initializations;
    for (int32_t i = 0; i < count; ++i) {
        const auto& stage = Stages[static_cast<size_t>(i)];
        if (!stage) continue;
        // The last stage serves all levels beyond it, up to the cap. With 3 stages and a cap of 5,
        // levels 0, 1 and 2 show stages 0, 1 and 2, levels 3 and 4 show stage 2, and level 5 shows
        // none.
        const bool active = level < cap && (i == level || (i == count - 1 && level > count - 1));
        stage->GetSceneObject()->SetActive(active);
        if (!active) continue;
        activeStage = stage;
        initializations.push_back(stage->Initialize(events, building));
    }
    // The anchor is named once, after the first unlocked building that this widget shows.
    if (!anchorIdInitialized && detailPointerAnchorRef) {
        detailPointerAnchorRef->ChangeId("Buildings_" + building->Definition->Name);
        anchorIdInitialized = true;
    }
    // Prices start out dimmed, before the wait for the stage to fill.
    HighlightPrices(false);
    co_await WhenAll(std::move(initializations));
}

// Hides the prices of every stage, not just the active one; the next set-up shows that of the
// stage it picks.
void BuildingWidget::HidePrices() {
    for (const auto& stage : Stages) {
        if (stage && stage->CurrenciesWidget) stage->CurrenciesWidget->GetSceneObject()->SetActive(false);
    }
}

void BuildingWidget::HighlightPrices(bool highlighted) {
    for (const auto& stage : Stages) {
        if (stage && stage->CurrenciesAlpha) stage->CurrenciesAlpha->SetAlpha(highlighted ? 1 : DimmedPriceAlpha);
    }
}

void BuildingWidget::SetVisible(bool visible) {
    // Only the alpha changes; the object itself stays active.
    if (CanvasGroup) CanvasGroup->SetAlpha(visible ? 1 : 0);
}

void RegisterBuildingWidget() {
    RegisterTypes<BuildingStage, BuildingWidget>();
}

}  // namespace Tarnwick
