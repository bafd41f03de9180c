/*
 * Each event method turns one battle moment into a window. It locks the weak references, fills a
 * parameter record with data and callbacks, and passes it to Open, which hands it to the battle
 * state. The player's choice comes back through those callbacks: Select and OnSkillWindowClosed
 * for a level-up, CloseChest for a chest, and the event's own actions for a wave pause or a death.
 * LevelUp and WavePaused take no pause themselves, while the pause window, the chest, the boost
 * and the cheat window do. IsLevelingUp, skillWindowOpen and chestWindowOpen keep a chest from
 * asking for its window while another of these is in progress.
 */
#include "battle/screen/InBattleEventHandler.h"

#include <algorithm>
#include <utility>

#include "battle/screen/BattleState.h"
#include "battle/screen/BattleStateAnalytics.h"
#include "battle/screen/BattleViewController.h"
#include "battle/session/BattleSession.h"
#include "battle/systems/CheatSystem.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/windows/CheatSkillsWindowParameters.h"
#include "battle/windows/SkillWindowInstance.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/IRandom.h"
#include "framework/core/RandomExtensions.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "runtime/Waits.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Tarnwick {

namespace {

// Open passes these names on to the battle state, so each must match the name that the window goes
// by there.
constexpr const char* PauseWindow = "PauseWindow";
constexpr const char* SkillWindow = "SkillWindow";
constexpr const char* SkillChestWindow = "SkillChestWindow";
constexpr const char* PreBattleBoostWindow = "PreBattleBoostWindow";
constexpr const char* StageWaveWindow = "StageWaveWindow";
constexpr const char* ReviveWindow = "ReviveWindow";
constexpr const char* CheatSkillsWindow = "CheatSkillsWindow";

}  // namespace

// Both references are weak, so that the handler does not keep the screen or its view alive.
// Methods that need them lock them at the start, and callbacks that run later lock again.
InBattleEventHandler::InBattleEventHandler(Weak<BattleState> battleState, Weak<BattleViewController> viewController)
    : battleState(std::move(battleState)),
      viewController(std::move(viewController)),
      random(CommonLocator::Get<IRandom>()) {
    CheatSystem::SkillsWindowRequested().Add(this, [this] { OpenCheatSkillsWindow(); });
}

// False means that the battle state has gone and nothing was asked for. Several callers use it to
// lift a pause or run a fallback, since no window callback will then do so.
bool InBattleEventHandler::Open(const std::string& window, Ref<Object> parameters) const {
    const auto state = battleState.Lock();
    if (!state) return false;
    state->ShowBattleSubDialog(window, std::move(parameters));
    return true;
}

// Lifts one pause and leaves the session's progression alone, unlike ResumeAfterSkill.
Task<> InBattleEventHandler::Resume() {
    if (const auto controller = viewController.Lock()) co_await controller->PauseGame(false);
}

Task<> InBattleEventHandler::Pause() {
    const auto controller = viewController.Lock();
    if (!controller || !controller->BattleSession) co_return;
    if (controller->BattleSession->State() == BattleSessionState::Paused) {
        // The count starts from the press that paused the battle, so presses one to four during
        // the pause do nothing and the fifth lifts a pause. The count is not reset here, so if the
        // battle is still paused, a sixth press lifts another. Only a press that finds the battle
        // running sets it back to 0.
        if (++debugUnpauseCount >= DebugUnpausePresses) co_await controller->PauseGame(false);
        co_return;
    }
    debugUnpauseCount = 0;
    // Checked before the pause is taken: without a state no window could open, and nothing would
    // lift the pause again.
    if (!battleState.Lock()) co_return;
    co_await controller->PauseGame(true);
    Open(PauseWindow, controller->PrepareParameters());
}

