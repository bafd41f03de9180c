// The rows of the settings window that belong to the app services: player id, language, frame rate and audio. The
// window makes each row's data afresh and initializes the row every time it opens, so a row shows what the services
// hold now.
#pragma once

#include <string_view>
#include <vector>

#include "platform/toolkit/Fwd.h"
#include "services/settings/ASettingsComponent.h"

namespace Quorvel {

class IAudioManager;
class IFramerateManager;
class IVersionContent;
struct LanguageDefinition;

namespace SettingsConstants {
/// The states of a two-state switch.
inline constexpr int32_t TOGGLE_ON = 0;
inline constexpr int32_t TOGGLE_OFF = 1;
inline constexpr int32_t FPS_OPTION_1 = 30;
inline constexpr int32_t FPS_OPTION_2 = 60;
inline constexpr int32_t FPS_OPTION_3 = 90;
inline constexpr std::string_view FLOATING_JOYSTICK_SETTING = "joystick_mode";
inline constexpr int32_t FIXED = 0;
inline constexpr int32_t FLOATING = 1;
inline constexpr int32_t DYNAMIC = 2;
}  // namespace SettingsConstants

struct PlayerIdSettingsData {
    std::string UserPublicId;
};
struct LanguageSettingsData {};
struct FpsSettingsData {};
struct AudioSettingsData {};

class PlayerIdSettingsComponent final : public ASettingsComponent<PlayerIdSettingsData> {
public:
    static void Describe(TypeBuilder<PlayerIdSettingsComponent> type);

    void InitializeComponent(PlayerIdSettingsData newData) override;

private:
    Ref<Label> playerIdTextBox;
};

/// On the caption of the language selector: gives it the right-to-left or the left-to-right look of the name that it
/// shows, which need not be the direction of the language in use.
class LanguageTextFixer final : public Behaviour {
public:
    static void Describe(TypeBuilder<LanguageTextFixer> type);

    void FixValue();

protected:
    void OnStart() override { FixValue(); }

private:
    Ref<Label> text;
};

/// Lists the languages that can be chosen; the section shows only when there is a choice.
class LanguageSettingsComponent final : public ASettingsComponent<LanguageSettingsData> {
public:
    static void Describe(TypeBuilder<LanguageSettingsComponent> type);

    void InitializeComponent(LanguageSettingsData newData) override;
    void OnClear() override;
    void OnLanguageSelected(int index);

    /// As the selector shows it: in a right-to-left language a left-to-right name is reversed.
    static std::string DisplayName(const LanguageDefinition& language, bool currentIsRightToLeft);

private:
    void FixCaption() const;

    Ref<Dropdown> languageSelector;
    Ref<SceneObject> languageSection;
    Ref<IVersionContent> versionContent;
    std::vector<Ref<LanguageDefinition>> selectableLanguages;
};

/// Offers 30, 60 and 90 frames a second, for the smooth and the low rate alike.
class FpsSettingsComponent final : public ASettingsComponent<FpsSettingsData> {
public:
    static void Describe(TypeBuilder<FpsSettingsComponent> type);

    void InitializeComponent(FpsSettingsData newData) override;
    void OnClear() override;
    void OnFpsSelected(int index);

    /// The option that shows a smooth rate: any unknown rate shows the 60 option.
    static int OptionOf(int32_t smoothFramerate);
    /// -1, no cap, for an index outside the options.
    static int32_t FramerateOf(int index);

private:
    Ref<Dropdown> fpsSelector;
    Ref<IFramerateManager> framerateManager;
};

/// Switches music and sounds on and off. A switch that is on shows TOGGLE_ON.
class AudioSettingsComponent final : public ASettingsComponent<AudioSettingsData> {
public:
    static void Describe(TypeBuilder<AudioSettingsComponent> type);

    void InitializeComponent(AudioSettingsData newData) override;
    void OnClear() override;

    void MuteMusic(int32_t state);
    void MuteSounds(int32_t state);
    void AdjustMusicVolume(float volume);
    void AdjustSoundsVolume(float volume);

private:
    void OnMusicToggled(bool on) { MuteMusic(on ? SettingsConstants::TOGGLE_ON : SettingsConstants::TOGGLE_OFF); }
    void OnSoundsToggled(bool on) { MuteSounds(on ? SettingsConstants::TOGGLE_ON : SettingsConstants::TOGGLE_OFF); }

    Ref<Toggle> musicToggle;
    Ref<Toggle> soundsToggle;
    Ref<IAudioManager> audioManager;
};

void RegisterSettingsComponents();

}  // namespace Quorvel
