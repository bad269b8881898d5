#include "SoundLibrary.h"

#include "Music.h"

#include <cmath>

namespace {

using SoundWave = Synth::Wave;
using SoundShape = Synth::ToneShape;
using SoundPartials = std::vector<Synth::Partial>;

double SoundNote(double midi) { return Synth::Midi(midi); }

SoundShape SoundGlide(double to, double glideTime, double decay) {
    SoundShape s;
    s.attack = 0.002;
    s.decay = decay;
    s.release = 0.01;
    s.glideTo = to;
    s.glideTime = glideTime;
    return s;
}

// A soft wooden mallet: a low body and a short knock above it.
SoundPartials SoundWood(double ring = 1.0) {
    return {{1, 1.0, 0.045 * ring}, {2.31, 0.35, 0.02 * ring}, {4.2, 0.12, 0.008 * ring}};
}
// A glockenspiel-like bar: bright, clean, a long fundamental.
SoundPartials SoundGlock(double ring = 1.0) {
    return {{1, 1.0, 0.5 * ring}, {2.71, 0.32, 0.16 * ring}, {5.1, 0.12, 0.06 * ring}};
}
// A small bell: inharmonic partials that shimmer against each other.
SoundPartials SoundBell(double ring = 1.0) {
    return {{1, 1.0, 0.7 * ring}, {2.76, 0.4, 0.3 * ring}, {5.4, 0.18, 0.14 * ring}, {8.93, 0.07, 0.06 * ring}};
}
// A marimba bar.
SoundPartials SoundMarimba(double ring = 1.0) {
    return {{1, 1.0, 0.3 * ring}, {3.93, 0.3, 0.06 * ring}, {9.2, 0.05, 0.02 * ring}};
}

// Every effect ends the same way: no offset, no corner at either end.
void SoundFinish(Synth& s, double fadeOut = 0.02) {
    s.RemoveDC();
    s.FadeIn(0.0015);
    s.FadeOut(fadeOut);
}

} // namespace

const std::vector<SoundLibrary::Entry>& SoundLibrary::All() {
    static const std::vector<Entry> all = {
        {"Button", EFFECT, Button, EFFECT_TARGET},
        {"Purchase", EFFECT, Purchase, EFFECT_TARGET},
        {"Reward", EFFECT, Reward, EFFECT_TARGET + 1},  // the big moment
        {"Roulette", EFFECT, Roulette, EFFECT_TARGET - 2},  // five seconds of ticks
        {"TilePop", EFFECT, TilePop, EFFECT_TARGET},
        {"SpreadTile", EFFECT, SpreadTile, EFFECT_TARGET - 2},  // under the level's start
        {"ItemUI", EFFECT, ItemUI, EFFECT_TARGET},
        {"SwipeButton", EFFECT, SwipeButton, EFFECT_TARGET - 1},
        {"ReBuildBtn", EFFECT, ReBuildBtn, EFFECT_TARGET},
        {"SetPrebuildObj", EFFECT, SetPrebuildObj, EFFECT_TARGET},
        {"DissolveOn", EFFECT, DissolveOn, EFFECT_TARGET - 1},
        {"DissolveFalseAllMetas", EFFECT, DissolveFalseAllMetas, EFFECT_TARGET - 1},
        {"LobbyBgm", MUSIC, LobbyBgm, MUSIC_TARGET},
        {"InGameBgm", MUSIC, InGameBgm, MUSIC_TARGET},
    };
    return all;
}

// The everyday press: a soft wooden tap with a rounded blip on top.
Synth SoundLibrary::Button() {
    Synth s(EFFECT_RATE, 0.12);
    s.Strike(0, 0.11, 620, 0.7, SoundWood(0.9), 0.0008);
    s.Tone(0, 0.07, 1320, 0.22, SoundGlide(990, 0.03, 0.018));
    s.Noise(0, 0.006, 0.08, 0.0003, 0.002, 0.5, false, 11);
    SoundFinish(s, 0.03);
    return s;
}

// A coin chime: two bright bars a fourth apart, the second ringing on.
Synth SoundLibrary::Purchase() {
    Synth s(EFFECT_RATE, 0.75);
    s.Strike(0, 0.2, SoundNote(83), 0.45, SoundGlock(0.5), 0.001);     // B5
    s.Strike(0.075, 0.67, SoundNote(88), 0.55, SoundGlock(1.0), 0.001);  // E6
    s.Strike(0.075, 0.6, SoundNote(100), 0.08, SoundBell(0.4), 0.002);  // a glint an octave up
    s.Noise(0.075, 0.25, 0.02, 0.01, 0.06, 0.1, true, 23);
    s.Reverb(0.18, 0.6, 0.3);
    SoundFinish(s, 0.08);
    return s;
}

