#include "SoundLibrary.h"

#include <cmath>

namespace {

using Wave = Synth::Wave;
using Shape = Synth::ToneShape;

Shape Pluck(double decay, Wave wave = Wave::Sine, double overtone = 0) {
    Shape s;
    s.wave = wave;
    s.attack = 0.003;
    s.decay = decay;
    s.overtone = overtone;
    return s;
}

Shape Glide(double to, double decay, Wave wave = Wave::Sine) {
    Shape s = Pluck(decay, wave);
    s.glideTo = to;
    return s;
}

Shape Pad(double attack, double release, Wave wave = Wave::Triangle) {
    Shape s;
    s.wave = wave;
    s.attack = attack;
    s.release = release;
    return s;
}

double N(double midi) { return Synth::Midi(midi); }

} // namespace

const std::vector<SoundLibrary::Entry>& SoundLibrary::All() {
    static const std::vector<Entry> all = {
        {"Button", EFFECT, Button},
        {"Purchase", EFFECT, Purchase},
        {"Reward", EFFECT, Reward},
        {"Roulette", EFFECT, Roulette},
        {"TilePop", EFFECT, TilePop},
        {"SpreadTile", EFFECT, SpreadTile},
        {"ItemUI", EFFECT, ItemUI},
        {"SwipeButton", EFFECT, SwipeButton},
        {"ReBuildBtn", EFFECT, ReBuildBtn},
        {"SetPrebuildObj", EFFECT, SetPrebuildObj},
        {"DissolveOn", EFFECT, DissolveOn},
        {"DissolveFalseAllMetas", EFFECT, DissolveFalseAllMetas},
        {"LobbyBgm", MUSIC, LobbyBgm},
        {"InGameBgm", MUSIC, InGameBgm},
    };
    return all;
}

// A soft, short tick.
Synth SoundLibrary::Button() {
    Synth s(EFFECT_RATE, 0.09);
    s.Tone(0, 0.08, 1100, 0.6, Glide(700, 0.025));
    s.Tone(0, 0.05, 2200, 0.15, Pluck(0.01));
    s.Noise(0, 0.012, 0.12, 0.001, 0.004, 0.3, false, 11);
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// Two bright coin chimes.
Synth SoundLibrary::Purchase() {
    Synth s(EFFECT_RATE, 0.6);
    s.Tone(0, 0.5, N(88), 0.5, Pluck(0.15, Wave::Sine, 0.3));
    s.Tone(0.07, 0.5, N(93), 0.5, Pluck(0.2, Wave::Sine, 0.3));
    s.Noise(0.07, 0.3, 0.06, 0.01, 0.08, 0.2, true, 23);
    s.FadeOut(0.02);
    s.Normalize(0.75);
    return s;
}

// A rising major arpeggio with a sparkle on top.
Synth SoundLibrary::Reward() {
    Synth s(EFFECT_RATE, 0.9);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) s.Tone(0.08 * i, 0.5, N(notes[i]), 0.4, Pluck(0.18, Wave::Triangle, 0.2));
    s.Tone(0.32, 0.45, N(96), 0.18, Pluck(0.12));
    s.Tone(0.38, 0.4, N(100), 0.14, Pluck(0.1));
    s.Echo(0.09, 0.3, 2);
    s.FadeOut(0.02);
    s.Normalize(0.75);
    return s;
}