Task<> InBattleEventHandler::LevelUp(LevelUpInBattleEvent event) {
    // Set before the wait below, so that CanShowChestLevelUpWindow already refuses a chest while
    // this level-up waits for its window.
    IsLevelingUp = true;
    const auto controller = viewController.Lock();
    if (!controller) co_return;

    // The wait is tested first in the next frame, so the window opens or shows the new choice in a frame of the paused
    // battle, not in the battle's frame that raised the level-up; an open window takes it once it has finished opening
    // or closing.
    co_await WaitUntil([] {
        const auto open = ISkillWindowController::Instance.Lock();
        return !open || (!open->IsOpening() && !open->IsClosing());
    });
    // Filled only after the wait, because an open window shares this very record and would see its
    // offers change halfway through opening or closing.
    const auto parameters = FillLevelUpRecord(event);
    if (skillWindowOpen) {
        // The flag can outlive the window. If the instance has gone, control drops out of this
        // branch and a new window is opened below with the same record.
        if (const auto open = ISkillWindowController::Instance.Lock()) {
            co_await open->Refresh(parameters, false);
            co_return;
        }
    } else {
        const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
        if (onboarding && !onboarding->IsTutorialFinished("Joystick")) controller->EnableJoystick(false);
    }
    if (Open(SkillWindow, parameters)) {
        skillWindowOpen = true;
        co_return;
    }
    // No window can take the choice: the battle goes on without one.
    IsLevelingUp = false;
    co_await ResumeAfterSkill();
}

// Two sets of tables take turns. The first level-up's set goes into the record, and the record's
// empty one becomes the spare. The second event borrows that, fills it and swaps it in, which
// frees the first set as the spare for the third. An event that borrows nothing still works, but
// starts with tables that have no room reserved.
void InBattleEventHandler::LendOwnedTables(LevelUpInBattleEvent& event) {
    event.OwnedAbilities.swap(spareOwnedAbilities);
    event.OwnedDetails.swap(spareOwnedDetails);
}

Ref<SkillWindowParameters> InBattleEventHandler::FillLevelUpRecord(LevelUpInBattleEvent& event) {
    if (!levelUpRecord) {
        levelUpRecord = Make<SkillWindowParameters>();
        // The handler owns the record and the record owns the callbacks, so a strong reference
        // here would form a cycle that keeps both alive.
        const Weak<InBattleEventHandler> self(this);
        levelUpRecord->SelectAction = [self](const Ref<IAbilityTree>& tree, const Ref<IAbilityDefinition>& ability) {
            const auto handler = self.Lock();
            // IsThereNextLevelUp is read at the moment of the choice, not when the callback is
            // made, so a refreshed window acts on its latest level-up.
            if (handler && handler->levelUpRecord)
                handler->Select(tree, ability, handler->levelUpRecord->IsThereNextLevelUp);
        };
        // The window awaits it as it closes.
        levelUpRecord->ResumeAction = [self] {
            const auto handler = self.Lock();
            return handler ? handler->OnSkillWindowClosed() : CompletedTask();
        };
        // The window passes its own list, which the selector rewrites in place. The classic and
        // the advanced offers have separate callbacks because their types differ, and only the
        // advanced one passes the reroll source.
        levelUpRecord->Reroll = [self](std::vector<ClassicAbilityOffer>& offers) {
            const auto handler = self.Lock();
            if (handler && handler->levelUpSelector) handler->levelUpSelector->RerollAbilities(offers);
        };
        levelUpRecord->AdvancedReroll = [self](std::vector<AbilityOffer>& offers) {
            const auto handler = self.Lock();
            if (handler && handler->levelUpSelector)
                handler->levelUpSelector->RerollAbilities(offers, handler->levelUpRerollSource);
        };
    }
    levelUpSelector = event.AbilitySelector;
    levelUpRerollSource = event.rerollSource;
    if (event.AbilityTrees) {
        // This copy must be taken before the offers are moved into the record further down, or it
        // would find nothing to copy. Select later reads the offered level from it.
        offeredTrees = *event.AbilityTrees;
    } else {
        offeredTrees.clear();
    }

    // The event is this call's own: its offers move on into the record, and its owned tables change places with the
    // record's, which the next level-up's event fills again.
    SkillWindowParameters& record = *levelUpRecord;
    record.ProgressContext = std::move(event.ProgressContext);
    record.NumberOfLevelUps = event.NumberOfLevelUps;
    record.IsThereNextLevelUp = event.IsThereNextLevelUpAfter;
    record.Abilities = std::move(event.AbilityTrees);
    if (event.AdvancedAbilityTrees) {
        record.AdvancedAbilities = std::move(*event.AdvancedAbilityTrees);
    } else {
        // The record is reused, so the advanced offers of the previous level-up would still be
        // shown if they were not cleared here.
        record.AdvancedAbilities.clear();
    }
    record.CurrentAbilities.swap(event.OwnedAbilities);
    record.OwnedDetails.swap(event.OwnedDetails);
    // After the swaps the event holds the record's former tables, which are kept as the spares
    // that LendOwnedTables hands out next.
    spareOwnedAbilities = std::move(event.OwnedAbilities);
    spareOwnedDetails = std::move(event.OwnedDetails);
    record.Blessing = std::move(event.Blessing);
    record.AllowReroll = event.reroll;
    return levelUpRecord;
}

