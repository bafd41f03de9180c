// The settings window: audio, frame rate, language, vibration, camera, notifications and joystick, the build's
// version and the player's public id, the account actions and the advertising privacy settings. It opens from the
// top bar with no data, and from the battle's pause with an OpenSettingsEvent.
#pragma once

#include "runtime/Cancellation.h"
#include "ui/extension/Window.h"

namespace Quorvel {
class AudioSettingsComponent;
class FpsSettingsComponent;
class IServerManager;
class LanguageSettingsComponent;
class NotificationSettingsComponent;
class PlayerIdSettingsComponent;
class VibrationSettingsComponent;
}  // namespace Quorvel

namespace Tarnwick {

class CameraSettingsComponent;
class GameVersionComponent;
class JoystickSettingsComponent;

class SettingsView final : public AWindowView {
public:
    static void Describe(TypeBuilder<SettingsView> type);

    Ref<GameVersionComponent> gameVersionComponent;
    Ref<UIButton> forgetAccountButton;
    Ref<UIButton> logOutButton;
    Ref<UIButton> logInButton;
    Ref<UIButton> backButton;
    Ref<UIButton> managePrivacyButton;
    Ref<AudioSettingsComponent> audioSettingsComponent;
    Ref<FpsSettingsComponent> fpsSettingsComponent;
    Ref<LanguageSettingsComponent> languageSettingsComponent;
    Ref<PlayerIdSettingsComponent> playerIdSettingsComponent;
    Ref<VibrationSettingsComponent> vibrationSettingsComponent;
    Ref<NotificationSettingsComponent> notificationSettingsComponent;
    Ref<JoystickSettingsComponent> joystickSettingsComponent;
    Ref<CameraSettingsComponent> cameraSettingsComponent;
    Ref<UIButton> DiscordButton;
};

class SettingsViewController final : public AWindowViewController<SettingsView> {
public:
    std::string OnGetViewKey() const override { return "SettingsView"; }

    Ref<AudioSettingsComponent> AudioSettings() const { return View()->audioSettingsComponent; }
    Ref<FpsSettingsComponent> FpsSettings() const { return View()->fpsSettingsComponent; }
    Ref<LanguageSettingsComponent> LanguageSettings() const { return View()->languageSettingsComponent; }
    Ref<PlayerIdSettingsComponent> PlayerIdSettings() const { return View()->playerIdSettingsComponent; }
    Ref<VibrationSettingsComponent> VibrationSettings() const { return View()->vibrationSettingsComponent; }
    Ref<CameraSettingsComponent> CameraSettings() const { return View()->cameraSettingsComponent; }
    Ref<NotificationSettingsComponent> NotificationSettings() const { return View()->notificationSettingsComponent; }
    Ref<JoystickSettingsComponent> JoystickSettings() const { return View()->joystickSettingsComponent; }

    /// Linked to a platform account: log out and forget; a guest: log in.
    void ReloadAccountButtons();

    /// Runs once the buttons are wired and before the view appears.
    std::function<void(const Ref<TransitionInfo>&)> BeforeShow;

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    static void ShowAccountRowIfAnyButton(const SettingsView& view);
};

class SettingsWindow final : public ExtendedDisplayable<SettingsViewController> {
public:
    SettingsWindow();

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    void InitializeComponents(const Ref<TransitionInfo>& info);
    Task<> OnLogOut();
    Task<> OnForgetAccount();
    Task<> OnLogIn();
    void OnGoBack();
    void OnDiscord();
    void ShowPrivacySettingsWindow();

    Ref<IServerManager> serverManager;
    CancellationTokenSource windowCts;
};

/// Opens a web address in the system's browser; anything but http and https is refused and reported.
bool OpenWebAddress(const std::string& address);

void RegisterSettingsWindow();

}  // namespace Tarnwick
