/*
 * Lists the skins the player owns or may see in the store, previews one and keeps a local choice
 * of which to wear. Card taps travel as events to the state, which hands previews and choices to
 * the view controller and runs purchases itself. The controller needs skinApi and versionContent
 * before Populate, which reads the owned ids that the listing, the card states and the locked
 * group rely on. selectedSkin is the choice and shownSkin the card marked as previewed; they part
 * when the player looks at another skin. Gaining focus populates anew, which reads the owned skins
 * again.
 */
#include "screens/skin_wardrobe/SkinWardrobeState.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/utilities/SmallWidgets.h"

namespace Tarnwick {
namespace {

// Fills one card and binds its buttons to the skin's id. The loader is built with DontEnable, so
// the card is switched on here, after its data, state and buttons are set.
Task<> FillCard(Ref<CharacterCard> card, Ref<ISkinDefinition> skin, CardAvailability availability, bool viewed,
                Ref<EventBuilder> events) {
    co_await card->SetupData(skin);
    card->SetupState(availability);
    card->SetupView(viewed);
    const int64_t id = skin->Id;
    // The buttons hold the event builder weakly, so a card does not keep it alive and a tap after
    // it is gone does nothing.
    const Weak<EventBuilder> weak(events);
    // Each fill binds the buttons anew, for the skin the card shows now.
    const auto bind = [&weak](const Ref<UIButton>& button, auto event) {
        if (!button) return;
        button->AddEventTrigger([weak, event] {
            if (const auto builder = weak.Lock()) builder->FireEvent(event);
        });
    };
    bind(card->BuyButton, BuyEvent{.Id = id});
    bind(card->EquipButton, EquipEvent{.Id = id});
    bind(card->ViewButton, ViewEvent{.Id = id});
    card->GetSceneObject()->SetActive(true);
}

}  // namespace

void SkinWardrobeView::Describe(TypeBuilder<SkinWardrobeView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(GearButton), FIELD(RuneButton), FIELD(CharacterPlace),
                                    FIELD(ContentPlace), FIELD(LockedCharacterGroup), FIELD(CardWidgetPrefab));
}

// The order matters: SetupBaseButtons sets versionContent, and selectedSkin must hold the equipped
// skin, before Populate uses both.
Task<> SkinWardrobeViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    SetupBaseButtons();
    skinApi = CommonLocator::Get<ISkinWardrobeApi>();
    // Optional: without the manager, IsListed applies no shop filter.
    shopOffersManager = CommonLocator::TryGet<IShopOffersManager>();
    selectedSkin = skinApi->GetEquippedSkin();
    const auto view = View();
    // The loader is made once and kept, so a later transition in fills through the same one.
    if (!cardLoader && view->ContentPlace && view->CardWidgetPrefab)
        cardLoader = UIContentLoader<CharacterCard>(view->ContentPlace, view->CardWidgetPrefab).DontEnable();
    co_await Populate();
    co_await view->Show();
    TransitionInFinished();
}

void SkinWardrobeViewController::SetupBaseButtons() {
    const auto view = View();
    if (view->GearButton) FireOnTap(view->GearButton, OpenGearManagementEvent{});
    if (view->RuneButton) FireOnTap(view->RuneButton, OpenRuneManagementEvent{});
    versionContent = CommonLocator::Get<IVersionContent>();
    std::vector<Ref<IRuneSettingsDefinition>> runeSettings;
    // Only the first rune settings and their first slot requirement decide. Missing settings, an
    // empty requirement list or no checker leave the rune book locked.
    const bool hasRequirement = versionContent->TryGetAll(runeSettings) && !runeSettings.empty() &&
                                !runeSettings.front()->SlotRequirements.empty();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    necronomiconUnlocked =
        hasRequirement && checker && checker->Evaluate(runeSettings.front()->SlotRequirements.front());
    // A locked button is dimmed but its tap still fires, and OpenRuneManagement answers it with a
    // toast.
    SetLabelAlpha(view->RuneButton, necronomiconUnlocked ? 1.f : 0.5f);
}

// The equip request is awaited before the view hides. Going from skin 1 to 2 and back to 1 sends
// nothing, as the choice then equals the equipped skin.
Task<> SkinWardrobeViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // The choice of the visit is put on as the player leaves: the last one only.
    if (skinApi && skinApi->GetEquippedSkin() != selectedSkin) co_await skinApi->EquipSkin(selectedSkin);
    if (HasView()) co_await View()->Hide();
}