// A set ability means the advanced system, and a null one means the classic system, where the tree
// alone is the choice. Tree and ability are taken by value, so they stay valid if the coroutine is
// suspended after the window has dropped its own.
Task<> InBattleEventHandler::Select(Ref<IAbilityTree> tree, Ref<IAbilityDefinition> ability, bool nextLevelUp) {
    const auto controller = viewController.Lock();
    const auto analytics = controller ? controller->Analytics : nullptr;
    // A local reference, because the next level-up replaces the member.
    const auto selector = levelUpSelector;
    if (!selector) co_return;
    if (ability) {
        if (analytics) analytics->LogSkillUp(ability);
        selector->SelectAbility(tree, ability);
    } else {
        if (analytics) analytics->LogSkillUp(tree, OfferedLevel(offeredTrees, tree));
        selector->SelectAbility(tree);
    }
    IsLevelingUp = false;
    // With another level-up due, skillWindowOpen stays set and the battle goes on from here, so
    // that the next LevelUp refreshes the same window. Otherwise the window closes and
    // OnSkillWindowClosed resumes the battle. Resuming in both cases would lift one pause too
    // many.
    if (nextLevelUp) co_await ResumeAfterSkill();
}

// Trees are matched by object identity. With offers A at level 2 and B at level 5, tree B gives 5,
// and a tree that was not offered gives 0.
int32_t InBattleEventHandler::OfferedLevel(const std::vector<ClassicAbilityOffer>& offers,
                                           const Ref<IAbilityTree>& tree) {
    const auto offer = std::ranges::find_if(
        offers, [&tree](const ClassicAbilityOffer& entry) { return entry.Tree.GetObject() == tree.GetObject(); });
    return offer == offers.end() ? 0 : offer->Level;
}

Task<> InBattleEventHandler::ResumeAfterSkill() {
    const auto controller = viewController.Lock();
    if (!controller) co_return;
    co_await controller->PauseGame(false);
    // A level-up holds back the progression as well as the battle, and both have to be released.
    co_await controller->BattleSession->SetPausedProgression(false);
}

Task<> InBattleEventHandler::OnSkillWindowClosed() {
    // Cleared before the wait, so that a level-up raised while the battle resumes opens a new
    // window instead of refreshing the one that is closing.
    skillWindowOpen = false;
    co_await ResumeAfterSkill();
}

void InBattleEventHandler::CloseSkillWindow() {
    if (!skillWindowOpen) return;
    skillWindowOpen = false;
    IsLevelingUp = false;
    // Nothing is resumed here: the closing window awaits its ResumeAction, which leads to
    // OnSkillWindowClosed.
    if (const auto state = battleState.Lock()) state->CloseBattleSubDialogs();
}

bool InBattleEventHandler::CanShowChestLevelUpWindow() const {
    if (IsLevelingUp || skillWindowOpen || chestWindowOpen) return false;
    // A window asked for while the navigation moves would be dropped, and its pause with it left held.
    const auto navigation = CommonLocator::TryGet<IViewVortexManager>();
    // Without a navigation manager there is no movement to wait for, so the chest may open.
    return !navigation || navigation->State() == ViewVortexState::Idle;
}

