/*
 * Connects a gates run with the game that launches it. The adapter loads the scene, finds the
 * manager in it by tag and awaits its preparation; the manager rebuilds the listener, the systems
 * and the data, then turns the end events of the run into a callback to the adapter. The calls
 * belong in the order Load, Start, Close: Start answers a failed Load with an error result, and
 * Close takes the run down before the scene is unloaded. The manager's finished flag and the
 * adapter's reported flag hold a run to a single result.
 */
#include "minigames/gates/GatesHost.h"

#include "data/version_contents/IVersionContent.h"
#include "engine/coroutines/CoroutineManager.h"
#include "engine/localization/Localization.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/threading/Dispatcher.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/settings/shared/MinigameUserData.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "minigames/gates/GatesTriggers.h"
#include "minigames/host/MinigameState.h"
#include "platform/assets/Assets.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/toolkit/Label.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick::Gates {

using Quorvel::Engine::IEventHandler;
using Quorvel::Engine::IPoolManager;

namespace {

constexpr std::string_view Category = "Minigame";
constexpr std::string_view Kind = "gates";

// A delay of zero or less completes without suspending, which is how OnLoss behaves after a button
// press.
Task<> Wait(int32_t milliseconds) {
    if (milliseconds > 0) co_await ScaledDelayMs(milliseconds);
}

/// The runner's hero wears the skin chosen in the wardrobe: its body takes the figure that the battles give the
/// skin's hero. Without a wardrobe, or for a skin whose hero has no figure, it keeps the scene's own.
void WearChosenSkin(const Scene& scene) {
    const auto wardrobe = CommonLocator::TryGet<ISkinWardrobeApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!wardrobe || !content) return;
    const auto skin = content->Find<SkinDefinition>(wardrobe->GetEquippedSkin());
    const auto figure = skin ? Assets::Load<ModelRenderer>(std::string(skin->PrefabAsset)) : nullptr;
    if (!figure || !figure->Model) return;
    // The search goes through all roots and includes inactive objects, so a hero that is not shown
    // yet is dressed as well. Only the model is replaced; the renderer's other settings stay.
    for (const auto& root : scene.GetRootObjects()) {
        const auto body = root->FindInChildren<MainActorBody>(Inactive::Include);
        const auto renderer = body ? body->GetSceneObject()->GetComponent<ModelRenderer>() : nullptr;
        if (renderer) renderer->Model = figure->Model;
    }
}

}  // namespace

void GatesMinigameManager::Describe(TypeBuilder<GatesMinigameManager> type) {
    type.Base<BaseBehaviour>().Fields(FIELD(poolCollections), FIELD(content), FIELD(buttonWin), FIELD(buttonLose),
                                      FIELD(stageName));
}

// Picks at random among the stages that have a text and are not excluded. With stage1 to stage3
// available and stage1 and stage2 excluded, stage3 is certain.
std::string GatesMinigameManager::ChooseStage(const std::optional<std::vector<std::string>>& excludedStages) {
    // Only the stages that the game ships take part.
    std::vector<std::string> candidates;
    // Gaps in the numbering are allowed, since an id without a text is just left out.
    for (int32_t number = 1; number <= 30; ++number) {
        std::string id = Format("stage{0}", number);
        if (LoadStageText(id)) candidates.push_back(std::move(id));
    }
    if (candidates.empty()) return "stage1";
    std::vector<std::string> fresh = candidates;
    if (excludedStages && !excludedStages->empty()) {
        std::erase_if(fresh, [&](const std::string& id) {
            return std::ranges::find(*excludedStages, id) != excludedStages->end();
        });
    }
    // When every candidate has been excluded the full list is used again, so a player who has seen
    // all stages still gets one. It also keeps the list below from being empty.
    if (fresh.empty()) fresh = candidates;
    return fresh[static_cast<size_t>(GlobalRandom.Range(0, static_cast<int32_t>(fresh.size())))];
}