// A bright flourish: a quick rising run, a chord that blooms, and sparkles falling around it.
Synth SoundLibrary::Reward() {
    Synth s(EFFECT_RATE, 1.6);
    const double run[] = {72, 74, 76, 79, 81, 84, 86, 88};
    for (int i = 0; i < 8; ++i) s.Strike(0.035 * i, 0.35, SoundNote(run[i]), 0.2 + 0.02 * i, SoundGlock(0.4), 0.001);
    const double chord[] = {72, 76, 79, 84, 91};
    for (int i = 0; i < 5; ++i) s.Strike(0.3 + 0.012 * i, 1.25, SoundNote(chord[i]), 0.22, SoundBell(0.9), 0.002);
    SoundShape warm;
    warm.wave = SoundWave::Triangle;
    warm.attack = 0.04;
    warm.decay = 0.5;
    warm.release = 0.3;
    s.Tone(0.3, 1.2, SoundNote(60), 0.12, warm);
    s.Tone(0.3, 1.2, SoundNote(67), 0.08, warm);
    const double sparkle[] = {100, 96, 103, 98, 105, 100};
    for (int i = 0; i < 6; ++i) s.Strike(0.36 + 0.07 * i, 0.4, SoundNote(sparkle[i]), 0.06, SoundBell(0.25), 0.002);
    s.Reverb(0.3, 0.9, 0.3);
    SoundFinish(s, 0.2);
    return s;
}

// The prize wheel: woody ticks that come quickly, then slow over five seconds as it settles.
Synth SoundLibrary::Roulette() {
    const double length = 5.2;
    Synth s(EFFECT_RATE, length);
    double t = 0;
    int i = 0;
    while (t < 4.95) {
        // Spacing grows smoothly from 45 ms to about 0.5 s.
        const double progress = t / 5.0;
        const double gap = 0.045 + 0.45 * progress * progress * progress;
        const double pitch = 1500 - 120 * progress + (i % 2 == 0 ? 0 : 60);
        s.Strike(t, 0.06, pitch, 0.5, SoundWood(0.5), 0.0005);
        s.Noise(t, 0.004, 0.06, 0.0002, 0.0015, 0.3, true, 100 + static_cast<uint32_t>(i));
        t += gap;
        ++i;
    }
    // A soft whirr under the fast part.
    s.BandNoise(0, 2.0, 0.05, 0.1, 0.7, 900, 500, 1.5, 7);
    SoundFinish(s, 0.05);
    return s;
}

// Three tiles matched: a round pop, then a sweet mallet dyad with a tiny sparkle. Short and tidy.
Synth SoundLibrary::TilePop() {
    Synth s(EFFECT_RATE, 0.36);
    s.Tone(0, 0.06, 380, 0.55, SoundGlide(1050, 0.035, 0.02));  // the bubble
    s.Noise(0, 0.01, 0.12, 0.0005, 0.003, 0.55, false, 5);
    s.Strike(0.02, 0.33, SoundNote(84), 0.34, SoundMarimba(0.9), 0.001);  // C6
    s.Strike(0.02, 0.33, SoundNote(91), 0.22, SoundMarimba(0.8), 0.001);  // G6
    s.Strike(0.045, 0.28, SoundNote(103), 0.05, SoundBell(0.2), 0.001);
    SoundFinish(s, 0.05);
    return s;
}

// The board laid out: a soft cascade of wooden taps stepping down a pentatonic scale.
Synth SoundLibrary::SpreadTile() {
    Synth s(EFFECT_RATE, 1.05);
    const double steps[] = {96, 93, 91, 88, 86, 84, 81, 79, 76, 74, 72, 69};
    for (int i = 0; i < 12; ++i) {
        const double t = 0.06 * i + 0.008 * std::sin(1.7 * i);  // a little unevenness, like real tiles
        s.Strike(t, 0.2, SoundNote(steps[i] - 12), 0.3, SoundWood(1.6), 0.0008);
        s.Strike(t, 0.25, SoundNote(steps[i]), 0.1, SoundMarimba(0.5), 0.001);
    }
    s.Reverb(0.15, 0.6, 0.4);
    SoundFinish(s, 0.12);
    return s;
}

