/*
 * Groups the record definitions by kind, pairs each with the player's state and shows them as
 * tiles in the open tab. The controller keeps two stages apart: PrepareData rebuilds the lists,
 * and Populate draws the current tab from them, so a changed state reaches the tiles only once
 * PrepareData has run again. A tile tap travels as an event from the controller to LibraryState,
 * which either collects a waiting reward or opens a detail window. After a collection, control
 * goes back to the controller, which rebuilds the lists, redraws the tiles and starts the currency
 * flight.
 */
#include "screens/library/LibraryState.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/TopBarController.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "runtime/Enum.h"
#include "runtime/TypeBuilder.h"
#include "screens/library/LibraryEnemyDetailWindow.h"
#include "screens/library/LibrarySkillDetailWindows.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// A button without a TwoStateWidget keeps its look, so a tab may go without one.
void SetTabLook(const Ref<UIButton>& button, bool on) {
    if (!button) return;
    if (const auto look = button->GetComponent<TwoStateWidget>()) look->SetState(on);
}

/// The records whose data is a `TRecord` of the given kind, in their order.
template <class TRecord, class TKind>
std::vector<Ref<ILibraryRecordDefinition>> OfKind(const std::vector<Ref<ILibraryRecordDefinition>>& definitions,
                                                  TKind TRecord::* field, TKind kind) {
    // The member pointer lets one filter serve skills and enemies. Asked for Hex skills, it drops
    // enemy records because the cast gives null, and weapon records because their kind differs.
    std::vector<Ref<ILibraryRecordDefinition>> kept;
    for (const auto& definition : definitions) {
        const auto record = As<TRecord>(definition->Data);
        if (record && (*record).*field == kind) kept.push_back(definition);
    }
    return kept;
}

}  // namespace

void LibraryView::Describe(TypeBuilder<LibraryView> type) {
    type.Base<AWindowView>().Fields(FIELD(TopBar), FIELD(SkillsTabButton), FIELD(SkillsTab), FIELD(WeaponGroupArea),
                                    FIELD(MinionsGroupArea), FIELD(HexGroupArea), FIELD(PassivesGroupArea),
                                    FIELD(EvolutionsGroupArea), FIELD(EnemiesTabButton), FIELD(EnemiesTab),
                                    FIELD(EnemiesArea), FIELD(ElitesArea), FIELD(BossesArea), FIELD(CollectionEffects),
                                    FIELD(RecordWidgetPrefab));
}

Task<> LibraryViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    // The local handle keeps the controller alive while the coroutine is suspended; the other
    // coroutines here do the same.
    const Ref<LibraryViewController> self(this);
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(switcher);
}

void LibraryViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

Task<> LibraryViewController::PopulateTopBar() {
    const Ref<LibraryViewController> self(this);
    if (HasView() && View()->TopBar) co_await View()->TopBar->Populate();
}

// The order matters: loaders and kind lists first, since PrepareData walks the kinds and Populate
// needs the loaders; then the data, then the tiles, and only then is the view shown, already
// filled. The tab buttons get their triggers last, after the view has appeared.
Task<> LibraryViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    const Ref<LibraryViewController> self(this);
    const auto view = View();
    // Built only while the map is empty, so a later entry of the same controller reuses its
    // loaders.
    if (skillLoaders.empty()) {
        const std::pair<LibrarySkillType, Ref<Transform>> areas[] = {
            {LibrarySkillType::Weapon, view->WeaponGroupArea},
            {LibrarySkillType::Minion, view->MinionsGroupArea},
            {LibrarySkillType::Hex, view->HexGroupArea},
            {LibrarySkillType::Passive, view->PassivesGroupArea},
            {LibrarySkillType::Evolution, view->EvolutionsGroupArea}};
        for (const auto& [type, area] : areas) {
            // A group whose area is not set gets no loader, and Populate passes over that kind.
            if (area) skillLoaders[type] = UIContentLoader<LibraryRecordWidget>(area, view->RecordWidgetPrefab);
        }
    }
    if (enemyLoaders.empty()) {
        const std::pair<LibraryEnemyType, Ref<Transform>> areas[] = {{LibraryEnemyType::Enemy, view->EnemiesArea},
                                                                     {LibraryEnemyType::Elite, view->ElitesArea},
                                                                     {LibraryEnemyType::Boss, view->BossesArea}};
        for (const auto& [type, area] : areas) {
            if (area) enemyLoaders[type] = UIContentLoader<LibraryRecordWidget>(area, view->RecordWidgetPrefab);
        }
    }
    if (skillTypes.empty()) skillTypes = EnumValues<LibrarySkillType>();
    if (enemyTypes.empty()) enemyTypes = EnumValues<LibraryEnemyType>();
    // The loaders were given this tile as their template; the template itself must not show among
    // the records.
    if (view->RecordWidgetPrefab) view->RecordWidgetPrefab->GetSceneObject()->SetActive(false);

    co_await WindowControllerBase::OnTransitionIn(info);
    PrepareData();
    co_await Populate();
    co_await view->Show();
    if (view->SkillsTabButton)
        view->SkillsTabButton->AddEventTrigger(this, [this] { SwitchTab(LibraryTab::Skills).Forget(); });
    if (view->EnemiesTabButton)
        view->EnemiesTabButton->AddEventTrigger(this, [this] { SwitchTab(LibraryTab::Enemies).Forget(); });
    TransitionInFinished();
}

