// Components that make sound without code, at a moment of their object's life or on request. Without an audio manager
// they are silent.
#pragma once

#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "services/audio/AudioSettings.h"

namespace Quorvel {

class AudioSource;

enum class AudioTriggerType : int32_t { Awake, Enable, Disable, Destroy, Manual };
ENUM_NAMES(AudioTriggerType, Awake, Enable, Disable, Destroy, Manual);

class ATrigger : public Behaviour {
public:
    static void Describe(TypeBuilder<ATrigger> type);

    /// Fires it whatever its type. Clip events and action lists send it as a message of this name.
    void PerformTrigger() { CustomTrigger(); }
    bool OnMessage(std::string_view name, std::string_view argument) override;

protected:
    virtual void CustomTrigger() = 0;

    void OnCreated() override { FireAt(AudioTriggerType::Awake); }
    void OnEnabled() override { FireAt(AudioTriggerType::Enable); }
    void OnDisabled() override { FireAt(AudioTriggerType::Disable); }
    void OnDestroyed() override { FireAt(AudioTriggerType::Destroy); }

private:
    void FireAt(AudioTriggerType moment);

    AudioTriggerType audioTriggerType = AudioTriggerType::Manual;
};

class ASfxTrigger : public ATrigger {
public:
    static void Describe(TypeBuilder<ASfxTrigger> type);

protected:
    void Play(const SfxSetting& setting);

private:
    /// Plays on a source of its own object, where each firing cuts off the last.
    bool spatial = false;
    /// A spatial sound is raised by a random step of the pentatonic scale.
    bool randomPitch = false;
    Ref<AudioSource> audioSource;
    float basePitch = 1;
};

class SfxTrigger final : public ASfxTrigger {
public:
    static void Describe(TypeBuilder<SfxTrigger> type);

    /// Only for a dynamic trigger.
    Task<> SetSound(std::string key);
    bool IsSameAssetKeyLoaded(std::string_view key) const { return !assignedKey.empty() && assignedKey == key; }
    void ClearDynamic();

private:
    void CustomTrigger() override { Play(sfxSetting); }

    SfxSetting sfxSetting;
    /// Its clip is chosen while the game runs.
    bool dynamic = false;
    std::string assignedKey;
};

class SfxRandomTrigger final : public ASfxTrigger {
public:
    static void Describe(TypeBuilder<SfxRandomTrigger> type);

private:
    void CustomTrigger() override;

    std::vector<SfxSetting> clips;
};

class MusicTrigger final : public ATrigger {
public:
    static void Describe(TypeBuilder<MusicTrigger> type);

private:
    void CustomTrigger() override;

    /// That of its own object unless a template names another.
    Ref<Playlist> playlist;
};

class MusicStopper final : public ATrigger {
public:
    static void Describe(TypeBuilder<MusicStopper> type);

    void StopMusic();

private:
    void CustomTrigger() override { StopMusic(); }

    bool useFade = true;
    /// Seconds; a negative one is the player's own.
    float fadeDuration = -1;
};

}  // namespace Quorvel
