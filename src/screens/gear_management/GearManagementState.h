// The gear screen: the hero's six slots with what is worn, attack, health and power, the hero in the worn skin, and
// an inventory of the unworn gear (in the order of the sort button), the upgrade materials and the gear tokens. A tap
// on an item opens its detail window; the screen's buttons open merging, the rune book and the wardrobe. It holds no
// game state: it reads the gear, skin and wallet caches when it comes in and whenever a window over it closes.
#pragma once

#include <map>

#include "game/widgets/EquipmentEvents.h"
#include "game/widgets/GearItemWidget.h"
#include "screens/gear_management/GearSort.h"
#include "screens/gear_management/InventoryRows.h"
#include "ui/extension/Window.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class GridLayout;
class ScrollView;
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

/// The inventory is a recycling list under `InventoryScrollRect`: the gear's title and its rows of tiles, then the
/// materials' and the tokens', each while the player holds any. `GearGroup`, `MaterialsGroup` and `TokensGroup` are
/// the titles' rows.
class GearManagementView final : public AWindowView {
public:
    static void Describe(TypeBuilder<GearManagementView> type);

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
    /// A row of tiles, whose columns the list's rows follow; its tiles are copies of the three prefabs.
    Ref<GridLayout> InventoryRowPrefab;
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

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    /// A material the player holds: its amount, its currency and its icon.
    struct MaterialEntry {
        int32_t Amount = 0;
        int64_t Id = 0;
        std::string Icon;
    };
    /// A kind of token, by one of its highest tier, and how many of it the player holds.
    using TokenEntry = std::pair<Ref<IGearItem>, int32_t>;
    /// The tiles of one row's view, of whichever section it shows; the others' tiles are hidden.
    struct RowTiles {
        Ref<RectTransform> Row;
        UIContentLoader<GearItemWidget> Gear;
        UIContentLoader<SlotIconWidget> Materials;
        UIContentLoader<MergingGearItemWrapper> Tokens;
    };
    enum Section : size_t { GearSection, MaterialsSection, TokensSection };

    /// Plays the equip effect of the slot that now holds the item a window came back with, once.
    void ProcessInputParameters(const Ref<TransitionInfo>& info, bool isTransitionIn);
    Task<> PopulateGear();
    void PopulateMaterials();
    void PopulateGearTokenSection(std::vector<Ref<IGearItem>> tokens);
    void UpdateBonuses();
    Task<> ChangeSortingMethod(GearSorting sorting);
    void SetUpInventoryList();
    /// Shows the entries, from the top or where the list stands, once the rows in sight are filled.
    Task<> ShowInventory(bool fromTheTop);
    /// Fills a reused or new row's view with the tiles of its entries; the fill goes on after the view is placed.
    Task<> FillRow(const Ref<RectTransform>& row, const InventoryRows::Tiles& tiles);

    bool necronomiconUnlocked = false;
    Ref<ICurrencyApi> currencyApi;
    Ref<IGearManagementApi> gearManagementApi;
    std::map<int64_t, Ref<CurrencyDefinition>> materialCurrencies;
    bool materialCurrenciesBuilt = false;
    GearSorting sortingMethod = GearSorting::ByRarity;
    Ref<InventoryRows> inventory;
    std::vector<RowTiles> rowTiles;
    std::vector<Ref<IGearItem>> gearEntries;
    std::vector<MaterialEntry> materialEntries;
    std::vector<TokenEntry> tokenEntries;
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