Task<> InBattleEventHandler::ChestLevelUp(ChestLevelUpInBattleEvent event) {
    const auto controller = viewController.Lock();
    const auto state = battleState.Lock();
    if (!controller || !state) co_return;
    // Chests taken in one frame wait for this one's window: the navigation keeps only the last of the windows asked
    // for while one opens, and each pause would wait for a window that never came.
    chestWindowOpen = true;
    controller->PauseGame(true);
    controller->ShowHeader(false);

    const auto parameters = Make<SkillChestWindowParameters>();
    parameters->Abilities = event.AbilityTrees;
    parameters->AdvancedAbilities = event.AdvancedAbilityTrees;
    parameters->CurrentAbilities = event.OwnedAbilities;
    const Weak<InBattleEventHandler> self(this);
    parameters->ResumeAction = [self] {
        if (const auto handler = self.Lock()) handler->CloseChest();
    };
    // The callback holds the selector strongly and the controller weakly, so a choice is still
    // applied if the view has gone, only without header and analytics.
    const auto selector = event.AbilitySelector;
    const Weak<BattleViewController> weakController = viewController;
    // The closure gets its own copy of the offers, because the event ends with this call. For an
    // advanced chest the list is empty.
    const auto chestTrees = event.AbilityTrees.value_or(std::vector<ClassicAbilityOffer>{});
    parameters->SelectAction = [selector, weakController, chestTrees](const Ref<IAbilityTree>& tree,
                                                                      const Ref<IAbilityDefinition>& ability) {
        const auto owner = weakController.Lock();
        if (owner) owner->ShowHeader(true);
        const auto analytics = owner ? owner->Analytics : nullptr;
        if (ability) {
            if (analytics) analytics->LogAdvancedSkillUpChest(ability->Name);
            selector->SelectAbility(tree, ability);
        } else {
            if (analytics) analytics->LogSkillUpChest(tree, OfferedLevel(chestTrees, tree));
            selector->SelectAbility(tree);
        }
    };
    // No window means no ResumeAction, so the chest's pause is lifted at once.
    if (!Open(SkillChestWindow, parameters)) CloseChest();
}

void InBattleEventHandler::CloseChest() {
    // The exchange makes a second call do nothing, so one chest lifts exactly one pause, and never
    // one that belongs to another window.
    if (!std::exchange(chestWindowOpen, false)) return;
    Resume();
}

Task<> InBattleEventHandler::PreBattleBoost(PreBattleBoostInBattleEvent event) {
    const auto controller = viewController.Lock();
    const auto state = battleState.Lock();
    // No wheel, or nothing left in the pool to spin for: the battle starts as if the player went on without a boost.
    // An empty wheel would offer three slots whose advertisements pay nothing.
    if (!controller || !state || event.Boosts.empty()) {
        if (event.OnContinue) event.OnContinue();
        co_return;
    }
    co_await controller->PauseGame(true);
    co_await controller->ShowHeader(false);

    // Shuffling a copy leaves the event's pool in order, since the window gets the whole pool as
    // well as the drawn boosts.
    std::vector<Ref<IAbilityDefinition>> shuffled = event.Boosts;
    if (random) RandomExtensions::ShuffleInPlace(shuffled, *random);
    // The minimum keeps resize from growing the list with null entries: a pool of eight gives
    // three boosts, a pool of two stays at two.
    shuffled.resize(std::min(shuffled.size(), OfferedBoosts));

    const auto parameters = Make<PreBattleBoostWindowParameters>();
    parameters->AdAcitivityDefinition = event.AdAcitivityDefinition;
    parameters->Boosts = event.Boosts;
    parameters->SelectedBoosts = std::move(shuffled);
    parameters->PreBattleBoostSelector = event.PreBattleBoostSelector;
    const Weak<BattleViewController> weakController = viewController;
    const auto onContinue = event.OnContinue;
    parameters->ResumeAction = [weakController, onContinue] {
        // The values go in as parameters, not captures, because a coroutine copies its parameters
        // into its own frame, while captures live in the lambda object, which is gone after the
        // first suspension.
        [](Weak<BattleViewController> owner, std::function<void()> then) -> Task<> {
            if (const auto live = owner.Lock()) {
                co_await live->ShowHeader(true);
                co_await live->PauseGame(false);
            }
            // Runs even when the controller has gone, so that whoever waits on the boost is still
            // told to go on.
            if (then) then();
        }(weakController, onContinue);
    };
    Open(PreBattleBoostWindow, parameters);
}

