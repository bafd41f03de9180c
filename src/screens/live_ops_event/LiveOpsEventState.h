// The live event window: the event's dungeon level, entered with the event's key, after an advertisement, or for a
// store price; the event's chest, bought in the store; the event's own pass, embedded; and the time to the event's end.
// The level start runs under one guard, the store entry included, so that two quick taps buy one entry and start one
// stage.
#pragma once

#include <optional>

#include "data/version_contents/Selection.h"
#include "framework/core/ITime.h"
#include "game/launch/BattleLaunchParameters.h"
#include "platform/scene/Behaviour.h"
#include "screens/battle_pass/BattlePassState.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class Label;
}

namespace Tarnwick {

class ATimerView;
class UIAdButton;
struct EventSingleDungeonSettings;
struct LiveOpsEventDefinition;
struct StoreItemDefinition;

struct PlayLiveOpsEventLevelEvent : AbstractEvent {
    Ref<Tarnwick::BattleLaunchParameters> BattleLaunchParameters;
};

struct PlayShopLiveOpsEventLevelEvent : PlayLiveOpsEventLevelEvent {
    Selection<StoreItemDefinition> PlayStoreItem;
};

struct OpenChestLiveOpsEvent : AbstractEvent {
    explicit OpenChestLiveOpsEvent(Selection<StoreItemDefinition> chestStoreItem) : ChestStoreItem(chestStoreItem) {}

    Selection<StoreItemDefinition> ChestStoreItem;
};

/// The event that the window shows: the one the view names, else the first that runs now and is open to the player.
Ref<LiveOpsEventDefinition> RunningEvent(int64_t namedId);

class LiveOpsEventView final : public AWindowView {
public:
    static void Describe(TypeBuilder<LiveOpsEventView> type);

    Ref<LiveOpsEventDefinition> LiveOpsEventDefinition() const;

    SelectionField liveOpsEventDefinition;
    Ref<UIButton> CloseButton;
    Ref<UIButton> PlayButton;
    Ref<UIAdButton> PlayAdButton;
    Ref<UIButton> PlayShopButton;
    Ref<Label> PlayShopPriceText;
    Ref<Label> PlayPriceText;
    Ref<UIButton> OpenChestButton;
    Ref<Label> ChestPriceText;
    Ref<TopBarController> TopBar;
    Ref<Tarnwick::BattlePassPrefab> BattlePassPrefab;
    std::vector<Ref<CurrencyCollectionEffect>> CollectionEffects;
    Ref<Label> Title;
    Ref<Label> Description;
};

/// Counts down to the end of the event that its view shows.
class LiveOpsEventTimer final : public Behaviour {
public:
    static void Describe(TypeBuilder<LiveOpsEventTimer> type);

    void CalculateNextActiveDungeonsChange();

    Ref<ATimerView> timer;
    SelectionField liveOpsEventDefinition;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<ITime> timeProvider;
    DateTime endDate{};
};

class LiveOpsEventViewController final : public AWindowViewController<LiveOpsEventView> {
public:
    std::string OnGetViewKey() const override { return "LiveOpsEventView"; }

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(Ref<IDisplayableSwitcher> switcher);
    /// Made on the first read, and kept.
    Ref<Tarnwick::BattlePassPrefabController> BattlePassPrefabController();
    void Show(bool visible);
    Task<> RefreshCommonElements();
    Task<> AnimateCurrency(Ref<Transform> transform, Ref<Reward> reward);
    bool IsAnimatedCurrency(int64_t currencyId) const;

    /// The launch of the event's level: the event's stage, its weapon and skin, enemies scaled like those of the
    /// base stage the player unlocked last. None when the game's settings or the base progression are missing.
    Ref<BattleLaunchParameters> GetBattleLaunchParameters() const;
    const EventSingleDungeonSettings* DungeonSettings() const { return dungeonSettings.Get(); }
    /// When the running of the event that the view shows ends; none without a view or an event.
    std::optional<DateTime> EventEnd() const;
    /// The night's advertisement comes back with the day: the play buttons follow it while the window stays open.
    void FollowAdTicket();

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void UpdateChestAmountText();
    bool IsAdTicketAvailable() const;
    PlayLiveOpsEventLevelEvent PlayEventFactory() const;

    Ref<Tarnwick::BattlePassPrefabController> battlePassPrefabController;
    Ref<EventSingleDungeonSettings> dungeonSettings;
    /// Whether the play buttons offer the advertisement's ticket, or the store's entry; none while the player holds a
    /// ticket, or there is no event.
    std::optional<bool> shownAdTicket;
};

class LiveOpsEventState final : public ExtendedDisplayable<LiveOpsEventViewController> {
public:
    LiveOpsEventState();

    Task<> OnPlayLevel(PlayLiveOpsEventLevelEvent event);
    Task<> OnPlayShopLevel(PlayShopLiveOpsEventLevelEvent event);
    Task<> OnOpenChestHandler(OpenChestLiveOpsEvent event);
    Task<> ProcessPurchase(Purchase purchase);
    void OnGoBack();

    const Ref<LiveOpsEventViewController>& Controller() const { return viewController; }
    const Ref<BattlePassPrefabState>& EmbeddedPass() const { return battlePassPrefabState; }
    bool IsStarting() const { return block.IsBlocked(); }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    void OnTimerTick() override;

private:
    /// The level's start, inside the guard.
    Task<> StartLevel(PlayLiveOpsEventLevelEvent event);
    /// The entry's purchase and then the start, inside the guard.
    Task<> BuyAndStartLevel(PlayShopLiveOpsEventLevelEvent event);
    void MakeEmbeddedPass();

    Ref<BattlePassPrefabState> battlePassPrefabState;
    AsyncBlock block;
    /// When the event shown ends: past it, the night can no longer be entered, and the window goes back home once.
    std::optional<DateTime> endsAt;
    bool leftAtEnd = false;
};

void RegisterLiveOpsEventScreen();

}  // namespace Tarnwick
