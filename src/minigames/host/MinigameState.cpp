/*
 * Connects a launch record to the adapter that plays it and brings one result back. The view
 * controller looks up a creator by the class of the settings, loads and starts the adapter, and
 * listens for its finish. A normal finish travels as an event to the screen state, which calls the
 * record's OnCompleted, while a failed start is reported by the controller itself. Controller and
 * state each take the launch record from their own transition in. Adapters have to be registered
 * before the screen opens, or the launch ends in an error result.
 */
#include "minigames/host/MinigameState.h"

#include <unordered_map>

#include "battle/screen/BattleScreenEvents.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "runtime/Errors.h"
#include "runtime/TypeBuilder.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

namespace {

// A local static is built on first use, so modules can register from anywhere without depending on
// the order in which globals are initialised.
std::unordered_map<std::type_index, MinigameAdapters::Creator>& Creators() {
    static std::unordered_map<std::type_index, MinigameAdapters::Creator> creators;
    return creators;
}

}  // namespace

void MinigameTransitionEvent::RegisterTransition(std::string displayable, Boxed transitionData) {
    // The target screen and its data are stored inside the function, so the event can be filled in
    // by an adapter that has no access to the screen state. The state is supplied when the event
    // is handled.
    transition = [displayable = std::move(displayable), data = std::move(transitionData)](MinigameState& state) {
        state.ShowDisplayable(displayable, data);
    };
}

void MinigameTransitionEvent::InvokeTransition(MinigameState& state) const {
    if (!transition) throw ArgumentNullException("transition");
    transition(state);
}

void MinigameAdapters::Add(const std::type_info& settingsType, Creator creator) {
    // A second registration for the same settings class replaces the first.
    Creators()[std::type_index(settingsType)] = std::move(creator);
}

void MinigameAdapters::Clear() {
    Creators().clear();
}

Ref<IMinigameAdapter> MinigameAdapters::Create(const Ref<MinigameLaunchParams>& launchParams,
                                               const Ref<EventBuilder>& events) {
    if (!launchParams || !launchParams->Settings) return nullptr;
    const auto& settings = *launchParams->Settings;
    // Looks up the object's actual class, not its interface. The match is exact: a class derived
    // from a registered one is not found and gives no adapter.
    const auto creator = Creators().find(std::type_index(typeid(settings)));
    return creator == Creators().end() ? nullptr : creator->second(launchParams, events);
}

void MinigameView::Describe(TypeBuilder<MinigameView> type) {
    type.Base<GameView>();
}

Ref<IMinigameAdapter> MinigameViewController::CreateMinigameManager() const {
    return MinigameAdapters::Create(launchParams, eventBuilder);
}

Task<> MinigameViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    launchParams = info->GetData<MinigameLaunchParams>();
    reported = false;
    minigameAdapter = CreateMinigameManager();
    if (!minigameAdapter) {
        const IMinigameSettings* settings = launchParams ? launchParams->Settings.Get() : nullptr;
        Log::Error(std::string("Minigame builder failed to create a manager for settings ") +
                       (settings ? Detail::ShortNameOf(typeid(*settings)) : std::string()),
                   {}, {}, LogSite{"CreateMinigameManager", "MinigameViewController"});
        // There is no adapter to finish, so the launcher is told here; otherwise it would wait for
        // a result that cannot come.
        if (launchParams && launchParams->OnCompleted) {
            launchParams->OnCompleted(MinigameResult{MinigameOutcome::Error, 0, 0}, launchParams, nullptr);
        }
        co_return;
    }

    // Kept beside whatever the adapter was given already.
    const Weak<MinigameViewController> self(this);
    auto earlier = minigameAdapter->Finished();
    // The adapter stores this callback and the controller owns the adapter, so a strong reference
    // here would make them hold each other.
    minigameAdapter->Finished([self, earlier](const MinigameResult& result, const Ref<IMinigameUserData>& userData) {
        if (earlier) earlier(result, userData);
        if (const auto controller = self.Lock()) controller->OnMinigameAdapterFinished(result, userData);
    });
    // A minigame that fails to load or start reports one error, so that its launcher is never left waiting.
    std::exception_ptr failure;
    try {
        // Loading happens while the curtain still covers the screen, and play starts once the fade
        // is over, so the player neither sees a half-loaded scene nor misses the start.
        co_await minigameAdapter->Load();
        if (const auto curtain = CommonLocator::TryGet<ITransitionLayer>()) co_await curtain->FadeOut();
        co_await minigameAdapter->Start();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // A cancelled transition is not a failed minigame: it goes on to the caller with no error
    // logged and no result sent.
    if (IsCancellation(failure)) std::rethrow_exception(failure);
    Log::Error(failure, "The minigame failed to load or start", {}, {},
               LogSite{"OnTransitionIn", "MinigameViewController"});
    // The minigame may have finished during Start before the error was raised. Its result then
    // stands, and the adapter was already closed on that path.
    if (reported) co_return;
    reported = true;
    // Told straight away: the screen may not hold the launch record yet while it comes in.
    if (launchParams && launchParams->OnCompleted)
        launchParams->OnCompleted(MinigameResult{MinigameOutcome::Error, 0, 0}, launchParams, nullptr);
    minigameAdapter->Close();
}

Task<> MinigameViewController::OnTransitionOut(Ref<TransitionInfo>) {
    // Waits until the curtain is back, so the change to the next screen is hidden.
    if (const auto curtain = CommonLocator::TryGet<ITransitionLayer>()) co_await curtain->FadeIn();
}

void MinigameViewController::OnMinigameAdapterFinished(const MinigameResult& result,
                                                       const Ref<IMinigameUserData>& userData) {
    if (reported) return;
    // Set before the event is fired, so a further finish raised while the launcher handles the
    // result is ignored.
    reported = true;
    // The launcher hears of the result before the minigame's scene is unloaded.
    if (eventBuilder) eventBuilder->FireEvent(FinishBattleEvent{{}, result, userData});
    if (minigameAdapter) minigameAdapter->Close();
}

void MinigameState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<FinishBattleEvent>(this, &MinigameState::OnFinishBattle);
    events.AddListener<MinigameTransitionEvent>(this, &MinigameState::OnMinigameTransition);
}

Task<> MinigameState::OnTransitionIn(Ref<TransitionInfo> info) {
    // Kept for OnFinishBattle, which needs the record's callback and also hands the record back to
    // the launcher.
    launchParams = info->GetData<MinigameLaunchParams>();
    return CompletedTask();
}

Task<> MinigameState::OnTransitionOut(Ref<TransitionInfo>) {
    return CompletedTask();
}

void MinigameState::OnFinishBattle(const FinishBattleEvent& event) {
    if (launchParams && launchParams->OnCompleted)
        launchParams->OnCompleted(event.Result, launchParams, event.UserData);
}

// The adapter's event chooses the target screen; this state just lends itself as the one that
// opens it. An event without a registered transition throws here.
void MinigameState::OnMinigameTransition(const MinigameTransitionEvent& event) {
    event.InvokeTransition(*this);
}

void RegisterMinigameHost() {
    RegisterTypes<MinigameView>();
    DeclareScreen<MinigameState>();
}

}  // namespace Tarnwick