// Builds the run's state from scratch and returns the id of the stage it settled on. An exception
// on the way is logged and becomes nullopt, which the adapter treats as a failed load.
Task<std::optional<std::string>> GatesMinigameManager::LoadAsync(
    std::string requestedStage, int32_t inputScore, bool showEndScreen, std::string langKey,
    std::optional<std::vector<std::string>> excludedStages) {
    const Ref<GatesMinigameManager> self(this);
    try {
        if (const auto texts = InstanceProvider::TryGet<ILocalizationManager>()) texts->SetLanguage(langKey);
        const auto handler = InstanceProvider::Get<IEventHandler>();
        // The old listener is removed before a new one is registered, so handlers of an earlier
        // run do not receive this run's events.
        handler->Unregister<GatesGameEvent>();
        handler->Register<GatesGameEvent>(Ref<IEventListener>(Make<GatesGameEventListener>()));

        const auto provider = InstanceProvider::Get<ISystemProvider>();
        provider->UnregisterAll();
        const auto data = Make<DataSystem>();
        const auto player = Make<PlayerDataModel>();
        player->SetInputScore(inputScore);
        data->Register(Ref<Object>(player));

        const auto debug = CommonLocator::TryGet<GatesDebugOptions>();
        // A stage set in the debug options wins over the requested one. An empty id or "Random"
        // falls through to the request, and an empty request to ChooseStage.
        if (debug && debug->StageId && !debug->StageId->empty() && *debug->StageId != "Random") {
            stageID = *debug->StageId;
        } else {
            stageID = requestedStage.empty() ? ChooseStage(excludedStages) : requestedStage;
        }
        if (stageName) {
            stageName->SetText(stageID);
            // The label carries the id in any case but is shown only when the debug options ask
            // for it.
            stageName->GetSceneObject()->SetActive(debug && debug->ShowStageKey);
        }
        const auto stage = LoadStage(stageID);
        viewModel = Make<GatesViewModel>();
        viewModel->ShowGameEndScreens = showEndScreen;
        data->Register(Ref<Object>(stage));
        data->Register(Ref<Object>(viewModel));
        // The player, stage and view models are all in the data system by the time it is handed on
        // here.
        RegisterPlainSystems(*provider, data);

        AnalyticsLog::Event(0, "MinigameStarted", Category, {.V1 = inputScore, .S1 = stageID, .S3 = std::string(Kind)});
        InstanceProvider::Get<IPoolManager>()->Load(poolCollections);
        const auto listener = As<IGatesGameEventListener>(handler->Get<GatesGameEvent>());
        if (!listener) throw InvalidCastException("The listener of gates events is of another kind");
        RegisterEvents(listener);
        co_return stageID;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"LoadAsync", "GatesMinigameManager"});
    }
    co_return std::nullopt;
}

// The handlers hold a strong reference to the manager, which lasts until CloseAsync clears the
// listener. Running out of time shares the win handler with MATCH_END, so it pays out with
// whatever multiplier the player's data holds at that moment.
void GatesMinigameManager::RegisterEvents(const Ref<IGatesGameEventListener>& listener) {
    if (!listener) return;
    const Ref<GatesMinigameManager> self(this);
    const auto win = GatesEventHandler([self](Ref<GatesGameEvent> event) { return self->OnGameWinAsync(event); });
    listener->Register(GatesGameEventKey::MATCH_END, win);
    listener->Register(GatesGameEventKey::MATCH_END_TIME_IS_UP, win);
    listener->Register(GatesGameEventKey::MATCH_END_OUT_OF_MINIONS,
                       GatesEventHandler([self](Ref<GatesGameEvent> event) { return self->OnGameLoseAsync(event); }));
}

Task<> GatesMinigameManager::StartAsync(Ref<IGatesMinigameCallbacks> reportTo) {
    const Ref<GatesMinigameManager> self(this);
    try {
        // Stored before CREATE_PATH is raised, so the callbacks are in place for whatever the run
        // reports.
        callbacks = std::move(reportTo);
        if (content) content->SetActive(true);
        GatesGameEvent::Raise(GatesGameEventKey::CREATE_PATH, false);
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"StartAsync", "GatesMinigameManager"});
    }
    co_return;
}

