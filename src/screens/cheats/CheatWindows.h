// Two developer windows that add to the player's belongings through the server's cheat actions: one tops currencies
// up in fixed steps, one adds an item of any gear at any tier. The debug menu's cheat section shows the same views as
// pages of its own. Where the developer's setting allows no cheats, the server refuses and nothing changes.
#pragma once

#include <functional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/TapGate.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class IPoolManager;
class UIAddressableImage;
class UI_ModifiedScrollRectOcclusion;
class ScrollView;
}  // namespace Quorvel

namespace Tarnwick {

class GearCategoryGroupWidget;
class GearItemWidget;
class IGearManagementApi;
class IPlayerProfileApi;
class SlotIconWidget;

struct CheatCurrencyEvent : AbstractEvent {
    Ref<ICurrencyDefinition> CurrencyDefinition;
    int32_t Amount = 0;
};

struct CheatAddGearEvent : AbstractEvent {
    Ref<IGearDefinition> GearDefinition;
    ItemTier ItemTier{};
};

/// Asks the server for its batch of gear.
struct CheatAddAllGearEvent : AbstractEvent {};

/// One currency: its icon, what the wallet holds, and a button for each step.
class CheatCurrencyPoolable final : public Poolable {
public:
    static void Describe(TypeBuilder<CheatCurrencyPoolable> type);
    static constexpr std::array<int32_t, 6> WindowSteps{1, 5, 25, 100, 500, 2500};
    static constexpr std::array<int32_t, 6> PageSteps{1, 10, 100, 2500, 100000, 1000000};

    /// The window's form: a step fires a CheatCurrencyEvent on the window's events.
    Task<> SetupCard(Ref<EventBuilder> events, Ref<ICurrencyDefinition> definition);
    /// The debug page's form: a step starts the call and does not wait for it.
    Task<> SetupCard(std::function<Task<>(CheatCurrencyEvent)> apiCall, Ref<ICurrencyDefinition> definition);
    void Refresh();
    /// Lets go of the icon and the step buttons, before the card goes back to its pool.
    void Clear();

    const Ref<ICurrencyDefinition>& Definition() const { return currencyDefinition; }

    std::vector<Ref<UIButton>> claimBtn;
    Ref<UIAddressableImage> currencyIcon;
    Ref<Label> amountText;

private:
    Task<> Setup(Ref<ICurrencyDefinition> definition, std::span<const int32_t> steps,
                 std::function<void(CheatCurrencyEvent)> clicked);

    Ref<ICurrencyDefinition> currencyDefinition;
    /// A double tap on a step grants once.
    TapGate gate;
};

class CheatCurrencyView final : public AWindowView {
public:
    static void Describe(TypeBuilder<CheatCurrencyView> type);

    std::vector<SelectionField> CheatableCurrencies;
    Ref<UIButton> CloseScreenBtn;
    Ref<Transform> AchievementTabView;
};

/// The offered currencies that the game data knows, in the view's order.
std::vector<Ref<ICurrencyDefinition>> CheatableCurrencyDefinitions(const CheatCurrencyView& view);

/// A plain controller, not a window's: the window reports neither its opening nor its close.
class CheatCurrencyViewController final : public ViewController<CheatCurrencyView> {
public:
    std::string OnGetViewKey() const override { return "CheatCurrencyView"; }

    Task<> Populate();
    void Refresh();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    std::vector<Ref<CheatCurrencyPoolable>> cheatCurrencyCards;
};

class CheatCurrencyState final : public ExtendedDisplayable<CheatCurrencyViewController> {
public:
    CheatCurrencyState();

protected:
    void OnEventRegister(EventBuilder& events) override;

private:
    void OnGoBack();
    Task<> CheatCurrency(CheatCurrencyEvent event);
    Task<> Grant(CheatCurrencyEvent event);

    /// One grant at a time: a click while one runs is dropped.
    AsyncBlock guard;
    Ref<IPlayerProfileApi> profileApi;
};

class CheatGearView final : public AWindowView {
public:
    static void Describe(TypeBuilder<CheatGearView> type);

    /// Hands the hidden widgets to the scroll view's occlusion, which then leaves them alone.
    void UpdateInventoryOcclusion(const std::vector<Ref<RectTransform>>& hidden);

    Ref<UIButton> CloseButton;
    Ref<UIButton> CheatGearButton;
    Ref<ScrollView> InventoryScrollRect;
    Ref<GearCategoryGroupWidget> TiersGroup;
    Ref<GearCategoryGroupWidget> GearGroup;
    Ref<SlotIconWidget> TierItemPrefab;
    Ref<GearItemWidget> GearItemPrefab;
};

/// The tiers and the gear drawn at the chosen one, shared by the window and the debug page. A tier chosen while the
/// gear is being drawn is drawn once that fill ends, and each entry grants at the tier it shows.
class CheatGearLists final : public Object {
public:
    using Grant = std::function<void(Ref<IGearDefinition>, ItemTier)>;

    CheatGearLists(const Ref<CheatGearView>& view, Grant grant);

    /// Common, then both lists drawn.
    Task<> Open();
    /// Draws the gear at the tier, now or after the fill that runs.
    void SelectTier(ItemTier tier);

    ItemTier SelectedTier() const { return selectedTier; }
    /// The tier that the gear list shows.
    ItemTier ShownTier() const { return shownTier; }
    bool IsFilling() const { return filling; }
    Ref<CheatGearView> View() const { return view.Lock(); }
    const std::vector<Ref<RectTransform>>& HiddenGearWidgets() const { return hiddenGearWidgets; }

private:
    Task<> PopulateTiers();
    Task<> PopulateGear();

    Weak<CheatGearView> view;
    Grant grant;
    UIContentLoader<GearItemWidget> gearLoader;
    UIContentLoader<SlotIconWidget> tiersLoader;
    std::vector<Ref<RectTransform>> hiddenGearWidgets;
    ItemTier selectedTier = ItemTier::Common;
    ItemTier shownTier = ItemTier::Common;
    bool filling = false;
    /// A double tap on an entry grants once.
    TapGate gate;
};

class CheatGearViewController final : public AWindowViewController<CheatGearView> {
public:
    std::string OnGetViewKey() const override { return "CheatGearView"; }

    const Ref<CheatGearLists>& Lists() const { return lists; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<CheatGearLists> lists;
};

class CheatGearState final : public ExtendedDisplayable<CheatGearViewController> {
public:
    CheatGearState();

protected:
    void OnEventRegister(EventBuilder& events) override;

private:
    void GoBack();
    Task<> CheatAddGear(CheatAddGearEvent event);
    void CheatAddAllGear();

    Ref<IGearManagementApi> gearManagementApi;
};

void RegisterCheatWindows();

}  // namespace Tarnwick
