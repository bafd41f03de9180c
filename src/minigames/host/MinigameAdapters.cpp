/*
 * Two adapters share one interface but report in different ways. The stage one starts a battle by
 * firing a transition event and lets the battle's game-over handler call the launch record's
 * OnCompleted directly, so it has nothing to load or close. The practice one loads a scene, finds
 * the manager in it and passes itself in as the receiver of the result, which leaves through the
 * Finished callback. There Load must come before Start, which does nothing without a manager. The
 * registration at the end ties both to the classes of their settings.
 */
#include "minigames/host/MinigameAdapters.h"

#include <cmath>

#include "battle/model/GameOverEvent.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "platform/assets/Assets.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

StageMinigameAdapter::StageMinigameAdapter(Ref<StageMinigameSettings> settings, Ref<MinigameLaunchParams> launchParams,
                                           Ref<EventBuilder> eventBuilder)
    : eventBuilder(std::move(eventBuilder)), settings(std::move(settings)), launchParams(std::move(launchParams)) {}

// The division is done in integers before the cast, so the fraction is dropped: a limit of 1000
// with a cap of 300 gives 3. A limit below the cap gives 0, and the battle's score is then 0
// whatever gold was collected.
float StageMinigameAdapter::GoldMultiplier(int32_t scoreLimit, int32_t goldCapPerWave) {
    return goldCapPerWave == 0 ? 0.0f : static_cast<float>(scoreLimit / goldCapPerWave);
}

MinigameResult StageMinigameAdapter::ResultOf(const GameOverEvent& outcome, float goldMultiplier) {
    return MinigameResult{outcome.Victory ? MinigameOutcome::Victory : MinigameOutcome::Loss,
                          Numeric::ToInt(goldMultiplier * static_cast<float>(outcome.GoldCollected)),
                          outcome.TotalKills};
}

// Goes from the profile's unlocked chapter to its unlocked stage and on to that stage's enemy
// setup. A gap at any step gives the neutral pair instead of an error, so the battle can still
// start.
std::pair<float, float> StageMinigameAdapter::GetStatsMultipliers() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!profile || !content) return {1, 1};
    const auto settings = content->FirstOrDefault<GameSettingsDefinition>();
    const auto progression =
        settings ? content->Find<ChapterProgressionDefinition>(settings->BaseChapterProgressionDefinitionId) : nullptr;
    if (!progression || progression->Chapters.empty()) return {1, 1};
    // Turns a number that counts from 1 into an index inside the list. With 5 entries, 3 gives
    // index 2, 0 gives 0 and 7 gives 4. The list must not be empty, or the upper bound would fall
    // below the lower one; the checks before both uses see to that.
    const auto clampIndex = [](int32_t number, size_t count) {
        return static_cast<size_t>(std::clamp(number - 1, 0, static_cast<int32_t>(count) - 1));
    };
    const auto chapter = content->Find(
        progression->Chapters[clampIndex(profile->ChapterUnlocked(ProgressMode::Base), progression->Chapters.size())]);
    if (!chapter || chapter->StageDefinitions.empty()) return {1, 1};
    const auto stage = content->Find(chapter->StageDefinitions[clampIndex(profile->StageUnlocked(ProgressMode::Base),
                                                                          chapter->StageDefinitions.size())]);
    const auto enemies = stage ? content->Find(stage->EnemySetup) : nullptr;
    if (!enemies) return {1, 1};
    return {enemies->GlobalAttackScalingMultiplier, enemies->GlobalHealthScalingMultiplier};
}

Task<> StageMinigameAdapter::Start() {
    const Ref<StageMinigameAdapter> self(this);
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto parameters = Make<BattleLaunchParameters>();
    // Without content or settings the battle gets no chapter or stage. The cap below is then 0,
    // and so are the multiplier and the reported score.
    if (content && settings) {
        parameters->ChapterDefinition = content->Find(settings->Chapter);
        parameters->StageDefinition = content->Find(settings->Stage);
    }
    parameters->Mode = ProgressMode::Minigame;
    parameters->GlobalStatMultiplierOverride = GetStatsMultipliers();
    parameters->ActiveStage = Make<ActiveStage>();
    const int32_t cap = parameters->StageDefinition ? parameters->StageDefinition->GoldCapPerWave : 0;
    const float multiplier = GoldMultiplier(launchParams ? launchParams->ScoreLimit : 0, cap);
    const auto launch = launchParams;
    // The handler holds the launch record and the multiplier, not this adapter, so it does not
    // depend on the adapter living until the battle ends. The result skips the Finished callback
    // and carries no user data.
    parameters->GameOverHandler = [launch, multiplier](const Ref<GameOverEvent>& outcome) {
        if (!launch || !launch->OnCompleted || !outcome) return;
        launch->OnCompleted(ResultOf(*outcome, multiplier), launch, nullptr);
    };
    MinigameTransitionEvent transition;
    // The minigame screen listens for this event and opens the named screen with these parameters,
    // so they must be complete before the event is fired.
    transition.RegisterTransition("BattleState", Boxed(Ref<Object>(parameters)));
    if (eventBuilder) eventBuilder->FireEvent(transition);
    co_return;
}

