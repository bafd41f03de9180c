// Finds out whether the device is online at all, and keeps a dialog up for as long as it is not.
#pragma once

#include "platform/scene/Behaviour.h"
#include "runtime/Event.h"
#include "ui/elements/Dialogs.h"

namespace Quorvel {

class IInternetReachabilityChecker : public virtual Object {
public:
    /// A failure of the network is an answer, not an error.
    virtual Task<bool> CheckInternetConnection() = 0;
    /// Probes now, and again that much game time after each probe. It replaces a loop that is running.
    virtual void StartCheckingInternetConnection(int32_t intervalInSeconds) = 0;
    virtual void StopCheckingInternetConnection() = 0;

    /// Raised after every probe.
    Event<bool> InternetReachabilityChanged;
};

/// Asks for the head of the page in the setting "server.reachability_address".
class InternetReachabilityChecker final : public Behaviour, public IInternetReachabilityChecker {
public:
    static void Describe(TypeBuilder<InternetReachabilityChecker> type);

    Task<bool> CheckInternetConnection() override;
    void StartCheckingInternetConnection(int32_t intervalInSeconds) override;
    void StopCheckingInternetConnection() override { cancellationTokenSource.Cancel(); }

private:
    void OnStart() override;
    Task<> CheckPeriodically(CancellationToken token);

    bool checkPeriodically = false;
    int32_t checkIntervalInSeconds = 30;
    CancellationTokenSource cancellationTokenSource;
};

struct AInternetConnectionErrorDialogData : ADialogData {
    /// For the retry button, and for when the game comes back from a pause.
    std::function<void()> RetryCheckInternetAction;
};

class IInternetReachabilityManager : public virtual Object {
public:
    /// Ends when the device is found online, the dialog is closed or checking is stopped.
    virtual Task<> CheckInternetAndShowNoInternetDialog() = 0;
    virtual void StopChecking() = 0;
};

class AInternetReachabilityManager : public Component, public IInternetReachabilityManager, public virtual IManager {
public:
    static void Describe(TypeBuilder<AInternetReachabilityManager> type);

    /// Registers itself and its checker in the common locator.
    Task<> Initialize() override;
    Task<> CheckInternetAndShowNoInternetDialog() override;
    void StopChecking() override;

protected:
    /// Names the game's own dialog.
    virtual Ref<AInternetConnectionErrorDialogData> NewDialogData() const = 0;
    /// False at once while another probe runs.
    virtual Task<bool> CheckInternet();

    Ref<IInternetReachabilityChecker> internetReachabilityChecker;

private:
    Task<> Retry();
    void HideOwnDialog() const;

    ReentryGuard checking;
    bool stop = false;
    Ref<ADialogBase> openDialog;
};

}  // namespace Quorvel
