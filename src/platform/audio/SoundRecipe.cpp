/*
 * Reads a sound's description and lays its notes out in time. Read accepts a single layer, a list
 * of layers or a map with "layers", and checks the values on which the later arithmetic rests.
 * Note patterns are stored in steps and turned into seconds only by EventsOf, which needs the
 * recipe's tempo and length. Seconds is built on those events, so Read can measure the sound only
 * once all layers are in.
 */
#include "platform/audio/SoundRecipe.h"

#include <sstream>

#include "platform/assets/Content.h"
#include "platform/assets/ContentReader.h"
#include "runtime/Format.h"

namespace Quorvel {
namespace {

constexpr float LongestSoundSeconds = 300;
constexpr float DefaultNoteSeconds = 0.2f;
constexpr float ShortestStepSeconds = 0.005f;

/// "A4", "C#3", "Bb2"; "x" gives 0.
float HertzOf(std::string_view name, const ContentNode& where) {
    if (name == "x") return 0;

    // The place of a letter is its semitone above C: D is 2, F is 5, A is 9.
    constexpr std::string_view Scale = "C D EF G A B";
    const size_t letter = name.empty() ? Scale.npos : Scale.find(name[0]);
    const int accidental = name.size() < 2 ? 0 : name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
    const auto octave = letter == Scale.npos ? std::nullopt : TryParse<int>(name.substr(accidental == 0 ? 1 : 2));
    if (!octave || *octave < 0 || *octave > 9) where.Fail(Format("\"{0}\" is no note", name));

    // "C#3" gives 0 + 1 - 9 - 12 = -20 semitones, about 138.6 Hz.
    const int semitonesFromA4 = static_cast<int>(letter) + accidental - 9 + 12 * (*octave - 4);
    return 440 * std::exp2(static_cast<float>(semitonesFromA4) / 12);
}

// Words follow each other in time, each one step long unless '*' says otherwise. "A4*2 - ." makes
// one note of length 3 in a pattern of 4 steps.
void ReadPattern(const ContentNode& node, NotePattern& pattern) {
    pattern = {};
    // Where the notes of the latest word begin, so that "-" lengthens a whole chord. After a rest,
    // or at the very start, there are none to lengthen and "-" only takes up time.
    size_t lastChord = 0;
    std::istringstream words(node.Text());
    for (std::string word; words >> word;) {
        if (word == "|") continue;

        float steps = 1;
        if (const size_t star = word.find('*'); star != word.npos) {
            // Text that is no number becomes 0 and fails the check below, which is negated so that
            // NaN fails too.
            steps = TryParse<float>(word.substr(star + 1)).value_or(0);
            if (!(steps >= 0.01f)) node.Fail(Format("\"{0}\" has no length", word));
            word.resize(star);
        }
        if (word == "-") {
            for (size_t i = lastChord; i < pattern.Notes.size(); ++i) pattern.Notes[i].Length += steps;
        } else {
            lastChord = pattern.Notes.size();
            // A rest becomes an empty chord: it adds no notes but still moves the time on.
            std::istringstream chord(word == "." ? "" : word);
            for (std::string name; std::getline(chord, name, '+');) {
                pattern.Notes.push_back({pattern.Steps, steps, HertzOf(name, node)});
            }
        }
        pattern.Steps += steps;
    }
}

SoundLayer ReadLayer(ContentNode node, float tempo) {
    if (const ContentNode* name = node.Find("use")) {
        const auto instrument = Content::Find("instruments", name->Text());
        if (!instrument) name->Fail(Format("there is no instrument \"{0}\"", name->Text()));
        // What the layer says itself is laid over the instrument's body.
        node = node.Without("use").Over(instrument->Body);
    }
    SoundLayer layer = ReadContent<SoundLayer>(node.Without("notes"));
    ReadPattern(node["notes"], layer.Notes);
    // A step of 0.5 beats at tempo 120 lasts 0.25 s. A step of zero would keep the repeats in
    // EventsOf from ever moving on.
    if (!(layer.Step * 60 / tempo >= ShortestStepSeconds)) node.Fail("the step is too short");
    if (!(std::min({layer.At, layer.From, layer.Length, layer.Release}) >= 0)) node.Fail("a time is negative");
    return layer;
}

}  // namespace

void SoundNote::Describe(TypeBuilder<SoundNote> type) {
    type.Fields(FIELD(Start), FIELD(Length), FIELD(Hertz));
}

void NotePattern::Describe(TypeBuilder<NotePattern> type) {
    type.Fields(FIELD(Notes), FIELD(Steps));
}

void SoundLayer::Describe(TypeBuilder<SoundLayer> type) {
    type.Fields(FIELD(Wave), FIELD(Pitch), FIELD(Bend), FIELD(Gain), FIELD(Pan), FIELD(At), FIELD(Length),
                FIELD(Attack), FIELD(Decay), FIELD(Release), FIELD(Lowpass), FIELD(Highpass), FIELD(Resonance),
                FIELD(Vibrato), FIELD(Tremolo), FIELD(Rate), FIELD(Fm), FIELD(FmRatio), FIELD(Detune), FIELD(Drive),
                FIELD(Notes), FIELD(Step), FIELD(From), FIELD(Until));
}

void SoundRecipe::Describe(TypeBuilder<SoundRecipe> type) {
    type.Fields(FIELD(Layers), FIELD(Gain), FIELD(Tempo), FIELD(Beats), FIELD(Echo), FIELD(EchoTime), FIELD(Reverb));
}

SoundRecipe SoundRecipe::Read(const ContentNode& node) {
    SoundRecipe recipe;
    std::vector<ContentNode> layers = node.IsList() ? node.Items() : std::vector{node};
    if (node.IsMap() && node.Find("layers")) {
        recipe = ReadContent<SoundRecipe>(node.Without("layers"));
        layers = node["layers"].Items();
    }
    if (!(recipe.Tempo > 0 && recipe.EchoTime > 0)) node.Fail("the tempo and the echo's time must be above 0");
    // Below 1 the echoes die away, and their logarithm in Seconds stays negative.
    if (!(recipe.Echo >= 0 && recipe.Echo <= 0.9f)) node.Fail("an echo keeps from 0 to 0.9 of its level");

    for (const ContentNode& layer : layers) recipe.Layers.push_back(ReadLayer(layer, recipe.Tempo));
    // A lone layer's gain would be lost when the finished sound is scaled to its peak, so it
    // becomes that peak.
    if (node.IsMap() && !node.Find("layers") && node.Find("gain")) recipe.Gain = recipe.Layers.front().Gain;

    const float seconds = recipe.Seconds();
    if (!(seconds >= ShortestStepSeconds && seconds <= LongestSoundSeconds)) node.Fail("it is empty, or too long");
    return recipe;
}

std::vector<SoundRecipe::Event> SoundRecipe::EventsOf(const SoundLayer& layer) const {
    // Without a pattern there is one note, whose 0 hertz leaves the pitch to the layer.
    if (layer.Notes.Steps == 0) return {{layer.At, layer.Length > 0 ? layer.Length : DefaultNoteSeconds, 0}};

    const float beatSeconds = 60 / Tempo;
    const float patternBeats = layer.Notes.Steps * layer.Step;
    const float wantedEnd = layer.Until > 0 ? layer.Until : Beats > 0 ? Beats : layer.From + patternBeats;
    // The cap bounds the work for an overlong sound before Read rejects it. The small margin keeps
    // rounding from starting a repeat right at the end: 4-beat patterns in 16 beats start at 0, 4,
    // 8 and 12.
    const float endBeat = std::min(wantedEnd, LongestSoundSeconds / beatSeconds) - 1e-3f;

    std::vector<Event> events;
    for (float repeat = 0; layer.From + repeat * patternBeats < endBeat; ++repeat) {
        for (const SoundNote& note : layer.Notes.Notes) {
            const float beat = layer.From + repeat * patternBeats + note.Start * layer.Step;
            const float held = layer.Length > 0 ? layer.Length : note.Length * layer.Step * beatSeconds;
            // The last repeat may be cut short, but a note that has begun keeps its full length.
            if (beat < endBeat) events.push_back({layer.At + beat * beatSeconds, held, note.Hertz});
        }
    }
    return events;
}

float SoundRecipe::Seconds() const {
    // A loop has exactly this length; tails do not extend it.
    if (Beats > 0) return Beats * 60 / Tempo;

    float end = 0;
    for (const SoundLayer& layer : Layers) {
        for (const Event& event : EventsOf(layer)) end = std::max(end, event.Start + event.Held + layer.Release);
    }
    // Until the echoes have fallen to a fiftieth.
    const float echoTail = Echo > 0 ? EchoTime * std::ceil(std::log(0.02f) / std::log(Echo)) : 0;
    // Echo and reverb fade side by side, so the longer tail counts. An echo of 0.5 needs 6
    // repeats, or 1.08 s at 0.18 s each.
    return end + std::max(echoTail, Reverb > 0 ? 0.8f : 0);
}

}  // namespace Quorvel