void InBattleEventHandler::WavePaused(WavePauseInBattleEvent event) {
    const auto parameters = Make<StageWaveWindowParameters>();
    parameters->CurrentWave = event.WaveIndex;
    parameters->StageDefinition = event.StageDefinition;
    parameters->GoldRushDefinition = event.GoldRushDefinition;
    parameters->StageId = event.StageId;
    parameters->GoldCollected = event.GoldCollected;
    parameters->PlayerHealth = event.PlayerHealth;
    parameters->PlayerMaxHealth = event.PlayerMaxHealth;
    // Copied, not moved: the fallback at the end still calls the event's own UnpauseAction when
    // the window cannot open.
    parameters->StartWaveAction = event.UnpauseAction;
    parameters->HealAction = event.HealAction;
    // The event is this call's own: its tables move on into the window's record.
    parameters->ProgressContext = std::move(event.ProgressContext);
    parameters->UnlockedAbilities = std::move(event.UnlockedAbilities);
    parameters->BossesKilled = event.BossesKilled;
    parameters->EnemyKills = std::move(event.EnemyKills);
    parameters->CurrencyCollected = std::move(event.CurrencyCollected);
    parameters->AdvancedUnlockedAbilities = std::move(event.advancedUnlockedAbilities);
    parameters->EndGameMinigame = event.minigame;
    parameters->PreBattleBoostAbility = event.PreBattleBoostAbility;
    parameters->PlayerStats = std::move(event.PlayerStats);
    parameters->DamageDoneBySourceType = std::move(event.DamageDone);
    parameters->DamageReceived = std::move(event.DamageReceived);
    parameters->BattleTotalTime = event.BattleTotalTime;
    // Without the window the next wave starts at once.
    if (!Open(StageWaveWindow, parameters) && event.UnpauseAction) event.UnpauseAction();
}

std::optional<int32_t> InBattleEventHandler::RevivePrice(const IStageDefinition& stage, int32_t reviveCount) {
    const auto global = stage.Configuration.GetOrDefault();
    if (!global || global->ReviveGemCosts.empty()) return std::nullopt;
    const auto& costs = global->ReviveGemCosts;
    // The index stops at the last entry. With costs of 10, 20 and 50, no revives so far gives 10,
    // two give 50 and seven still give 50; a negative count is read as 0. The subtraction cannot
    // wrap, since an empty list has already returned.
    const auto index = std::min<size_t>(static_cast<size_t>(std::max(reviveCount, 0)), costs.size() - 1);
    return costs[index];
}

bool InBattleEventHandler::CanOfferRevive(const Selection<IAdActivityDefinition>&) const {
    if (!battleState.Lock()) return false;
    const auto features = CommonLocator::TryGet<IFeatureUnlockManager>();
    // Without the unlock manager the feature counts as locked.
    return features && features->IsFeatureUnlocked(*Unlockables::Of(Unlockable::Revive));
}

Task<> InBattleEventHandler::OpenCheatSkillsWindow() {
    const auto controller = viewController.Lock();
    const auto parameters = GetCheatSkillsWindowParameters();
    const auto state = battleState.Lock();
    // All three are checked before the pause, so that the battle is not paused for a window that
    // cannot open.
    if (!controller || !parameters || !state) co_return;
    co_await controller->PauseGame(true);
    const Weak<BattleViewController> weakController = viewController;
    // Lifts the pause taken just above. The controller is held weakly because the window may
    // outlast the battle view.
    parameters->OnCloseWindow = [weakController] {
        if (const auto live = weakController.Lock()) live->PauseGame(false);
    };
    Open(CheatSkillsWindow, parameters);
}

void InBattleEventHandler::KillAll() {
    CheatSystem::CheatKillThemAll();
}

void InBattleEventHandler::IncreaseWaveTime() {
    CheatSystem::IncreaseWaveTime();
}

Ref<CheatSkillsWindowParameters> InBattleEventHandler::GetCheatSkillsWindowParameters() {
    return CheatSystem::GetCheatSkillWindowParameters();
}

void InBattleEventHandler::PlayerDeath(PlayerDeathInBattleEvent event) {
    // A stage that names no price offers no revive.
    const auto price = event.stageDefinition ? RevivePrice(*event.stageDefinition, event.ReviveCount) : std::nullopt;
    const auto parameters = Make<ReviveWindowParameters>();
    parameters->ReviveAction = event.ReviveAction;
    parameters->GiveUpAction = event.GiveUpAction;
    parameters->ProgressContext = event.ProgressContext;
    // The 0 is only a filler: without a price the test below ends before Open is reached, so no
    // window shows a free revive.
    parameters->ReviveCost = price.value_or(0);
    if (!price || !Open(ReviveWindow, parameters)) {
        if (event.GiveUpAction) event.GiveUpAction();
    }
}

}  // namespace Tarnwick
