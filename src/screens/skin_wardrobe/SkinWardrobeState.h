// The skin wardrobe: the hero's skins as a row of cards beside a figure of one of them. The player previews any card,
// chooses an owned skin to wear, which is put on when the screen is left, and buys a skin that the store sells. Its
// buttons lead to the gear screen and the rune book.
#pragma once

#include <vector>

#include "game/widgets/CharacterWidgets.h"
#include "game/widgets/EquipmentEvents.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Tarnwick {

class ISkinWardrobeApi;
class IShopOffersManager;
class TopBarController;

struct BuyEvent : AbstractEvent {
    int64_t Id = 0;
};
struct EquipEvent : AbstractEvent {
    int64_t Id = 0;
};
struct ViewEvent : AbstractEvent {
    int64_t Id = 0;
};

class SkinWardrobeView final : public AWindowView {
public:
    static void Describe(TypeBuilder<SkinWardrobeView> type);

    Ref<TopBarController> TopBar;
    Ref<UIButton> GearButton;
    Ref<UIButton> RuneButton;
    Ref<CharacterWidget> CharacterPlace;
    Ref<Transform> ContentPlace;
    Ref<SceneObject> LockedCharacterGroup;
    Ref<CharacterCard> CardWidgetPrefab;
};

class SkinWardrobeViewController final : public AWindowViewController<SkinWardrobeView> {
public:
    std::string OnGetViewKey() const override { return "SkinWardrobeView"; }

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);
    void ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher);
    Task<> OnFocusGained();
    /// The cards of the skins that are listed, in the order of the skin table.
    Task<> Populate();
    /// The figure of that skin, and the preview marks of its card.
    Task<> ShowSkin(int64_t skinId);
    /// Chooses the skin to wear when the screen is left; sends nothing.
    Task<> Equip(int64_t skinId);

    bool NecronomiconUnlocked() const { return necronomiconUnlocked; }
    int64_t SelectedSkin() const { return selectedSkin; }
    int64_t ShownSkin() const { return shownSkin; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void SetupBaseButtons();
    bool IsListed(const ISkinDefinition& skin) const;
    Ref<CharacterCard> CardOf(int64_t skinId) const;

    bool necronomiconUnlocked = false;
    Ref<ISkinWardrobeApi> skinApi;
    int64_t selectedSkin = 0;
    int64_t shownSkin = 0;
    UIContentLoader<CharacterCard> cardLoader;
    Ref<IVersionContent> versionContent;
    Ref<IShopOffersManager> shopOffersManager;
    std::vector<int64_t> ownedSkins;
};

class SkinWardrobeState final : public ExtendedDisplayable<SkinWardrobeViewController> {
public:
    const Ref<SkinWardrobeViewController>& Controller() const { return viewController; }
    bool IsBuying() const { return currentlyBuying; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    void OpenRuneManagement();
    void OpenGearManagement();
    void ViewHandler(const ViewEvent& event);
    void EquipHandler(const EquipEvent& event);
    Task<> BuyHandler(BuyEvent event);
    Task<> Buy(int64_t skinId);

    bool currentlyBuying = false;
};

void RegisterSkinWardrobeScreen();

}  // namespace Tarnwick
