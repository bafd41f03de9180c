/*
 * Plays clips on the mixer's channels and holds the volume levels in decibels. A clip is
 * synthesised or read when first needed at a pitch, then kept until the device closes. Each start
 * stamps its channel with a new serial, and the ticket given back carries the same one, so a later
 * call with an old ticket cannot touch the sound that took the channel over. With no device open,
 * a start gives an empty ticket and the rest do nothing.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "platform/audio/Channels.h"
#include "platform/audio/Synthesiser.h"
#include "runtime/Diagnostics.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

constexpr int ChannelCount = 32;
constexpr int BufferFrames = 1024;
/// The channels are simply summed, so each is turned down to leave room for the others.
constexpr float Headroom = 0.6f;
/// A clip is resampled for each pitch that it is played at, so pitches are rounded to quarter tones.
constexpr float PitchesPerOctave = 24;
// Two octaves either way, so the pitch factor stays within 0.25 to 4.
constexpr int MaxPitchStep = 48;

struct Levels {
    float Master = 0;
    float Music = 0;
    float Effects = 0;
} levels;

float& LevelNamed(std::string_view parameter) {
    if (parameter == "MasterVolume") return levels.Master;
    if (parameter == "MusicVolume") return levels.Music;
    if (parameter == "EffectVolume") return levels.Effects;
    throw ArgumentException("The mixer has no parameter " + std::string(parameter) + ".");
}

struct Device {
    struct Samples {
        Ref<AudioClip> Clip;  // Keeps its address from being reused.
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> Chunk{nullptr, Mix_FreeChunk};
    };
    struct Use {
        uint64_t Serial = 0;
        bool IsLasting = false;
    };

    Mix_Chunk* ChunkOf(const Ref<AudioClip>& clip, float pitch) {
        // A pitch of 1.5 gives 0.585 * 24, rounded to step 14, which plays at 2^(14/24), about
        // 1.498.
        const int step =
            Math::Clamp(Math::RoundToInt(std::log2(pitch) * PitchesPerOctave), -MaxPitchStep, MaxPitchStep);
        // The lookup adds an empty entry when there is none. Clip is set even if loading fails, so
        // a broken sound warns once for each pitch step and is not tried again.
        Samples& samples = Loaded[{clip.Identity(), step}];
        if (samples.Clip) return samples.Chunk.get();

        std::string wave = clip->LoadWave();
        Synthesiser::ScaleWaveRate(wave, std::exp2(static_cast<float>(step) / PitchesPerOctave));
        samples.Clip = clip;
        // The chunk gets samples of its own, so the local string may go; the 1 also closes the
        // stream.
        samples.Chunk.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size())), 1));
        if (!samples.Chunk)
            Diagnostics::Warning("The sound " + clip->GetKey() + " cannot be played: " + Mix_GetError());
        return samples.Chunk.get();
    }

    int ChooseChannel() const {
        for (int channel = 0; channel < ChannelCount; ++channel) {
            if (!Mix_Playing(channel)) return channel;
        }
        // False sorts before true, so a short sound with serial 40 goes before a lasting one with
        // serial 3. If all are lasting, the oldest of them goes.
        const auto worth = [](const Use& use) { return std::pair(use.IsLasting, use.Serial); };
        return static_cast<int>(std::ranges::min_element(Uses, {}, worth) - Uses.begin());
    }

    std::map<std::pair<const Object*, int>, Samples> Loaded;
    std::array<Use, ChannelCount> Uses;
};

/// Not freed at exit, when the mixer's thread may still be reading it.
Device* device = nullptr;
// Lives outside Device, so a ticket from before a Close cannot match after the next Open.
uint64_t lastSerial = 0;

bool IsCurrent(Channels::Ticket ticket) {
    return device && ticket.Channel >= 0 && device->Uses[ticket.Channel].Serial == ticket.Serial;
}

}  // namespace

float AudioMixer::GetDecibels(std::string_view parameter) {
    return LevelNamed(parameter);
}

void AudioMixer::SetDecibels(std::string_view parameter, float decibels) {
    // NaN fails the comparison and so ends as silence.
    LevelNamed(parameter) = decibels > SilentDecibels ? std::min(decibels, 0.0f) : SilentDecibels;
}

float AudioMixer::GainOf(MixerGroup group) {
    // Adding decibels multiplies gains: -6 and -14 give -20, a factor of 0.1.
    const float decibels = levels.Master + (group == MixerGroup::Music ? levels.Music : levels.Effects);
    return decibels <= SilentDecibels ? 0 : std::pow(10.0f, decibels / 20);
}

bool AudioOutput::Open() {
    if (device) return true;

    const bool hasDriver = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // A driver that lists no device at all (-1 is "cannot tell") is not asked to open one: the attempt would only
    // fill the console with the driver's own complaints.
    const bool hasNoDevice = hasDriver && SDL_GetNumAudioDevices(0) == 0;
    // Gives the message below a reason to print, as no SDL call has failed here.
    if (hasNoDevice) SDL_SetError("%s lists no sound device", SDL_GetCurrentAudioDriver());
    if (!hasDriver || hasNoDevice ||
        Mix_OpenAudioDevice(Synthesiser::SampleRate, AUDIO_S16SYS, 2, BufferFrames, nullptr, 0) != 0) {
        Diagnostics::Info(std::string("There is no sound device, so the game runs silent: ") + SDL_GetError());
        if (hasDriver) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(ChannelCount);
    device = new Device;
    return true;
}

void AudioOutput::Close() {
    if (!device) return;
    // Channels stop first, since the delete frees the chunks they play, and the mixer closes last.
    Mix_HaltChannel(-1);
    delete std::exchange(device, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::IsOpen() {
    return device != nullptr;
}

void AudioOutput::SetPaused(bool paused) {
    if (device) paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

Channels::Ticket Channels::Start(const Ref<AudioClip>& clip, float pitch, float gain, bool loops, bool isLasting) {
    Mix_Chunk* chunk = device ? device->ChunkOf(clip, pitch) : nullptr;
    if (!chunk) return {};

    const Ticket ticket{device->ChooseChannel(), ++lastSerial};
    // Must come before SetGain, which ignores a ticket that is not current. The gain in turn comes
    // before playing, as the channel still has the volume of its last sound.
    device->Uses[ticket.Channel] = {ticket.Serial, isLasting};
    SetGain(ticket, gain);
    Mix_PlayChannel(ticket.Channel, chunk, loops ? -1 : 0);
    return ticket;
}

void Channels::SetGain(Ticket ticket, float gain) {
    if (IsCurrent(ticket))
        Mix_Volume(ticket.Channel, Math::RoundToInt(Math::Clamp01(gain) * Headroom * MIX_MAX_VOLUME));
}

void Channels::Stop(Ticket ticket) {
    if (IsCurrent(ticket)) Mix_HaltChannel(ticket.Channel);
}

}  // namespace Quorvel
