// The controller's face to the simulation: every IUIBattle operation, and the hand-offs that stop the battle for a
// window or end it.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/factories/GamePoolManager.h"
#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/JoystickPanel.h"
#include "battle/hud/MinionCounterWidget.h"
#include "battle/hud/NavigationArrows.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/screen/BattleScreenEvents.h"
#include "battle/screen/BattleStateAnalytics.h"
#include "battle/screen/BattleViewController.h"
#include "battle/screen/InBattleEventHandler.h"
#include "battle/screen/cutscene/CutsceneSystem.h"
#include "battle/session/BattleSession.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "ecs/IConfigurator.h"
#include "framework/logging/Log.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"
#include "services/audio/Triggers.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {

namespace {

/// Whole minutes and the seconds left over, each of at least two digits ("02:05"), of a count that is never negative.
/// Written digit by digit: the timer changes once a second inside a battle frame, where a format parses its pattern.
std::string ClockText(int64_t seconds) {
    // Minutes never roll over into hours: 3725 seconds gives "62:05". The buffer has room for both
    // numbers, their padding zeros and the colon, even for the largest int64_t.
    char text[48];
    char* end = text;
    const auto writeTwoDigits = [&](int64_t value) {
        if (value < 10) *end++ = '0';
        end = std::to_chars(end, std::end(text), value).ptr;
    };
    writeTwoDigits(seconds / 60);
    *end++ = ':';
    writeTwoDigits(seconds % 60);
    return std::string(text, end);
}

// The pause in RunGameOver between the outro camera's start and the event that reports the
// outcome.
constexpr int32_t EndingDelayMs = 3000;
// Handed to the camera director for the move back to the normal camera as a boss fight starts; the
// boss and outro cameras are given 0.
constexpr float BossCameraDelay = 2;

/// The fights between pauses: one after each pause, and the first.
int32_t WaveStretches(const IStageEnemiesDefinition& enemies) {
    // fightAhead remembers that at least one wave has come since the last pause. The list fight,
    // fight, pause, pause, fight gives 2: the first pause closes a stretch, the second finds none
    // open, and the last fight is added by the return. An empty list gives 0.
    int32_t stretches = 0;
    bool fightAhead = false;
    for (const auto& wave : enemies.StageWaves) {
        if (Is<WaveDefinitionPause>(wave)) {
            stretches += fightAhead ? 1 : 0;
            fightAhead = false;
        } else {
            fightAhead = true;
        }
    }
    return stretches + (fightAhead ? 1 : 0);
}

/// A battle's skills only grow, one choice at a time: what is kept is brought up to date in place, its list's room and
/// its trees' entries kept, where a copy made them all anew at every choice. Anything else is copied whole.
void KeepUpToDate(OwnedAbilityList& kept, const ProgressionStateComponent& progression) {
    kept.clear();
    for (const auto& [tree, level] : progression.abilities) kept.emplace_back(tree, level);
}

/// The blessing taken before the battle as the battle bar shows it: one that unlocked a skill stands beside the trees;
/// one that raised a tree's level is in that tree.
Ref<IAbilityDefinition> BlessingApart(const ProgressionStateComponent& progression) {
    // Null stands both for no blessing and for one of another rarity, so whoever reads the result
    // needs only one check.
    const auto& blessing = progression.preBattleBoost;
    return blessing && blessing->Rarity == AbilityRarity::Unlock ? blessing : nullptr;
}

constexpr size_t SpareAbilityIds = 8;

// Walks both tables in step to see whether the kept keys are the beginning of the current ones.
// With A, B kept and A, B, C current they are, and C is added below. With A, C kept, the second
// key differs and the whole table is copied.
void KeepUpToDate(AppliedAbilities& kept, const AppliedAbilities& current) {
    auto now = current.begin();
    for (auto held = kept.begin(); held != kept.end(); ++held, ++now) {
        // The end test comes first, since a kept table longer than the current one would otherwise
        // read past its end. The return after the copy is needed because the assignment replaces
        // the entries that the loop is walking over.
        if (now == current.end() || held->first != now->first) {
            kept = current;
            return;
        }
    }
    for (const auto& [tree, ids] : current) {
        // A tree's list grows by one ability at a level-up: room for a few more spares it a new block each time.
        auto& held = kept[tree];
        // A list of 4 ids that no longer fits is given room for 12, so the next 8 additions need
        // no new block. The assign that follows writes into that room.
        if (held.capacity() < ids.size()) held.reserve(ids.size() + SpareAbilityIds);
        held.assign(ids.begin(), ids.end());
    }
}

}  // namespace

