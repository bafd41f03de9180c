/*
 * Runs the settings window: its buttons, its setting components and the account operations behind
 * them. While the view transitions in, the controller binds buttons to events, decides which are
 * offered and calls BeforeShow, through which the window fills the components before anything
 * appears. Taps then arrive as events at the window's listeners, which call the login, dialog or
 * advertisement services. Account operations share one cancellation source, renewed at each
 * opening and cancelled at closing, and the account buttons are reloaded after them.
 */
#include "screens/settings/SettingsWindow.h"

#include <algorithm>

#include "battle/hud/JoystickSettingsComponent.h"
#include "battle/visuals/camera/CameraSettingsComponent.h"
#include "communication/client/Managers.h"
#include "communication/client/accounts/LocalStorageHelper.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/account/AccountManager.h"
#include "game/account/LoginProcess.h"
#include "game/dialogs/GameDialogs.h"
#include "game/version/GameVersion.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/device/Device.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeBuilder.h"
#include "screens/settings/SettingsEvents.h"
#include "services/notifications/NotificationSettingsComponent.h"
#include "services/settings/SettingsComponents.h"
#include "services/texts/ITextsApi.h"
#include "services/vibration/VibrationSettingsComponent.h"
#include "ui/navigation/DisplayableDefinition.h"

namespace Tarnwick {
namespace {

// Without the texts service the id itself is shown, so a dialog still has some label on its
// buttons.
std::string Text(std::string_view id) {
    const auto texts = CommonLocator::TryGet<ITextsApi>();
    return texts ? texts->GetText(id) : std::string(id);
}

}  // namespace

// The scheme must be written out in lower case, as the comparison is exact; an address that starts
// with the bare host name is refused with a warning. True means that the address was handed to the
// device, not that a page opened.
bool OpenWebAddress(const std::string& address) {
    if (!address.starts_with("https://") && !address.starts_with("http://")) {
        Diagnostics::Warning("\"" + address + "\" is no web address, and was not opened.");
        return false;
    }
    Device::OpenAddress(address);
    return true;
}

void SettingsView::Describe(TypeBuilder<SettingsView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(gameVersionComponent), FIELD(forgetAccountButton), FIELD(logOutButton), FIELD(logInButton),
        FIELD(backButton), FIELD(managePrivacyButton), FIELD(audioSettingsComponent), FIELD(fpsSettingsComponent),
        FIELD(languageSettingsComponent), FIELD(playerIdSettingsComponent), FIELD(vibrationSettingsComponent),
        FIELD(notificationSettingsComponent), FIELD(joystickSettingsComponent), FIELD(cameraSettingsComponent),
        FIELD(DiscordButton));
}

// Linked accounts get log-out and forget, unlinked ones get log-in if the device can sign in, and
// otherwise none of the three shows. Without an account manager the player counts as not linked.
// It may be called after an awaited account operation, so a view that is gone by then is simply
// skipped.
void SettingsViewController::ReloadAccountButtons() {
    const auto view = EnsuredView();
    if (!view) return;
    const auto accounts = CommonLocator::TryGet<IAccountManager>();
    const bool linked = accounts && accounts->IsLoggedIn();
    // Where the device has no sign-in, a log-in button could only ever fail.
    const auto signIn = Platform::Services().SignIn;
    const bool canSignIn = signIn && signIn->IsAvailable();
    if (view->logOutButton) view->logOutButton->GetSceneObject()->SetActive(linked);
    if (view->forgetAccountButton) view->forgetAccountButton->GetSceneObject()->SetActive(linked);
    if (view->logInButton) view->logInButton->GetSceneObject()->SetActive(!linked && canSignIn);
    // Has to come last, as it reads the active flags just set.
    ShowAccountRowIfAnyButton(*view);
}

