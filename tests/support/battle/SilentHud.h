// A HUD that shows nothing and remembers the little that battle tests check: the pause of the minion widgets and how
// often it was set up.
#pragma once

#include "battle/model/IUIBattle.h"

namespace Tarnwick {

// Two calls leave a trace, InitHUD and SetMinionWidgetsPaused; the other notifications have empty
// bodies. Calls that would wait for the player return completed tasks, so a battle that awaits
// them is not held up. The class is open to derivation, for tests that need to see one more call.
class SilentHud : public IUIBattle {
public:
    // The configuration is ignored and only the call is counted. BattleFixture registers the same
    // HUD for each session it creates, so the count runs on across the sessions of one fixture.
    void InitHUD(const IBattleConfiguration&) override { ++initCount; }
    // This and the two layers below are null, so code that parents something to the field canvas
    // must cope with having no parent.
    Ref<Transform> FieldCanvasParent() const override { return nullptr; }
    Ref<Transform> FieldCanvasBaseLayer() const override { return nullptr; }
    Ref<Transform> FieldCanvasPlayerLayer() const override { return nullptr; }
    void UpdateCurrentXp(int32_t) override {}
    void UpdateKillCount(int32_t) override {}
    void UpdateGold(int32_t) override {}
    void UpdateTimeInBattle(float) override {}
    void UpdateObjectiveTime(float) override {}
    void SetLevelAndXp(const ProgressionStateComponent&) override {}
    void SetHeaderMode(BattleHeaderMode) override {}
    void HideWavePanels() override {}
    void UnlockMinions(const std::string&, int64_t, int32_t) override {}
    void AddMinions(int64_t, int32_t) override {}
    void MinionKnockedOut(int64_t, float) override {}
    void MinionResurrected(int64_t) override {}
    void EvolveMinions(const std::string&, int64_t) override {}
    void AdvanceMinionTimer(int64_t, float) override {}
    // Only the latest value is kept: true, true, false leaves false, with no sign of how many
    // calls there were.
    void SetMinionWidgetsPaused(bool paused) override { minionWidgetsPaused = paused; }
    void UnlockHex(const std::string&, int64_t) override {}
    void DisableHexTimer(int64_t) override {}
    void RestartHexTimer(int64_t, float) override {}
    void AdvanceHexTimer(int64_t, float) override {}
    void EvolveHex(const std::string&, int64_t) override {}
    // The selector is not asked and the offers are dropped, so a level-up passes without an
    // ability being chosen through the HUD. The overload below and both chest versions do the
    // same.
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<ClassicAbilityOffer>, Ref<IAbilitySelector>,
                          int32_t) override {
        return CompletedTask();
    }
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<AbilityOffer>, Ref<IAbilitySelector>, int32_t,
                          bool) override {
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<ClassicAbilityOffer>,
                               Ref<IAbilitySelector>) override {
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<AbilityOffer>, Ref<IAbilitySelector>) override {
        return CompletedTask();
    }
    // The callback is not invoked and the selector is not asked. A test that depends on what the
    // callback does has to override this call and run it.
    Task<> TriggerPreBattleBoost(Ref<PreBattleBoostDefinition>, Ref<IPreBattleBoostSelector>,
                                 std::function<void()>) override {
        return CompletedTask();
    }
    void UpdateCookBook(const OrderedMap<std::string, std::string>&) override {}
    void UpdateOwnedAbilities(const ProgressionStateComponent&) override {}
    void PlayerSpawned() override {}
    void IntroStarted() override {}
    void EnableJoystick(bool) override {}
    void TriggerWaveStart(int32_t, int32_t, EnemyWaveType, float, const std::string&) override {}
    void WaveTimeMilestone(int32_t, float) override {}
    void SpawnAnnouncement(const Ref<IAnnouncement>&) override {}
    void TriggerBossWarning() override {}
    void StartBossFight() override {}
    void EndBossFight(const std::string&) override {}
    void StartObjectiveWave() override {}
    void EndObjectiveWave() override {}
    void StartPauseKillCountdown(int32_t) override {}
    void UpdatePauseKillCount(int32_t) override {}
    void FinishKillCount() override {}
    void TriggerWavePause(WavePauseSummary) override {}
    void PlayerHealed(float, float) override {}
    void PlayerDeath(const ProgressionStateComponent&) override {}
    // The event is not stored, so a test that checks how a battle ended must override this or look
    // at the battle itself.
    void GameOver(const Ref<GameOverEvent>&) override {}
    void FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>&) override {}
    void Invulnerability(bool) override {}
    void LastEnemiesPositions(const std::vector<Vector3>&) override {}
    void EntityChangedVisibility(int32_t, bool, bool, Vector3, CameraVisibilityComponent::EntityType) override {}
    void FireDamagePopup(int32_t, AVisualComponent&, int32_t) override {}

    // False can mean that the widgets were resumed or that the call was never made.
    bool minionWidgetsPaused = false;
    int32_t initCount = 0;

protected:
    // Null for whatever type is asked, so a lookup of a HUD module through this class finds none.
    Ref<Object> FindModule(const std::type_info&) const override { return nullptr; }
};

}  // namespace Tarnwick
