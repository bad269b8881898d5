#pragma once
// The music loops: a piece in four sections (A, B, A', C), each eight bars played twice, over a
// chord progression of its own. The tune is drawn by a seeded generator: motifs of two bars,
// repeated as sequences over the next chords, answered, and varied on the repeat; strong beats
// land on chord tones, weak ones move by scale steps. Bass, pads, an accompaniment and soft
// percussion follow the sections. The last bar leads back into the first, and everything that
// rings past the end sounds again at the start, so the loop has no seam.
#include "Synth.h"

#include <cstdint>
#include <string>
#include <vector>

class Music {
public:
    struct Chord {
        int degree = 0;         // 0 = I .. 6 = vii, in the major key
        bool seventh = false;   // add the chord's seventh to the pads
        bool borrowed = false;  // minor iv (the flat sixth), for a warm turn before the end
    };

    struct Section {
        std::string name;
        std::vector<Chord> chords;  // one a bar, eight bars
        int energy = 1;             // 0 sparse .. 2 full: which parts play
    };

    enum class Lead { MusicBox, Marimba };

    struct Style {
        uint64_t seed = 1;
        double bpm = 90;
        int tonic = 60;          // MIDI note of the key
        int melodyLow = 0;       // the tune's range, in scale steps above the tonic
        int melodyHigh = 11;
        Lead lead = Lead::MusicBox;
        bool lively = false;     // busier rhythms, plucked off-beats, a steadier beat
        double reverb = 0.25;
        std::vector<Section> sections;
    };

    static Style Lobby();
    static Style InGame();
    // The whole loop at `sampleRate`, not yet levelled.
    static Synth Compose(const Style& style, int sampleRate);
    // Seconds of one pass through the sections.
    static double Length(const Style& style);
};
