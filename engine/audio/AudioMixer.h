#pragma once
// Mixer groups and their exposed volume parameters, in decibels. The default layout is
// Master <- BGM, Master <- SFX with parameters "MasterVolume", "BGMVolume", "SFXVolume".
// A group's linear gain is the product of 10^(dB/20) up its chain; -80 dB (or less) is silence.
#include <string>
#include <vector>

namespace tn {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;

    AudioMixer();
    // The game's mixer (audio sources use it unless given another).
    static AudioMixer& main();
    // Lays out main() from a JSON definition asset and returns it:
    //   {"groups": [{"name": "Master", "parent": "", "volumeParameter": "MasterVolume", "dB": 0}, ...]}
    // A missing or malformed asset keeps the default layout (one log line).
    static AudioMixer& Load(const std::string& resourcePath);

    // Adds a group under `parent` ("" for a top group) whose volume is exposed as `volumeParameter`.
    bool AddGroup(const std::string& name, const std::string& parent, const std::string& volumeParameter);
    bool HasGroup(const std::string& name) const { return Find(name) >= 0; }

    // False (and nothing changes) for a name that is not an exposed parameter.
    bool SetFloat(const std::string& parameter, float dB);
    bool GetFloat(const std::string& parameter, float& dB) const;

    // Linear gain of a group including its parents; an unknown or empty group plays through Master.
    float GroupGain(const std::string& group) const;
    static float DbToLinear(float dB);
    static float LinearToDb(float gain);

    // Back to the default groups at 0 dB.
    void Reset();

private:
    struct Group {
        std::string name;
        int parent = -1;
        std::string parameter;
        float dB = 0;
    };
    int Find(const std::string& name) const;
    std::vector<Group> _groups;
};

} // namespace tn
