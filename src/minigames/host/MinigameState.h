// The screen that hosts a minigame. It receives a launch record, picks the adapter that runs the requested kind of
// minigame, starts it behind the full-screen fade and reports the result back through the record's `OnCompleted`.
// The end of a battle and the joyride window open it.
#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include "game/launch/MinigameLaunchParams.h"
#include "minigames/host/IMinigameAdapter.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/navigation/ViewController.h"

namespace Tarnwick {

class MinigameState;
struct FinishBattleEvent;

/// Moves the minigame screen on to another screen, which a minigame names. An adapter fires it on the screen's bus.
struct MinigameTransitionEvent : AbstractEvent {
    /// Opens that screen with the data from the minigame screen; a later call replaces the earlier one.
    void RegisterTransition(std::string displayable, Boxed transitionData);
    /// Throws when no transition was registered.
    void InvokeTransition(MinigameState& state) const;

    std::function<void(MinigameState&)> transition;
};

/// The adapters, by the class of the settings that they run. Each minigame module adds its own.
class MinigameAdapters {
public:
    using Creator = std::function<Ref<IMinigameAdapter>(const Ref<MinigameLaunchParams>&, const Ref<EventBuilder>&)>;

    template <class TSettings>
    static void Register(Creator creator) {
        Add(typeid(TSettings), std::move(creator));
    }
    /// None for no settings and for a kind that no module runs.
    static Ref<IMinigameAdapter> Create(const Ref<MinigameLaunchParams>& launchParams, const Ref<EventBuilder>& events);
    static void Clear();

private:
    static void Add(const std::type_info& settingsType, Creator creator);
};

class MinigameView final : public GameView {
public:
    static void Describe(TypeBuilder<MinigameView> type);
};

class MinigameViewController final : public ViewController<MinigameView> {
public:
    std::string OnGetViewKey() const override { return "MinigameView"; }

    Ref<IMinigameAdapter> CreateMinigameManager() const;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void OnMinigameAdapterFinished(const MinigameResult& result, const Ref<IMinigameUserData>& userData);

    Ref<IMinigameAdapter> minigameAdapter;
    Ref<MinigameLaunchParams> launchParams;
    /// One result for each launch: a finish after a failure, or a second finish, is ignored.
    bool reported = false;
};

class MinigameState final : public ExtendedDisplayable<MinigameViewController> {
protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void OnFinishBattle(const FinishBattleEvent& event);
    void OnMinigameTransition(const MinigameTransitionEvent& event);

    Ref<MinigameLaunchParams> launchParams;
};

void RegisterMinigameHost();

}  // namespace Tarnwick