// Puts the HUD back to the state of a battle that has not begun. The counters, modules and wave
// count set here are what the later updates rely on, so this has to run before them.
void BattleViewController::InitHUD(const IBattleConfiguration& configuration) {
    const auto view = View();
    if (const auto bar = XpBar()) {
        // The bar shows one less than the progression's level, as SetLevelAndXp does too: a hero
        // at level 1 starts with 0 here.
        bar->SetLevel(0);
        bar->SetMaxValue(static_cast<float>(
            configuration.XpTable ? StageXpDefinitionExtensions::XpToNextLevel(*configuration.XpTable, 1) : 0));
        bar->SetValue(0);
    }
    SetLocalizedIfPresent(view->KillCounter, "0");
    SetLocalizedIfPresent(view->CoinCounter, "0");
    SetActive(view->KillThemAllPanel, false);
    // Counted once from the stage's definition; a battle without enemies has 0 stretches.
    waveStretches = configuration.Enemies ? WaveStretches(*configuration.Enemies) : 0;
    for (const auto& widget : view->MinionCounters) {
        if (!widget) continue;
        // An inactive object is what marks a counter as free for FreeCounter. The ids are cleared
        // as well, so that CounterOf finds no counter still bound to a family or hex of an earlier
        // battle.
        widget->GetSceneObject()->SetActive(false);
        widget->MinionId = 0;
        widget->HexId = 0;
    }
    for (const auto& module : battleUiModules.Values()) {
        const auto battleModule = Cast<AUIBattleModule>(module);
        battleModule->SetUIBattle(this);
        battleModule->Show(false);
        // A module's banners and counters run as its tasks: their scope is made here, as the battle is set up, and
        // not by the first banner, which the frame that starts a bonus round or a heist shows.
        battleModule->GetTaskScope();
    }
    if (cameraDirector) cameraDirector->Initialize();
}

Ref<Transform> BattleViewController::FieldCanvasParent() const {
    return View()->FieldCanvasParent;
}
Ref<Transform> BattleViewController::FieldCanvasBaseLayer() const {
    return View()->FieldCanvasBaseLayer;
}
Ref<Transform> BattleViewController::FieldCanvasPlayerLayer() const {
    return View()->FieldCanvasPlayerLayer;
}

void BattleViewController::UpdateCurrentXp(int32_t value) {
    if (const auto bar = XpBar()) bar->SetValue(static_cast<float>(value), true);
}

void BattleViewController::UpdateKillCount(int32_t value) {
    SetLocalizedIfPresent(View()->KillCounter, std::to_string(value));
}

void BattleViewController::UpdateGold(int32_t value) {
    gold = value;
    SetLocalizedIfPresent(View()->CoinCounter, std::to_string(value));
}

void BattleViewController::UpdateTimeInBattle(float secondsLeft) {
    // The clock stands still from RunStartBossFight to EndBossFight: neither TimeLeft nor the
    // label changes, whatever time is passed in.
    if (bossFight) return;
    // Clamped because ClockText takes no negative count. The fraction is then cut off, so 65.9
    // seconds reads "01:05" and the last second reads "00:00".
    TimeLeft = std::max(secondsLeft, 0.0f);
    SetLocalizedIfPresent(View()->Timer, ClockText(static_cast<int64_t>(TimeLeft)));
}

void BattleViewController::UpdateObjectiveTime(float secondsLeft) {
    // Rounded up, unlike the battle timer: 0.2 seconds left still reads "00:01", and "00:00"
    // appears only when the time is really over.
    SetLocalizedIfPresent(View()->ObjectiveTimer,
                          ClockText(static_cast<int64_t>(std::ceil(std::max(secondsLeft, 0.0f)))));
}

void BattleViewController::SetLevelAndXp(const ProgressionStateComponent& progression) {
    const auto bar = XpBar();
    if (!bar) return;
    // The bar is emptied for the new level and progression.xp is not shown here; a later
    // UpdateCurrentXp fills it against the new maximum.
    bar->SetLevel(progression.level - 1);
    bar->SetMaxValue(static_cast<float>(progression.xpToNextLevel));
    bar->SetValue(0);
}

