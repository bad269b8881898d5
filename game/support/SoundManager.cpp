/*
 * Turns sound names into playback on audio sources routed through the mixer. At start the parsed
 * definitions go into a list with a name index, the mixer groups are looked up, and then one music
 * source and a first set of effect sources are made; the groups must come first because a source
 * takes its output group on creation. A request goes from name to definition, past the matching
 * switch in the manager's own record, and then to the one music source or to an idle effect
 * source. A count per effect name limits how many plays of it overlap.
 */
#include "support/SoundManager.h"

#include "common/Uplink.h"
#include "support/ISoundListener.h"

#include "audio/AudioMixer.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "player/GameDataFile.h"
#include "resources/Resources.h"
#include "serialize/JsonUtility.h"

#include <algorithm>
#include <fmt/format.h>

using namespace tn;

void SoundManager::PlaySound(const std::string& audioName, float volume, bool bPitchDown) {
    if (ISoundListener* listener = Uplink<ISoundListener>::Get()) listener->SoundRequested(audioName);
    if (HasInstance()) Instance()->Play(audioName, volume, bPitchDown);
}

void SoundManager::OnDestroy() { Uplink<ISoundRequests>::Unplug(this); }

void SoundManager::Awake() {
    LoadGameData();
    // A manager that fails to register stops here with only its record loaded, so it neither
    // serves requests nor makes sources.
    if (!RegisterPersistent()) return;
    // Sounds asked for by the records below this manager come through here.
    Uplink<ISoundRequests>::Plug(this, this);

    AudioMixer& mixer = AudioMixer::Load(AUDIOMIXER_PATH);
    _audioMixer = &mixer;
    // Master first, then the music group and the effects group, in the mixer's own order.
    const std::vector<std::string> groups = mixer.FindMatchingGroups(MASTER_NAME);
    if (groups.size() < 3) Log::Warning("mixer has {} groups under Master; missing ones play through Master", groups.size());
    // Index 0 is Master itself, so music is 1 and effects are 2. With two groups found, music gets
    // its own and effects fall back to Master.
    _bgmMixer = groups.size() > 1 ? groups[1] : MASTER_NAME;
    _sfxMixer = groups.size() > 2 ? groups[2] : MASTER_NAME;

    for (const TextAsset& asset : Resources::LoadAllText(AUDIOSO_PATH)) {
        AudioSO def;
        std::string why;
        if (!JsonUtility::FromJson(asset.text, def, &why)) {
            Log::Warning("sound definition '{}' does not parse: {}", asset.path, why);
            continue;
        }
        LoadedAudio loaded{asset.name, def.audioType, AudioClip::Load(def.clip)};
        if (!loaded.clip) continue;  // AudioClip::Load has said why
        // The index is taken before the push, so it equals the position the entry is about to get.
        // If two definitions share a name, the later one wins the lookup.
        _audioDic[loaded.name] = _audioSOList.size();
        _audioSOList.push_back(std::move(loaded));
    }

    CreateAudioSource();
    // Lowers only the music group; the sources themselves play at volume 1, so this is where music
    // gets quieter than effects.
    mixer.SetFloat(BGM_NAME, -20.0f);
}

void SoundManager::LoadGameData() {
    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    gameData = path.empty() ? GameData{} : GameDataFile::Load(path).data;
}

void SoundManager::CreateAudioSource() {
    AudioSource* bgm = CreateAudioSource(AudioType::BGM);
    bgm->gameObject()->name = BGM_NAME;
    _bgmSource = bgm;
    for (int i = 0; i < _sfxSourceCount; ++i) CreateAudioSource(AudioType::SFX);
}

AudioSource* SoundManager::CreateAudioSource(AudioType audioType) {
    // The list size before the push numbers the effect channels: "SFX (0)", "SFX (1)" and so on,
    // including those added later.
    std::string name = audioType == AudioType::BGM ? BGM_NAME : fmt::format("{} ({})", SFX_NAME, _sfxSourceList.size());
    GameObject* go = GameObject::Create(name, transform());
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->loop = audioType == AudioType::BGM;
    src->outputGroup = audioType == AudioType::BGM ? _bgmMixer : _sfxMixer;
    if (audioType == AudioType::SFX) _sfxSourceList.push_back(src);
    return src;
}

