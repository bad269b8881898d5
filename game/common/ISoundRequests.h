#pragma once
// Who plays the sounds asked for below the sound manager (SoundRequest). The sound manager plugs
// itself in while it lives; with nothing plugged a request is skipped, like any sound that cannot play.
#include <string>

class ISoundRequests {
public:
    virtual ~ISoundRequests() = default;
    virtual void PlayRequested(const std::string& audioName) = 0;
};