Task<> LibraryViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<LibraryViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view may be gone once the base transition has been awaited, so it is checked before use.
    if (!HasView()) co_return;
    const auto view = View();
    co_await view->Hide();
    for (const auto& button : {view->SkillsTabButton, view->EnemiesTabButton}) {
        // Each entry adds its triggers again, so they are removed here; otherwise they would pile
        // up on a view that is entered more than once.
        if (button) button->Clicked.Clear();
    }
}

// Needs the kind lists that OnTransitionIn fills: with no kinds listed, neither map would get any
// records.
void LibraryViewController::PrepareData() {
    libraryApi = CommonLocator::Get<IDataLibraryApi>();
    versionContent = CommonLocator::Get<IVersionContent>();
    std::vector<Ref<ILibraryRecordDefinition>> all;
    // A failure is logged but does not stop the method. Without version content `all` stays empty,
    // so every list is replaced by an empty one instead of keeping old records.
    if (!versionContent || !versionContent->TryGetAll<ILibraryRecordDefinition>(all))
        Log::Error("Failed to obtain library record definitions.", {}, {},
                   LogSite{"PrepareData", "LibraryViewController"});
    std::vector<Ref<ILibraryRecordDefinition>> visible;
    for (const auto& definition : all) {
        // Either mark is enough to keep a record out of the library: the Hidden category or the
        // Hide flag.
        if (definition && definition->Category != LibraryRecordCategory::Hidden && !definition->Hide)
            visible.push_back(definition);
    }
    for (const LibrarySkillType type : skillTypes) skillRecords[type] = FilterSkill(type, visible);
    for (const LibraryEnemyType type : enemyTypes) enemyRecords[type] = FilterEnemy(type, visible);
}

LibraryViewController::RecordList LibraryViewController::WithStates(
    std::vector<Ref<ILibraryRecordDefinition>> kept) const {
    // The stable sort keeps records of equal order as the definitions had them: A, B and C with
    // orders 2, 1 and 2 come out as B, A, C.
    std::ranges::stable_sort(kept, {}, [](const auto& definition) { return definition->DisplayOrder; });
    RecordList list;
    for (auto& definition : kept) {
        // The state is a snapshot. It stays in the list until the next PrepareData, even if the
        // player's record changes meanwhile.
        const LibraryRecordState state = GetLibraryRecordState(*definition);
        list.emplace_back(std::move(definition), state);
    }
    return list;
}

LibraryViewController::RecordList LibraryViewController::FilterSkill(
    LibrarySkillType type, const std::vector<Ref<ILibraryRecordDefinition>>& definitions) const {
    return WithStates(OfKind(definitions, &LibraryRecordSkill::SkillType, type));
}

LibraryViewController::RecordList LibraryViewController::FilterEnemy(
    LibraryEnemyType type, const std::vector<Ref<ILibraryRecordDefinition>>& definitions) const {
    return WithStates(OfKind(definitions, &LibraryRecordEnemy::EnemyType, type));
}

LibraryRecordState LibraryViewController::GetLibraryRecordState(const ILibraryRecordDefinition& definition) const {
    Ref<ILibraryRecord> record;
    if (libraryApi && libraryApi->TryGetWithDefinition(definition, record) && record) return record->RecordState;
    // A missing library API, a failed lookup and an empty record all count as Unknown, which the
    // tile draws as locked and does not let the player tap.
    return LibraryRecordState::Unknown;
}

void LibraryViewController::UpdateTabs() {
    const auto view = EnsuredView();
    if (!view) return;
    // Both tabs and both buttons follow from this one flag, so exactly one side is on at a time.
    const bool skills = currentTab == LibraryTab::Skills;
    SetActive(view->SkillsTab, skills);
    SetActive(view->EnemiesTab, !skills);
    SetTabLook(view->SkillsTabButton, skills);
    SetTabLook(view->EnemiesTabButton, !skills);
}

