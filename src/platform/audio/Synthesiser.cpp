/*
 * Renders a recipe to stereo samples and packs them into a 16-bit WAV file. For each note of each
 * layer a Voice adds its sound to one shared track; echo, reverb and the scaling to the recipe's
 * peak follow in that order. A recipe with Beats treats the track as a ring, so what runs past the
 * end is heard at the start. All voices draw from one noise generator with a fixed seed, which
 * makes a render repeatable but lets the order of layers and notes affect the noise.
 */
#include "platform/audio/Synthesiser.h"

#include "runtime/Random.h"

namespace Quorvel::Synthesiser {
namespace {

using Track = std::vector<Vector2>;

constexpr float SampleSeconds = 1.0f / SampleRate;
/// Curves and wobbles are worked out once for this many samples.
constexpr size_t ControlPeriod = 16;

size_t SamplesIn(float seconds) {
    return static_cast<size_t>(std::max(Math::RoundToInt(seconds * SampleRate), 0));
}

float Fraction(float value) {
    return value - std::floor(value);
}

/// Rounds off a jump of the wave at phase 0, which would otherwise alias.
float SmoothedJump(float phase, float step) {
    // The correction is 1 just before the wrap and -1 just after, so a wave that rises from -1 to
    // 1 passes through 0. Samples more than one step from the wrap are left alone.
    if (phase < step) return -(1 - phase / step) * (1 - phase / step);
    if (phase > 1 - step) return (1 + (phase - 1) / step) * (1 + (phase - 1) / step);
    return 0;
}

float PulseWave(float phase, float step, float width) {
    // Takes off the average, which is not 0 for an uneven pulse: a width of 0.25 gives levels of
    // 1.5 and -0.5.
    const float level = (phase < width ? 1.0f : -1.0f) - (2 * width - 1);
    return level + SmoothedJump(phase, step) - SmoothedJump(Fraction(phase - width), step);
}

/// A state-variable filter that stays stable while its cutoff sweeps.
class Filter {
public:
    // Must run before the first sample, as a scale of 0 lets nothing through. The tangent grows
    // without bound towards half the sample rate, hence the limit on the cutoff. More resonance
    // means less damping and a sharper peak.
    void Tune(float hertz, float resonance) {
        warp = std::tan(Math::Pi * Math::Clamp(hertz, 10.0f, 20000.0f) * SampleSeconds);
        damping = Math::Lerp(1.414f, 0.1f, resonance);
        scale = 1 / (1 + warp * (warp + damping));
    }
    float Lowpass(float input) {
        Feed(input);
        return low;
    }
    float Highpass(float input) {
        Feed(input);
        return input - damping * band - low;
    }

private:
    // Moves the filter on by one sample, so a filter may be asked for only one output per sample.
    void Feed(float input) {
        band = scale * (bandState + warp * (input - lowState));
        low = lowState + warp * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
    }

    float warp = 0, damping = 0, scale = 0;
    float band = 0, low = 0, bandState = 0, lowState = 0;
};

// One note being played. It refers to the layer and the noise generator without owning them, so
// both must outlive it.
class Voice {
public:
    Voice(const SoundLayer& layer, SoundRecipe::Event note, Random& noise) : layer(layer), note(note), noise(noise) {
        highpass.Tune(layer.Highpass, 0);
    }

    void MixInto(Track& track) {
        const float angle = (Math::Clamp(layer.Pan, -1.0f, 1.0f) + 1) * Math::Pi / 4;
        // Cosine and sine keep the power equal across the pan: the centre gives 0.707 to both
        // sides, -1 gives all to the left.
        const Vector2 pan = Vector2{std::cos(angle), std::sin(angle)} * layer.Gain;
        // Over Decay seconds the factors multiply to exp(-3), about a twentieth.
        const float decayPerSample = layer.Decay > 0 ? std::exp(-3 * SampleSeconds / layer.Decay) : 1;
        const size_t start = SamplesIn(note.Start);
        // A note is cut at one track length, so it never overlaps itself. An empty track gives 0,
        // which also avoids the remainder by zero below.
        const size_t count = std::min(SamplesIn(note.Held + layer.Release), track.size());

        for (size_t i = 0; i < count && decay > 1e-4f; ++i) {
            const float time = static_cast<float>(i) * SampleSeconds;
            // Also true for the first sample, which needs the step, tremolo and lowpass to be set.
            if (i % ControlPeriod == 0) Modulate(time);
            if (time >= layer.Attack) decay *= decayPerSample;
            track[(start + i) % track.size()] += pan * (NextSample() * Gate(time) * decay * tremolo);
        }
    }

private:
    float Gate(float time) const {
        // Both ramps are multiplied, so a note released during its attack never reaches full
        // level. The fall starts at Held and reaches 0 at Held + Release.
        const float rising = layer.Attack > 0 ? time / layer.Attack : 1;
        const float falling = layer.Release > 0 ? 1 - (time - note.Held) / layer.Release : 1;
        return Math::Clamp01(rising) * Math::Clamp01(falling);
    }