// Ticks of a wheel spinning up, then slowing, over a soft whoosh.
Synth SoundLibrary::Roulette() {
    Synth s(EFFECT_RATE, 1.2);
    double t = 0, gap = 0.05;
    int i = 0;
    while (t < 1.1) {
        s.Tone(t, 0.03, 1500 - 8 * i, 0.4, Pluck(0.008));
        s.Noise(t, 0.008, 0.15, 0.0005, 0.003, 0.1, true, 100 + i);
        t += gap;
        gap *= 1.12;
        ++i;
    }
    s.Noise(0, 1.1, 0.08, 0.2, 0.5, 0.9, false, 7);
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// A bubbly pop and a short ping.
Synth SoundLibrary::TilePop() {
    Synth s(EFFECT_RATE, 0.3);
    s.Tone(0, 0.12, 420, 0.6, Glide(1100, 0.05));
    s.Tone(0.03, 0.25, N(84), 0.3, Pluck(0.08, Wave::Triangle, 0.3));
    s.Tone(0.05, 0.25, N(91), 0.2, Pluck(0.07));
    s.Noise(0, 0.03, 0.2, 0.001, 0.01, 0.5, false, 5);
    s.FadeOut(0.02);
    s.Normalize(0.8);
    return s;
}

// Many light taps, as the tiles drop onto the board.
Synth SoundLibrary::SpreadTile() {
    Synth s(EFFECT_RATE, 1.0);
    const double steps[] = {0, 2, 4, 7, 9, 7, 4, 2};
    for (int i = 0; i < 16; ++i) {
        const double t = 0.055 * i;
        s.Tone(t, 0.08, N(84 + steps[i % 8] - i * 0.4), 0.3, Pluck(0.02));
        s.Noise(t, 0.01, 0.08, 0.0005, 0.004, 0.6, false, 40 + i);
    }
    s.Noise(0, 0.9, 0.05, 0.3, 0.3, 0.92, false, 3);
    s.FadeOut(0.02);
    s.Normalize(0.6);
    return s;
}

// A little magic: a rising sweep, airy noise and three glints.
Synth SoundLibrary::ItemUI() {
    Synth s(EFFECT_RATE, 0.45);
    s.Tone(0, 0.3, 600, 0.3, Glide(1400, 0.12, Wave::Triangle));
    s.Noise(0, 0.35, 0.3, 0.05, 0.15, 0.6, true, 17);
    const double glints[] = {96, 100, 103};
    for (int i = 0; i < 3; ++i) s.Tone(0.05 + 0.07 * i, 0.2, N(glints[i]), 0.2, Pluck(0.06));
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// A soft swoosh.
Synth SoundLibrary::SwipeButton() {
    Synth s(EFFECT_RATE, 0.28);
    s.Noise(0, 0.25, 0.6, 0.08, 0.08, 0.85, false, 29);
    s.Tone(0, 0.2, 300, 0.15, Glide(700, 0.1));
    s.FadeOut(0.02);
    s.Normalize(0.6);
    return s;
}

// A wooden tock-tock.
Synth SoundLibrary::ReBuildBtn() {
    Synth s(EFFECT_RATE, 0.22);
    s.Tone(0, 0.12, 520, 0.6, Glide(480, 0.03));
    s.Tone(0, 0.08, 1560, 0.2, Pluck(0.015));
    s.Tone(0.06, 0.12, 660, 0.4, Pluck(0.03));
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// A soft thud as a piece is set down, and a chime.
Synth SoundLibrary::SetPrebuildObj() {
    Synth s(EFFECT_RATE, 0.45);
    s.Tone(0, 0.15, 160, 0.6, Glide(90, 0.05));
    s.Noise(0, 0.06, 0.2, 0.002, 0.02, 0.8, false, 31);
    s.Tone(0.05, 0.4, N(79), 0.3, Pluck(0.12, Wave::Triangle, 0.25));
    s.Tone(0.1, 0.35, N(86), 0.2, Pluck(0.1));
    s.FadeOut(0.02);
    s.Normalize(0.75);
    return s;
}

// A shimmer rising out of nothing.
Synth SoundLibrary::DissolveOn() {
    Synth s(EFFECT_RATE, 1.1);
    Shape pad = Pad(0.3, 0.3);
    pad.glideTo = N(72);
    s.Tone(0, 1.0, N(60), 0.2, pad);
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        Shape bell = Pluck(0.4, Wave::Sine, 0.2);
        bell.attack = 0.1;
        bell.vibrato = 0.15;
        s.Tone(0.1 * i, 0.7, N(notes[i]), 0.25, bell);
    }
    s.Noise(0, 0.9, 0.04, 0.3, 0.4, 0.3, true, 13);
    s.Echo(0.12, 0.35, 3);
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// A longer sweep of glittering notes across the whole room.
Synth SoundLibrary::DissolveFalseAllMetas() {
    Synth s(EFFECT_RATE, 1.6);
    Shape pad = Pad(0.4, 0.4);
    pad.glideTo = N(67);
    s.Tone(0, 1.4, N(55), 0.18, pad);
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96, 98};
    for (int i = 0; i < 12; ++i) {
        Shape bell = Pluck(0.2, Wave::Sine, 0.25);
        bell.attack = 0.02;
        s.Tone(0.09 * i, 0.5, N(scale[i]), 0.2, bell);
    }
    s.Noise(0, 1.3, 0.035, 0.4, 0.5, 0.3, true, 19);
    s.Echo(0.1, 0.3, 3);
    s.FadeOut(0.02);
    s.Normalize(0.7);
    return s;
}

// Lobby: a calm music-box tune over C, Am, F, G; 96 beats a minute, four bars, 10 s.
Synth SoundLibrary::LobbyBgm() {
    const double beat = 0.625;
    Synth s(MUSIC_RATE, 16 * beat, true);
    const double chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const double bass[4] = {48, 45, 41, 43};
    const double melody[4][8] = {{76, 79, 84, 0, 79, 76, 79, 0},
                                 {76, 72, 76, 0, 81, 79, 76, 0},
                                 {77, 81, 84, 0, 81, 77, 74, 0},
                                 {74, 79, 83, 0, 79, 74, 71, 74}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * beat;
        for (double n : chords[bar]) {
            s.Tone(t0, 4 * beat + 0.6, N(n), 0.05, Pad(0.5, 0.6));
            s.Tone(t0, 4 * beat + 0.6, N(n + 12), 0.015, Pad(0.6, 0.6, Wave::Sine));
        }
        for (int b : {0, 2}) s.Tone(t0 + b * beat, 1.2, N(bass[bar]), 0.22, Pluck(0.5, Wave::Sine, 0.2));
        for (int e = 0; e < 8; ++e)
            if (melody[bar][e] > 0) s.Tone(t0 + e * beat / 2, 1.0, N(melody[bar][e]), 0.16, Pluck(0.35, Wave::Sine, 0.35));
        for (int b = 0; b < 4; ++b) s.Noise(t0 + (b + 0.5) * beat, 0.06, 0.03, 0.005, 0.02, 0.2, true, 200 + bar * 4 + b);
    }
    s.Normalize(0.6);
    return s;
}

// In game: a light marimba line over F, Dm, Bb, C; 100 beats a minute, four bars, 9.6 s.
Synth SoundLibrary::InGameBgm() {
    const double beat = 0.6;
    Synth s(MUSIC_RATE, 16 * beat, true);
    const double chords[4][3] = {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}};
    const double roots[4] = {41, 38, 46, 36};
    const double melody[4][8] = {{77, 72, 69, 72, 77, 79, 77, 72},
                                 {74, 69, 65, 69, 74, 77, 74, 69},
                                 {70, 74, 77, 74, 70, 74, 82, 77},
                                 {72, 76, 79, 76, 72, 76, 79, 84}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * beat;
        for (double n : chords[bar]) s.Tone(t0, 4 * beat + 0.5, N(n + 12), 0.035, Pad(0.4, 0.5, Wave::Sine));
        for (int e = 0; e < 8; ++e) {
            const double t = t0 + e * beat / 2;
            s.Tone(t, 0.6, N(melody[bar][e]), 0.15, Pluck(0.18, Wave::Triangle, 0.3));
            s.Tone(t, 0.4, N(roots[bar] + (e % 4 == 2 ? 7 : 0)), e % 2 == 0 ? 0.2 : 0.1, Pluck(0.15, Wave::Sine, 0.25));
            s.Noise(t, 0.04, e % 2 == 0 ? 0.02 : 0.03, 0.002, 0.012, 0.1, true, 300 + bar * 8 + e);
        }
    }
    s.Normalize(0.6);
    return s;
}