// Takes the run down from the outside in: first the events that could start something new, then
// the routines and tweens already under way, and last the systems and pools that these use. The
// services are looked up with TryGet, so closing also works after a Load that stopped early.
Task<> GatesMinigameManager::CloseAsync() {
    const Ref<GatesMinigameManager> self(this);
    try {
        // Nothing of the run may act on the scene once it is unloaded.
        if (const auto handler = InstanceProvider::TryGet<IEventHandler>()) {
            if (const auto listener = As<GatesGameEventListener>(handler->Get<GatesGameEvent>())) {
                listener->Clear();
                listener->StopEventConsumeCoroutine();
            }
        }
        StopRunRoutines();
        Tweens::KillNamed(RunTweenName);
        if (content) Tweens::Kill(Ref<Object>(content));
        if (const auto provider = InstanceProvider::TryGet<ISystemProvider>()) provider->UnregisterAll();
        if (const auto pools = InstanceProvider::TryGet<IPoolManager>()) pools->Clear();
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"CloseAsync", "GatesMinigameManager"});
    }
    co_return;
}

// With end screens the result waits for the player to press the button; without them, or without a
// button, it is sent straight away. Both ways use a delay of 1000 ms.
Task<> GatesMinigameManager::OnGameWinAsync(Ref<GatesGameEvent>) {
    const Ref<GatesMinigameManager> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        if (viewModel && viewModel->ShowGameEndScreens && buttonWin) {
            buttonWin->AddEventTrigger([self] { self->OnWin(1000).Forget(); });
        } else {
            OnWin(1000).Forget();
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnGameWinAsync", "GatesMinigameManager"});
    }
}

Task<> GatesMinigameManager::OnGameLoseAsync(Ref<GatesGameEvent>) {
    const Ref<GatesMinigameManager> self(this);
    try {
        co_await InstanceProvider::Get<IDispatcher>()->YieldToMain();
        if (viewModel && viewModel->ShowGameEndScreens && buttonLose) {
            // After a press the loss is reported at once, while without a screen it waits 2000 ms.
            buttonLose->AddEventTrigger([self] { self->OnLoss(0).Forget(); });
        } else {
            OnLoss(2000).Forget();
        }
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"OnGameLoseAsync", "GatesMinigameManager"});
    }
}

// Works out the payout before the delay, so later changes to the player's data do not affect it. A
// multiplier of 1.5 on an input score of 200 gives 300, and without player data the result is 0.
Task<> GatesMinigameManager::OnWin(int32_t millisecondsDelay) {
    const Ref<GatesMinigameManager> self(this);
    const auto player = CurrentPlayerData();
    const float coefficient = player ? player->OutputCoeficient() : 0;
    const int32_t value = Numeric::ToInt(coefficient * static_cast<float>(player ? player->InputScore() : 0));
    // OnWin and OnLoss share this flag, so whichever comes first decides the run. Repeated
    // presses, or a second end event, stop here before anything is logged or reported.
    if (std::exchange(finished, true)) co_return;
    co_await Wait(millisecondsDelay);
    AnalyticsLog::Event(
        0, "MinigameFinished", Category,
        {.V1 = value, .V2 = Numeric::ToInt(coefficient * 100), .S1 = stageID, .S2 = "win", .S3 = std::string(Kind)});
    if (callbacks) callbacks->OnMinigameFinished(true, value);
}

// Reports a value of 0 whatever multiplier has been stored, and ends early if the run already has
// a result.
Task<> GatesMinigameManager::OnLoss(int32_t millisecondsDelay) {
    const Ref<GatesMinigameManager> self(this);
    if (std::exchange(finished, true)) co_return;
    co_await Wait(millisecondsDelay);
    AnalyticsLog::Event(0, "MinigameFinished", Category, {.S1 = stageID, .S2 = "loss", .S3 = std::string(Kind)});
    if (callbacks) callbacks->OnMinigameFinished(false, 0);
}

