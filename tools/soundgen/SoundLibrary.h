#pragma once
// The game's sounds, one recipe per sound name: short effects at 44.1 kHz (WAV) and the two
// music loops (Ogg Vorbis), with the level each is mixed to.
#include "Synth.h"

#include <functional>
#include <string>
#include <vector>

class SoundLibrary {
public:
    static constexpr int MUSIC = 1;   // AudioType BGM
    static constexpr int EFFECT = 2;  // AudioType SFX
    static constexpr int EFFECT_RATE = 44100;
    static constexpr int MUSIC_RATE = 44100;

    // Mixing targets, in K-weighted dB (see Loudness.h). Effects are set by their loudest 100 ms,
    // music by its average. The music group plays 20 dB down, so a loop at -13 sits at -33 in the
    // game, well under the effects at -18 but clearly there. No clip peaks above -1 dBFS.
    static constexpr double EFFECT_TARGET = -18.0;
    static constexpr double MUSIC_TARGET = -13.0;
    static constexpr double MUSIC_GROUP_DB = -20.0;
    static constexpr double PEAK_CEILING = 0.8913;  // -1 dBFS
    static constexpr double MUSIC_CEILING = 0.7943;  // -2 dBFS before encoding: the codec adds a little

    struct Entry {
        std::string name;
        int audioType = EFFECT;
        std::function<Synth()> make;
        double target = EFFECT_TARGET;  // a few effects sit a little under or over the rest
    };

    static const std::vector<Entry>& All();

private:
    static Synth Button();
    static Synth Purchase();
    static Synth Reward();
    static Synth Roulette();
    static Synth TilePop();
    static Synth SpreadTile();
    static Synth ItemUI();
    static Synth SwipeButton();
    static Synth ReBuildBtn();
    static Synth SetPrebuildObj();
    static Synth DissolveOn();
    static Synth DissolveFalseAllMetas();
    static Synth LobbyBgm();
    static Synth InGameBgm();
};