void BattleViewController::SetHeaderMode(BattleHeaderMode mode) {
    const auto header = View()->BattleHeader;
    // The cast carries the number over unchanged, so the values of BattleHeaderMode and
    // BattleHeader::Mode must stay equal. A mode added to one enum needs the same value in the
    // other.
    if (header) header->SetMode(static_cast<BattleHeader::Mode>(mode));
}

void BattleViewController::HideWavePanels() {
    const auto view = View();
    SetActive(view->TimerPanel, false);
    SetActive(view->KillThemAllPanel, false);
    SetActive(view->BossPanel, false);
}

// The counters: a widget serves one minion family or one hex from its unlocking to the battle's end.

Ref<MinionCounterWidget> BattleViewController::FreeCounter() const {
    for (const auto& widget : View()->MinionCounters) {
        // Looks at the widget's own active flag and not at its parents', so a counter in use does
        // not pass for free while a panel above it is hidden.
        if (widget && !widget->GetSceneObject()->IsActiveSelf()) return widget;
    }
    return nullptr;
}

// Minion ids and hex ids are separate ranges, and the flag picks which of the two is compared:
// minion 7 and hex 7 can each have a counter. An id of 0 cannot be used, since it matches counters
// that InitHUD has cleared. If an id was unlocked twice, the first widget in the view's order is
// returned.
Ref<MinionCounterWidget> BattleViewController::CounterOf(int64_t minionId, bool hex) const {
    for (const auto& widget : View()->MinionCounters) {
        if (widget && (hex ? widget->HexId : widget->MinionId) == minionId) return widget;
    }
    return nullptr;
}

// The counter is activated only after InitFromMinion succeeds; if it fails, the widget stays
// inactive and free for the next unlock. With no free counter the unlock is dropped, and later
// calls for that id find nothing and do nothing.
void BattleViewController::UnlockMinions(const std::string& spriteAssetKey, int64_t minionId, int32_t count) {
    const auto widget = FreeCounter();
    if (widget && widget->InitFromMinion(spriteAssetKey, minionId, count)) widget->GetSceneObject()->SetActive(true);
}
void BattleViewController::AddMinions(int64_t minionId, int32_t extra) {
    if (const auto widget = CounterOf(minionId, false)) widget->Add(extra);
}
void BattleViewController::MinionKnockedOut(int64_t minionId, float maxDuration) {
    if (const auto widget = CounterOf(minionId, false)) widget->Knockout(maxDuration);
}
void BattleViewController::MinionResurrected(int64_t minionId) {
    if (const auto widget = CounterOf(minionId, false)) widget->Resurrect();
}
void BattleViewController::EvolveMinions(const std::string& spriteAssetKey, int64_t minionId) {
    if (const auto widget = CounterOf(minionId, false)) widget->UpdateIcon(spriteAssetKey);
}
void BattleViewController::AdvanceMinionTimer(int64_t minionId, float duration) {
    if (const auto widget = CounterOf(minionId, false)) widget->UpdateTimer(duration);
}
// Sets the flag on free counters too, not only on those in use.
void BattleViewController::SetMinionWidgetsPaused(bool paused) {
    for (const auto& widget : View()->MinionCounters) {
        if (widget) widget->Paused = paused;
    }
}
// Hexes draw from the same row of widgets as minions, so each unlocked hex leaves one counter
// fewer for a minion family.
void BattleViewController::UnlockHex(const std::string& spriteAssetKey, int64_t hexId) {
    const auto widget = FreeCounter();
    if (widget && widget->InitFromHex(spriteAssetKey, hexId)) widget->GetSceneObject()->SetActive(true);
}
void BattleViewController::DisableHexTimer(int64_t hexId) {
    // A hex's timer is the widget's knockout countdown under another name: RestartHexTimer starts
    // it with Knockout, AdvanceHexTimer moves it on, and Resurrect takes it away.
    if (const auto widget = CounterOf(hexId, true)) widget->Resurrect();
}
void BattleViewController::RestartHexTimer(int64_t hexId, float maxDuration) {
    if (const auto widget = CounterOf(hexId, true)) widget->Knockout(maxDuration);
}
void BattleViewController::AdvanceHexTimer(int64_t hexId, float duration) {
    if (const auto widget = CounterOf(hexId, true)) widget->UpdateTimer(duration);
}
void BattleViewController::EvolveHex(const std::string& spriteAssetKey, int64_t hexId) {
    if (const auto widget = CounterOf(hexId, true)) widget->UpdateIcon(spriteAssetKey);
}