    void Modulate(float time) {
        // Goes above 1 during the release.
        const float progress = time / note.Held;
        const float wobble = std::sin(Math::Tau * layer.Rate * time);
        const float hertz = note.Hertz > 0 ? note.Hertz : layer.Pitch.Evaluate(progress);
        const float semitones = layer.Bend.Evaluate(progress) + layer.Vibrato * wobble;
        // The upper limit stays under half a cycle a sample, beyond which a pitch would fold back.
        // It also keeps the two smoothed ends of a cycle from overlapping.
        step = Math::Clamp(hertz * std::exp2(semitones / 12) * SampleSeconds, 1e-6f, 0.45f);
        // A Tremolo of 0.4 swings the level between 1 and 0.6.
        tremolo = 1 - layer.Tremolo * (0.5f + 0.5f * wobble);
        if (!layer.Lowpass.Keys.empty()) lowpass.Tune(layer.Lowpass.Evaluate(progress), layer.Resonance);
    }

    float Oscillate(float at) {
        switch (layer.Wave) {
            case Waveform::Sine: return std::sin(Math::Tau * at);
            case Waveform::Triangle: return 1 - 4 * std::abs(Fraction(at + 0.25f) - 0.5f);
            case Waveform::Square: return PulseWave(at, step, 0.5f);
            case Waveform::Pulse: return PulseWave(at, step, 0.25f);
            case Waveform::Saw: return 2 * at - 1 - SmoothedJump(at, step);
            // Ignores the phase, so pitch, bend and vibrato do not change noise.
            case Waveform::Noise: return 2 * noise.NextFloat() - 1;
        }
        return 0;
    }

    float NextSample() {
        // The modulation fades with the note, as the overtones of something struck do.
        const float shift = layer.Fm == 0 ? 0 : layer.Fm * decay * std::sin(Math::Tau * fmPhase) / Math::Tau;
        float sample = Oscillate(Fraction(phase + shift));
        // The twin runs at its own pitch, and halving the sum keeps the level within that of one.
        if (layer.Detune != 0) sample = (sample + Oscillate(Fraction(twinPhase + shift))) / 2;
        phase = Fraction(phase + step);
        twinPhase = Fraction(twinPhase + step * twinRatio);
        fmPhase = Fraction(fmPhase + step * layer.FmRatio);

        // Drive comes before the filters, so they also shape the overtones that it adds.
        if (layer.Drive > 0) sample = std::tanh(sample * (1 + layer.Drive));
        if (!layer.Lowpass.Keys.empty()) sample = lowpass.Lowpass(sample);
        return layer.Highpass > 0 ? highpass.Highpass(sample) : sample;
    }

