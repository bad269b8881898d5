/*
 * Holds the volume groups as a tree flattened into one list, where each group stores its parent's
 * index, and multiplies the levels along a chain into one linear gain. A group is appended only
 * after its parent exists, so parent indices stay valid and point backwards. Nothing caches a
 * gain, so a changed parameter shows in the next GroupGain call. The play log is a separate
 * bounded queue that Load leaves alone and Reset empties.
 */
#include "audio/AudioMixer.h"

#include "core/EngineContext.h"
#include "core/Log.h"
#include "resources/Resources.h"

#include <cmath>

namespace tn {

AudioMixer::AudioMixer() { Reset(); }

AudioMixer& AudioMixer::main() { return EngineContext::Current().Get<AudioMixer>(); }

AudioMixer& AudioMixer::Load(const std::string& resourcePath) {
    AudioMixer& m = main();
    std::optional<Json> def = Resources::LoadJson(resourcePath);
    if (!def || !def->is_object() || !def->contains("groups") || !(*def)["groups"].is_array()) {
        Log::Info("mixer '{}': no definition, using Master/BGM/SFX", resourcePath);
        return m;
    }
    // Built aside, so a definition without Master leaves main() as it was. The constructor has
    // already added the default groups, hence the clear.
    AudioMixer loaded;
    loaded._groups.clear();
    for (const Json& g : (*def)["groups"]) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) continue;
        std::string parent = g.contains("parent") && g["parent"].is_string() ? g["parent"].get<std::string>() : "";
        std::string param = g.contains("volumeParameter") && g["volumeParameter"].is_string() ? g["volumeParameter"].get<std::string>() : "";
        // A refused group must skip the dB step, since back() would then be the previous group.
        // Children of a refused or later group are refused too, so a definition lists parents
        // first.
        if (!loaded.AddGroup(g["name"].get<std::string>(), parent, param)) continue;
        if (g.contains("dB") && g["dB"].is_number()) loaded._groups.back().dB = g["dB"].get<float>();
    }
    if (loaded.Find("Master") < 0) {
        Log::Warning("mixer '{}' has no Master group; keeping the default layout", resourcePath);
        return m;
    }
    m._groups = std::move(loaded._groups);
    return m;
}

void AudioMixer::Reset() {
    _groups.clear();
    _playLog.clear();
    AddGroup("Master", "", "MasterVolume");
    AddGroup("BGM", "Master", "BGMVolume");
    AddGroup("SFX", "Master", "SFXVolume");
}

int AudioMixer::Find(const std::string& name) const {
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].name == name) return static_cast<int>(i);
    return -1;
}

// Walks from the group to its root, putting each parent in front: "BGM" becomes "Master/BGM".
std::string AudioMixer::GroupPath(const std::string& name) const {
    int i = Find(name);
    if (i < 0) return "";
    std::string path = _groups[i].name;
    for (i = _groups[i].parent; i >= 0; i = _groups[i].parent) path = _groups[i].name + "/" + path;
    return path;
}

// Depth first: each match is followed by its whole subtree before the next sibling. A parent of -1
// selects the top groups.
void AudioMixer::AppendInMixerOrder(int parent, std::vector<int>& out) const {
    for (size_t i = 0; i < _groups.size(); ++i)
        if (_groups[i].parent == parent) {
            out.push_back(static_cast<int>(i));
            AppendInMixerOrder(static_cast<int>(i), out);
        }
}

std::vector<std::string> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<int> order;
    AppendInMixerOrder(-1, order);
    std::vector<std::string> found;
    for (int i : order)
        if (GroupPath(_groups[i].name).find(subPath) != std::string::npos) found.push_back(_groups[i].name);
    return found;
}

void AudioMixer::RecordPlay(PlayRecord record) {
    if (Find(record.group) < 0) record.group = "Master";
    _playLog.push_back(std::move(record));
    while (_playLog.size() > kPlayLogSize) _playLog.pop_front();
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent, const std::string& volumeParameter) {
    if (name.empty() || Find(name) >= 0) {
        Log::Warning("mixer group '{}' is empty or exists already", name);
        return false;
    }
    int p = parent.empty() ? -1 : Find(parent);
    if (!parent.empty() && p < 0) {
        Log::Warning("mixer group '{}': no parent group '{}'", name, parent);
        return false;
    }
    _groups.push_back(Group{name, p, volumeParameter, 0});
    return true;
}

// Sets the first group that exposes the parameter, the same one GetFloat reads. NaN and infinity
// are stored as silence, which keeps them out of the gain products.
bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
    for (Group& g : _groups)
        if (!g.parameter.empty() && g.parameter == parameter) {
            g.dB = std::isfinite(dB) ? dB : kSilentDb;
            return true;
        }
    Log::Warning("mixer: no exposed parameter '{}'", parameter);
    return false;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& dB) const {
    for (const Group& g : _groups)
        if (!g.parameter.empty() && g.parameter == parameter) {
            dB = g.dB;
            return true;
        }
    return false;
}

// -20 dB gives 0.1. At -80 dB the formula would still give 0.0001, so the cut-off makes it exactly
// 0.
float AudioMixer::DbToLinear(float dB) { return dB <= kSilentDb ? 0.0f : std::pow(10.0f, dB / 20.0f); }

// 0.0001 is the gain at -80 dB, so both conversions meet at the same floor, and log10 never sees
// zero or a negative gain.
float AudioMixer::LinearToDb(float gain) { return gain <= 0.0001f ? kSilentDb : 20.0f * std::log10(gain); }

// With Master at -20 dB and BGM at -20 dB, BGM plays at 0.1 x 0.1 = 0.01.
float AudioMixer::GroupGain(const std::string& group) const {
    int i = Find(group.empty() ? "Master" : group);
    if (i < 0) i = Find("Master");
    float gain = 1.0f;
    // Parents are always added before their children, so the chain ends.
    for (; i >= 0; i = _groups[i].parent) gain *= DbToLinear(_groups[i].dB);
    return gain;
}

} // namespace tn