void BattleViewController::UpdateCookBook(const OrderedMap<std::string, std::string>& recipes) {
    cookBook = recipes;
}

// Refreshes the view's own copy after a choice. Level-up events are filled separately by
// MakeLevelUpEvent from the same helpers, so both show the same trees and blessing.
void BattleViewController::UpdateOwnedAbilities(const ProgressionStateComponent& progression) {
    const auto view = View();
    KeepUpToDate(view->OwnedAbilities, progression);
    KeepUpToDate(view->OwnedDetails, progression.appliedAbilities);
    view->Blessing = BlessingApart(progression);
}

void BattleViewController::IntroStarted() {
    SwitchToState(State::Intro);
}

void BattleViewController::EnableJoystick(bool enabled) {
    // Unlike most of the counters' calls, this one may come while there is no view, and then does
    // nothing.
    if (HasView() && View()->JoystickPanel) View()->JoystickPanel->SetEnabled(enabled);
}

void BattleViewController::TriggerWaveStart(int32_t aggregatedWaveIndex, int32_t numberOfWaves, EnemyWaveType waveType,
                                            float playerHealth, const std::string& messageOverride) {
    if (Analytics) Analytics->LogWaveStart(aggregatedWaveIndex, playerHealth);
    SwitchToWave({aggregatedWaveIndex, numberOfWaves, waveType, messageOverride});
}

// The health is not reported.
void BattleViewController::WaveTimeMilestone(int32_t secondsPassed, float) {
    if (Analytics) Analytics->LogWaveMilestoneReached(secondsPassed);
}

void BattleViewController::SpawnAnnouncement(const Ref<IAnnouncement>& announcement) {
    const auto widget = HasView() ? View()->AnnouncementWidget : nullptr;
    if (!widget) return;
    // Whatever the previous announcement left is removed before the new kind is chosen. The widget
    // is activated last, once its banner and its content are both set.
    widget->Clear();
    const AAnnouncement* kind = announcement.Get();
    // The first matching type wins, so a kind derived from another in this chain must be tested
    // before its base. A kind that is not listed falls through to the default wave, which receives
    // the announcement itself.
    if (dynamic_cast<const BigWaveAnnouncement*>(kind)) {
        widget->ShowBigWave();
    } else if (dynamic_cast<const BossWaveAnnouncement*>(kind)) {
        widget->ShowBossWave();
    } else if (dynamic_cast<const EliteWaveAnnouncement*>(kind)) {
        widget->ShowEliteWave();
    } else if (dynamic_cast<const GoldRushWaveAnnouncement*>(kind)) {
        widget->ShowGoldRushWave();
    } else if (dynamic_cast<const ObjectiveWaveAnnouncement*>(kind)) {
        widget->ShowObjectiveWave();
    } else if (dynamic_cast<const Tarnwick::CustomAnnouncement*>(kind)) {
        widget->CustomAnnouncement();
    } else if (dynamic_cast<const Tarnwick::GenericAnnouncement*>(kind)) {
        widget->GenericAnnouncement();
    } else if (dynamic_cast<const Tarnwick::ObjectiveGuardianAnnouncement*>(kind)) {
        widget->ObjectiveGuardianAnnouncement();
    } else {
        widget->ShowDefaultWave(announcement);
    }
    widget->ShowAnnouncement(announcement);
    widget->ActivateWidget(true);
}

void BattleViewController::StartObjectiveWave() {
    objectiveWave = true;
    SetActive(View()->ObjectiveSlidersPanel, true);
}

void BattleViewController::EndObjectiveWave() {
    objectiveWave = false;
    SetActive(View()->ObjectiveSlidersPanel, false);
}

void BattleViewController::StartPauseKillCountdown(int32_t remaining) {
    // The count travels with the state change under the key "remaining"; later changes go straight
    // to the label through UpdatePauseKillCount.
    SwitchToState(State::Prepause, {{"remaining", Boxed(remaining)}});
}