// The account's buttons share a row: with none of them offered, as on the desktop, the row leaves no empty band.
void SettingsViewController::ShowAccountRowIfAnyButton(const SettingsView& view) {
    // The row is found as the parent of the privacy button, so moving that button in the layout
    // changes which object is hidden here.
    if (!view.managePrivacyButton) return;
    const auto row = view.managePrivacyButton->GetTransform()->GetParent();
    if (!row) return;
    const auto& buttons = row->GetChildren();
    // Each child's own flag is asked, which stays true under a hidden row. A check that included
    // the parents would find nothing active once the row was hidden, and the row could not come
    // back.
    const bool any =
        std::ranges::any_of(buttons, [](const auto& button) { return button->GetSceneObject()->IsActiveSelf(); });
    row->GetSceneObject()->SetActive(any);
}

// All buttons and components are set up between the base transition and Show, so the player does
// not see them change.
Task<> SettingsViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    if (view->gameVersionComponent) view->gameVersionComponent->SetVersionText();
    FireOnTap(view->backButton);
    FireOnTap(view->logOutButton, LogOutEvent{});
    FireOnTap(view->forgetAccountButton, ForgetAccountEvent{});
    FireOnTap(view->logInButton, LogInEvent{});
    FireOnTap(view->DiscordButton, DiscordEvent{});
    FireOnTap(view->managePrivacyButton, ShowPrivacySettingsEvent{});
    view->DiscordButton->GetSceneObject()->SetActive(false);
    // Without the advertisement service, or a consent form on the device, there are no privacy settings to manage.
    const auto ads = Platform::Services().Ads;
    // Must be settled before ReloadAccountButtons, since the privacy button sits in the same row
    // and counts when deciding whether the row shows.
    view->managePrivacyButton->GetSceneObject()->SetActive(CommonLocator::TryGet<IAdActivityApi>() != nullptr && ads &&
                                                           ads->OffersConsentForm());
    ReloadAccountButtons();
    if (BeforeShow) BeforeShow(info);
    co_await view->Show();
    TransitionInFinished();
}

Task<> SettingsViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    // The window can be closed before it ever had a view, and then there is nothing to hide.
    if (HasView()) co_await View()->Hide();
    co_await WindowControllerBase::OnTransitionOut(info);
}

SettingsWindow::SettingsWindow() : serverManager(CommonLocator::TryGet<IServerManager>()) {
    // The controller knows nothing of the components' data; this callback lets the window supply
    // it at the right moment of the controller's transition.
    viewController->BeforeShow = [this](const Ref<TransitionInfo>& info) { InitializeComponents(info); };
}

void SettingsWindow::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<LogOutEvent>(this, &SettingsWindow::OnLogOut);
    events.AddListener<ForgetAccountEvent>(this, &SettingsWindow::OnForgetAccount);
    events.AddListener<LogInEvent>(this, &SettingsWindow::OnLogIn);
    events.AddListener<GoBackEvent>(this, &SettingsWindow::OnGoBack);
    events.AddListener<DiscordEvent>(this, &SettingsWindow::OnDiscord);
    events.AddListener<ShowPrivacySettingsEvent>(this, &SettingsWindow::ShowPrivacySettingsWindow);
}

// Nothing is left to do here, as the controller's transition already calls InitializeComponents
// through BeforeShow.
Task<> SettingsWindow::OnTransitionIn(Ref<TransitionInfo>) {
    return CompletedTask();
}

