// A sound as content describes it; docs/SOUNDS.md explains the fields. Times are in seconds unless they say beats.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Curve.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

class ContentNode;

enum class Waveform { Sine, Triangle, Square, Pulse, Saw, Noise };
ENUM_NAMES(Waveform, Sine, Triangle, Square, Pulse, Saw, Noise);

struct SoundNote {
    static void Describe(TypeBuilder<SoundNote> type);

    /// Both in steps.
    float Start = 0;
    float Length = 1;
    /// 0 leaves the pitch to the layer.
    float Hertz = 0;
};

struct NotePattern {
    static void Describe(TypeBuilder<NotePattern> type);

    std::vector<SoundNote> Notes;
    float Steps = 0;
};

/// One oscillator with its envelope and filters. Curves run from 0 to 1 over each note.
struct SoundLayer {
    static void Describe(TypeBuilder<SoundLayer> type);

    Waveform Wave = Waveform::Sine;
    Curve Pitch = Curve::Constant(440);
    Curve Bend;  // Semitones.
    float Gain = 1;
    float Pan = 0;

    float At = 0;
    /// How long a note is held; by default 0.2, or in a pattern as written.
    float Length = 0;
    float Attack = 0.003f;
    /// The time to fade to a twentieth; 0 holds the level.
    float Decay = 0;
    float Release = 0.02f;

    Curve Lowpass;
    float Highpass = 0;
    float Resonance = 0;
    float Vibrato = 0;  // Semitones.
    float Tremolo = 0;
    float Rate = 6;  // Of both, in hertz.
    float Fm = 0;
    float FmRatio = 2;
    float Detune = 0;  // Semitones.
    float Drive = 0;

    NotePattern Notes;
    /// These three are in beats.
    float Step = 0.5f;
    float From = 0;
    float Until = 0;
};

struct SoundRecipe {
    static void Describe(TypeBuilder<SoundRecipe> type);
    /// Throws ContentException.
    static SoundRecipe Read(const ContentNode& node);

    /// A note of one layer on the sound's time line.
    struct Event {
        float Start;
        float Held;
        float Hertz;
    };
    std::vector<Event> EventsOf(const SoundLayer& layer) const;
    float Seconds() const;

    std::vector<SoundLayer> Layers;
    /// The loudest sample, 0..1.
    float Gain = 0.7f;
    float Tempo = 120;
    /// Makes it a loop of that length, which the patterns repeat to fill.
    float Beats = 0;
    float Echo = 0;
    float EchoTime = 0.18f;
    float Reverb = 0;
};

}  // namespace Quorvel