// The adapter.

GatesMinigameAdapter::GatesMinigameAdapter(Ref<GatesMinigameUserData> userData, Ref<GatesMinigameSettings> settings,
                                           int32_t inputScore, bool showGameEndScreen)
    : gatesMinigameSettings(std::move(settings)),
      gatesUserData(std::move(userData)),
      inputScore(inputScore),
      showGameEndScreen(showGameEndScreen) {}

// Maps the game's numeric language ids to the keys that LoadAsync passes to SetLanguage. Ids
// outside 2 to 14 fall back to English.
std::string GatesMinigameAdapter::GetLanguageById(int64_t languageId) {
    switch (languageId) {
        case 2: return "de";
        case 3: return "ar";
        case 4: return "fr";
        case 5: return "tr";
        case 6: return "zh";
        case 7: return "es";
        case 8: return "zh2";
        case 9: return "ru";
        case 10: return "pt";
        case 11: return "ko";
        case 12: return "ja";
        case 13: return "it";
        case 14: return "cs";
        default: return "en";
    }
}

// Prepares everything up to the start of the run. Errors are logged and not passed on; the caller
// learns of them when Start reports an error result.
Task<> GatesMinigameAdapter::Load() {
    const Ref<GatesMinigameAdapter> self(this);
    try {
        // Set first and cleared only on the last line of the try block, so an exception or an
        // early return on the way leaves the load marked as failed.
        failedToLoad = true;
        if (!gatesMinigameSettings) throw InvalidOperationException("No gates settings");
        sceneInstance = Assets::LoadScene(gatesMinigameSettings->SceneId, Assets::SceneLoad::Additive);
        if (!sceneInstance)
            throw InvalidOperationException("The scene " + gatesMinigameSettings->SceneId + " is not there");
        // The manager can only be looked up once the scene is loaded, since it is a component of
        // an object in that scene.
        const auto tagged = SceneObject::FindWithTag(gatesMinigameSettings->ManagerTag);
        gatesMinigameManager = tagged ? tagged->GetComponent<GatesMinigameManager>() : nullptr;
        if (!gatesMinigameManager)
            throw InvalidOperationException("The scene has no manager tagged " + gatesMinigameSettings->ManagerTag);
        WearChosenSkin(*sceneInstance);
        const auto texts = CommonLocator::TryGet<ITextsApi>();
        const std::string language = texts ? GetLanguageById(texts->CurrentLanguageId()) : "en";
        std::optional<std::vector<std::string>> used;
        // A copy goes to the manager as the list of stages to avoid; the original is changed only
        // after the load has succeeded.
        if (gatesUserData) used = gatesUserData->UsedStages;
        const auto stage = co_await gatesMinigameManager->LoadAsync(gatesMinigameSettings->StageID, inputScore,
                                                                    showGameEndScreen, language, used);
        // A run that cannot be prepared records no stage and starts nothing.
        if (!stage) co_return;
        if (!gatesUserData) gatesUserData = Make<GatesMinigameUserData>();
        auto& stages = gatesUserData->UsedStages;
        // A stage that is already listed came up again, for instance because all were used, and
        // the list then starts over with it. From stage1, stage2 and stage3, playing stage2 once
        // more leaves just stage2.
        if (std::ranges::find(stages, *stage) == stages.end()) {
            stages.push_back(*stage);
        } else {
            stages = {*stage};
        }
        failedToLoad = false;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Load", "GatesMinigameAdapter"});
    }
}

