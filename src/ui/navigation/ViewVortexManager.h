// The navigation: it runs each transition as one sequence, keeps the history, serves the queue and ticks what is
// displayed. The root initialises it, and it lives as long as the game.
#pragma once

#include "framework/core/IManager.h"
#include "runtime/OrderedMap.h"
#include "ui/navigation/DisplayableQueue.h"
#include "ui/navigation/Subsystems.h"

namespace Quorvel {

class ViewVortexManager final : public Component,
                                public IManager,
                                public IViewVortexManager,
                                public ICheckpointManager {
public:
    static void Describe(TypeBuilder<ViewVortexManager> type);

    Task<> Initialize() override;
    /// Shows the loading displayable, whatever is going on.
    Task<> OnReload() override;

    /// For this manager alone; it comes before a declared displayable of the same name.
    template <class T>
    void RegisterDisplayable(DisplayableOptions options = {}) {
        RegisterDisplayable(DisplayableDefinition::Of<T>(options));
    }
    void RegisterDisplayable(DisplayableDefinition definition);
    template <class T>
    void RegisterLoadingDisplayable() {
        loadingDisplayable = NameOf<T>();
    }
    void SetGlobalNavigationSettings(GlobalNavigationSettings settings) { windows.UpdateNavigationSettings(settings); }

    /// The window that is to be on top, else the screen that is to be shown.
    Ref<IDisplayableData> GetAcknowledgedDisplayableData() const;

    void ShowDisplayableUrl(std::string url) override;
    bool IsRegistered(std::string_view name) const override { return FindDefinition(name) != nullptr; }
    /// What this manager itself was given, without the declared displayables; none for a name it was not given.
    const DisplayableDefinition* FindRegistered(std::string_view name) const {
        return registry.Find(std::string(name));
    }
    ViewVortexState State() const override { return state; }
    Ref<IDisplayable> GetDisplayedDisplayable() const override;
    std::string GetDisplayedName() const override;
    /// The screen on display, under its windows; none when there is none.
    Ref<IDisplayable> GetDisplayedScreen() const;
    /// The windows on display, from bottom to top.
    std::vector<std::string> GetDisplayedWindowNames() const;
    IDisplayableQueue& Queue() override { return displayableQueue; }
    void Clear() override;

    void ReturnToLastCheckpoint(Boxed data = {}) override;
    void ReturnToFirstCheckpoint(Boxed data = {}) override;

protected:
    void RequestShow(std::string name, Boxed data) override;

private:
    enum class Arrival { NewScreen, NewWindow, Reloaded, Uncovered };

    friend class DisplayableQueue;

    const DisplayableDefinition* FindDefinition(std::string_view name) const;
    DisplayableInstanceBinding CreateInstance(const DisplayableDefinition& definition);
    Task<> SetUpAndAcknowledge(DisplayableInstanceBinding binding, Boxed data);
    Ref<IDisplayableData> TopDisplayed() const;
    std::string AcknowledgedName() const;

    /// Gives the state to a new sequence, and takes it back when that ends in any way. The sequence is started once the
    /// state is given to it.
    template <class Sequence>
    void Run(Sequence sequence);
    Task<> Finish(int64_t own, Task<> running);
    void LetTheShownTakeTaps();
    void StartShow(std::string name, Boxed data, bool parsedData = true);
    Task<> Show(std::string name, Boxed data, bool parsedData);
    Task<> FollowLink(std::string url);
    Task<> ReturnToLast(Boxed data);
    Task<> ReturnToFirst(Boxed data);
    /// The part that all sequences share, once their target is acknowledged.
    Task<> Arrive(Ref<IDisplayable> target, Ref<TransitionInfo> info, Arrival arrival);
    void BackOutOfFailedShow();

    Task<> TickLoop();
    void Tick();

    Ref<IDisplayableViewProvider> screenViewProvider;
    Ref<IDisplayableViewProvider> windowViewProvider;

    ViewVortexState state = ViewVortexState::Idle;
    /// Counts the sequences, so that one which was overtaken leaves the state to its successor.
    int64_t latestSequence = 0;
    DisplayableQueue displayableQueue{*this, *this};
    OrderedMap<std::string, DisplayableDefinition> registry;
    std::string loadingDisplayable;
    WindowSubsystem windows;
    ScreenSubsystem screens{windows};
};

}  // namespace Quorvel
