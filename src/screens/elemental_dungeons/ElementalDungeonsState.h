// The elemental dungeons: one dungeon for each element, open on the days that the schedule gives. The screen shows the
// chosen dungeon's attempts for today, sells more for gems or an advertisement, and plays one of its unlocked stages,
// which spends an attempt. The home screen's side button and the dungeons' redirection open it; a dungeon battle's
// result comes back here.
#pragma once

#include <optional>
#include <vector>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "platform/math/Color.h"
#include "screens/elemental_dungeons/DungeonEvents.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/Fwd.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
class CanvasGroup;
class Image;
class ITime;
class IVersionContent;
}  // namespace Quorvel

namespace Tarnwick {

class ATimerView;
class ElementalDungeonTabButton;
class ICurrencyApi;
class LevelCardsContentWrapper;
class TopBarController;
class UIAdButton;
class UIPriceButton;

struct ElementalDungeonStyle {
    EntityElement Element{};
    Color BackgroundColor = Color::White;
    Color TextColor = Color::White;
    std::string BackgroundImage;

    static void Describe(TypeBuilder<ElementalDungeonStyle> type);
};

/// The offer to open for today, for its price, a dungeon that the schedule keeps closed.
class UnlockDungeonDialogData final : public ADialogData {
public:
    UnlockDungeonDialogData() { DialogAssetKey = "UnlockDungeonDialog"; }

    Transactions UnlockCost;
};

class UnlockDungeonDialog final : public ADialog<UnlockDungeonDialogData> {
public:
    static void Describe(TypeBuilder<UnlockDungeonDialog> type);

    void Hide();

protected:
    Task<> OnShow(Ref<UnlockDungeonDialogData> data) override;
    void OnClear() override {}

private:
    Ref<UIButton> closeButton;
    Ref<UIPriceButton> confirmPurchaseButton;
    Ref<Label> unlockText;
};

class ElementalDungeonsView final : public AWindowView {
public:
    static void Describe(TypeBuilder<ElementalDungeonsView> type);

    Ref<UIButton> ReturnButton;
    Ref<TopBarController> TopBar;
    Ref<ElementalDungeonTabButton> DemonicTabButton;
    Ref<ElementalDungeonTabButton> SkeletalTabButton;
    Ref<ElementalDungeonTabButton> SpectralTabButton;
    Ref<SceneObject> BuyTicketsGroup;
    Ref<SceneObject> FullTicketsGroup;
    Ref<UIAddressableImage> DungeonBackground;
    Ref<UIAdButton> WatchAdForAttemptButton;
    Ref<UIPriceButton> BuyAttemptButton;
    Ref<Label> AttemptCountBuy;
    Ref<Label> AttemptCountFull;
    Ref<ATimerView> RemainingTime;
    std::vector<Ref<SceneObject>> ThreeTicketsActive;
    std::vector<Ref<SceneObject>> ThreeTicketsInactive;
    Ref<UIAddressableImage> DungeonIcon;
    Ref<Image> DungeonNameBackground;
    Ref<Label> DungeonName;
    std::vector<ElementalDungeonStyle> ElementalStyles;
    Ref<CanvasGroup> DungeonContentCanvasGroup;
    Ref<LevelCardsContentWrapper> LevelContent;
    /// Kept on the pooled view between showings.
    std::optional<EntityElement> LastOpenedTab;
};

class ElementalDungeonsViewController final : public ViewController<ElementalDungeonsView, WindowControllerBase> {
public:
    std::string OnGetViewKey() const override { return "ElementalDungeonsView"; }
    void OnTimerTick() override;

    Task<> SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher);
    void AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher);
    Task<> PopulateTopBar();
    Task<> UpdateTabs();
    Task<> SwitchTab(EntityElement element);
    /// Reads again which dungeons are open today, as after a reload or an unlock, and shows it on their tabs.
    void SetupTabs();

    EntityElement CurrentTab() const { return currentTab; }
    const Ref<ElementalDungeonModel>& CurrentDungeon() const { return currentDungeonModel; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<ElementalDungeonModel> FirstDungeonOf(EntityElement element) const;
    Ref<ElementalDungeonTabButton> TabOf(EntityElement element) const;
    Task<> InitializeTabs(std::optional<EntityElement> initial);
    /// The element of the first dungeon open today, in the list's order; none when none is.
    std::optional<EntityElement> FirstOpenToday() const;
    Task<> SetTab(EntityElement element);
    Task<> PopulateCurrentTab();
    Task<> PopulateStages();
    Task<> TryPlayCurrencyFlyingEffect(Ref<EndGameParameters> parameters);
    Task<> ReloadForNewDay();

    EntityElement currentTab = EntityElement::Neutral;
    Ref<ElementalDungeonModel> currentDungeonModel;
    DateTime nextResetTime{};
    /// A reload for the new day is under way.
    bool resetting = false;
    Ref<IElementalDungeonsApi> elementalDungeonsApi;
    Ref<ICurrencyApi> currencyApi;
    Ref<IVersionContent> versionContent;
    Ref<ITime> time;
};

class ElementalDungeonsState final : public ExtendedDisplayable<ElementalDungeonsViewController> {
public:
    /// Whether the stage lies within the dungeon's unlocked chapters and stages.
    static bool IsStageUnlocked(const ElementalDungeonModel& dungeon, const BattleLaunchParameters& launch);

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo>) override;
    Task<> OnTransitionOut(Ref<TransitionInfo>) override { return CompletedTask(); }
    Task<> OnFocusLost(Ref<TransitionInfo>) override { return CompletedTask(); }

private:
    void ReturnHandler();
    void BuyAttemptHandler(BuyAttemptEvent event);
    void PlayDungeonHandler(PlayDungeonEvent event);
    void UnlockDungeonHandler(OpenTabEvent event);
    Task<> UnlockDungeon(OpenTabEvent event);
    Task<> FinishDungeonUnlock(OpenTabEvent event);
    Task<> BuyAttempt(BuyAttemptEvent event);
    Task<> PlayDungeon(PlayDungeonEvent event);

    Ref<IElementalDungeonsApi> elementalDungeonsApi;
    /// Buying and playing take turns: a tap while one runs is dropped.
    AsyncBlock block;
    /// From a launch until the screen shows again: the battle is on its way, and a later tap would start another.
    bool battleLaunched = false;
};

void RegisterElementalDungeonsScreen();

}  // namespace Tarnwick