Task<> SkinWardrobeViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void SkinWardrobeViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

void SkinWardrobeViewController::ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Release(switcher);
}

// Populate also puts the preview back on the chosen skin, whichever card was viewed before.
Task<> SkinWardrobeViewController::OnFocusGained() {
    co_await Populate();
    FocusGainedFinished();
}

// The first rule that applies decides: an owned skin is listed even when hidden or not on sale, an
// unowned hidden one is not, and one with no store item is. The rest need a store item in the
// content that passes the shop filter, if there is one.
bool SkinWardrobeViewController::IsListed(const ISkinDefinition& skin) const {
    if (std::ranges::count(ownedSkins, skin.Id) > 0) return true;
    if (skin.HiddenUntilOwned) return false;
    if (skin.OptionalStoreItem.IsEmpty()) return true;
    const auto item = versionContent->Find<StoreItemDefinition>(skin.OptionalStoreItem.DefinitionId);
    const auto filter = shopOffersManager ? shopOffersManager->ShopFilter() : nullptr;
    return item && (!filter || filter->CanShowItem(*item));
}

Task<> SkinWardrobeViewController::Populate() {
    // Holds the controller across the awaits, as the fill callback uses its members.
    const Ref<SkinWardrobeViewController> self(this);
    if (!HasView() || !cardLoader) co_return;
    // Read before IsListed and the fill callback, which both search this list.
    ownedSkins = skinApi->GetOwnedSkins();
    std::vector<Ref<ISkinDefinition>> skins;
    // Without definitions the cards already on show stay as they are.
    if (!versionContent->TryGetAll(skins) || skins.empty()) {
        Log::Error("Missing skins definitions", {}, {}, LogSite{"Populate", "SkinWardrobeViewController"});
        co_return;
    }
    std::vector<Ref<ISkinDefinition>> listed;
    for (const auto& skin : skins) {
        if (IsListed(*skin)) listed.push_back(skin);
    }
    co_await cardLoader.Load(listed, [this](Ref<CharacterCard> card, const Ref<ISkinDefinition>& skin) {
        const bool owned = std::ranges::count(ownedSkins, skin->Id) > 0;
        // Selected is tested before owned. With skins 1 and 2 owned, 3 not owned and 2 chosen, the
        // states are Equippable, Selected and Buyable.
        const auto availability = skin->Id == selectedSkin ? CardAvailability::Selected
                                  : owned                  ? CardAvailability::Equippable
                                                           : CardAvailability::Buyable;
        return FillCard(card, skin, availability, skin->Id == selectedSkin, eventBuilder);
    });
    // The chosen card was already filled as viewed; this call brings the figure, shownSkin and the
    // locked group in line with it.
    co_await ShowSkin(selectedSkin);
}

// Cards that are switched off are passed over even when their id matches. Null means that the skin
// has no card on show, as when it is not listed.
Ref<CharacterCard> SkinWardrobeViewController::CardOf(int64_t skinId) const {
    if (!cardLoader) return nullptr;
    for (const auto& card : cardLoader.Widgets()) {
        if (card && card->GetSceneObject()->IsActiveSelf() && card->DefinitionId() == skinId) return card;
    }
    return nullptr;
}

// The figure is awaited first and the marks move afterwards. shownSkin changes only when the new
// skin has a card, while the locked group follows ownership either way.
Task<> SkinWardrobeViewController::ShowSkin(int64_t skinId) {
    const Ref<SkinWardrobeViewController> self(this);
    if (!HasView()) co_return;
    const auto view = View();
    Ref<ISkinDefinition> skin;
    versionContent->TryGet(skinId, skin);
    if (view->CharacterPlace) co_await view->CharacterPlace->SetPreview(skin);
    // Unmarking comes before marking, so that a skin shown twice in a row ends up marked.
    if (const auto previous = CardOf(shownSkin)) previous->SetupView(false);
    if (const auto card = CardOf(skinId)) {
        shownSkin = skinId;
        card->SetupView(true);
    }
    if (view->LockedCharacterGroup) view->LockedCharacterGroup->SetActive(std::ranges::count(ownedSkins, skinId) == 0);
}