void BattleViewController::UpdatePauseKillCount(int32_t remaining) {
    SetLocalizedIfPresent(View()->KillThemAllCounterText, std::to_string(remaining));
}

// The summary is this call's own: its tables move into the pause's event.
void BattleViewController::TriggerWavePause(WavePauseSummary summary) {
    // Without a session the progress stays at its defaults, and without analytics the boss count
    // is 0, so the pause can still be shown.
    StageProgressContext context;
    if (BattleSession) context = BattleSession->GetStageProgressContext();
    SwitchToWavePause({.Summary = std::move(summary),
                       .Progress = std::move(context),
                       .BossesKilled = Analytics ? Analytics->BossKillCount : 0});
    LowerBattleVolume(true);
}

void BattleViewController::OnUICycled(RecordingUIMode mode) {
    const auto view = View();
    // Each mode after the first hides one thing more: the HUD panel, then the joystick's sprites,
    // then the field canvas. The joystick loses only its sprites and is not disabled here, so
    // hiding it is not a way to stop the steering.
    const auto show = [&view](bool field, bool sprites, bool hud) {
        if (view->FieldCanvasParent) view->FieldCanvasParent->GetSceneObject()->SetActive(field);
        if (view->JoystickPanel) view->JoystickPanel->ShowSprites(sprites);
        SetActive(view->HUDPanel, hud);
    };
    switch (mode) {
        case RecordingUIMode::HideNothing: return show(true, true, true);
        case RecordingUIMode::HideHUD: return show(true, true, false);
        case RecordingUIMode::HideHUDJoystick: return show(true, false, false);
        case RecordingUIMode::HideEverything: return show(false, false, false);
    }
    // Reached only by a value that is none of the enumerators, since every case returns.
    throw ArgumentOutOfRangeException("uiMode");
}

void BattleViewController::PlayerHealed(float, float) {
    if (Analytics) Analytics->LogWaveHeal();
}

void BattleViewController::Invulnerability(bool show) {
    if (HasView()) SetActive(View()->InvulnerabilityIndicator, show);
}

void BattleViewController::LastEnemiesPositions(const std::vector<Vector3>& positions) {
    std::string line = "Last pos: ";
    for (const auto& position : positions) line += Format("({0}, {1}, {2}) ", position.x, position.y, position.z);
    Log::Debug(line);
}

// The arrows to what is off the screen are the navigation arrows', which this build's HUD does not have.
void BattleViewController::EntityChangedVisibility(int32_t entityId, bool isVisible, bool isAlive,
                                                   Vector3 worldPosition, CameraVisibilityComponent::EntityType type) {
    const auto arrows = HasView() ? View()->NavigationArrows : nullptr;
    if (arrows) arrows->UpdateVisibility(entityId, isVisible, isAlive, worldPosition, type);
}

// The hand-offs.

StageProgressContext BattleViewController::ProgressContext() const {
    return BattleSession ? BattleSession->GetStageProgressContext() : StageProgressContext{};
}

// Builds what both kinds of level-up have in common. The callers add the selector, the offers and
// the reroll flag, then pass the event to OpenLevelUp.
LevelUpInBattleEvent BattleViewController::MakeLevelUpEvent(const ProgressionStateComponent& progression,
                                                            int32_t levelUps) const {
    LevelUpInBattleEvent event;
    event.ProgressContext = ProgressContext();
    event.NumberOfLevelUps = levelUps;
    // True if the XP held and the XP still to be added together reach the threshold. With 40 held,
    // 70 to add and 100 needed, 110 is enough and another level-up follows; exactly 100 counts as
    // well.
    event.IsThereNextLevelUpAfter =
        progression.xp + progression.xpToAdd >= static_cast<float>(progression.xpToNextLevel);
    // Has to come before the two updates below: they work on whatever tables the event holds by
    // then, and so bring lent ones up to date in place.
    if (inBattleEventHandler) inBattleEventHandler->LendOwnedTables(event);
    KeepUpToDate(event.OwnedAbilities, progression);
    KeepUpToDate(event.OwnedDetails, progression.appliedAbilities);
    event.Blessing = BlessingApart(progression);
    event.rerollSource = RerollSource::Default;
    return event;
}

