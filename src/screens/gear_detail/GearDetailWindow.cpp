/*
 * Fills and animates the window of one gear item and turns its button taps into gear API requests.
 * A tap fires an event built from the item the view controller last read; GearDetailWindow hears
 * it and sends the request through one shared block. Equipping and unequipping then go back to the
 * previous checkpoint, while a successful level up stays and refills the controller in place. The
 * controller keeps the item and its definition between fills, and Populate has to set them before
 * bonus lines can be drawn or the action buttons fire anything.
 */
#include "screens/gear_detail/GearDetailWindow.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/info/InfoDialogs.h"
#include "game/notifications/NotificationManager.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/TierBonusLabelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/DictionaryParameters.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// The top bar in sight belongs to the screen under the window, which refills it only when it has the focus again:
// gold paid for a level up shows there at once.
void RefreshTopBarsInSight() {
    // Each bar's fill is started and left to run by itself, so a level up does not wait for the
    // bars before it moves on.
    for (const auto& bar : SceneNode::FindAllAnywhere<TopBarController>()) bar->Populate().Forget();
}

// Id 0 means that no currency is set and counts as nothing owned, without asking the wallet.
int32_t Owned(ICurrencyApi& wallet, int64_t currency) {
    return currency == 0 ? 0 : wallet.GetCurrencyByDefinitionId(currency)->Amount;
}

// A label the view lacks is skipped. Without a colour the label keeps the one it has, so a missing
// tier colour never resets it.
void Write(const Ref<Label>& label, const std::string& text, std::optional<Color> color = std::nullopt) {
    if (!label) return;
    SetLocalized(label, text);
    if (color) label->SetColor(*color);
}

// Shared by the scale and the fade in both directions: as they last equally long, waiting for the
// fade alone covers the scale too.
constexpr float MotionSeconds = 0.16f;
constexpr float OpenOvershoot = 0.05f;

// The window grows from nothing with the least overshoot as it fades in, and shrinks a little as it fades out.
Task<> Appear(Ref<Transform> content, Ref<CanvasGroup> group) {
    if (content) {
        // Set before the tween starts, so that it runs from 0 to 1 and not from whatever size an
        // earlier closing left, which is 0.8.
        content->SetLocalScale(Vector3::Zero);
        Tweens::Scale(content, 1.f, MotionSeconds).Eased(Ease::OutBack, OpenOvershoot).Unscaled();
    }
    // With no group there is nothing to wait for: the caller goes on while the content may still
    // be growing.
    if (!group) co_return;
    group->SetAlpha(0);
    co_await Tweens::Fade(group, 1.f, MotionSeconds).Unscaled().ToTask();
}

Task<> Disappear(Ref<Transform> content, Ref<CanvasGroup> group) {
    // Started but not awaited; the fade below is what holds the caller back until the window may
    // be hidden.
    if (content) Tweens::Scale(content, 0.8f, MotionSeconds).Eased(Ease::InQuad).Unscaled();
    if (group) co_await Tweens::Fade(group, 0.f, MotionSeconds).Unscaled().ToTask();
}

// Rich-text markup for the label. SetupGearBonuses hands this function to the localizer as its
// wrapper for the tiers the item has reached.
std::string GreenValue(const std::string& value) {
    return "<color=green>" + value + "</color>";
}

}  // namespace

// Every field the view declares is listed here, so a new one needs its entry as well.
void GearDetailWindowView::Describe(TypeBuilder<GearDetailWindowView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(CloseButton), FIELD(EquipButton), FIELD(UnequipButton), FIELD(LevelUpButton), FIELD(MaxLevelButton),
        FIELD(RecycleButton), FIELD(GearItemWidget), FIELD(InfoButton), FIELD(NameLabel), FIELD(Rarity),
        FIELD(DescriptionLabel), FIELD(AttackIcon), FIELD(DefenseIcon), FIELD(BonusLabel), FIELD(LevelLabel),
        FIELD(GearUISettings), FIELD(GoldLabel), FIELD(MaterialLabel), FIELD(SoftCurrencyId), FIELD(TierBonusLabels),
        FIELD(LevelValuePlayable), FIELD(LevelBonusPlayable), FIELD(CanvasGroup), FIELD(Content));
}