// The practice game.

void DummyMinigameManager::ButtonOption::Describe(TypeBuilder<ButtonOption> type) {
    type.Fields(FIELD(button), FIELD(label));
}

void DummyMinigameManager::Describe(TypeBuilder<DummyMinigameManager> type) {
    type.Base<Behaviour>().Fields(FIELD(score), FIELD(remainingChoices), FIELD(choiceButtons), FIELD(continueButton));
}

// Resets the whole game, so the same manager can be started again. The score begins at 1, which
// gives a multiplication something to work on in the first turn. The buttons get their offers
// before two of them are enabled.
void DummyMinigameManager::StartMinigame(Ref<IDummyMinigameCallbacks> reportTo) {
    callbacks = std::move(reportTo);
    currentScore = 1;
    remainingCycles = TOTAL_CYCLES;
    continued = false;
    UpdateUI();
    for (auto& option : choiceButtons) Refresh(option);
    PickTwo();
    if (continueButton) continueButton->GetSceneObject()->SetActive(false);
    startTime = FrameTime::Now();
}

// Draws a new offer for one button, a multiplication about one time in three. The option must be
// an element of choiceButtons, because its index is worked out from its address.
void DummyMinigameManager::Refresh(ButtonOption& option) {
    const bool multiplication = GlobalRandom.Range(0, 3) == 0;
    float number = 0;
    if (multiplication) {
        // Squaring an evenly drawn root makes small factors more likely than large ones. The
        // factor runs from 1 to about 3 with one decimal: a root of 1.2 gives 1.44, shown as x1.4.
        const float root = GlobalRandom.Range(1.0f, 1.7320508f);
        number = static_cast<float>(Numeric::Round(static_cast<double>(root * root), 1));
    } else {
        // The same skew for additions, rounded up to a whole number from 1 to about 31: a root of
        // 2.5 gives 6.25 and so +7.
        const float root = GlobalRandom.Range(1.0f, 5.5677643f);
        number = std::ceil(root * root);
    }
    if (option.label) option.label->SetText(Format("{0} {1}", multiplication ? "x" : "+", number));
    if (!option.button) return;
    const size_t index = static_cast<size_t>(&option - choiceButtons.data());
    const Weak<DummyMinigameManager> self(this);
    // The trigger keeps the drawn number, so a press applies what the label shows. The weak
    // reference keeps the button from holding the manager alive.
    option.button->AddEventTrigger([self, index, number, multiplication] {
        if (const auto held = self.Lock()) held->OnOperationSelected(index, number, multiplication);
    });
}

void DummyMinigameManager::PickTwo() {
    const auto count = static_cast<int32_t>(choiceButtons.size());
    if (count == 0) return;
    const int32_t first = GlobalRandom.Range(0, count);
    // Draws from one value fewer and steps over the first pick, so the two differ without drawing
    // again. With 4 buttons and a first pick of 1, draws of 0, 1 and 2 become 0, 2 and 3. A single
    // button is picked twice and stays enabled.
    int32_t second = count > 1 ? GlobalRandom.Range(0, count - 1) : first;
    if (count > 1 && second >= first) ++second;
    for (int32_t i = 0; i < count; ++i) {
        const auto& button = choiceButtons[static_cast<size_t>(i)].button;
        if (button) button->SetInteractable(i == first || i == second);
    }
}

