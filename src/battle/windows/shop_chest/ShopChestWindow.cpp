/*
 * Runs the opening of a granted chest. The controller's transition in rewinds the animation, loads
 * the chest's pictures, the optional skin card and the reward entries, and only then enables the
 * animator and shows the view. The claim button fires an event with the reward, and the window
 * answers it by closing or by opening the reward window, according to the entry count that the
 * controller kept from loading. When the focus comes back from the reward window, this window
 * closes too.
 */
#include "battle/windows/shop_chest/ShopChestWindow.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/widgets/RewardData.h"
#include "game/widgets/RewardWindows.h"

namespace Tarnwick {

namespace {

// Serves both to open the reward window and, in OnFocusGained, to recognise the return from it, so
// both uses must keep the same name.
constexpr const char* RewardWindowName = "RewardWindow";

}  // namespace

void ChestIconOverride::Describe(TypeBuilder<ChestIconOverride> type) {
    type.Fields(FIELD(IconKey), FIELD(ChestKey));
}

void ShopChestWindowView::Describe(TypeBuilder<ShopChestWindowView> type) {
    type.Base<AWindowView>().Fields(FIELD(Animator), FIELD(SkipButton), FIELD(ClaimButton), FIELD(RewardItemPrefab),
                                    FIELD(RewardArea), FIELD(HiddenAtStart), FIELD(ChestSfx), FIELD(Skin),
                                    FIELD(GoldCurrency), FIELD(GemCurrency), FIELD(ChestImage), FIELD(ChestBodyImage),
                                    FIELD(ChestLidImage), FIELD(ChestIconOverrides));
}

std::vector<RewardData> ShopChestWindowViewController::ListOf(const IGameReward& reward, int64_t goldId,
                                                              int64_t gemId) {
    // Shares the reward window's own listing, so that the two windows cannot disagree about the
    // entries or their order.
    return RewardWindowController::ListOf(reward, goldId, gemId);
}

Task<> ShopChestWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const auto view = View();
    view->ClaimButton->AddEventTrigger(this, [this] { NextReward(); });
    if (view->SkipButton) view->SkipButton->AddEventTrigger(this, &ShopChestWindowViewController::OnSkip);
    const auto parameter = info->GetData<ShopChestParameter>();
    // A missing parameter or reward becomes an empty reward, so that the listing and the skin test
    // below can dereference it unchecked.
    gameReward = parameter && parameter->GameReward ? parameter->GameReward : Make<IGameReward>();
    sourceAssetKey = parameter ? parameter->SourceAssetKey : std::nullopt;
    // The new pictures arrive only after the awaits below; without this a kept view would show the
    // last chest's art until then.
    for (const auto& image : {view->ChestImage, view->ChestBodyImage, view->ChestLidImage}) {
        if (!image) continue;
        image->Clear();
        image->SetSprite(nullptr);
    }
    // OnSkip hides the button, and the view may be reused.
    if (view->SkipButton) view->SkipButton->GetSceneObject()->SetActive(true);
    if (view->Animator) {
        // A view kept from the last chest still shows it opened: this one waits shut, with nothing of it shown, until
        // its art and rewards are loaded and the opening starts.
        view->Animator->Rebind();
        view->Animator->Advance(0);
        // Undoes the speed that OnSkip leaves on the animator.
        view->Animator->SetFloat(Speed, 1);
    }

    std::string key = sourceAssetKey.value_or("");
    // The first match wins, and its key becomes the base of all three pictures: an override from
    // "a" to "b" loads "b", "b_body" and "b_lid".
    for (const auto& chestOverride : view->ChestIconOverrides) {
        if (chestOverride.IconKey != key) continue;
        key = chestOverride.ChestKey;
        break;
    }
    if (view->ChestImage) co_await view->ChestImage->SetImage(key);
    if (view->ChestBodyImage) co_await view->ChestBodyImage->SetImage(key + "_body");
    if (view->ChestLidImage) co_await view->ChestLidImage->SetImage(key + "_lid");

