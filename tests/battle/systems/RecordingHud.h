// A HUD that shows nothing and writes down what the systems tell it about timers, minions and marked entities.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include "battle/model/Components.h"
#include "battle/model/IUIBattle.h"

namespace Tarnwick::BattleTests {

class RecordingHud final : public IUIBattle {
public:
    /// One line a call, such as "AdvanceHexTimer 0 0.5".
    std::vector<std::string> Calls;
    // What the last choice window was to show.
    std::vector<AbilityOffer> LastOffers;
    std::vector<ClassicAbilityOffer> LastClassicOffers;

    void InitHUD(const IBattleConfiguration&) override {}
    Ref<Transform> FieldCanvasParent() const override { return nullptr; }
    Ref<Transform> FieldCanvasBaseLayer() const override { return nullptr; }
    Ref<Transform> FieldCanvasPlayerLayer() const override { return nullptr; }

    void UpdateCurrentXp(int32_t) override {}
    void UpdateKillCount(int32_t) override {}
    void UpdateGold(int32_t) override {}
    void UpdateTimeInBattle(float secondsLeft) override { Record("UpdateTimeInBattle {}", secondsLeft); }
    void SetLevelAndXp(const ProgressionStateComponent&) override {}
    void SetHeaderMode(BattleHeaderMode) override {}
    void HideWavePanels() override {}

    void UnlockMinions(const std::string&, int64_t, int32_t) override {}
    void AddMinions(int64_t minionId, int32_t extra) override { Record("AddMinions {} {}", minionId, extra); }
    void EvolveMinions(const std::string&, int64_t) override {}
    void AdvanceMinionTimer(int64_t minionId, float duration) override {
        Record("AdvanceMinionTimer {} {}", minionId, duration);
    }
    void SetMinionWidgetsPaused(bool) override {}
    void UnlockHex(const std::string&, int64_t) override {}
    void RestartHexTimer(int64_t hexId, float maxDuration) override {
        Record("RestartHexTimer {} {}", hexId, maxDuration);
    }
    void AdvanceHexTimer(int64_t hexId, float duration) override { Record("AdvanceHexTimer {} {}", hexId, duration); }
    void EvolveHex(const std::string&, int64_t) override {}

    Task<> TriggerLevelUp(ProgressionStateComponent, std::vector<ClassicAbilityOffer> offers, Ref<IAbilitySelector>,
                          int32_t levelUps) override {
        Record("ClassicLevelUp {} {}", offers.size(), levelUps);
        LastClassicOffers = std::move(offers);
        return CompletedTask();
    }
    Task<> TriggerLevelUp(ProgressionStateComponent, std::vector<AbilityOffer> offers, Ref<IAbilitySelector>,
                          int32_t levelUps, bool reroll) override {
        Record("LevelUp {} {} {}", offers.size(), levelUps, reroll);
        LastOffers = std::move(offers);
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<ClassicAbilityOffer> offers,
                               Ref<IAbilitySelector>) override {
        Record("ClassicChestLevelUp {}", offers.size());
        LastClassicOffers = std::move(offers);
        return CompletedTask();
    }
    Task<> TriggerChestLevelUp(ProgressionStateComponent, std::vector<AbilityOffer> offers,
                               Ref<IAbilitySelector>) override {
        Record("ChestLevelUp {}", offers.size());
        LastOffers = std::move(offers);
        return CompletedTask();
    }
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
    void TriggerWavePause(const WavePauseSummary&) override {}
    void PlayerHealed(float, float) override {}
    void PlayerDeath(const ProgressionStateComponent&) override {}
    void GameOver(const Ref<GameOverEvent>&) override {}
    void FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>&) override {}

    void Invulnerability(bool) override {}
    void LastEnemiesPositions(const std::vector<Vector3>&) override {}
    void FireDamagePopup(int32_t damage, AVisualComponent&, int32_t side) override {
        Record("FireDamagePopup {} {}", damage, side);
    }
    void MinionKnockedOut(int64_t minionId, float maxDuration) override {
        Record("MinionKnockedOut {} {}", minionId, maxDuration);
    }
    void MinionResurrected(int64_t minionId) override { Record("MinionResurrected {}", minionId); }
    void DisableHexTimer(int64_t hexId) override { Record("DisableHexTimer {}", hexId); }
    void EntityChangedVisibility(int32_t entityId, bool isVisible, bool isAlive, Vector3,
                                 CameraVisibilityComponent::EntityType type) override {
        Record("EntityChangedVisibility {} {} {} {}", entityId, isVisible, isAlive, static_cast<int>(type));
    }

protected:
    Ref<Object> FindModule(const std::type_info&) const override { return nullptr; }

private:
    template <class... Args>
    void Record(fmt::format_string<Args...> text, Args&&... args) {
        Calls.push_back(fmt::format(text, std::forward<Args>(args)...));
    }
};

}  // namespace Tarnwick::BattleTests