// The event and the bar's figures are taken by value because this is a coroutine: they live in its
// frame and do not depend on the caller's progression after a suspension.
Task<> BattleViewController::OpenLevelUp(LevelUpInBattleEvent event, LevelUpXp xp) {
    // The battle, its volume and its progression are stopped before the window is asked for.
    // Nothing here starts them again once the await is over, so resuming belongs to whatever
    // closes the window.
    BattleSession->SetPaused(true);
    LowerBattleVolume(true);
    BattleSession->SetPausedProgression(true);
    SetXpBar(xp.Level, xp.Xp, xp.ToNextLevel, true);
    if (const auto sound = View()->SkillWindowSound) sound->PerformTrigger();
    co_await inBattleEventHandler->LevelUp(std::move(event));
}

BattleViewController::LevelUpXp BattleViewController::XpOf(const ProgressionStateComponent& progression) {
    // Small copies, so that the task started by TriggerLevelUp holds no reference to the
    // progression.
    return {progression.level, Numeric::ToInt(progression.xp), progression.xpToNextLevel};
}

// The progression is read in the call, into the event and the bar's figures, and not copied whole.
Task<> BattleViewController::TriggerLevelUp(const ProgressionStateComponent& progression,
                                            std::vector<ClassicAbilityOffer> offers, Ref<IAbilitySelector> selector,
                                            int32_t levelUps) {
    // An empty offer opens no window, and nothing would resume the battle: it goes on as it was.
    if (offers.empty()) {
        // A skill window that may still be open is closed, and the finished task lets an awaiting
        // caller go on at once.
        inBattleEventHandler->CloseSkillWindow();
        return CompletedTask();
    }
    LevelUpInBattleEvent event = MakeLevelUpEvent(progression, levelUps);
    event.AbilitySelector = std::move(selector);
    event.AbilityTrees = std::move(offers);
    // Classic offers can always be rerolled; for the other kind of offer the caller decides.
    event.reroll = true;
    return OpenLevelUp(std::move(event), XpOf(progression));
}

// Takes the same path as the classic overload, but the offers go into AdvancedAbilityTrees and
// AbilityTrees is left unset, which tells the two kinds apart.
Task<> BattleViewController::TriggerLevelUp(const ProgressionStateComponent& progression,
                                            std::vector<AbilityOffer> offers, Ref<IAbilitySelector> selector,
                                            int32_t levelUps, bool reroll) {
    if (offers.empty()) {
        inBattleEventHandler->CloseSkillWindow();
        return CompletedTask();
    }
    LevelUpInBattleEvent event = MakeLevelUpEvent(progression, levelUps);
    event.AbilitySelector = std::move(selector);
    event.AdvancedAbilityTrees = std::move(offers);
    event.reroll = reroll;
    return OpenLevelUp(std::move(event), XpOf(progression));
}

Task<> BattleViewController::WaitForChestWindow() {
    // The condition is asked again until the handler allows a chest window. The token is passed so
    // that the wait can be cancelled and does not hold on after the battle is quit.
    co_await WaitUntil([this] { return inBattleEventHandler->CanShowChestLevelUpWindow(); },
                       quitCancelTokenSource.Token());
}

// The handler pauses as it opens the window; a pause here too would never be released.
Task<> BattleViewController::HandChestOver(ChestLevelUpInBattleEvent event) {
    // Runs only after WaitForChestWindow, so the sound comes with the window and not at the moment
    // the chest was collected.
    if (const auto sound = View()->SkillWindowSound) sound->PerformTrigger();
    inBattleEventHandler->ChestLevelUp(std::move(event));
    co_return;
}

namespace {

/// The trees that can still grow.
OwnedAbilityList GrowingOf(const ProgressionStateComponent& progression) {
    OwnedAbilityList growing;
    for (const auto& [tree, level] : progression.abilities) {
        // A tree's level is compared with its number of abilities: of a tree with 5, level 4 is
        // listed and level 5 is full and left out. Entries without a tree are skipped.
        if (tree && level < static_cast<int32_t>(tree->Abilities.size())) growing.emplace_back(tree, level);
    }
    return growing;
}

}  // namespace

