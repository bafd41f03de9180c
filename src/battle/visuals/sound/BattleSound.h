// Battle sounds are raised by event name on a visual's hub, and pass through one manager that keeps a crowd from
// playing the same clip too often.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/visuals/Fwd.h"
#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"
#include "services/audio/IAudioManager.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {

class BattleSfxManager;

struct ClipsSettings final : Asset {
    static void Describe(TypeBuilder<ClipsSettings> type);

    struct ClipSettings {
        static void Describe(TypeBuilder<ClipSettings> type);

        Ref<AudioClip> Clip;
        int32_t MaximumConcurrentSfx = 10;
        bool IsEnabled = true;
    };

    /// Null for a clip without rules, which obeys only the spacing.
    const ClipSettings* GetClipSettings(const Ref<AudioClip>& clip) const;

    std::vector<ClipSettings> Settings;
    /// Game seconds between two starts of one clip.
    float MinTimeBetweenSameClips = 0.05f;
};

/// Fired directly, it plays without any limit.
class BattleSfxTrigger final : public ATrigger {
public:
    static void Describe(TypeBuilder<BattleSfxTrigger> type);

    SfxSetting Setting;

private:
    void CustomTrigger() override;
};

/// One for each battle. A new one replaces the last.
class BattleSfxManager final : public Component {
public:
    static void Describe(TypeBuilder<BattleSfxManager> type);

    /// The key of its template, and the name of its object.
    static constexpr char AssetKey[] = "BattleSfxManager";

    /// Makes one with the shipped settings when there is none.
    static Ref<BattleSfxManager> Instance();

    /// A sound that comes too soon or too often is dropped.
    void Play(const SfxSetting& setting);
    static void Play(AVisualComponent& visualComponent, std::string_view eventType);
    void PrintStatistic();

private:
    struct ClipStatus {
        const ClipsSettings::ClipSettings* RuntimeClipSettings = nullptr;  // None for a clip without rules.
        std::optional<double> LastTimePlayed;
        /// When each of the instances that are playing began, the oldest first. Few, and kept in place, so that a
        /// sound allocates nothing once its clip has played.
        std::vector<double> Playing;
    };

    void OnCreated() override;
    ClipStatus& StatusOf(const Ref<AudioClip>& clip);
    /// The audio service, found at the first sound that plays and kept for as long as it lives: a crowd's sounds
    /// would each ask the locator for it, under its lock. None while there is none.
    Ref<IAudioManager> Audio();

    Ref<ClipsSettings> clipSettings;
    OrderedMap<Ref<AudioClip>, ClipStatus> playingClips;
    Weak<IAudioManager> audio;
};

struct SfxTriggerLink {
    static void Describe(TypeBuilder<SfxTriggerLink> type);

    std::string CustomEvent;
    Ref<BattleSfxTrigger> SfxTrigger;
};

class SfxHub final : public Component {
public:
    static void Describe(TypeBuilder<SfxHub> type);

    /// An event without a sound is ignored.
    void Trigger(std::string_view eventName);
    /// None for an event that has no link.
    Ref<BattleSfxTrigger> GetSfxTrigger(std::string_view eventName) const;
    /// What Trigger plays for the event, or none for an event without a sound. It stays where it is for as long as
    /// the hub does.
    const SfxSetting* SoundOf(std::string_view eventName) const;

    /// By event name. It needs no components, so it suits whatever comes in crowds.
    OrderedMap<std::string, SfxSetting> Sounds;
    /// For a sound that is also fired directly. A link wins over an entry of Sounds.
    std::vector<SfxTriggerLink> SfxLinks;

private:
    /// The last few events asked for and their answers, kept in the hub itself: a unit raises a few events, each over
    /// and over, and their lookup through the links and the table reaches memory far from the hub every time. A copy
    /// of the hub starts with none, as its answers lie in its own table.
    class Answers {
    public:
        Answers() = default;
        Answers(const Answers&) {}
        Answers& operator=(const Answers&) {
            entries = {};
            return *this;
        }

        /// Whether the event was answered; `setting` is then the answer.
        bool Find(std::string_view eventName, const SfxSetting*& setting) const;
        /// Names too long to keep are asked anew each time.
        void Keep(std::string_view eventName, const SfxSetting* setting);

    private:
        struct Entry {
            std::array<char, 23> Name{};
            /// 0 for an entry that holds nothing.
            uint8_t Length = 0;
            const SfxSetting* Setting = nullptr;
        };
        std::array<Entry, 4> entries{};
        size_t next = 0;
    };
    mutable Answers answers;
};

/// Passes the clip event "PlaySfx <event>" on to a hub.
class SfxHubRedirect final : public Component {
public:
    static void Describe(TypeBuilder<SfxHubRedirect> type);

    void PlaySfx(std::string_view eventName);
    bool OnMessage(std::string_view name, std::string_view argument) override;

private:
    Ref<SfxHub> sfxHub;
};

}  // namespace Tarnwick