// A booster pressed: an upward "bloop" and a bright tap, quick.
Synth SoundLibrary::ItemUI() {
    Synth s(EFFECT_RATE, 0.22);
    s.Tone(0, 0.11, 520, 0.45, SoundGlide(1240, 0.07, 0.05));
    s.Strike(0.05, 0.17, SoundNote(93), 0.25, SoundGlock(0.35), 0.001);  // A6
    s.Noise(0, 0.005, 0.06, 0.0003, 0.002, 0.4, false, 17);
    SoundFinish(s, 0.04);
    return s;
}

// A tab changed: an airy flick that rises, landing on a light tick.
Synth SoundLibrary::SwipeButton() {
    Synth s(EFFECT_RATE, 0.2);
    s.BandNoise(0, 0.15, 0.9, 0.05, 0.05, 900, 3800, 1.6, 29);
    s.Strike(0.12, 0.07, 1800, 0.22, SoundWood(0.5), 0.0005);
    SoundFinish(s, 0.03);
    return s;
}

// The room list: a hollow double knock, the second a step higher.
Synth SoundLibrary::ReBuildBtn() {
    Synth s(EFFECT_RATE, 0.2);
    s.Strike(0, 0.1, 440, 0.6, SoundWood(1.2), 0.0008);
    s.Strike(0.07, 0.12, 587, 0.5, SoundWood(1.2), 0.0008);
    s.Tone(0.07, 0.1, SoundNote(79), 0.1, SoundGlide(SoundNote(79), 0.01, 0.03));
    SoundFinish(s, 0.03);
    return s;
}

// A piece set down in the preview: a soft wooden thud and a chime to say it fits.
Synth SoundLibrary::SetPrebuildObj() {
    Synth s(EFFECT_RATE, 0.5);
    s.Tone(0, 0.14, 170, 0.6, SoundGlide(95, 0.06, 0.05));
    s.Strike(0, 0.1, 260, 0.35, SoundWood(1.5), 0.001);
    s.Strike(0.06, 0.43, SoundNote(79), 0.3, SoundGlock(0.6), 0.001);
    s.Strike(0.1, 0.39, SoundNote(86), 0.22, SoundGlock(0.6), 0.001);
    s.Reverb(0.15, 0.6, 0.35);
    SoundFinish(s, 0.08);
    return s;
}

// A piece appears: a shimmer that rises out of nothing and settles, about as long as its dissolve.
Synth SoundLibrary::DissolveOn() {
    Synth s(EFFECT_RATE, 2.0);
    const double rise[] = {79, 83, 86, 88, 91, 95, 98, 100};
    for (int i = 0; i < 8; ++i)
        s.Strike(0.12 * i, 1.0, SoundNote(rise[i]), 0.08 + 0.015 * i, SoundBell(0.6), 0.015);
    SoundShape glow;
    glow.wave = SoundWave::Sine;
    glow.attack = 0.6;
    glow.release = 0.7;
    glow.vibrato = 0.08;
    s.Tone(0, 1.7, SoundNote(67), 0.12, glow);
    s.Tone(0, 1.7, SoundNote(74), 0.08, glow);
    s.BandNoise(0, 1.5, 0.18, 0.6, 0.5, 5000, 9000, 2.0, 13);
    s.Reverb(0.35, 1.0, 0.3);
    SoundFinish(s, 0.3);
    return s;
}

// The whole room shown: a longer sweep of glitter up and back down, over a warm chord.
Synth SoundLibrary::DissolveFalseAllMetas() {
    Synth s(EFFECT_RATE, 3.0);
    const double scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96, 98, 100, 98, 96, 93, 91, 88};
    for (int i = 0; i < 18; ++i)
        s.Strike(0.11 * i, 0.9, SoundNote(scale[i]), 0.07 + 0.004 * (i < 12 ? i : 24 - i), SoundBell(0.5), 0.01);
    SoundShape glow;
    glow.wave = SoundWave::Triangle;
    glow.attack = 0.7;
    glow.release = 1.0;
    glow.vibrato = 0.06;
    for (double n : {60.0, 64.0, 67.0}) s.Tone(0, 2.7, SoundNote(n), 0.06, glow);
    s.BandNoise(0, 2.4, 0.15, 0.8, 1.0, 4500, 9000, 2.0, 19);
    s.Reverb(0.35, 1.1, 0.3);
    SoundFinish(s, 0.4);
    return s;
}

Synth SoundLibrary::LobbyBgm() { return Music::Compose(Music::Lobby(), MUSIC_RATE); }

Synth SoundLibrary::InGameBgm() { return Music::Compose(Music::InGame(), MUSIC_RATE); }
