/*
 * Makes what is heard the product of a player's volume and its momentary level, and runs music as
 * a queue of commands. Play and Stop of the music player add commands, and the source changes clip
 * or stops when Update reaches them. A command that answers false stays in front for the next
 * Update; one that answers true lets the next run in the same call.
 */
#include "services/audio/AudioPlayers.h"

#include "platform/device/Preferences.h"
#include "runtime/Diagnostics.h"

namespace Quorvel {

void AAudioPlayer::Initialize(std::string_view volumeKey, std::string_view toggleKey) {
    SetVolume(Preferences::GetFloat(volumeKey, volume));
    SetEnabled(Preferences::GetInt(toggleKey, IsEnabled() ? 1 : 0) == 1);
}

void AAudioPlayer::SetVolume(float value) {
    volume = Math::Clamp01(value);
    // Applies the level anew, so that a fade keeps its share: volume 0.5 at level 0.4 gives 0.2.
    SetLevel(level);
}

void AAudioPlayer::SetLevel(float value) {
    level = value;
    audioSource->SetVolume(volume * level);
}

void MusicPlayer::Play(const Ref<Playlist>& playlist) {
    // A song still waiting in the queue counts as playing, though its clip has not reached the
    // source.
    const bool isPlaying = !stopped && (audioSource->IsPlaying() || !commands.empty());
    if (isPlaying && playlist->Name() == currentName) {
        if (!currentPlaylist) currentPlaylist = playlist;
        // Every window that closes over the battle asks for its music again.
        thread_local std::string line;
        line.assign("Play is ignored the same play list is already playing - ").append(playlist->GetName());
        Diagnostics::Info(line);
        return;
    }
    currentPlaylist = playlist;
    currentName = playlist->Name();
    stopped = false;
    const auto setting = playlist->GetNextMusic();
    if (!setting) return Diagnostics::Error("Playlist doesnt have songs");
    PlaySetting(*setting);
}

void MusicPlayer::Stop(bool useFade, float customFadeDuration) {
    stopped = true;
    if (useFade) EnqueueFade(0, customFadeDuration);
    commands.emplace_back(StopSourceCommand{});
}

void MusicPlayer::PlaySetting(const MusicSetting& setting) {
    // After a queued stop the source will be silent before the new clip's turn, so no further fade
    // out is needed.
    const bool endsWithStop = !commands.empty() && std::holds_alternative<StopSourceCommand>(commands.back());
    if (audioSource->IsPlaying() && !endsWithStop && currentMusicSetting && currentMusicSetting->UseFade)
        EnqueueFade(0, currentMusicSetting->FadeOutDuration);

    currentMusicSetting = setting;
    // A duration of 0 sets the level in the same Update that starts the clip, so a fade in begins
    // from silence.
    EnqueueFade(setting.UseFade ? 0 : setting.Volume, 0);
    commands.emplace_back(PlayClipCommand{setting.AudioClip});
    if (setting.UseFade) EnqueueFade(setting.Volume, setting.FadeInDuration);
}

void MusicPlayer::EnqueueFade(float target, float duration) {
    commands.emplace_back(SetVolumeCommand{.TargetVolume = target, .Duration = duration < 0 ? fadeDuration : duration});
}

void MusicPlayer::Update(float seconds) {
    if (commands.empty() && !stopped && currentPlaylist && !audioSource->IsPlaying()) {
        if (const auto setting = currentPlaylist->GetNextMusic()) PlaySetting(*setting);
    }
    const auto perform = [&](auto& command) { return Perform(command, seconds); };
    while (!commands.empty() && std::visit(perform, commands.front())) commands.pop_front();
}

bool MusicPlayer::Perform(const PlayClipCommand& command, float) {
    audioSource->Clip = command.Clip;
    audioSource->Play();
    return true;
}

bool MusicPlayer::Perform(SetVolumeCommand& command, float seconds) {
    if (command.Elapsed >= command.Duration) {
        SetLevel(command.TargetVolume);
        return true;
    }
    // Taken at the first step, since earlier commands may still change the level after queueing.
    // From 1 to 0 in 2 seconds, with updates of 0.5, the levels are 1, 0.75, 0.5, 0.25 and 0.
    if (!command.StartVolume) command.StartVolume = GetLevel();
    SetLevel(Math::Lerp(*command.StartVolume, command.TargetVolume, command.Elapsed / command.Duration));
    command.Elapsed += seconds;
    return false;
}

bool MusicPlayer::Perform(const StopSourceCommand&, float) {
    audioSource->Stop();
    return true;
}

}  // namespace Quorvel