Task<> GatesMinigameAdapter::Start() {
    const Ref<GatesMinigameAdapter> self(this);
    try {
        if (failedToLoad || !gatesMinigameManager) {
            // The caller still gets an answer when nothing could be started, so it does not wait
            // for a run that will not come.
            Report(MinigameResult{MinigameOutcome::Error, 0, 0});
            co_return;
        }
        // The adapter passes itself as the callbacks, so it and the manager refer to each other
        // until Close lets go of the manager.
        co_await gatesMinigameManager->StartAsync(Ref<IGatesMinigameCallbacks>(this));
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Start", "GatesMinigameAdapter"});
        Report(MinigameResult{MinigameOutcome::Error, 0, 0});
    }
}

Task<> GatesMinigameAdapter::Close() {
    const Ref<GatesMinigameAdapter> self(this);
    try {
        // The manager stops its tweens and routines while their objects still exist; only then is
        // the scene unloaded. CloseAsync logs its own errors, so an error in its steps does not
        // keep the scene loaded.
        if (gatesMinigameManager) co_await gatesMinigameManager->CloseAsync();
        gatesMinigameManager = nullptr;
        if (sceneInstance) sceneInstance->Unload();
        sceneInstance = nullptr;
    } catch (const std::exception& error) {
        Log::Error(error, {}, {}, {}, LogSite{"Close", "GatesMinigameAdapter"});
    }
}

void GatesMinigameAdapter::OnMinigameFinished(bool victory, int32_t value) {
    Report(MinigameResult{victory ? MinigameOutcome::Victory : MinigameOutcome::Loss, value, 0});
}

// Only the first result goes out. Start and the manager's callback both end here, so an error
// reported after a result, or the reverse, is dropped.
void GatesMinigameAdapter::Report(MinigameResult result) {
    if (std::exchange(reported, true)) return;
    if (finished)
        finished(result, result.Outcome == MinigameOutcome::Error ? nullptr : Ref<IMinigameUserData>(gatesUserData));
}

void RegisterGatesMinigame() {
    RegisterTypes<GatesMinigameManager, GatesGame, PathSystem, PathSegmentView, TrapSegmentView, GameEndSegmentView,
                  GateView, GateUIView, GameEndStepUIView, GameEndStepView, GameEndPodiumView, BattleStartTrigger,
                  GameOverTrigger, GateTrigger, JumpTrigger, PathFinishTrigger, TrapTrigger, EnemySwarmSubSystem,
                  EnemyView, BattleSegmentView, SwarmSystem, MinionView, MinionsCountUIView, EnemiesCountUIView,
                  PlayerMovementSystem, SimpleInputSystem, GatesJoystickView, ControllsView, CameraSystem,
                  HowToPlaySystem, SplashVFXSystem, PlayerAnimationSystem, BaseActor, CompanionActor, EnemyActor,
                  MainActor, MainActorBody, GameEndSystem, MiniGameProgressSystem, MatchScreenSystem, CanvasSystem,
                  GatesGameScreen, BaseMatchEndView, MatchEndFailView, MatchEndSuccessView, BaseText, LabelView,
                  ToastView, ProgressBarBase, StageProgressBar, UIGradient, ShadowGradient, AutoDespawnObject,
                  MeshColor, LoadableAsset, LoadableImageView, StageConfigGenerator>();
    // The factory runs for each launch. Settings of another kind become null in the cast, which
    // Load turns into an exception and Start into an error result.
    MinigameAdapters::Register<GatesMinigameSettings>(
        [](const Ref<MinigameLaunchParams>& launch, const Ref<EventBuilder>&) -> Ref<IMinigameAdapter> {
            Ref<GatesMinigameUserData> userData;
            if (launch->UserData) {
                for (const auto& entry : *launch->UserData) {
                    // The first entry of the matching kind is taken. If there is none, the adapter
                    // gets null and Load creates fresh data once a stage has been prepared.
                    if (const auto gates = As<GatesMinigameUserData>(entry)) {
                        userData = gates;
                        break;
                    }
                }
            }
            return Make<GatesMinigameAdapter>(userData, As<GatesMinigameSettings>(launch->Settings), launch->InputScore,
                                              launch->ShowGameEndScreen);
        });
}

}  // namespace Tarnwick::Gates