void GearDetailWindowView::OnCreated() {
    AWindowView::OnCreated();
    // Transparent from the start: the controller shows the view before Appear runs, and the
    // full-size window would otherwise be visible for a moment.
    if (CanvasGroup) CanvasGroup->SetAlpha(0);
}

// Constructor and destructor are defined here, where the types behind the Ref members are
// complete; the header only forward-declares several of them.
GearDetailWindowViewController::GearDetailWindowViewController() = default;
GearDetailWindowViewController::~GearDetailWindowViewController() = default;

// The order matters: services first, then the buttons, then the filling, and only then the view is
// shown and grown in. TransitionInFinished comes last, once the motion is over.
Task<> GearDetailWindowViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    // Both APIs and the localizer are dereferenced without a check by the code that fills the
    // window, so they have to be in place before Populate is called below.
    gearApi = CommonLocator::Get<IGearManagementApi>();
    currencyApi = CommonLocator::Get<ICurrencyApi>();
    gearBonusLocalizer = Make<GearBonusLocalizer>();
    const auto view = View();
    // Each event is made at the tap from the item as last read, so a tap after a refresh carries the new item.
    const auto bind = [this](const Ref<UIButton>& button, auto makeEvent) {
        if (!button) return;
        button->AddEventTrigger(this, [this, makeEvent] {
            // Until Populate has found an item a tap fires nothing. The same check lets the event
            // makers dereference gearItem, as the one for the maximum level does.
            if (gearItem) eventBuilder->FireEvent(makeEvent());
        });
    };
    bind(view->EquipButton, [this] { return EquipGearEvent{.gearItem = gearItem}; });
    bind(view->UnequipButton, [this] { return UnequipGearEvent{.gearItem = gearItem}; });
    bind(view->LevelUpButton, [this] { return LevelUpGearEvent{.gearItem = gearItem}; });
    bind(view->RecycleButton, [this] { return OpenRecycleWindowEvent{.gearItem = gearItem}; });
    bind(view->MaxLevelButton, [this] {
        // Level and currency travel with the event, so MaxLevelUp counts its steps from the level
        // at the tap, whatever the window has read since.
        return MaxLevelUpGearEvent{.gearItem = gearItem,
                                   .level = gearApi->GetGearLevel(*gearItem),
                                   .currencyDefinitionId = View()->SoftCurrencyId.DefinitionId};
    });
    // Bound without the item check, so the window can be closed even when no item could be read.
    if (view->CloseButton) FireOnTap(view->CloseButton, GoBackEvent{});
    // Without an item in the transition data Populate returns at once, and the window still opens.
    co_await Populate(info ? info->GetData<IGearItem>() : nullptr);
    co_await view->Show();
    co_await Appear(view->Content, view->CanvasGroup);
    TransitionInFinished();
}

Task<> GearDetailWindowViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // Asked after the base transition has been awaited, as the view may be gone by then.
    if (!HasView()) co_return;
    const auto view = View();
    co_await Disappear(view->Content, view->CanvasGroup);
    // Hidden only after the fade, or the closing motion would not be seen.
    co_await view->Hide();
}

Task<> GearDetailWindowViewController::OnFocusRegained(Ref<IGearItem> item) {
    co_await Populate(std::move(item));
    // Reported once the refill is complete, so whoever waits for the focus finds the new values in
    // place.
    FocusGainedFinished();
}

std::pair<int32_t, int32_t> GearDetailWindowViewController::NextLevelCosts(const IGearItem& item) const {
    const auto definition = item.Definition.GetOrDefault();
    const auto scaling = definition ? gearApi->GetStatsScaling(definition->Slot) : nullptr;
    // Without a definition or a scaling both costs are 0, and then neither can block the level
    // buttons: PopulateButtons decides by the level cap alone.
    if (!scaling) return {0, 0};
    const int32_t level = gearApi->GetGearLevel(item);
    return {GearCalculator::GetUpgradeCost(level, scaling->UpgradeCosts),
            GearCalculator::GetUpgradeCost(level, scaling->MaterialCosts)};
}