// The progression is copied, unlike in TriggerLevelUp, because it is read only after a wait of
// unknown length. The growing trees are therefore those of the moment of the call, not of the
// moment the window opens.
Task<> BattleViewController::TriggerChestLevelUp(ProgressionStateComponent progression,
                                                 std::vector<ClassicAbilityOffer> offers,
                                                 Ref<IAbilitySelector> selector) {
    // An empty chest opens nothing and pauses nothing.
    if (offers.empty()) co_return;
    co_await WaitForChestWindow();
    // Of the event's two offer lists only the one in use is set; the other stays nullopt. The
    // overload below fills them the other way round.
    ChestLevelUpInBattleEvent event{std::move(selector), std::move(offers), std::nullopt, GrowingOf(progression)};
    co_await HandChestOver(std::move(event));
}

Task<> BattleViewController::TriggerChestLevelUp(ProgressionStateComponent progression,
                                                 std::vector<AbilityOffer> offers, Ref<IAbilitySelector> selector) {
    if (offers.empty()) co_return;
    co_await WaitForChestWindow();
    ChestLevelUpInBattleEvent event{std::move(selector), std::nullopt, std::move(offers), GrowingOf(progression)};
    co_await HandChestOver(std::move(event));
}

Task<> BattleViewController::TriggerPreBattleBoost(Ref<PreBattleBoostDefinition> boost,
                                                   Ref<IPreBattleBoostSelector> selector,
                                                   std::function<void()> onContinue) {
    PreBattleBoostInBattleEvent event;
    // The selector must not be null, and its pool has to be read here, before the selector is
    // moved into the event. The boost itself may be null, and then no ad activity is set.
    event.Boosts = selector->GetAbilitiesFromPool();
    if (boost) event.AdAcitivityDefinition = boost->AdActivity;
    event.PreBattleBoostSelector = std::move(selector);
    event.OnContinue = std::move(onContinue);
    if (const auto sound = View()->SkillWindowSound) sound->PerformTrigger();
    // Nothing is paused on this path, unlike in OpenLevelUp; what follows the choice is left to
    // OnContinue.
    co_await inBattleEventHandler->PreBattleBoost(std::move(event));
}

void BattleViewController::PlayerDeath(const ProgressionStateComponent& progression) {
    // The namespace is spelled out because the member BattleSession hides the class of the same
    // name. The weak reference lets the give-up action outlive the session: called too late, it
    // does nothing.
    const Weak<Tarnwick::BattleSession> session(BattleSession);
    const auto giveUp = [session] {
        if (const auto live = session.Lock()) live->PlayerGiveUp();
    };
    // When no revive can be offered there is no window to wait for, so the battle is given up
    // within this call.
    if (!inBattleEventHandler || !inBattleEventHandler->CanOfferRevive(View()->RevivalAdActivity)) {
        giveUp();
        return;
    }
    PlayerDeathInBattleEvent event;
    event.GiveUpAction = giveUp;
    // Runs when the player answers, perhaps long after this call. It therefore holds the
    // controller weakly and checks for the session again before touching either.
    event.ReviveAction = [weak = Weak<BattleViewController>(this)](bool withAd, int32_t gems) {
        const auto self = weak.Lock();
        if (!self || !self->BattleSession) return;
        if (self->Analytics) self->Analytics->LogBattleRevive(withAd, gems);
        // Only a revive without an ad raises the count; one with an ad leaves it as it was. The
        // progression is looked up afresh because the reference passed to PlayerDeath need not be
        // valid any more.
        if (!withAd) ++self->configurator->Resolve<IPlayerLookup>()->Progression().reviveCount;
        self->BattleSession->PlayerRevive();
    };
    event.ProgressContext = ProgressContext();
    event.ReviveCount = progression.reviveCount;
    event.stageDefinition = stageDefinition;
    inBattleEventHandler->PlayerDeath(std::move(event));
}

void BattleViewController::TriggerBossWarning() {
    const auto view = View();
    if (view->BossWarningFadeInPlayable) view->BossWarningFadeInPlayable->PlayAndForget();
    // The boss camera takes over at the warning and stays until RunStartBossFight asks for the
    // normal one. The result is not awaited, so the warning does not hold up the simulation.
    if (cameraDirector) cameraDirector->ActivateCamera("BossCamera", false, 0);
}

void BattleViewController::StartBossFight() {
    RunStartBossFight();
}

