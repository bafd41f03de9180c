/*
 * Fills the rows of the settings window and carries the player's choices to the services behind
 * them. InitializeComponent looks up its service, shows the current state with Notify::No and only
 * then connects the handler, so filling a control is not taken for a choice. Selector handlers
 * receive an index, which has to match the order in which the options were set. OnClear
 * disconnects the handlers again. A missing service or control is tolerated: the row shows a
 * default or skips that step.
 */
#include "services/settings/SettingsComponents.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Label.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeBuilder.h"
#include "services/audio/IAudioManager.h"
#include "services/framerate/FramerateManager.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/Languages.h"
#include "services/texts/LocalizationComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/RightToLeft.h"

namespace Quorvel {
namespace {

// Any volume other than 0 shows as on, so 0.3 and 1 look the same.
void ShowSwitch(const Ref<Toggle>& toggle, float value) {
    if (toggle) toggle->SetOn(value != 0, Notify::No);
}

// A disabled player counts as silent whatever volume it still holds.
float PlayerValue(const Ref<IAAudioPlayer>& player) {
    return player && player->IsEnabled() ? player->GetVolume() : 0.f;
}

void ApplyVolume(const Ref<IAAudioPlayer>& player, const Ref<Toggle>& toggle, float volume) {
    if (player) {
        // Volume 0 also disables the player, which PlayerValue later reads back as off.
        player->SetEnabled(volume != 0);
        player->SetVolume(volume);
    }
    // The switch follows even without a player, and Notify::No keeps it from calling its handler
    // again.
    ShowSwitch(toggle, volume);
}

}  // namespace

void PlayerIdSettingsComponent::Describe(TypeBuilder<PlayerIdSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(playerIdTextBox));
}

void PlayerIdSettingsComponent::InitializeComponent(PlayerIdSettingsData newData) {
    ASettingsComponent::InitializeComponent(std::move(newData));
    // Reads data, because newData was moved from in the line above.
    if (playerIdTextBox) playerIdTextBox->SetText(data.UserPublicId);
}

void LanguageTextFixer::Describe(TypeBuilder<LanguageTextFixer> type) {
    type.Base<Behaviour>().Fields(FIELD(text));
}

void LanguageTextFixer::FixValue() {
    const auto manager = CommonLocator::TryGet<ILocalizationComponentsManager>();
    if (!manager || !text) return;
    // The direction comes from the text itself, not from the current language: a right-to-left
    // language name keeps its direction while the rest of the window reads left to right.
    manager->ApplyDirection(text, LocalizationTextUtils::IsRTLText(text->GetText()));
}

void LanguageSettingsComponent::Describe(TypeBuilder<LanguageSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(languageSelector), FIELD(languageSection));
}

/// The name as it reads. Labels order right-to-left text themselves, and the text preprocessor keeps a left-to-right
/// name among right-to-left texts in its own order, so no language needs it turned round.
std::string LanguageSettingsComponent::DisplayName(const LanguageDefinition& language, bool /*currentIsRightToLeft*/) {
    return language.Name;
}

void LanguageSettingsComponent::InitializeComponent(LanguageSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    // Looked up once and kept for later openings; a failed lookup is tried again next time.
    if (!versionContent) versionContent = CommonLocator::TryGet<IVersionContent>();
    std::vector<Ref<LanguageDefinition>> languages;
    if (!versionContent || !versionContent->TryGetAll(languages)) {
        Diagnostics::Error("Language definitions not found");
        return;
    }
    // The row is filled again at each opening, so the earlier list goes first or the languages
    // would appear twice.
    selectableLanguages.clear();
    for (auto& language : languages) {
        if (language->CanBeSelected) selectableLanguages.push_back(std::move(language));
    }
    if (selectableLanguages.empty()) {
        Diagnostics::Error("Language definitions are empty");
        return;
    }

    const auto texts = CommonLocator::TryGet<ITextsApi>();
    const bool rightToLeft = texts && texts->IsCurrentRightToLeft();
    std::vector<std::string> options;
    // Options are added in the order of selectableLanguages, so an option's index is also the
    // index of its language. OnLanguageSelected relies on this.
    for (const auto& language : selectableLanguages) options.push_back(DisplayName(*language, rightToLeft));
    if (!languageSelector) return;
    SetLocalized(languageSelector, options);
    // With a single language there is nothing to choose, so the section is hidden.
    if (languageSection) languageSection->SetActive(selectableLanguages.size() > 1);

    // Without the texts service the id is 0. If no selectable language has the current id, the
    // selector keeps the value it had.
    const int64_t current = texts ? texts->CurrentLanguageId() : 0;
    for (size_t index = 0; index < selectableLanguages.size(); ++index) {
        if (selectableLanguages[index]->Id != current) continue;
        languageSelector->SetValue(int(index), Notify::No);
        break;
    }
    // Clear drops every subscriber, not just this row, so other code that listens to the selector
    // has to subscribe after this.
    languageSelector->ValueChanged.Clear();
    languageSelector->ValueChanged.Add(this, &LanguageSettingsComponent::OnLanguageSelected);
    // The caption shows the chosen name only once the value is set, so its direction is corrected
    // last.
    FixCaption();
}

void LanguageSettingsComponent::FixCaption() const {
    const Ref<Label>& caption = languageSelector ? languageSelector->GetCaptionLabel() : nullptr;
    if (!caption) return;
    // The fixer is optional: a caption without a LanguageTextFixer is left as it is.
    if (const auto fixer = caption->GetComponent<LanguageTextFixer>()) fixer->FixValue();
}

