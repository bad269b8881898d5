#pragma once
// Mixer groups and their exposed volume parameters, in decibels. The default layout is
// Master <- BGM, Master <- SFX with parameters "MasterVolume", "BGMVolume", "SFXVolume".
// A group's linear gain is the product of 10^(dB/20) up its chain; -80 dB (or less) is silence.
// The mixer also keeps a short log of what its sources started (clip, group, volume), so tests
// and the driver can hear a silent run.
#include <cstdint>
#include <deque>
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
    // "Master/BGM": the group's name after its parents'; "" for an unknown group.
    std::string GroupPath(const std::string& name) const;
    // The groups whose path contains `subPath`, in mixer order: each group before its children,
    // siblings in the order they were added.
    std::vector<std::string> FindMatchingGroups(const std::string& subPath) const;

    // False (and nothing changes) for a name that is not an exposed parameter.
    bool SetFloat(const std::string& parameter, float dB);
    bool GetFloat(const std::string& parameter, float& dB) const;

    // Linear gain of a group including its parents; an unknown or empty group plays through Master.
    float GroupGain(const std::string& group) const;
    static float DbToLinear(float dB);
    static float LinearToDb(float gain);

    // Back to the default groups at 0 dB, with an empty play log.
    void Reset();

    // One start of a clip by a source through this mixer.
    struct PlayRecord {
        std::string clip;    // the clip's name ("Button")
        std::string group;   // the group it plays through (an unknown group reads "Master")
        float volume = 1;    // the source's own volume
        float gain = 1;      // what it sounds at: volume x the group chain, 0 when muted
        bool loop = false;
        std::string source;  // the source's object name
        int64_t frame = 0;
    };
    static constexpr size_t kPlayLogSize = 256;  // the latest plays kept
    void RecordPlay(PlayRecord record);
    // Oldest first.
    const std::deque<PlayRecord>& playLog() const { return _playLog; }
    void ClearPlayLog() { _playLog.clear(); }

private:
    struct Group {
        std::string name;
        int parent = -1;
        std::string parameter;
        float dB = 0;
    };
    int Find(const std::string& name) const;
    void AppendInMixerOrder(int parent, std::vector<int>& out) const;
    std::vector<Group> _groups;
    std::deque<PlayRecord> _playLog;
};

} // namespace tn