// The item handed in serves first as a key: its id finds the cached one, which becomes the
// controller's item. Returning early leaves the previous filling on screen, so a null item, as
// after an answer without an upgraded one, changes nothing.
Task<> GearDetailWindowViewController::Populate(Ref<IGearItem> item) {
    // Keeps the controller alive over the awaits below, even if the window is closed while the
    // item's widget or the costs are loading.
    const Ref<GearDetailWindowViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !item) co_return;
    // The cached item may be newer than the one handed over; one the cache no longer holds keeps the last filling.
    const auto cached = gearApi->GetGear(item->Id);
    if (!cached) co_return;
    gearItem = cached;
    // Kept beside the item because SetupGearBonuses reads both members; the two have to be
    // replaced together.
    gearDefinition = gearItem->Definition.GetOrDefault();
    if (!gearDefinition) {
        Log::Error("No gear definition " + std::to_string(gearItem->Definition.DefinitionId), {}, {},
                   LogSite{"Populate", "GearDetailWindowViewController"});
        co_return;
    }
    if (view->InfoButton) {
        // An id of 0 means the item has no set to explain: the button is hidden and its old
        // definition stays untouched behind it.
        const int64_t info = gearDefinition->SetInfoDefinition.DefinitionId;
        if (info != 0) view->InfoButton->InfoDefinition = SelectionField(info);
        SetActive(view->InfoButton, info != 0);
    }
    if (view->GearItemWidget) co_await view->GearItemWidget->Set(gearItem, true);
    const int32_t maxLevel = gearApi->GetMaxLevel(*gearItem);
    const int32_t level = gearApi->GetGearLevel(*gearItem);
    // Level 3 of at most 10 reads "3/10"; AnimateLevelUp builds its text in the same form, so the
    // refill after it shows no jump.
    if (view->LevelLabel) view->LevelLabel->SetText(std::to_string(level) + "/" + std::to_string(maxLevel));
    // Without the settings there is no tier colour, and name and rarity keep the colour they have.
    const auto tierColor =
        view->GearUISettings ? std::optional<Color>(view->GearUISettings->GetTier(item->Tier).tierColor) : std::nullopt;
    Write(view->NameLabel, LocalizationExtensions::ToLocalized(gearDefinition->DisplayName), tierColor);
    Write(view->Rarity, ItemTierExtension::ToLocalized(item->Tier), tierColor);
    Write(view->DescriptionLabel, LocalizationExtensions::ToLocalized(gearDefinition->Description));
    if (view->BonusLabel) view->BonusLabel->SetText(std::to_string(gearApi->CalculateStatBonus(*gearItem)));
    const bool equipped = gearApi->IsEquipped(*gearItem);
    // Exactly one of the two buttons is in sight, according to whether the item is worn now.
    SetActive(view->EquipButton, !equipped);
    SetActive(view->UnequipButton, equipped);
    // There are two icons and no third case: a slot whose stat is not attack shows the defence
    // icon.
    const bool attack = ItemStatTypeExtension::ToItemStatType(gearDefinition->Slot) == ItemStatType::Attack;
    SetActive(view->AttackIcon, attack);
    SetActive(view->DefenseIcon, !attack);
    SetupGearBonuses(false).Forget();
    // The costs of one more level, shown at the cap too.
    const auto [gold, material] = NextLevelCosts(*gearItem);
    PopulateButtons(item);
    const auto scaling = gearApi->GetStatsScaling(gearDefinition->Slot);
    // Both costs are requested before either is awaited, so a slow icon for the gold does not
    // delay the request for the material.
    Task<> goldShown =
        view->GoldLabel ? view->GoldLabel->SetAsync(gold, view->SoftCurrencyId.DefinitionId, true) : CompletedTask();
    // The material's currency comes from the slot's scaling, so without one the label is left as
    // it is.
    Task<> materialShown = view->MaterialLabel && scaling
                               ? view->MaterialLabel->SetAsync(material, scaling->MaterialCurrency.DefinitionId, true)
                               : CompletedTask();
    co_await goldShown;
    co_await materialShown;
}