// Runs before the view appears, so that the controls show their values from the first frame.
void SettingsWindow::InitializeComponents(const Ref<TransitionInfo>& info) {
    // A cancelled source stays cancelled, so each opening needs a new one; with the old one,
    // account operations would start out cancelled after the window had been closed once.
    windowCts = {};
    // Stays empty without a server manager or a stored id for the current server; the player id
    // component then shows three dots.
    std::optional<std::string> publicId;
    if (serverManager)
        publicId = LocalStorageHelper::LoginToken::TryGetPublicId(serverManager->CurrentServerDefinition());

    const auto& controller = *viewController;
    if (const auto audio = controller.AudioSettings()) audio->InitializeComponent({});
    if (const auto fps = controller.FpsSettings()) fps->InitializeComponent({});
    if (const auto language = controller.LanguageSettings()) language->InitializeComponent({});
    if (const auto vibration = controller.VibrationSettings()) vibration->InitializeComponent({});
    if (const auto camera = controller.CameraSettings()) camera->InitializeComponent({});
    if (const auto notifications = controller.NotificationSettings()) notifications->InitializeComponent({});
    if (const auto playerId = controller.PlayerIdSettings())
        playerId->InitializeComponent({.UserPublicId = publicId.value_or("...")});
    if (const auto joystick = controller.JoystickSettings()) {
        // The joystick callback comes with the event that opened the window. Opened without that
        // event, the component gets a null callback.
        const auto opening = info ? info->GetData<OpenSettingsEvent>() : std::optional<OpenSettingsEvent>{};
        joystick->InitializeComponent({.OnJoystickUpdate = opening ? opening->ParametersJoystickUpdate : nullptr});
    }
}

// An exception raised while cancelling is reported and goes no further, so it cannot stop the
// window from closing.
Task<> SettingsWindow::OnTransitionOut(Ref<TransitionInfo>) {
    try {
        windowCts.Cancel();
    } catch (...) {
        Diagnostics::ReportException(std::current_exception(), "Cancelling the settings window's account operations");
    }
    return CompletedTask();
}

Task<> SettingsWindow::OnLogOut() {
    co_await LoginProcess::UnlinkPlatformAccount(windowCts.Token());
    viewController->ReloadAccountButtons();
}

// The buttons are reloaded only once linking has ended, as IsLoggedIn decides which of them show.
// The token ties the operation to this opening of the window.
Task<> SettingsWindow::OnLogIn() {
    co_await LoginProcess::LinkPlatformAccount(windowCts.Token());
    viewController->ReloadAccountButtons();
}

Task<> SettingsWindow::OnForgetAccount() {
    // Bridges the dialog's callbacks to this coroutine. Both lambdas hold copies that complete the
    // same task, and with TrySetResult a second answer has no effect.
    const TaskCompletionSource<bool> answered;
    const auto data = Make<ChoiceDialogData>();
    data->HeaderText = Text("Dialogs/DeleteAccount");
    data->ConfirmLabelText = Text("UI/Buttons/Yes");
    data->CancelLabelText = Text("UI/Buttons/No");
    // Taken before the dialog shows, so the confirmation works with the token of the opening that
    // asked the question, even if windowCts has been replaced since.
    const auto token = windowCts.Token();
    data->OnConfirmAction = [answered, token] {
        CommonLocator::Get<IDialogManager>()->Hide();
        (void)LoginProcess::ForgetAccount(token);
        answered.TrySetResult(true);
    };
    data->OnCancelAction = [answered] { answered.TrySetResult(false); };
    co_await CommonLocator::Get<IDialogManager>()->Show(data);
    // Show's completion does not tell what the player chose, so the answer is awaited separately.
    co_await answered.GetTask();
    viewController->ReloadAccountButtons();
}

void SettingsWindow::OnGoBack() {
    SwitchToPreviousCheckpoint();
}

// The address comes from the version's content; without a settings definition, or with an empty
// address, the event does nothing.
void SettingsWindow::OnDiscord() {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<IGameSettingsDefinition>() : nullptr;
    if (!settings || settings->DiscordServerURL.empty()) return;
    OpenWebAddress(settings->DiscordServerURL);
}

// The service's result is discarded, so the handler returns without waiting for the player to
// finish with the form. Without the service nothing happens.
void SettingsWindow::ShowPrivacySettingsWindow() {
    if (const auto ads = CommonLocator::TryGet<IAdActivityApi>()) (void)ads->ManageExistingPrivacySettings();
}

void RegisterSettingsWindow() {
    RegisterTypes<SettingsView>();
    DeclareWindow<SettingsWindow>();
}

}  // namespace Tarnwick
