/*
 * Gives testers shortcuts into a running battle: kill the enemies, collect the loot, move the
 * clock, open the skills window or win outright. They arrive by keys or touches read in Run, by
 * static hooks, or by the buttons of an on-screen overlay, and all end in the same few methods.
 * Hooks and overlay hold the system weakly and lock it at each call, so they do nothing once the
 * battle is gone. The win chains the others: rewards first, then the clock, then the kill.
 */
#include "battle/systems/CheatSystem.h"

#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/windows/CheatSkillsWindowParameters.h"
#include "battle/windows/Utils.h"
#include "battle/world/Targeting.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/stage/client/StageApi.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/scene/Clock.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/Sprite.h"

namespace Tarnwick {

namespace {

/// The fingers on the screen that ask for a win.
constexpr int WinTouches = 5;
/// Seconds that the clock cheats add.
constexpr float ClockStep = 10;
// Added to both clocks as seconds and also used, as a whole number, for the wave index.
constexpr float PastTheEnd = 999;

// One overlay serves the whole program and can pass from battle to battle; Create points it at the
// current system.
Ref<CheatSystemOverlay> overlay;

}  // namespace

// Set by each new system, so the static hooks reach the latest battle.
Weak<CheatSystem> CheatSystem::instance;

CheatSystem::CheatSystem(IRunContext& context, TargetingMatrix& targetingMatrix, IPlayerLookup& playerlookup,
                         IBattleConfiguration& battleConfiguration, IAbilitySelector& abilitySelector,
                         IAbilityPoolsProvider& abilityPoolsProvider, IPreBattleBoostSelector& preBattleBoostSelector)
    : AEntitySystem(context),
      collectingDropList(Manager().GetListFor<CollectingDropComponent>()),
      lyingDropList(Manager().GetListFor<LyingDropComponent>()),
      directorStateList(Manager().GetListFor<GameDirectorStateComponent>()),
      targetingMatrix(targetingMatrix),
      playerlookup(playerlookup),
      battleConfiguration(battleConfiguration),
      abilitySelector(abilitySelector),
      abilityPoolsProvider(abilityPoolsProvider),
      preBattleBoostSelector(preBattleBoostSelector),
      stageApi(CommonLocator::Get<IStageApi>()) {
    // A hook that outlived this battle would reach freed services, so it holds the system only as long as it lives.
    instance = this;
}

void CheatSystem::CheatKillThemAll() {
    if (const auto cheats = instance.Lock()) cheats->KillThemAll();
}

void CheatSystem::CheatFinishWaves() {
    if (const auto cheats = instance.Lock()) cheats->FinishGameTime();
}

void CheatSystem::IncreaseWaveTime() {
    if (const auto cheats = instance.Lock()) cheats->IncreaseGameTime();
}

// Null when no battle runs. The parameters carry plain pointers to the battle's services, so they
// must not be used after it ends.
Ref<CheatSkillsWindowParameters> CheatSystem::GetCheatSkillWindowParameters() {
    const auto cheats = instance.Lock();
    if (!cheats) return nullptr;
    const ProgressionStateComponent& progression = cheats->playerlookup.Progression();
    return Make<CheatSkillsWindowParameters>(cheats->battleConfiguration.AbilityTrees, &cheats->abilitySelector,
                                             &cheats->preBattleBoostSelector, progression.abilities,
                                             progression.evolvedAbilities, &cheats->abilityPoolsProvider);
}

// The event belongs to no battle, so a listener can subscribe before one starts and stay through
// several.
Event<>& CheatSystem::SkillsWindowRequested() {
    static Event<> requested;
    return requested;
}

void CheatSystem::Run() {
    // A frame is cut into a pass at every fixed step due within it, and each pass would see the frame's keys again:
    // one press would open two windows or move the clock twice.
    const int frame = FrameTime::FrameCount();
    if (frame == lastFrame) return;
    lastFrame = frame;
    const bool control = Input::IsKeyHeld(InputKey::Control);
    // Keys count only with Control held. The chain below runs at most one cheat a frame, the first
    // that matches.
    const auto pressed = [control](InputKey key) { return control && Input::WasKeyPressed(key); };
    if (pressed(InputKey::K)) {
        KillThemAll();
    } else if (pressed(InputKey::C)) {
        CollectLoot();
    } else if (pressed(InputKey::T)) {
        IncreaseGameTime();
    } else if (pressed(InputKey::S)) {
        // Only asks for the window; opening it is left to whoever listens.
        SkillsWindowRequested().Raise();
    } else if (pressed(InputKey::W) || Input::TouchCount() == WinTouches) {
        RunCheatWin();
    }
}

// Enemies are not removed here. Each gets suffered damage equal to its full health, on top of any
// already waiting: 80 health with 30 waiting makes 110. An enemy without a health component gets
// 0.
void CheatSystem::KillThemAll() {
    auto& enemies = Manager().GetListFor<EnemyBehaviourComponent>();
    auto& healths = Manager().GetListFor<HealthComponent>();
    auto& damages = Manager().GetListFor<DamageSufferedComponent>();
    for (const int32_t entityId : enemies.EntityIds()) {
        const Entity enemy = GetEntity(entityId);
        if (!enemy.Exists()) continue;
        const HealthComponent* health = healths.Find(entityId);
        const int32_t damage = health ? health->health : 0;
        if (DamageSufferedComponent* suffered = damages.Find(entityId)) {
            suffered->damageSuffered += damage;
        } else {
            // Added to another list than the one being walked, with no entity named as the source.
            enemy.Add(DamageSufferedComponent{damage, Entity::None, false});
        }
    }
}

void CheatSystem::CollectLoot() {
    Queries::ForEach<LyingDropComponent, PlacementComponent>(
        Manager(), [this](int32_t entityId, LyingDropComponent& drop, PlacementComponent& placement) {
            const Entity entity = GetEntity(entityId);
            // Health drops are deleted rather than collected, so this cheat does not heal.
            if (drop.dropType == DropType::HealthDrop) {
                entity.MarkForDeletion();
                return;
            }
            // The collecting component is built from the drop and its place before the lying one
            // goes. That removal is a late one because the query is still walking the lying drops.
            collectingDropList.Add(entity, CollectingDropComponent::From(drop, placement.position));
            entity.LateRemove<LyingDropComponent>();
        });
    targetingMatrix.IsChangeInCollectables = true;
}

// Moves both clocks and the wave index far ahead and drops the after-battle part. It does not
// touch the aggregated wave index, from which the rewards are counted.
void CheatSystem::FinishGameTime() {
    GameDirectorStateComponent& state = DirectorState();
    state.runTime += PastTheEnd;
    state.waveTime += PastTheEnd;
    state.currentStageWaveIndex = static_cast<int32_t>(PastTheEnd);
    state.hasAfterBattle = false;
}

void CheatSystem::IncreaseGameTime() {
    GameDirectorStateComponent& state = DirectorState();
    state.runTime += ClockStep;
    state.waveTime += ClockStep;
}

void CheatSystem::RunCheatWin() {
    // Five fingers held down ask for a win on every frame, so the task is handed to the guard as
    // something to start, not started here.
    asyncBlock.Guard([this] { return CheatWin(); });
}

// The clock moves and the enemies fall only after every reward request has been answered.
Task<> CheatSystem::CheatWin() {
    co_await MaxOutRewards();
    FinishGameTime();
    KillThemAll();
}

Task<> CheatSystem::MaxOutRewards() {
    const auto waveTypes = Utils::GetEnemyWaveTypes(battleConfiguration.Enemies->StageWaves);
    const auto regularWaves = static_cast<int32_t>(std::ranges::count(waveTypes, EnemyWaveType::Regular));
    // Asks for the waves not yet reached, one request at a time and in order. With 12 regular
    // waves and an index of 9 it asks for 9, 10 and 11; at 12 or above it asks for none.
    for (int32_t wave = DirectorState().aggregatedWaveIndex; wave < regularWaves; ++wave) {
        const auto request = Make<WaveRewardRequest>();
        request->StageId = battleConfiguration.StageDefinitionId;
        request->Wave = wave;
        co_await stageApi->GenerateWaveRewards(request);
    }

    // Fetched after the waits, so no reference to the progression is held across them.
    ProgressionStateComponent& progression = playerlookup.Progression();
    // The gold is set, not added to: a cap of 50 over 12 regular waves gives 600, plus the gold
    // rush cap if the stage ends with one. The remaining and pending amounts are cleared to match.
    progression.gold = battleConfiguration.GoldCapPerStage * static_cast<float>(regularWaves);
    if (battleConfiguration.GoldRushOnEnd) progression.gold += battleConfiguration.GoldRushGoldCap;
    progression.remainingGold = 0;
    progression.goldToAdd = 0;
}

// Needs a director state in the list. Callers fetch it anew each time instead of keeping the
// reference.
GameDirectorStateComponent& CheatSystem::DirectorState() const {
    return *directorStateList.Values().front();
}

// Calling it again builds nothing new and only hands the overlay another system.
void CheatSystemOverlay::Create(const Ref<Tarnwick::CheatSystem>& cheatSystem) {
    if (!overlay) {
        const Ref<Canvas> canvas = Canvas::Create("CheatSystemOverlay", 1000);
        overlay = canvas->GetSceneObject()->AddComponent<CheatSystemOverlay>();
    }
    overlay->Init(cheatSystem);
}

void CheatSystemOverlay::Destroy() {
    if (!overlay) return;
    // The static is emptied before the object is destroyed, so nobody can get the dying overlay
    // from Instance and the next Create builds a fresh one.
    Quorvel::Destroy(std::exchange(overlay, nullptr)->GetSceneObject());
}

const Ref<CheatSystemOverlay>& CheatSystemOverlay::Instance() {
    return overlay;
}

void CheatSystemOverlay::OnCreated() {
    AddButton("KILL ALL", 0, &CheatSystemOverlay::KillAllPressed);
    AddButton("-TIME", 1, &CheatSystemOverlay::TimePressed);
}

// Buttons hang from the top left corner and stack downwards by row: with a height of 40, row 1
// sits at y -40. The text also names the button's object.
void CheatSystemOverlay::AddButton(const char* text, int row, void (CheatSystemOverlay::*pressed)()) {
    const Ref<RectTransform> frame = RectTransform::Create(text, GetTransform());
    frame->SetAnchors({0, 1}, {0, 1});
    frame->SetPivot({0, 1});
    frame->SetSize(ButtonSize);
    frame->SetAnchoredPosition({0, -ButtonSize.y * static_cast<float>(row)});
    frame->GetSceneObject()->AddComponent<Image>()->SetSprite(Assets::Load<Sprite>("Panel"));
    const Ref<Button> button = frame->GetSceneObject()->AddComponent<Button>();
    button->Clicked.Add(this, pressed);

    const Ref<RectTransform> caption = RectTransform::Create("Label", frame);
    // Anchored to all four corners with no size of its own, the caption fills the button.
    caption->SetAnchors({0, 0}, {1, 1});
    caption->SetSizeDelta({});
    caption->GetSceneObject()->AddComponent<Label>()->SetText(text);
}

void CheatSystemOverlay::KillAllPressed() {
    Log::Debug("Button 1 clicked!");
    if (const auto cheats = CheatSystem.Lock()) cheats->KillThemAll();
}

void CheatSystemOverlay::TimePressed() {
    Log::Debug("Button 2 clicked!");
    if (const auto cheats = CheatSystem.Lock()) cheats->IncreaseGameTime();
}

}  // namespace Tarnwick
