// The window of one gear item: what it is and gives, the bonuses of its tiers, and every action on it: put it on or
// take it off, one level up, as many levels as the wallet pays for, tier it down in the recycle window, and its set's
// information. It re-reads the item, its level and the wallet each time it fills; each action is one request through
// the gear API, and while one runs a tap on any of the four is dropped.
#pragma once

#include "game/widgets/GearItemWidget.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class CurrencyCostWithOwnedWidget;
class GearBonusLocalizer;
class ICurrencyApi;
class IGearManagementApi;
class InfoButtonData;
class TierBonusLabelWidget;
struct GearDefinition;

struct EquipGearEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
};
struct UnequipGearEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
};
struct LevelUpGearEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
};
struct MaxLevelUpGearEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
    /// The item's level when the button was pressed.
    int32_t level = 0;
    int64_t currencyDefinitionId = 0;
};
struct OpenRecycleWindowEvent : AbstractEvent {
    Ref<IGearItem> gearItem;
};

class GearDetailWindowView final : public AWindowView {
public:
    static void Describe(TypeBuilder<GearDetailWindowView> type);

    Ref<UIButton> CloseButton;
    Ref<UIButton> EquipButton;
    Ref<UIButton> UnequipButton;
    Ref<UIButton> LevelUpButton;
    Ref<UIButton> MaxLevelButton;
    Ref<UIButton> RecycleButton;
    Ref<GearItemWidget> GearItemWidget;
    Ref<InfoButtonData> InfoButton;
    Ref<Label> NameLabel;
    Ref<Label> Rarity;
    Ref<Label> DescriptionLabel;
    Ref<SceneObject> AttackIcon;
    Ref<SceneObject> DefenseIcon;
    Ref<Label> BonusLabel;
    Ref<Label> LevelLabel;
    Ref<UISettings> GearUISettings;
    Ref<CurrencyCostWithOwnedWidget> GoldLabel;
    Ref<CurrencyCostWithOwnedWidget> MaterialLabel;
    SelectionField SoftCurrencyId;
    std::vector<Ref<TierBonusLabelWidget>> TierBonusLabels;
    PlayableRef LevelValuePlayable;
    PlayableRef LevelBonusPlayable;
    /// Faded in and out as the window opens and closes.
    Ref<Quorvel::CanvasGroup> CanvasGroup;
    /// Grows in from nothing as the window opens, and shrinks a little as it closes.
    Ref<Transform> Content;

protected:
    void OnCreated() override;
};

class GearDetailWindowViewController final : public AWindowViewController<GearDetailWindowView> {
public:
    GearDetailWindowViewController();
    ~GearDetailWindowViewController() override;

    std::string OnGetViewKey() const override { return "GearDetailWindow"; }

    Task<> OnFocusRegained(Ref<IGearItem> item);
    /// Fills the whole window from the caches, for the item with this one's id.
    Task<> Populate(Ref<IGearItem> item);
    /// Both level buttons are offered exactly when one more level is affordable; recycling when the tier can go down.
    void PopulateButtons(const Ref<IGearItem>& item);
    Task<> AnimateLevelUp(Ref<IGearItem> item);
    Task<> SetupGearBonuses(bool animate);
    /// Plays every tier line's unlock animation in turn, to preview them.
    Task<> PlayGearBonusesAnimation();

    const Ref<IGearItem>& Item() const { return gearItem; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    /// The costs of one level from the item's level: gold, then the slot's material.
    std::pair<int32_t, int32_t> NextLevelCosts(const IGearItem& item) const;

    Ref<IGearManagementApi> gearApi;
    Ref<IGearItem> gearItem;
    Ref<GearDefinition> gearDefinition;
    Ref<ICurrencyApi> currencyApi;
    Ref<GearBonusLocalizer> gearBonusLocalizer;
};

class GearDetailWindow final : public Displayable<GearDetailWindowViewController> {
public:
    const Ref<GearDetailWindowViewController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void OnGoBack();
    void OnOpenRecycleWindowEvent(const OpenRecycleWindowEvent& event);
    void OnEquipGearEvent(const EquipGearEvent& event);
    void OnUnequipGearEvent(const UnequipGearEvent& event);
    void OnLevelUpGearEvent(const LevelUpGearEvent& event);
    void OnMaxLevelUpGearEvent(const MaxLevelUpGearEvent& event);
    Task<> Equip(Ref<IGearItem> item);
    Task<> Unequip(Ref<IGearItem> item);
    Task<> LevelUp(Ref<IGearItem> item);
    Task<> MaxLevelUp(MaxLevelUpGearEvent event);
    void ResolveServices();

    Ref<IGearManagementApi> gearManagementApi;
    Ref<ICurrencyApi> currencyApi;
    AsyncBlock block;
};

void RegisterGearDetailWindow();

}  // namespace Tarnwick
