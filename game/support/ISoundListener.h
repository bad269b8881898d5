#pragma once
// Hears every sound the sound manager is asked for, whether or not it can play it (tests, observers).
// Nothing listens in the game.
#include <string>

class ISoundListener {
public:
    virtual ~ISoundListener() = default;
    virtual void SoundRequested(const std::string& audioName) = 0;
};