// Applies one choice and spends one turn; a press after the last turn or with an unknown index
// changes nothing. Fractions round up: a score of 5 with x1.3 becomes 6.5 and then 7.
void DummyMinigameManager::OnOperationSelected(size_t option, float number, bool multiplication) {
    if (option >= choiceButtons.size() || remainingCycles <= 0) return;
    const double next = multiplication ? static_cast<double>(currentScore) * number : currentScore + number;
    currentScore = Numeric::CeilToInt(next);
    --remainingCycles;
    if (const auto& button = choiceButtons[option].button)
        Tweens::PunchScale(Ref<SceneObject>(button->GetSceneObject()), Vector3::One * 1.05f, 0.1f, 10, 1);
    if (remainingCycles <= 0) {
        for (const auto& each : choiceButtons) {
            if (each.button) each.button->GetSceneObject()->SetActive(false);
        }
        if (continueButton) {
            continueButton->GetSceneObject()->SetActive(true);
            const Weak<DummyMinigameManager> self(this);
            continueButton->AddEventTrigger([self] {
                if (const auto held = self.Lock()) held->Continue();
            });
        }
    } else {
        // Just the used button gets a new offer. The others keep theirs, even while disabled,
        // until they are picked and pressed.
        Refresh(choiceButtons[option]);
        PickTwo();
    }
    UpdateUI();
}

// Reports a win with the final score and no kills, since this game cannot be lost.
void DummyMinigameManager::Continue() {
    // One report for each game: the button goes with its first tap.
    if (std::exchange(continued, true)) return;
    if (continueButton) continueButton->GetSceneObject()->SetActive(false);
    if (callbacks) callbacks->OnMinigameFinished(true, currentScore, 0);
}

void DummyMinigameManager::UpdateUI() {
    if (score) score->SetText(std::to_string(currentScore));
    if (remainingChoices) remainingChoices->SetText("Remaining choices: " + std::to_string(remainingCycles));
}

Task<> DummyMinigameAdapter::Load() {
    const Ref<DummyMinigameAdapter> self(this);
    if (!settings) throw InvalidOperationException("No practice settings");
    // The scene is stored before the manager is looked for, so when that search fails and Load
    // throws, Close can still unload it.
    sceneInstance = Assets::LoadScene(settings->SceneId, Assets::SceneLoad::Additive);
    if (!sceneInstance) throw InvalidOperationException("The scene " + settings->SceneId + " is not there");
    const auto tagged = SceneObject::FindWithTag(settings->ManagerTag);
    dummyMinigameManager = tagged ? tagged->GetComponent<DummyMinigameManager>() : nullptr;
    if (!dummyMinigameManager)
        throw InvalidOperationException("The scene has no manager tagged " + settings->ManagerTag);
    co_return;
}

Task<> DummyMinigameAdapter::Start() {
    if (dummyMinigameManager) dummyMinigameManager->StartMinigame(Ref<IDummyMinigameCallbacks>(this));
    return CompletedTask();
}

// After Start the manager and this adapter refer to each other, and clearing the manager drops one
// side of that. A second call finds no scene and does nothing more.
Task<> DummyMinigameAdapter::Close() {
    if (sceneInstance) sceneInstance->Unload();
    sceneInstance = nullptr;
    dummyMinigameManager = nullptr;
    return CompletedTask();
}

void DummyMinigameAdapter::OnMinigameFinished(bool victory, int32_t score, int32_t totalKills) {
    // The flag is not reset, so one adapter serves one run. The creator below makes a new adapter
    // for each launch.
    if (std::exchange(reported, true)) return;
    if (finished)
        finished(MinigameResult{victory ? MinigameOutcome::Victory : MinigameOutcome::Loss, score, totalKills},
                 nullptr);
}

void RegisterMinigameAdapters() {
    RegisterTypes<DummyMinigameManager>();
    MinigameAdapters::Register<DummyMinigameSettings>(
        [](const Ref<MinigameLaunchParams>& launch, const Ref<EventBuilder>&) -> Ref<IMinigameAdapter> {
            // The launch record and its settings are present here, and the settings have exactly
            // this class, because MinigameAdapters::Create checks both before it calls a creator.
            return Make<DummyMinigameAdapter>(As<DummyMinigameSettings>(launch->Settings));
        });
    MinigameAdapters::Register<StageMinigameSettings>(
        [](const Ref<MinigameLaunchParams>& launch, const Ref<EventBuilder>& events) -> Ref<IMinigameAdapter> {
            return Make<StageMinigameAdapter>(As<StageMinigameSettings>(launch->Settings), launch, events);
        });
}

}  // namespace Tarnwick