void LanguageSettingsComponent::OnLanguageSelected(int index) {
    // Checked as a signed number first, since a negative index cast to size_t would turn into a
    // huge one.
    if (index < 0 || size_t(index) >= selectableLanguages.size()) {
        Diagnostics::Error("Selected language with out of bounds index");
        return;
    }
    if (const auto texts = CommonLocator::TryGet<ITextsApi>()) {
        // Nothing waits for the new texts: every label follows the language's change by itself.
        (void)texts->SelectUserLanguage(selectableLanguages[size_t(index)]->Id);
    }
    FixCaption();
}

void LanguageSettingsComponent::OnClear() {
    ASettingsComponent::OnClear();
    // Removes only this row's handler and leaves other subscribers in place.
    if (languageSelector) languageSelector->ValueChanged.Remove(this, &LanguageSettingsComponent::OnLanguageSelected);
}

void FpsSettingsComponent::Describe(TypeBuilder<FpsSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(fpsSelector));
}

// Gives the selector's index for a frame rate. A rate that matches neither named option shows as
// the middle one, index 1. The order must agree with FramerateOf, which reads the index back.
int FpsSettingsComponent::OptionOf(int32_t smoothFramerate) {
    switch (smoothFramerate) {
        case SettingsConstants::FPS_OPTION_1: return 0;
        case SettingsConstants::FPS_OPTION_3: return 2;
        default: return 1;
    }
}

int32_t FpsSettingsComponent::FramerateOf(int index) {
    // Index 0 gives 30, 1 gives 60 and 2 gives 90; any other index gives -1.
    return index >= 0 && index <= 2 ? 30 + 30 * index : -1;
}

void FpsSettingsComponent::InitializeComponent(FpsSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    framerateManager = CommonLocator::TryGet<IFramerateManager>();
    if (!fpsSelector) return;
    // Without a manager the rate is taken as 0 and goes through the same mapping.
    fpsSelector->SetValue(OptionOf(framerateManager ? framerateManager->SmoothFramerate() : 0), Notify::No);
    fpsSelector->ValueChanged.Clear();
    fpsSelector->ValueChanged.Add(this, &FpsSettingsComponent::OnFpsSelected);
}

void FpsSettingsComponent::OnFpsSelected(int index) {
    const int32_t rate = FramerateOf(index);
    // The same rate is passed for both arguments, so the choice applies to the two alike.
    if (framerateManager) framerateManager->SetFramerate(rate, rate);
}

void FpsSettingsComponent::OnClear() {
    ASettingsComponent::OnClear();
    if (fpsSelector) fpsSelector->ValueChanged.Remove(this, &FpsSettingsComponent::OnFpsSelected);
}

void AudioSettingsComponent::Describe(TypeBuilder<AudioSettingsComponent> type) {
    type.Base<Behaviour>().Fields(FIELD(musicToggle), FIELD(soundsToggle));
}

void AudioSettingsComponent::InitializeComponent(AudioSettingsData newData) {
    ASettingsComponent::InitializeComponent(newData);
    audioManager = CommonLocator::TryGet<IAudioManager>();
    // Without an audio manager both switches show off.
    ShowSwitch(musicToggle, audioManager ? PlayerValue(audioManager->MusicPlayer()) : 0.f);
    ShowSwitch(soundsToggle, audioManager ? PlayerValue(audioManager->SfxPlayer()) : 0.f);
    if (musicToggle) {
        // Removing before adding keeps a single subscription when the row is initialized twice
        // without OnClear between, and spares other subscribers.
        musicToggle->ValueChanged.Remove(this, &AudioSettingsComponent::OnMusicToggled);
        musicToggle->ValueChanged.Add(this, &AudioSettingsComponent::OnMusicToggled);
    }
    if (soundsToggle) {
        soundsToggle->ValueChanged.Remove(this, &AudioSettingsComponent::OnSoundsToggled);
        soundsToggle->ValueChanged.Add(this, &AudioSettingsComponent::OnSoundsToggled);
    }
}

void AudioSettingsComponent::OnClear() {
    ASettingsComponent::OnClear();
    if (musicToggle) musicToggle->ValueChanged.Remove(this, &AudioSettingsComponent::OnMusicToggled);
    if (soundsToggle) soundsToggle->ValueChanged.Remove(this, &AudioSettingsComponent::OnSoundsToggled);
}

// Unmuting restores full volume: the players keep their volume between 0 and 1.
void AudioSettingsComponent::MuteMusic(int32_t state) {
    // TOGGLE_ON means that the music is heard, despite the method's name; any other state silences
    // it.
    AdjustMusicVolume(state == SettingsConstants::TOGGLE_ON ? 1.f : 0.f);
}

void AudioSettingsComponent::MuteSounds(int32_t state) {
    AdjustSoundsVolume(state == SettingsConstants::TOGGLE_ON ? 1.f : 0.f);
}

void AudioSettingsComponent::AdjustMusicVolume(float volume) {
    // Without an audio manager the player is null, and ApplyVolume then moves only the switch.
    ApplyVolume(audioManager ? Ref<IAAudioPlayer>(audioManager->MusicPlayer()) : nullptr, musicToggle, volume);
}

void AudioSettingsComponent::AdjustSoundsVolume(float volume) {
    ApplyVolume(audioManager ? Ref<IAAudioPlayer>(audioManager->SfxPlayer()) : nullptr, soundsToggle, volume);
}

void RegisterSettingsComponents() {
    RegisterTypes<PlayerIdSettingsComponent, LanguageTextFixer, LanguageSettingsComponent, FpsSettingsComponent,
                  AudioSettingsComponent>();
}

}  // namespace Quorvel