// Works on the item it is given and not on the member: LevelUp calls it with the upgraded item
// while gearItem is still the one from before the request.
void GearDetailWindowViewController::PopulateButtons(const Ref<IGearItem>& item) {
    const auto view = EnsuredView();
    if (!view || !item) return;
    const auto definition = item->Definition.GetOrDefault();
    const auto scaling = definition ? gearApi->GetStatsScaling(definition->Slot) : nullptr;
    const int32_t maxLevel = gearApi->GetMaxLevel(*item);
    const int32_t level = gearApi->GetGearLevel(*item);
    const auto [gold, material] = NextLevelCosts(*item);
    const int32_t ownedGold = Owned(*currencyApi, view->SoftCurrencyId.DefinitionId);
    const int32_t ownedMaterial = scaling ? Owned(*currencyApi, scaling->MaterialCurrency.DefinitionId) : 0;
    // Owning exactly the cost is enough. With level 4 of 10, costs of 100 gold and 5 material and
    // a wallet of 120 and 3, the gold passes but 3 < 5 blocks, so both level buttons are disabled.
    const bool blocked = level >= maxLevel || ownedGold < gold || ownedMaterial < material;
    const auto state = blocked ? ButtonState::Disabled : ButtonState::Default;
    if (view->MaxLevelButton) view->MaxLevelButton->SetState(state);
    if (view->LevelUpButton) view->LevelUpButton->SetState(state);
    if (view->RecycleButton) {
        // Depends on the tier alone; neither the wallet nor the level cap has a say in recycling.
        view->RecycleButton->SetState(GearCalculator::CanTierDown(item->Tier) ? ButtonState::Default
                                                                              : ButtonState::Disabled);
    }
}

// Builds the list of tiers from the definition, gets a line for each and writes its bonus, either
// at once or with the unlock animation. Needs a Populate before it, as it returns silently without
// an item and a definition.
Task<> GearDetailWindowViewController::SetupGearBonuses(bool animate) {
    const Ref<GearDetailWindowViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !gearDefinition || !gearItem) co_return;
    // Held locally because the animated run waits between lines: a refill in the meantime may
    // replace the members, and one run must not mix two items.
    const auto definition = gearDefinition;
    const ItemTier tier = gearItem->Tier;
    // One line for each tier that the item's table gives a bonus, lowest first: a tier without one has nothing to say.
    std::vector<ItemTier> tiers;
    // A tier listed twice gets one line. Entries for tiers 3, 1 and 3 leave 3 and 1 here, and the
    // sort below makes that 1, 3.
    for (const auto& setup : definition->Bonuses) {
        if (setup.Bonus && std::ranges::find(tiers, setup.Tier) == tiers.end()) tiers.push_back(setup.Tier);
    }
    std::ranges::stable_sort(tiers);
    const auto lines = TierBonusLabelWidget::StandFor(view->TierBonusLabels, tiers);
    for (const auto& line : lines) {
        // An item reaches its own tier and those below it: at tier 2 the lines for 1 and 2 are
        // unlocked and the one for 3 is locked.
        const bool unlocked = tier >= line->ItemTier;
        std::string text;
        for (const auto& setup : definition->Bonuses) {
            if (setup.Tier != line->ItemTier) continue;
            if (setup.Bonus) {
                // The localizer is shared by all lines, so the wrapper is set anew for each.
                // Otherwise a locked line would inherit the green of the unlocked one before it.
                gearBonusLocalizer->VarWrapper = unlocked ? GreenValue : [](const std::string& value) { return value; };
                text = setup.Bonus->GetDescription(*gearBonusLocalizer);
            }
            // The first entry of the tier decides the text; later ones for the same tier are not
            // read.
            break;
        }
        if (animate) {
            // Awaited inside the loop, so the lines unlock one after another, from the lowest tier
            // up.
            co_await line->PlayUnlockAnimation(text, unlocked);
        } else {
            line->Setup(text, unlocked);
        }
    }
}

Task<> GearDetailWindowViewController::PlayGearBonusesAnimation() {
    const Ref<GearDetailWindowViewController> self(this);
    const auto view = EnsuredView();
    if (!view) co_return;
    for (const auto& line : view->TierBonusLabels) {
        // Empty entries are passed over, and each line plays as unlocked whatever the item's tier
        // is.
        if (line) co_await line->PlayUnlockAnimation("test", true);
    }
}

// Starts the level and bonus numbers side by side and waits only for the tier lines. LevelUp
// relies on that wait to hold back its final refill.
Task<> GearDetailWindowViewController::AnimateLevelUp(Ref<IGearItem> item) {
    const Ref<GearDetailWindowViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !item) co_return;
    const std::string level =
        std::to_string(gearApi->GetGearLevel(*item)) + "/" + std::to_string(gearApi->GetMaxLevel(*item));
    if (const auto playable = view->LevelValuePlayable.GetPlayable()) playable->Play(Boxed(level)).Forget();
    if (const auto playable = view->LevelBonusPlayable.GetPlayable()) {
        playable->Play(Boxed(std::to_string(gearApi->CalculateStatBonus(*gearItem)))).Forget();
    }
    co_await SetupGearBonuses(true);
}