    const auto entries = ListOf(*gameReward, view->GoldCurrency.DefinitionId, view->GemCurrency.DefinitionId);
    // Made once and reused by later openings. Without an area or a prefab there is no loader,
    // `loaded` stays 0, and a claim simply closes the window.
    if (!rewardsLoader && view->RewardArea && view->RewardItemPrefab)
        rewardsLoader = UIContentLoader<RewardItemWidget>(view->RewardArea, view->RewardItemPrefab);
    if (view->Skin) {
        view->Skin->GetSceneObject()->SetActive(!gameReward->Skins.empty());
        // Only the first skin gets the card. If no version content is registered, `skin` stays
        // null and the card is still set up with it.
        if (!gameReward->Skins.empty()) {
            const auto content = CommonLocator::TryGet<IVersionContent>();
            Ref<ISkinDefinition> skin;
            if (content) content->TryGet<ISkinDefinition>(gameReward->Skins.front(), skin);
            co_await view->Skin->SetupData(skin);
            view->Skin->SetupState(CardAvailability::Unknown);
        }
    }
    if (rewardsLoader) {
        loaded = co_await rewardsLoader->Load(entries, &RewardWindowController::ShowEntry);
    }
    SetToStartState();
    if (view->ChestSfx) view->ChestSfx->PerformTrigger();
    co_await view->Show();
    TransitionInFinished();
}

void ShopChestWindowViewController::SetToStartState() {
    const auto view = View();
    if (rewardsLoader) {
        // The loader can hold widgets beyond this opening's entries: with 5 widgets and `loaded`
        // at 2, indices 0 and 1 show and 2 to 4 are hidden.
        const auto widgets = rewardsLoader->Widgets();
        // The chest shows everything that it pays, each entry as the reward window shows it.
        for (size_t index = 0; index < widgets.size(); ++index)
            widgets[index]->GetSceneObject()->SetActive(static_cast<int32_t>(index) < loaded);
    }
    if (view->Animator) view->Animator->SetEnabled(true);
}

void ShopChestWindowViewController::OnSkip() {
    const auto view = View();
    // Skipping does not jump to an end state: the animation plays on with its speed parameter at
    // 1000 instead of 1.
    if (view->Animator) view->Animator->SetFloat(Speed, SkipSpeed);
    if (view->SkipButton) view->SkipButton->GetSceneObject()->SetActive(false);
}

Task<> ShopChestWindowViewController::NextReward() {
    // The controller does not close anything itself; the window's Return listener decides what
    // follows.
    eventBuilder->FireEvent(OpenRewardEvent(gameReward));
    return CompletedTask();
}

Task<> ShopChestWindowViewController::OnTransitionOut(Ref<TransitionInfo>) {
    if (!HasView()) co_return;
    const auto view = View();
    if (view->Animator) view->Animator->SetEnabled(false);
    co_await view->Hide();
    // Done after the fade, so that nothing vanishes while the window is still visible.
    for (const auto& object : view->HiddenAtStart) {
        if (object) object->SetActive(false);
    }
}

void ShopChestWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<OpenRewardEvent>(this, &ShopChestWindow::Return);
}

void ShopChestWindow::Return(const OpenRewardEvent& event) {
    // A chest of a single entry closes; more go on to the reward window, which lists them once more as collected.
    if (event.Reward && viewController && viewController->Entries() > 1) {
        // This window stays open underneath; OnFocusGained closes it once the reward window is
        // left.
        ShowDisplayable(RewardWindowName, Boxed(Ref<Object>(event.Reward)));
        return;
    }
    SwitchToPreviousCheckpoint();
}

Task<> ShopChestWindow::OnFocusGained(Ref<TransitionInfo> info) {
    if (info && info->SourceState == RewardWindowName) SwitchToPreviousCheckpoint();
    return CompletedTask();
}

void RegisterShopChestWindow() {
    RegisterTypes<ChestIconOverride, ShopChestWindowView>();
    DeclareWindow<ShopChestWindow>();
}

}  // namespace Tarnwick