    const SoundLayer& layer;
    SoundRecipe::Event note;
    Random& noise;
    float twinRatio = std::exp2(layer.Detune / 12);
    Filter lowpass;
    Filter highpass;
    float phase = 0, twinPhase = 0, fmPhase = 0;
    float step = 0;  // Cycles a sample.
    float decay = 1;
    float tremolo = 1;
};

/// The repeats alone, each duller than the last and on the other side.
Track Repeats(const Track& dry, size_t delay, float feedback, bool loops) {
    constexpr float Brightness = 0.5f;

    Track wet(dry.size());
    // At least one sample, as the loop reads and writes the line at head even for a delay of 0.
    Track line(std::max<size_t>(delay, 1));
    Vector2 dulled;
    size_t head = 0;
    // A loop is gone through twice, so that its start hears its end.
    for (int pass = loops ? 2 : 1; pass > 0; --pass) {
        for (size_t i = 0; i < dry.size(); ++i) {
            // Reads what was written one delay ago, before that place is overwritten. Going only
            // halfway to it is a simple lowpass, applied again on every trip round the line.
            dulled += (line[head] - dulled) * Brightness;
            wet[i] = Vector2{dulled.y, dulled.x} * feedback;
            // The offset keeps a dying tail out of the slow, denormal numbers.
            line[head] = dry[i] + wet[i] + Vector2{1e-12f, 1e-12f};
            if (++head == line.size()) head = 0;
        }
    }
    return wet;
}

void AddScaled(Track& track, const Track& addition, Vector2 gain) {
    for (size_t i = 0; i < track.size(); ++i) track[i] += Vector2::Scale(addition[i], gain);
}

void AddReverb(Track& track, float amount, bool loops) {
    // Primes, so that the repeats never fall together.
    constexpr std::array<size_t, 6> Delays{1117, 1361, 1613, 1901, 2251, 2677};
    constexpr float SecondsToFade = 1.1f;

    // Every delay hears this copy, not the output of the delays before it.
    const Track dry = track;
    Vector2 gain = Vector2{1, 0.4f} * (amount / 2);
    for (const size_t delay : Delays) {
        // Longer delays repeat less often, so each keeps less per trip; all fall to a thousandth
        // in the same 1.1 s.
        const float feedback = std::pow(0.001f, static_cast<float>(delay) * SampleSeconds / SecondsToFade);
        AddScaled(track, Repeats(dry, delay, feedback, loops), gain);
        // Swaps sides and sign: (1, 0.4) becomes (-0.4, -1), then (1, 0.4) again.
        gain = {-gain.y, -gain.x};
    }
}

void Normalise(Track& track, float peak) {
    // Not 0, so that a silent track does not divide by zero.
    float loudest = 1e-6f;
    for (const Vector2 sample : track) loudest = std::max({loudest, std::abs(sample.x), std::abs(sample.y)});
    // With the peak held to 1 at most, EncodeWave's samples fit in 16 bits.
    for (Vector2& sample : track) sample *= Math::Clamp01(peak) / loudest;
}

struct WaveHeader {
    char Riff[4] = {'R', 'I', 'F', 'F'};
    uint32_t RiffSize = 0;
    char Format[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    uint32_t FormatSize = 16;
    uint16_t Encoding = 1;
    uint16_t Channels = 2;
    uint32_t Rate = SampleRate;
    uint32_t BytesPerSecond = SampleRate * 4;
    uint16_t BytesPerFrame = 4;
    uint16_t Bits = 16;
    char Data[4] = {'d', 'a', 't', 'a'};
    uint32_t DataSize = 0;
};
// Header and samples are copied out as raw memory, which matches the file format only without
// padding and in little-endian order.
static_assert(sizeof(WaveHeader) == 44 && std::endian::native == std::endian::little);

}  // namespace

std::vector<Vector2> Render(const SoundRecipe& recipe) {
    // The two spare samples take up the rounding of a note's start and length, which could
    // otherwise wrap its end to the beginning. A loop must keep its exact length.
    Track track(SamplesIn(recipe.Seconds()) + (recipe.Beats > 0 ? 0 : 2));
    Random noise(1);
    for (const SoundLayer& layer : recipe.Layers) {
        for (const SoundRecipe::Event& note : recipe.EventsOf(layer)) Voice(layer, note, noise).MixInto(track);
    }

    const bool loops = recipe.Beats > 0;
    if (recipe.Echo > 0) AddScaled(track, Repeats(track, SamplesIn(recipe.EchoTime), recipe.Echo, loops), Vector2::One);
    if (recipe.Reverb > 0) AddReverb(track, recipe.Reverb, loops);
    // Comes last, so layer gains count only relative to each other.
    Normalise(track, recipe.Gain);
    return track;
}

std::string EncodeWave(const std::vector<Vector2>& samples) {
    std::vector<int16_t> levels;
    levels.reserve(samples.size() * 2);
    for (const Vector2 sample : samples) {
        for (const float level : {sample.x, sample.y}) {
            levels.push_back(static_cast<int16_t>(Math::RoundToInt(level * INT16_MAX)));
        }
    }

    WaveHeader header;
    header.DataSize = static_cast<uint32_t>(levels.size() * sizeof(int16_t));
    // RIFF leaves its own first 8 bytes out of the size.
    header.RiffSize = header.DataSize + sizeof header - 8;
    std::string wave(reinterpret_cast<const char*>(&header), sizeof header);
    wave.append(reinterpret_cast<const char*>(levels.data()), header.DataSize);
    return wave;
}

// Changes only the rate in the header, so the same samples play faster and higher: 44100 with a
// factor of 2 becomes 88200. It expects the header layout that EncodeWave writes, and leaves
// anything shorter as it is.
void ScaleWaveRate(std::string& wave, float factor) {
    WaveHeader header;
    if (wave.size() < sizeof header) return;

    std::memcpy(&header, wave.data(), sizeof header);
    header.Rate = static_cast<uint32_t>(static_cast<float>(header.Rate) * factor);
    header.BytesPerSecond = header.Rate * header.BytesPerFrame;
    std::memcpy(wave.data(), &header, sizeof header);
}

}  // namespace Quorvel::Synthesiser