Task<> BattleViewController::RunStartBossFight() {
    // Set before anything is shown, so that UpdateTimeInBattle already leaves the clock alone
    // while the camera is on its way back.
    bossFight = true;
    const auto view = View();
    if (view->BossWarningFadeOutPlayable) view->BossWarningFadeOutPlayable->PlayAndForget();
    SetActive(view->BossPanel, true);
    SetActive(view->TimerPanel, false);
    if (cameraDirector) co_await cameraDirector->ActivateCamera("NormalCamera", false, BossCameraDelay);
}

void BattleViewController::EndBossFight(const std::string& bossName) {
    // Releases the clock: the next UpdateTimeInBattle writes the time again, into the timer panel
    // that is put back here in place of the boss panel.
    bossFight = false;
    const auto view = View();
    SetActive(view->BossPanel, false);
    SetActive(view->TimerPanel, true);
    if (Analytics) Analytics->LogBossKill(bossName);
}

void BattleViewController::FireDamagePopup(int32_t damage, AVisualComponent& visual, int32_t side) {
    if (!gamePoolManager) return;
    // Read now and passed on as a plain position: if the pool still has to load, the number
    // appears where the hit landed, even if the demon has moved or is gone by then.
    const Vector3 position = visual.MyTransform ? visual.MyTransform->GetPosition() : Vector3::Zero;
    // A blast shows a number on every demon in one frame: the loaded pool serves them at once, with no task each.
    static const std::string key = DamageFadeOut::ID;
    Ref<DamageFadeOut> number;
    // False sends the number down the slower path, which waits for the pool. It is spawned at the
    // origin in both cases, and ShowNumber puts it in its place.
    if (!gamePoolManager->TrySpawnLoaded(key, number, Vector3::Zero, Quaternion::Identity,
                                         View()->FieldCanvasBaseLayer)) {
        RunFireDamagePopup(damage, position, side);
        return;
    }
    if (number) number->ShowNumber(damage, position, side);
}

Task<> BattleViewController::RunFireDamagePopup(int32_t damage, Vector3 position, int32_t side) {
    if (!gamePoolManager) co_return;
    const auto number = co_await gamePoolManager->SpawnAsync<DamageFadeOut>(
        DamageFadeOut::ID, Vector3::Zero, Quaternion::Identity, View()->FieldCanvasBaseLayer);
    number->ShowNumber(damage, position, side);
}

void BattleViewController::GameOver(const Ref<GameOverEvent>& outcome) {
    RunGameOver(outcome);
}

// The outcome is held by value, which keeps it alive across the waits. The order matters: the
// battle is paused and its state left before the ending animation plays, and the outcome is
// reported last, when animation, camera and delay are over.
Task<> BattleViewController::RunGameOver(Ref<GameOverEvent> outcome) {
    outcome->ChapterLevel = chapterOrder;
    PauseGame(true);
    Invulnerability(false);
    co_await SwitchToState(State::BattleOver);
    // Hides what hangs on the field canvas, such as damage numbers, before the hero's ending
    // animation.
    SetActive(View()->FieldCanvasParent->GetSceneObject(), false);
    co_await BattleSession->PlayerEndingAnimation(outcome->Victory);
    if (cameraDirector) cameraDirector->ActivateCamera("OutroCamera", false, 0);
    co_await ScaledDelayMs(EndingDelayMs);
    PlayBattleMusic(!outcome->Victory);
    LowerBattleVolume(true);
    if (eventBuilder) eventBuilder->FireEvent(*outcome);
}

void BattleViewController::FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>& outcome) {
    RunFinalizeAndSwitchToMinigame(outcome);
}

// Begins like RunGameOver but skips the animation, the outro camera and the delay. The outcome is
// not fired as an event of its own; it travels inside the minigame's event.
Task<> BattleViewController::RunFinalizeAndSwitchToMinigame(Ref<GameOverEvent> outcome) {
    outcome->ChapterLevel = chapterOrder;
    PauseGame(true);
    Invulnerability(false);
    co_await SwitchToState(State::BattleOver);
    SetActive(View()->FieldCanvasParent->GetSceneObject(), false);
    MoveToEndGameMinigameEvent event;
    event.GameOverEvent = outcome;
    if (eventBuilder) eventBuilder->FireEvent(event);
}

}  // namespace Tarnwick
