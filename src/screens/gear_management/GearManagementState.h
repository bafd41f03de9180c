// The gear screen: the hero's six slots with what is worn, attack, health and power, the hero in the worn skin, and
// an inventory of the unworn gear (in the order of the sort button), the upgrade materials and the gear tokens. A tap
// on an item opens its detail window; the screen's buttons open merging, the rune book and the wardrobe. It holds no
// game state: it reads the gear, skin and wallet caches when it comes in and whenever a window over it closes.
#pragma once

#include <map>

#include "game/widgets/EquipmentEvents.h"
#include "game/widgets/GearItemWidget.h"
#include "screens/gear_management/GearSort.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class ScrollView;
class UI_ModifiedScrollRectOcclusion;
}  // namespace Quorvel

namespace Tarnwick {

class CharacterWidget;
class GraveBonusScriptable;
class ICurrencyApi;
class IGearManagementApi;
class PowerLevelWidget;
class TopBarController;
struct CurrencyDefinition;

struct ShowGearDetailPopupEvent : AbstractEvent {
    Ref<IGearItem> GearItem;
};

class GearManagementView final : public AWindowView {
public:
    static void Describe(TypeBuilder<GearManagementView> type);

    /// Leaves alone, and never shows, the tiles that the lists hid. Initialises the occlusion once, then marks it.
    void UpdateInventoryOcclusion(const std::vector<Ref<RectTransform>>& excluded);

    Ref<TopBarController> TopBar;
    Ref<GraveBonusScriptable> GraveBonuses;
    std::vector<Ref<SlotGearItemWidget>> GearSlots;
    Ref<Label> AttackBonusLabel;
    Ref<Label> HealthBonusLabel;
    Ref<PowerLevelWidget> PowerLevelWidget;
    Ref<CharacterWidget> Character;
    Ref<UIButton> MergeButton;
    Ref<UIButton> SortButton;
    Ref<GearSortingButtonHelper> SortingButtonHelper;
    Ref<Transform> InventoryContent;
    Ref<ScrollView> InventoryScrollRect;
    Ref<GearCategoryGroupWidget> GearGroup;
    Ref<GearCategoryGroupWidget> MaterialsGroup;
    Ref<GearCategoryGroupWidget> TokensGroup;
    Ref<GearItemWidget> GearItemPrefab;
    Ref<SlotIconWidget> MaterialItemPrefab;
    Ref<MergingGearItemWrapper> TokenItemPrefab;
    Ref<UIButton> RunesButton;
    Ref<UIButton> SkinsButton;
    bool BlockSkinsButton = false;
};

class GearManagementViewController final : public AWindowViewController<GearManagementView> {
public:
    std::string OnGetViewKey() const override { return "GearManagementView"; }

    Task<> OnFocusGain(Ref<TransitionInfo> info);
    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);

    bool NecronomiconUnlocked() const { return necronomiconUnlocked; }
    bool SkinsUnlocked() const { return HasView() && !View()->BlockSkinsButton; }
    GearSorting SortingMethod() const { return sortingMethod; }
    /// The rectangles of the inventory's tiles that the lists hid at the last fill.
    const std::vector<Ref<RectTransform>>& HiddenGearWidgets() const { return hiddenGearWidgets; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    /// Plays the equip effect of the slot that now holds the item a window came back with, once.
    void ProcessInputParameters(const Ref<TransitionInfo>& info, bool isTransitionIn);
    Task<> PopulateGear();
    Task<> PopulateMaterials();
    Task<> PopulateGearTokenSection(std::vector<Ref<IGearItem>> tokens);
    void UpdateBonuses();
    Task<> ChangeSortingMethod(GearSorting sorting);
    void UpdateOcclusion();

    bool necronomiconUnlocked = false;
    Ref<ICurrencyApi> currencyApi;
    Ref<IGearManagementApi> gearManagementApi;
    std::map<int64_t, Ref<CurrencyDefinition>> materialCurrencies;
    bool materialCurrenciesBuilt = false;
    UIContentLoader<GearItemWidget> gearLoader;
    UIContentLoader<SlotIconWidget> materialLoader;
    UIContentLoader<MergingGearItemWrapper> tokenLoader;
    GearSorting sortingMethod = GearSorting::ByRarity;
    std::vector<Ref<RectTransform>> hiddenGearWidgets;
};

class GearManagementState final : public ExtendedDisplayable<GearManagementViewController> {
public:
    const Ref<GearManagementViewController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPostTransitionIn() override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    void OpenMergingScreen();
    void OpenRuneManagement();
    void OpenSkinWardrobe();
    void ShowGearDetailPopup(const ShowGearDetailPopupEvent& event);
};

/// The parameter with which a window hands back the id of the item it equipped.
inline constexpr const char* EquippedGearParameter = "equipped_gear";

void RegisterGearManagementScreen();

}  // namespace Tarnwick
