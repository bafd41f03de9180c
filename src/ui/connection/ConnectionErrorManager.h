// Turns each state of the hub into what the player sees: the small notification, an internet check, a dialog. Which
// state calls for which is decided by a filter that the application installs.
#pragma once

#include <string_view>

#include "communication/ICommunicationHub.h"
#include "ui/connection/ConnectionDialogs.h"
#include "ui/connection/ConnectionNotification.h"

namespace Quorvel {

enum class CommunicationStateInternetCheckAction : int32_t { Nothing, CheckInternetConnection };
/// CheckInternetConnection has no effect here: the other action alone asks for the check.
enum class CommunicationStateAction : int32_t { Skip, CheckInternetConnection, ShowDialog, HideCurrentDialog };

struct CommunicationStateFilter {
    CommunicationStateInternetCheckAction InternetCheckAction = CommunicationStateInternetCheckAction::Nothing;
    CommunicationStateAction Action = CommunicationStateAction::Skip;

    bool operator==(const CommunicationStateFilter&) const = default;
};

class IConnectionErrorManager : public virtual Object {
public:
    virtual void UpdateSlowNetworkTriggerTimes(TimeSpan slow, TimeSpan superSlow) = 0;

    /// The last one added decides. With none, no trouble is shown.
    Multicast<CommunicationStateFilter(CommunicationState)> StateMonitoringFilter;
    /// True from the last one added means that it has dealt with the state, in place of the dialog.
    Multicast<bool(CommunicationState)> StateMonitoringCustomHandler;
};

/// The root initialises it after the dialog manager and the hub manager.
class ConnectionErrorManager final : public Component, public IConnectionErrorManager, public virtual IManager {
public:
    static void Describe(TypeBuilder<ConnectionErrorManager> type);

    Task<> Initialize() override;
    void UpdateSlowNetworkTriggerTimes(TimeSpan slow, TimeSpan superSlow) override;

private:
    /// The hub's next change waits for this, dialogs and all.
    Task<> OnConnectionChanged(CommunicationState state);
    void HandleConnectionNotification(const CommunicationState& state);
    Task<> CheckInternet();
    Task<> ShowDialog(CommunicationState state);
    void HideDialog();
    Task<> RestartServerAction();

    int64_t triggerSlowNetworkMs = 15000;
    int64_t triggerSuperSlowNetworkMs = 30000;
    /// May be none.
    Ref<ConnectionNotification> backgroundReconnectionNotification;
    bool useLocalizedTexts = true;

    Ref<IDialogManager> dialogManager;
    Ref<ICommunicationHub> hub;
    Ref<ConnectionErrorDialog> activeErrorDialog;
    std::string activeErrorDialogKey;
    /// A lost connection gets a few seconds before it is shown; hiding ends them.
    bool isInGracePeriod = false;
    /// Without its count of waiting requests.
    std::optional<CommunicationState> lastCommunicationState;
};

/// The analytics event of a change of the connection state.
namespace CommunicationAnalyticsLog {

inline constexpr std::string_view Category = "System";
void StateChanged(const CommunicationState& state);

}  // namespace CommunicationAnalyticsLog

}  // namespace Quorvel
