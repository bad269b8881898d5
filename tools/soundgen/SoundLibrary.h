#pragma once
// The game's sounds, one recipe per sound name: short effects at 44.1 kHz and two gentle
// music loops at 22.05 kHz.
#include "Synth.h"

#include <functional>
#include <string>
#include <vector>

class SoundLibrary {
public:
    static constexpr int MUSIC = 1;   // AudioType BGM
    static constexpr int EFFECT = 2;  // AudioType SFX
    static constexpr int EFFECT_RATE = 44100;
    static constexpr int MUSIC_RATE = 22050;

    struct Entry {
        std::string name;
        int audioType = EFFECT;
        std::function<Synth()> make;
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