// Fills only the open tab; the other is filled when SwitchTab turns to it. It reads the prepared
// lists and does not refresh them.
Task<> LibraryViewController::Populate() {
    const Ref<LibraryViewController> self(this);
    if (!HasView()) co_return;
    UpdateTabs();
    const auto open = [this](Ref<LibraryRecordWidget> widget) { OpenRecord(std::move(widget)); };
    std::vector<Task<>> loads;
    if (currentTab == LibraryTab::Skills) {
        for (const LibrarySkillType type : skillTypes) {
            const auto loader = skillLoaders.find(type);
            if (loader == skillLoaders.end()) continue;
            // A kind that has no prepared list yet gets an empty one through the index operator,
            // so its group is loaded with no tiles.
            loads.push_back(loader->second.Load(skillRecords[type],
                                                [open](Ref<LibraryRecordWidget> widget, const RecordEntry& entry) {
                                                    // Skill tiles pass false, as the notification icon
                                                    // is used here for bounties, which only the enemy
                                                    // branch asks about.
                                                    return widget->Set(entry.first, entry.second, open, false);
                                                }));
        }
    } else {
        // The tile callbacks hold their own handle to the API, so they do not depend on the
        // member, which PrepareData assigns anew.
        const auto api = libraryApi;
        for (const LibraryEnemyType type : enemyTypes) {
            const auto loader = enemyLoaders.find(type);
            if (loader == enemyLoaders.end()) continue;
            // Whether a bounty waits is asked at this moment, not at the last preparation.
            loads.push_back(loader->second.Load(enemyRecords[type],
                                                [open, api](Ref<LibraryRecordWidget> widget, const RecordEntry& entry) {
                                                    const bool claimable = api && api->IsBountyClaimable(*entry.first);
                                                    return widget->Set(entry.first, entry.second, open, claimable);
                                                }));
        }
    }
    // Waits for all groups together, so a caller goes on only when the whole tab is filled.
    co_await WhenAll(std::move(loads));
}

Task<> LibraryViewController::SwitchTab(LibraryTab tab) {
    const Ref<LibraryViewController> self(this);
    if (tab == currentTab) co_return;
    // Set before the first wait, so a second tap on the same tab during loading ends at the check
    // above. Populate reads the tab after the top bar is done: if another switch came in between,
    // both calls fill the newer tab.
    currentTab = tab;
    co_await PopulateTopBar();
    co_await Populate();
}

// The controller only announces the tap. LibraryState listens for this event and decides between
// collecting and opening a window.
void LibraryViewController::OpenRecord(Ref<LibraryRecordWidget> widget) {
    OpenLibraryDetailEvent event;
    event.widget = std::move(widget);
    eventBuilder->FireEvent(event);
}

void LibraryViewController::UpdateNotifications() {
    if (!HasView()) return;
    if (const auto container = View()->GetNearestUINotificationsContainer()) container->Check();
}

// Without a view the parameters are still returned, just with no top bar assigned.
Ref<CollectAnimationParameters> LibraryViewController::GetCollectAnimationParameters() const {
    const auto parameters = Make<CollectAnimationParameters>();
    if (HasView()) parameters->TopBar = View()->TopBar;
    return parameters;
}

Task<> LibraryViewController::AnimateRewardCollection(Ref<LibraryRecordWidget> widget,
                                                      Ref<CollectLibraryRewardResult> result) {
    const Ref<LibraryViewController> self(this);
    // The lists must be rebuilt before Populate, or the collected record would be drawn as a
    // waiting reward again.
    PrepareData();
    const auto view = EnsuredView();
    if (!view) co_return;
    const auto topBar = view->TopBar;
    // Raised before the two fills, so that the new amounts do not appear ahead of the currencies
    // flying in. The local handle makes sure that the flag is lowered on the same bar that it was
    // raised on.
    if (topBar) topBar->IsPopulationDisabled = true;
    co_await PopulateTopBar();
    co_await Populate();
    // Without a top bar there is nothing for the currencies to fly into; the tiles are already
    // redrawn by now.
    if (!topBar) co_return;
    topBar->IsPopulationDisabled = false;
    const auto refresh = topBar->GetInvalidatablePopulator();
    // With no tile to start from or no reward to show, no flight will trigger the refresh, so the
    // held-back bar is refreshed at once.
    if (!widget || !result || !result->RecordReward) {
        refresh();
        co_return;
    }
    const Task<> flight = PurchaseEffect::AnimateResourcePurchase(Ref<Transform>(widget->GetTransform()),
                                                                  result->RecordReward, view->CollectionEffects);
    // The bar is refreshed when the flight ends. The method does not wait for that, so the tap
    // handling finishes while the currencies are still in the air.
    ContinueWith(flight, [refresh](const Task<>&) { refresh(); }).Forget();
}

void LibraryState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<OpenLibraryDetailEvent>(this, &LibraryState::OpenLibraryDetailHandler);
}

Task<> LibraryState::OnPreTransitionIn(bool /*isFirst*/) {
    const Ref<LibraryState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    // The top bar is set up for this screen before it is acquired. Both steps get the screen as
    // the same switcher.
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
    // The bottom bar is optional: the screen enters without it when no such panel exists.
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    co_await bar->Init(ScreenLocation::Library);
}

