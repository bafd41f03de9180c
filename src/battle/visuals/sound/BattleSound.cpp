/*
 * Turns event names into sounds and thins them out. SfxHubRedirect takes a message and passes its
 * event to a SfxHub, which finds the setting; the one live BattleSfxManager then plays it or drops
 * it, by the clip's own rules and by the spacing between starts. The manager is told nothing when
 * a sound ends, so it keeps start times for each clip and works out from the clip's length which
 * still play.
 */
#include "battle/visuals/sound/BattleSound.h"

#include <algorithm>
#include <utility>

#include "battle/visuals/AVisualComponent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioClip.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "services/audio/IAudioManager.h"

namespace Tarnwick {
namespace {

constexpr char ShippedSettings[] = "Settings/SFX/BattleSfxClipsSettings";
/// Frame times are sums of floats, and a start exactly at the spacing must pass.
constexpr double TimeTolerance = 1e-5;

// Allocated once and never freed, so no destructor runs on it at exit. Being weak, it does not
// keep the manager alive: once that is gone, Instance makes another.
auto& liveManager = *new Weak<BattleSfxManager>;

void PlayUnthrottled(const SfxSetting& setting, const Ref<IAudioManager>& audio) {
    if (audio && setting.AudioClip) audio->SfxPlayer()->Play(setting);
}

}  // namespace

void ClipsSettings::ClipSettings::Describe(TypeBuilder<ClipSettings> type) {
    type.Fields(FIELD(Clip), FIELD(MaximumConcurrentSfx), FIELD(IsEnabled));
}

void ClipsSettings::Describe(TypeBuilder<ClipsSettings> type) {
    type.Base<Asset>().Fields(FIELD(Settings), FIELD(MinTimeBetweenSameClips));
}

// The first entry for a clip wins. The result points into Settings, and the manager holds on to
// it, so the list must not change while a manager uses it.
const ClipsSettings::ClipSettings* ClipsSettings::GetClipSettings(const Ref<AudioClip>& clip) const {
    const auto entry = std::ranges::find(Settings, clip, &ClipSettings::Clip);
    return entry == Settings.end() ? nullptr : &*entry;
}

void BattleSfxTrigger::Describe(TypeBuilder<BattleSfxTrigger> type) {
    type.Base<ATrigger>().Fields(FIELD(Setting));
}

// Goes past the manager, so this sound neither obeys the limits nor counts towards them.
void BattleSfxTrigger::CustomTrigger() {
    PlayUnthrottled(Setting, CommonLocator::TryGet<IAudioManager>());
}

void BattleSfxManager::Describe(TypeBuilder<BattleSfxManager> type) {
    type.Base<Component>().Fields(FIELD(clipSettings));
}

Ref<BattleSfxManager> BattleSfxManager::Instance() {
    if (!liveManager) {
        const auto manager = SceneObject::Create(AssetKey)->AddComponent<BattleSfxManager>();
        manager->clipSettings = Assets::Load<ClipsSettings>(ShippedSettings);
    }
    return liveManager.Lock();
}

void BattleSfxManager::OnCreated() {
    if (liveManager) {
        Log::Error("BattleSfxManager already exists, destroying this instance");
        // The earlier manager goes with its whole scene object. Its start times go too, so the
        // limits begin afresh.
        Destroy(liveManager->GetSceneObject());
    }
    liveManager = Ref(this);
}

BattleSfxManager::ClipStatus& BattleSfxManager::StatusOf(const Ref<AudioClip>& clip) {
    ClipStatus* status = playingClips.Find(clip);
    // The rules are looked up once, at the clip's first sound. Play has checked clipSettings by
    // then, and PrintStatistic asks only for clips already in the map.
    if (!status) status = &(playingClips[clip] = {.RuntimeClipSettings = clipSettings->GetClipSettings(clip)});
    // For a clip of 2 seconds at time 10, starts at 8 or before are over, while one at 8.5 still
    // counts.
    const double overIfBegunBy = FrameTime::PreciseNow() - clip->GetLength();
    std::erase_if(status->Playing, [&](double begun) { return begun <= overIfBegunBy; });
    return *status;
}

void BattleSfxManager::Play(const SfxSetting& setting) {
    if (!setting.AudioClip) return Log::Error("BattleSfxManager: No clip set");
    if (!clipSettings) return;
    ClipStatus& status = StatusOf(setting.AudioClip);
    if (const auto* rules = status.RuntimeClipSettings;
        rules && (!rules->IsEnabled || std::ssize(status.Playing) >= rules->MaximumConcurrentSfx))
        return;
    const double now = FrameTime::PreciseNow();
    // With a spacing of 0.05 and a start at 10, a sound at 10.04 is dropped and one at 10.05
    // plays. A dropped sound leaves LastTimePlayed as it was, so a steady stream cannot hold off
    // the next start for good.
    if (status.LastTimePlayed && now - *status.LastTimePlayed + TimeTolerance < clipSettings->MinTimeBetweenSameClips)
        return;

    status.LastTimePlayed = now;
    status.Playing.push_back(now);
    PlayUnthrottled(setting, Audio());
}

Ref<IAudioManager> BattleSfxManager::Audio() {
    if (auto kept = audio.Lock()) return kept;
    auto found = CommonLocator::TryGet<IAudioManager>();
    audio = found;
    return found;
}

void BattleSfxManager::Play(AVisualComponent& visualComponent, std::string_view eventType) {
    visualComponent.PlaySfx(eventType);
}

void BattleSfxManager::PrintStatistic() {
    std::string text = "=== BattleSfxManager playing sfx statistic: ===\n";
    // StatusOf clears out finished starts first, so the counts are current.
    for (const auto& clip : playingClips.Keys())
        text += Format("->{0} : {1}\n", clip->GetKey(), StatusOf(clip).Playing.size());
    Log::Debug(text + "==============");
}

void SfxTriggerLink::Describe(TypeBuilder<SfxTriggerLink> type) {
    type.Fields(FIELD(CustomEvent), FIELD(SfxTrigger));
}

void SfxHub::Describe(TypeBuilder<SfxHub> type) {
    type.Base<Component>().Fields(FIELD(Sounds), FIELD(SfxLinks));
}

Ref<BattleSfxTrigger> SfxHub::GetSfxTrigger(std::string_view eventName) const {
    const auto link = std::ranges::find(SfxLinks, eventName, &SfxTriggerLink::CustomEvent);
    return link == SfxLinks.end() ? nullptr : link->SfxTrigger;
}

const SfxSetting* SfxHub::SoundOf(std::string_view eventName) const {
    const SfxSetting* answer = nullptr;
    // A kept null is an answer too, so an event without a sound also skips the lookup.
    if (answers.Find(eventName, answer)) return answer;
    const auto trigger = GetSfxTrigger(eventName);
    // A link whose trigger is null falls back to Sounds. A trigger without a clip is still
    // returned, and the manager then logs an error for it.
    const SfxSetting* setting = trigger ? &trigger->Setting : Sounds.Find(eventName);
    // A template silences an event that it inherits by emptying it.
    answer = setting && (trigger || setting->AudioClip) ? setting : nullptr;
    answers.Keep(eventName, answer);
    return answer;
}

bool SfxHub::Answers::Find(std::string_view eventName, const SfxSetting*& setting) const {
    for (const Entry& entry : entries) {
        if (entry.Length != 0 && std::string_view(entry.Name.data(), entry.Length) == eventName) {
            setting = entry.Setting;
            return true;
        }
    }
    return false;
}

void SfxHub::Answers::Keep(std::string_view eventName, const SfxSetting* setting) {
    // An empty name would get length 0, the mark of an unused entry, and Name has room for 23
    // characters.
    if (eventName.empty() || eventName.size() > Entry{}.Name.size()) return;
    // The entries are filled in a ring: with four of them, the fifth event kept overwrites the
    // first.
    Entry& entry = entries[std::exchange(next, (next + 1) % entries.size())];
    // Characters of a longer, older name may remain behind the new one; Find reads only the first
    // Length of them.
    std::copy(eventName.begin(), eventName.end(), entry.Name.begin());
    entry.Length = static_cast<uint8_t>(eventName.size());
    entry.Setting = setting;
}

void SfxHub::Trigger(std::string_view eventName) {
    if (const SfxSetting* setting = SoundOf(eventName)) BattleSfxManager::Instance()->Play(*setting);
}

void SfxHubRedirect::Describe(TypeBuilder<SfxHubRedirect> type) {
    type.Base<Component>().Fields(FIELD(sfxHub));
}

void SfxHubRedirect::PlaySfx(std::string_view eventName) {
    if (sfxHub) return sfxHub->Trigger(eventName);
    Log::Error(Format("SfxHubRedirect: SfxHub is not set, cannot play sfx triggered by event {0} on {1}", eventName,
                      GetName()));
}

// True tells that the message was recognised, even when no hub is set and nothing plays.
bool SfxHubRedirect::OnMessage(std::string_view name, std::string_view argument) {
    if (name == "PlaySfx") PlaySfx(argument);
    return name == "PlaySfx";
}

}  // namespace Tarnwick