AudioSource* SoundManager::FindEmptySFXSource() {
    for (auto& ref : _sfxSourceList)
        if (AudioSource* s = ref.Get(); s && !s->isPlaying()) return s;
    // With every channel busy the set grows by one, and the new channel stays in the list for
    // reuse.
    return CreateAudioSource(AudioType::SFX);
}

bool SoundManager::CanPlaySound(AudioType type) const {
    switch (type) {
        case AudioType::SFX: return gameData.isSfxOn;
        case AudioType::BGM: return gameData.isBgmOn;
        default: return false;
    }
}

void SoundManager::VolumeControl(AudioType audioType, float value) {
    const char* name = audioType == AudioType::BGM ? BGM_NAME : audioType == AudioType::SFX ? SFX_NAME : MASTER_NAME;
    AudioMixer& mixer = _audioMixer ? *_audioMixer : AudioMixer::main();
    mixer.SetFloat(name, std::clamp(value, -40.0f, 0.0f));
}

std::string SoundManager::GetAudioName() {
    std::string scene = SceneManager::activeSceneName();
    if (scene == "Lobby" || scene == "Title") return "LobbyBgm";
    if (scene == "InGame") return "InGameBgm";
    return "";
}

int SoundManager::PlaysInProgress(const std::string& audioName) const {
    auto it = _audioCountDic.find(audioName);
    return it == _audioCountDic.end() ? 0 : it->second;
}

void SoundManager::Play(const std::string& audioName, float /*volume*/, bool /*bPitchDown*/) {
    auto found = _audioDic.find(audioName);
    if (found == _audioDic.end()) return;
    const LoadedAudio& def = _audioSOList[found->second];
    // Switching music off relies on this branch: the setting is flipped first, then Play is called
    // and ends up stopping the channel. Effects already sounding are left to finish.
    if (!CanPlaySound(def.audioType)) {
        if (def.audioType == AudioType::BGM)
            if (AudioSource* bgm = _bgmSource.Get()) bgm->Stop();
        return;
    }
    if (def.audioType == AudioType::BGM) {
        // Music is not counted against the per-name cap: its one channel never overlaps itself, and
        // a count kept over a loop's length would silence the switch turned back on or the next
        // scene's music.
        AudioSource* bgm = _bgmSource.Get();
        if (!bgm) return;
        // The music object's name doubles as the record of what is playing, so asking for the same
        // music again does not restart it. Renaming that object elsewhere would break this check.
        if (bgm->gameObject()->name == audioName && bgm->isPlaying()) return;  // the music goes on
        bgm->Stop();
        bgm->gameObject()->name = audioName;
        bgm->clip = def.clip;
        bgm->volume = 1;
        bgm->loop = true;
        bgm->Play();
    } else if (def.audioType == AudioType::SFX) {
        int& count = _audioCountDic[audioName];
        // With the cap at 15, a sixteenth request for the same effect is dropped while fifteen are
        // still counted. Other names have their own counts.
        if (count >= _maxOneAudioCount) return;
        ++count;
        StartRoutine(DelayEvent(audioName, def.clip->length()));
        AudioSource* sfx = FindEmptySFXSource();
        sfx->loop = false;
        sfx->clip = def.clip;
        sfx->volume = 1;
        sfx->Play();
    }
}

// Real seconds: the clip sounds for its length even while the game's time stands still (pause).
Routine SoundManager::DelayEvent(std::string key, float audioDuration) {
    // The key is held by value because the routine resumes long after the caller's string may be
    // gone.
    co_await WaitForSecondsRealtime(audioDuration);
    auto it = _audioCountDic.find(key);
    if (it != _audioCountDic.end() && it->second > 0) --it->second;
}
