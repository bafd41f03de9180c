// The simulation's only door to the interface. The battle screen implements it and registers it with the world.
#pragma once

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/model/AbilitySelection.h"
#include "battle/model/components/MovementComponents.h"
#include "ecs/IECSService.h"
#include "runtime/OrderedMap.h"
#include "runtime/Task.h"

namespace Tarnwick {

struct GameOverEvent;
struct ProgressionStateComponent;
enum class EnemyWaveType;

/// What is shown between two waves, and saved so that the battle can be resumed there.
struct WavePauseSummary {
    int32_t WaveIndex = 0;
    int32_t PlayerHealth = 0;
    int32_t PlayerMaxHealth = 0;
    int64_t PlayerLevel = 0;
    OrderedMap<int64_t, int32_t> UnlockedAbilities;
    OrderedMap<int64_t, int32_t> EnemyKills;
    OrderedMap<int64_t, int32_t> CurrencyCollected;
    OrderedMap<int64_t, std::vector<int32_t>> AdvancedUnlockedAbilities;
    int64_t PreBattleBoostAbility = 0;
};

enum class BattleHeaderMode { Battle, SkillWindow, PauseWindow };

class IUIBattle : public virtual IECSService {
public:
    virtual void InitHUD(const IBattleConfiguration& configuration) = 0;

    /// The canvas over the battlefield, and its layers for everybody's widgets and for the hero's.
    virtual Ref<Transform> FieldCanvasParent() const = 0;
    virtual Ref<Transform> FieldCanvasBaseLayer() const = 0;
    virtual Ref<Transform> FieldCanvasPlayerLayer() const = 0;

    /// The HUD module of exactly that class. A HUD that shows nothing has none, so test the result.
    template <class T>
    Ref<T> GetModule() const {
        return Cast<T>(FindModule(typeid(T)));
    }

    // The header.
    virtual void UpdateCurrentXp(int32_t value) = 0;
    virtual void UpdateKillCount(int32_t value) = 0;
    virtual void UpdateGold(int32_t value) = 0;
    virtual void UpdateTimeInBattle(float secondsLeft) = 0;
    /// The clock of a time-limited objective wave, in the objectives module: the seconds that its task or its
    /// guardians have left, shown rounded up, so that it reads "00:00" only once they have run out.
    virtual void UpdateObjectiveTime(float secondsLeft) = 0;
    virtual void SetLevelAndXp(const ProgressionStateComponent& progression) = 0;
    virtual void SetHeaderMode(BattleHeaderMode mode) = 0;
    virtual void HideWavePanels() = 0;

    // The counters of minions and hexes. Hex 0 is the hero's weapon; an id without a counter is ignored.
    virtual void UnlockMinions(const std::string& spriteAssetKey, int64_t minionId, int32_t count) = 0;
    virtual void AddMinions(int64_t minionId, int32_t extra) = 0;
    virtual void MinionKnockedOut(int64_t minionId, float maxDuration) = 0;
    virtual void MinionResurrected(int64_t minionId) = 0;
    virtual void EvolveMinions(const std::string& spriteAssetKey, int64_t minionId) = 0;
    virtual void AdvanceMinionTimer(int64_t minionId, float duration) = 0;
    virtual void SetMinionWidgetsPaused(bool paused) = 0;
    virtual void UnlockHex(const std::string& spriteAssetKey, int64_t hexId) = 0;
    virtual void DisableHexTimer(int64_t hexId) = 0;
    virtual void RestartHexTimer(int64_t hexId, float maxDuration) = 0;
    virtual void AdvanceHexTimer(int64_t hexId, float duration) = 0;
    virtual void EvolveHex(const std::string& spriteAssetKey, int64_t hexId) = 0;

    // Choices. The window reports what was picked to the selector. A level-up's progression is read during the call
    // only, a chest's is a copy.
    virtual Task<> TriggerLevelUp(const ProgressionStateComponent& progression, std::vector<ClassicAbilityOffer> offers,
                                  Ref<IAbilitySelector> selector, int32_t levelUps) = 0;
    virtual Task<> TriggerLevelUp(const ProgressionStateComponent& progression, std::vector<AbilityOffer> offers,
                                  Ref<IAbilitySelector> selector, int32_t levelUps, bool reroll) = 0;
    virtual Task<> TriggerChestLevelUp(ProgressionStateComponent progression, std::vector<ClassicAbilityOffer> offers,
                                       Ref<IAbilitySelector> selector) = 0;
    virtual Task<> TriggerChestLevelUp(ProgressionStateComponent progression, std::vector<AbilityOffer> offers,
                                       Ref<IAbilitySelector> selector) = 0;
    virtual Task<> TriggerPreBattleBoost(Ref<PreBattleBoostDefinition> boost, Ref<IPreBattleBoostSelector> selector,
                                         std::function<void()> onContinue) = 0;
    /// From a tree's name to its recipe icon.
    virtual void UpdateCookBook(const OrderedMap<std::string, std::string>& cookBook) = 0;
    virtual void UpdateOwnedAbilities(const ProgressionStateComponent& progression) = 0;

    // The course of the battle.
    virtual void PlayerSpawned() = 0;
    virtual void IntroStarted() = 0;
    virtual void EnableJoystick(bool enabled) = 0;
    virtual void TriggerWaveStart(int32_t aggregatedWaveIndex, int32_t numberOfWaves, EnemyWaveType waveType,
                                  float playerHealth, const std::string& messageOverride) = 0;
    virtual void WaveTimeMilestone(int32_t secondsPassed, float playerHealth) = 0;
    virtual void SpawnAnnouncement(const Ref<IAnnouncement>& announcement) = 0;
    virtual void TriggerBossWarning() = 0;
    virtual void StartBossFight() = 0;
    virtual void EndBossFight(const std::string& bossName) = 0;
    virtual void StartObjectiveWave() = 0;
    virtual void EndObjectiveWave() = 0;
    virtual void StartPauseKillCountdown(int32_t remaining) = 0;
    virtual void UpdatePauseKillCount(int32_t remaining) = 0;
    virtual void FinishKillCount() = 0;
    virtual void TriggerWavePause(WavePauseSummary summary) = 0;
    virtual void PlayerHealed(float health, float maxHealth) = 0;
    virtual void PlayerDeath(const ProgressionStateComponent& progression) = 0;
    virtual void GameOver(const Ref<GameOverEvent>& outcome) = 0;
    virtual void FinalizeAndSwitchToMinigame(const Ref<GameOverEvent>& outcome) = 0;

    // The field.
    virtual void Invulnerability(bool show) = 0;
    virtual void LastEnemiesPositions(const std::vector<Vector3>& positions) = 0;
    virtual void EntityChangedVisibility(int32_t entityId, bool isVisible, bool isAlive, Vector3 worldPosition,
                                         CameraVisibilityComponent::EntityType type) = 0;
    /// `side` picks the colour: 1 and 2 are the sides, 3 is a critical hit.
    virtual void FireDamagePopup(int32_t damage, AVisualComponent& visual, int32_t side) = 0;

protected:
    virtual Ref<Object> FindModule(const std::type_info& type) const = 0;
};

}  // namespace Tarnwick