// Not a coroutine: the cards and selectedSkin change during the call itself, and the returned task
// covers only the preview.
Task<> SkinWardrobeViewController::Equip(int64_t skinId) {
    // The old card is reset first, so choosing the same skin again leaves it Selected.
    if (const auto previous = CardOf(selectedSkin)) previous->SetupState(CardAvailability::Equippable);
    if (const auto card = CardOf(skinId)) {
        selectedSkin = skinId;
        card->SetupState(CardAvailability::Selected);
    }
    return ShowSkin(skinId);
}

// The gear and rune events come from the buttons in SetupBaseButtons, the other three from those
// that FillCard binds.
void SkinWardrobeState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<OpenRuneManagementEvent>(this, &SkinWardrobeState::OpenRuneManagement);
    events.AddListener<OpenGearManagementEvent>(this, &SkinWardrobeState::OpenGearManagement);
    events.AddListener<BuyEvent>(this, &SkinWardrobeState::BuyHandler);
    events.AddListener<EquipEvent>(this, &SkinWardrobeState::EquipHandler);
    events.AddListener<ViewEvent>(this, &SkinWardrobeState::ViewHandler);
}

Task<> SkinWardrobeState::OnPreTransitionIn(bool /*isFirst*/) {
    const Ref<SkinWardrobeState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
    // The bottom bar is optional; OnTransitionOut makes the same check before it releases the
    // panel.
    if (!GetPanel<BottomBarController>()) co_return;
    AcquirePanel<BottomBarController>()->SetButtonsActive(true);
}

Task<> SkinWardrobeState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> SkinWardrobeState::OnFocusGained(Ref<TransitionInfo> /*info*/) {
    return viewController->OnFocusGained();
}

void SkinWardrobeState::OpenRuneManagement() {
    if (viewController->NecronomiconUnlocked()) {
        ShowDisplayable("RuneManagementState");
    } else if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
        toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/Messages/NecronomiconUnlock"), ToastType::Default);
    }
}

void SkinWardrobeState::OpenGearManagement() {
    ShowDisplayable("GearManagementState");
}

void SkinWardrobeState::ViewHandler(const ViewEvent& event) {
    viewController->ShowSkin(event.Id).Forget();
}

void SkinWardrobeState::EquipHandler(const EquipEvent& event) {
    viewController->Equip(event.Id).Forget();
}

// A second buy tap is dropped while a purchase runs. The exception is held until currentlyBuying
// is cleared, so success and failure both pass through the reset.
Task<> SkinWardrobeState::BuyHandler(BuyEvent event) {
    if (currentlyBuying) co_return;
    currentlyBuying = true;
    std::exception_ptr failure;
    try {
        co_await Buy(event.Id);
    } catch (...) {
        failure = std::current_exception();
    }
    // A purchase that fails on the way, as for an item that no loaded store holds, must not block every later one.
    currentlyBuying = false;
    // A cancellation goes on to whoever awaits this task; other failures end in the log.
    if (failure && IsCancellation(failure)) std::rethrow_exception(failure);
    if (failure) Log::Error("The skin could not be bought: " + DescribeError(failure));
}

Task<> SkinWardrobeState::Buy(int64_t skinId) {
    const auto content = CommonLocator::Get<IVersionContent>();
    Ref<ISkinDefinition> skin;
    // A skin that is unknown or has no store item ends here, before the store is asked.
    if (!content->TryGet(skinId, skin) || skin->OptionalStoreItem.IsEmpty()) co_return;
    const auto store = CommonLocator::Get<IStoreApi>();
    const auto model = store->GetStoreItemModel(skin->OptionalStoreItem.DefinitionId);
    const auto purchase = co_await store->Purchase(model, nullptr);
    // A valid outcome is not enough: the result must also be present and free of errors before the
    // reward is distributed and shown.
    if (purchase.Outcome == Outcome::Valid && purchase.Result && !purchase.Result->HasError()) {
        const auto reward = purchase.Result->Reward;
        if (const auto rewards = CommonLocator::TryGet<IRewardApi>(); rewards && reward)
            rewards->DistributeReward(reward);
        ShowDisplayable("RewardSkinWindow", Boxed(reward));
    } else if (purchase.Outcome == Outcome::Invalid) {
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/States/Shared/NotEnoughResources"),
                              ToastType::Error);
        }
    }
}

void RegisterSkinWardrobeScreen() {
    DeclareScreen<SkinWardrobeState>();
}

}  // namespace Tarnwick