// The other end of the buttons: the view controller fires these events and the handlers below turn
// them into requests or a change of screen.
void GearDetailWindow::OnEventRegister(EventBuilder& events) {
    events.AddListener<EquipGearEvent>(this, &GearDetailWindow::OnEquipGearEvent);
    events.AddListener<UnequipGearEvent>(this, &GearDetailWindow::OnUnequipGearEvent);
    events.AddListener<LevelUpGearEvent>(this, &GearDetailWindow::OnLevelUpGearEvent);
    events.AddListener<MaxLevelUpGearEvent>(this, &GearDetailWindow::OnMaxLevelUpGearEvent);
    events.AddListener<OpenRecycleWindowEvent>(this, &GearDetailWindow::OnOpenRecycleWindowEvent);
    events.AddListener<GoBackEvent>(this, &GearDetailWindow::OnGoBack);
}

// Fetches the services alone; the item in the transition data is read by the view controller's own
// transition.
Task<> GearDetailWindow::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    gearManagementApi = ResolveDependency<IGearManagementApi>();
    currencyApi = ResolveDependency<ICurrencyApi>();
    return CompletedTask();
}

// The window's buttons take taps while it still grows in, before its own transition in has run.
void GearDetailWindow::ResolveServices() {
    // Only what is missing is fetched, so calling this at the start of each gear request costs
    // nothing once the transition has run.
    if (!gearManagementApi) gearManagementApi = ResolveDependency<IGearManagementApi>();
    if (!currencyApi) currencyApi = ResolveDependency<ICurrencyApi>();
}

Task<> GearDetailWindow::OnFocusGained(Ref<TransitionInfo> info) {
    // The recycle window hands back the item as it now is.
    const auto item = info ? info->GetData<IGearItem>() : nullptr;
    // Without an item in the data the current one is read again by its id, which picks up changes
    // made while another window had the focus.
    return viewController->OnFocusRegained(item ? item : viewController->Item());
}

void GearDetailWindow::OnGoBack() {
    SwitchToPreviousCheckpoint();
}

void GearDetailWindow::OnOpenRecycleWindowEvent(const OpenRecycleWindowEvent& event) {
    // Sends no request, so it does not pass through the block. The recycle window receives the
    // item as its transition data.
    ShowDisplayable("GearRecycleWindow", Boxed(event.gearItem));
}

void GearDetailWindow::OnEquipGearEvent(const EquipGearEvent& event) {
    ResolveServices();
    // The lambda holds the window and its own copy of the item, since the event is gone by the
    // time the answer arrives. The other three requests are started the same way, through the same
    // block.
    block.Guard([self = Ref<GearDetailWindow>(this), item = event.gearItem] { return self->Equip(item); }).Forget();
}

void GearDetailWindow::OnUnequipGearEvent(const UnequipGearEvent& event) {
    ResolveServices();
    block.Guard([self = Ref<GearDetailWindow>(this), item = event.gearItem] { return self->Unequip(item); }).Forget();
}

void GearDetailWindow::OnLevelUpGearEvent(const LevelUpGearEvent& event) {
    ResolveServices();
    block.Guard([self = Ref<GearDetailWindow>(this), item = event.gearItem] { return self->LevelUp(item); }).Forget();
}

void GearDetailWindow::OnMaxLevelUpGearEvent(const MaxLevelUpGearEvent& event) {
    ResolveServices();
    // The whole event is copied, because MaxLevelUp also needs the level and the currency recorded
    // at the tap.
    block.Guard([self = Ref<GearDetailWindow>(this), event] { return self->MaxLevelUp(event); }).Forget();
}

Task<> GearDetailWindow::Equip(Ref<IGearItem> item) {
    const auto result = co_await gearManagementApi->EquipGear(item);
    if (result && !result->HasError()) {
        // Analytics are optional: without a hub the item is equipped all the same. A refused or
        // missing answer is not logged as a change.
        if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
            hub->LogGearChange(item, 1, GearChangeCause::Equip, GearChangeType::Equip, Guid::NewGuid());
    }
    // Whatever the answer: the gear screen plays the effect of the slot that now holds the item, if one does.
    SwitchToPreviousCheckpoint(Boxed(DictionaryParameters::Create("equipped_gear", Boxed(item->Id))));
}

