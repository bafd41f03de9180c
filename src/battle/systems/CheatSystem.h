// A tester's shortcuts in a running battle: kill every enemy, collect every drop, move the clocks on, win at once, and
// open the skills window. A battle runs it as a system when the developer's setting developer.cheats is on, and its
// static hooks reach the one made last for as long as its battle lives; outside a battle they do nothing.
#pragma once

#include "battle/model/AbilitySelection.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "platform/scene/Behaviour.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "ui/utilities/AsyncBlock.h"

namespace Tarnwick {

class IStageApi;
struct CheatSkillsWindowParameters;

class CheatSystem final : public AEntitySystem {
public:
    CheatSystem(IRunContext& context, TargetingMatrix& targetingMatrix, IPlayerLookup& playerlookup,
                IBattleConfiguration& battleConfiguration, IAbilitySelector& abilitySelector,
                IAbilityPoolsProvider& abilityPoolsProvider, IPreBattleBoostSelector& preBattleBoostSelector);

    static void CheatKillThemAll();
    static void CheatFinishWaves();
    static void IncreaseWaveTime();
    /// None outside a battle.
    static Ref<CheatSkillsWindowParameters> GetCheatSkillWindowParameters();

    /// With Control held, K kills, C collects, T moves the clock on, S asks for the skills window, and W wins; so do
    /// five fingers. One of them a frame, in that order, in the frame's first pass. The plain letters move the hero or
    /// are typed.
    void Run() override;

    /// Raised when a tester asks for the skills window; the battle's screen opens it.
    static Event<>& SkillsWindowRequested();

    /// Every enemy takes damage as large as its health, and dies the ordinary way.
    void KillThemAll();
    /// Health drops vanish; the others fly to the hero.
    void CollectLoot();
    /// Puts the director past the last wave.
    void FinishGameTime();
    /// Ten seconds on.
    void IncreaseGameTime();
    /// A second request while one runs is ignored.
    void RunCheatWin();
    /// Asks for the rewards of every regular wave still ahead, and fills the hero's gold to the stage's cap.
    Task<> MaxOutRewards();

private:
    Task<> CheatWin();
    GameDirectorStateComponent& DirectorState() const;

    static Weak<CheatSystem> instance;

    ComponentList<CollectingDropComponent>& collectingDropList;
    ComponentList<LyingDropComponent>& lyingDropList;
    ComponentList<GameDirectorStateComponent>& directorStateList;
    TargetingMatrix& targetingMatrix;
    IPlayerLookup& playerlookup;
    IBattleConfiguration& battleConfiguration;
    IAbilitySelector& abilitySelector;
    IAbilityPoolsProvider& abilityPoolsProvider;
    IPreBattleBoostSelector& preBattleBoostSelector;
    Ref<IStageApi> stageApi;
    AsyncBlock asyncBlock;
    /// The frame whose keys were read last.
    int lastFrame = -1;
};

/// Two buttons over the battle for the cheats that a phone has no keys for.
class CheatSystemOverlay final : public Behaviour {
public:
    static constexpr Vector2 ButtonSize{300, 150};

    /// Makes the overlay when there is none; in both cases it drives this system from now on.
    static void Create(const Ref<CheatSystem>& cheatSystem);
    static void Destroy();
    static const Ref<CheatSystemOverlay>& Instance();

    void Init(const Ref<CheatSystem>& cheatSystem) { CheatSystem = cheatSystem; }

    Weak<Tarnwick::CheatSystem> CheatSystem;

private:
    void OnCreated() override;
    void AddButton(const char* text, int row, void (CheatSystemOverlay::*pressed)());
    void KillAllPressed();
    void TimePressed();
};

}  // namespace Tarnwick