Task<> LibraryState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    libraryApi = ResolveDependency<IDataLibraryApi>();
    return CompletedTask();
}

Task<> LibraryState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    // Gives back the panel acquired in OnPreTransitionIn, under the same check that the panel
    // exists.
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

// Redraws from the lists already prepared, without PrepareData. Record states are therefore those
// of the last preparation, while the bounty marks of the enemy tab are asked anew by Populate.
Task<> LibraryState::OnFocusGained(Ref<TransitionInfo> /*info*/) {
    const Ref<LibraryState> self(this);
    viewController->UpdateNotifications();
    co_await viewController->SetupAndPopulateTopBar(Ref<IDisplayableSwitcher>(this));
    co_await viewController->Populate();
}

Task<> LibraryState::OpenLibraryDetailHandler(OpenLibraryDetailEvent event) {
    const Ref<LibraryState> self(this);
    const auto widget = event.widget;
    // The definition is taken from the tile now, because a pooled tile can be set to another
    // record while the handling is still running.
    const auto definition = widget ? widget->Definition : nullptr;
    if (!definition) co_return;
    co_await block.Guard([this, self, definition, widget] { return HandleRecordTap(definition, widget); });
}

Task<> LibraryState::HandleRecordTap(Ref<ILibraryRecordDefinition> definition, Ref<LibraryRecordWidget> widget) {
    const Ref<LibraryState> self(this);
    // A tap may be handled before OnTransitionIn has resolved the API, so it is fetched here if
    // needed.
    if (!libraryApi) libraryApi = ResolveDependency<IDataLibraryApi>();
    Ref<ILibraryRecord> record;
    // Asks the API for the present state instead of trusting the one drawn on the tile. Only
    // Reward leads to a collection; every other state goes straight to the detail window.
    if (libraryApi->TryGetWithDefinition(*definition, record) && record &&
        record->RecordState == LibraryRecordState::Reward) {
        const auto result = co_await libraryApi->CollectLibraryUnlockReward(record);
        // A successful collection ends the tap without a window. An empty result or an error falls
        // through to the detail window below.
        if (result && !result->HasError()) {
            LogUnlockAnalytics(*result, record);
            viewController->UpdateNotifications();
            if (const auto bar = GetPanel<BottomBarController>()) bar->CheckNotifications();
            co_await viewController->AnimateRewardCollection(widget, result);
            co_return;
        }
    }
    OpenDetailWindow(definition);
}

void LibraryState::OpenDetailWindow(const Ref<ILibraryRecordDefinition>& definition) {
    if (const auto skill = As<LibraryRecordSkill>(definition->Data)) {
        switch (skill->SkillType) {
            // An evolution opens the window of the skill that the API gives for it, not its own,
            // and passes false where the three base kinds below pass true.
            case LibrarySkillType::Evolution:
                ShowDisplayable("LibrarySkillDetailWindow",
                                Boxed(Ref<Object>(Make<LibrarySkillDetailParameters>(
                                    libraryApi->GetSkillForEvolution(*definition), false))));
                return;
            case LibrarySkillType::Passive:
                // The simple window takes the bare definition, unlike the skill window, which
                // expects a parameter object.
                ShowDisplayable("LibrarySimpleDetailWindow", Boxed(Ref<Object>(definition)));
                return;
            case LibrarySkillType::Weapon:
            case LibrarySkillType::Minion:
            case LibrarySkillType::Hex:
                ShowDisplayable("LibrarySkillDetailWindow",
                                Boxed(Ref<Object>(Make<LibrarySkillDetailParameters>(definition, true))));
                return;
        }
        // Reached only by a value outside the five kinds. The record is a skill, so the enemy
        // check below does not apply.
        return;
    }
    // The enemy window also receives the top bar, through the collect animation parameters. A
    // record that is neither skill nor enemy opens nothing.
    if (As<LibraryRecordEnemy>(definition->Data)) {
        ShowDisplayable("LibraryEnemyDetailWindow", Boxed(Ref<Object>(Make<OpenEnemyDetailEvent>(
                                                        definition, viewController->GetCollectAnimationParameters()))));
    }
}

void LibraryState::LogUnlockAnalytics(const CollectLibraryRewardResult& result,
                                      const Ref<ILibraryRecord>& record) const {
    LogLibraryReward(result, record);
}

// The two detail windows are registered along with the screen because OpenDetailWindow opens them
// by name.
void RegisterLibraryScreen() {
    RegisterLibraryWidgets();
    RegisterTypes<LibraryView>();
    DeclareScreen<LibraryState>();
    RegisterLibraryEnemyDetailWindow();
    RegisterLibrarySkillDetailWindows();
}

}  // namespace Tarnwick