Task<> GearDetailWindow::Unequip(Ref<IGearItem> item) {
    const auto result = co_await gearManagementApi->UnequipGear(item);
    if (result && !result->HasError()) {
        if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
            hub->LogGearChange(item, 1, GearChangeCause::Unequip, GearChangeType::Unequip, Guid::NewGuid());
    }
    // Cleared whatever the answer, and before the switch back, so the hint about equippable gear
    // is not served from its old cache afterwards.
    if (const auto notifications = CommonLocator::TryGet<INotificationManager>())
        notifications->ResetSpecificCache(InternalNotificationType::CanBeEquipped);
    SwitchToPreviousCheckpoint();
}

// Unlike equipping, this stays in the window. Once the answer is there, the bars and buttons are
// brought up to date, then the change is animated, then everything is refilled.
Task<> GearDetailWindow::LevelUp(Ref<IGearItem> item) {
    const auto result = co_await gearManagementApi->UpgradeGear(item, 1);
    if (!result || result->HasError()) {
        Log::Error(result ? result->Error : "No answer to the level up", {}, {},
                   LogSite{"OnLevelUpGearEvent", "GearDetailWindow"});
        // After a failure nothing is repainted: the window keeps the values it showed before the
        // tap.
        co_return;
    }
    const auto upgraded = result->UpgradedGear;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>(); hub && upgraded) {
        if (const auto definition = upgraded->Definition.GetOrDefault())
            hub->LogGearSlotLevelUp(definition->Slot, gearManagementApi->GetGearLevel(*upgraded));
    }
    RefreshTopBarsInSight();
    // Done before the animation, so that the buttons already reflect the level and the gold left
    // while it plays.
    viewController->PopulateButtons(upgraded);
    co_await viewController->AnimateLevelUp(upgraded);
    // Last on purpose: the refill writes the new values without motion and would give away the
    // result if it ran before the animation.
    co_await viewController->Populate(upgraded);
}

Task<> GearDetailWindow::MaxLevelUp(MaxLevelUpGearEvent event) {
    // A reference into the event, which is why the coroutine takes the event by value: its own
    // copy keeps the item valid over the await.
    const auto& item = event.gearItem;
    const auto definition = item ? item->Definition.GetOrDefault() : nullptr;
    const auto scaling = definition ? gearManagementApi->GetStatsScaling(definition->Slot) : nullptr;
    if (!scaling) co_return;
    const int32_t ownedGold = Owned(*currencyApi, event.currencyDefinitionId);
    const int32_t ownedMaterial = Owned(*currencyApi, scaling->MaterialCurrency.DefinitionId);
    const int32_t target = gearManagementApi->GetMaxLevel(*item);
    // The second value of the result is used as the number of levels the owned amount pays for
    // between the tapped level and the cap; gold and material are counted apart.
    const int32_t goldSteps =
        GearCalculator::GetSumOfUpgradeCosts(event.level, target, scaling->UpgradeCosts, ownedGold).second;
    const int32_t materialSteps =
        GearCalculator::GetSumOfUpgradeCosts(event.level, target, scaling->MaterialCosts, ownedMaterial).second;
    // Every level needs both currencies, so the scarcer one decides: gold for 5 levels and
    // material for 3 give a count of 3.
    const int32_t count = std::min(goldSteps, materialSteps);
    // Not even one level can be paid for, so no request is sent.
    if (count < 1) co_return;
    const auto result = co_await gearManagementApi->UpgradeGear(item, count);
    if (!result || result->HasError()) {
        Log::Error(result ? result->Error : "No answer to the level up", {}, {},
                   LogSite{"OnMaxLevelUpGearEvent", "GearDetailWindow"});
        co_return;
    }
    const auto upgraded = result->UpgradedGear;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>(); hub && upgraded)
        hub->LogGearSlotLevelUp(definition->Slot, gearManagementApi->GetGearLevel(*upgraded));
    RefreshTopBarsInSight();
    // Several levels at once are shown by a plain refill, without the animation of a single level
    // up.
    co_await viewController->Populate(upgraded);
}

void RegisterGearDetailWindow() {
    DeclareWindow<GearDetailWindow>();
}

}  // namespace Tarnwick
