#pragma once
// Plays every sound of the game by name: one looping music channel and a growing set of effect
// channels, routed through the mixer's music and effects groups. Keeps its own copy of the player
// record for the music and effects switches; the scene's UI manager copies them into the record it
// saves.
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "core/Ref.h"
#include "common/ISoundRequests.h"
#include "core/Singleton.h"
#include "player/GameData.h"
#include "support/AudioSO.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class SoundManager : public tn::Singleton<SoundManager>, public ISoundRequests {
public:
    std::string saveDataPath = "/GameData.txt";
    static constexpr const char* MASTER_NAME = "Master";
    static constexpr const char* BGM_NAME = "BGM";
    static constexpr const char* SFX_NAME = "SFX";
    static constexpr const char* AUDIOMIXER_PATH = "AudioMixer/AudioMixer";
    static constexpr const char* AUDIOSO_PATH = "AudioSO";

private:
    std::vector<LoadedAudio> _audioSOList;
    std::map<std::string, size_t> _audioDic;  // name -> index in _audioSOList
    tn::Ref<tn::AudioSource> _bgmSource;
    std::vector<tn::Ref<tn::AudioSource>> _sfxSourceList;
    int _maxOneAudioCount = 15;
    std::map<std::string, int> _audioCountDic;

public:
    int _sfxSourceCount = 8;  // effect channels made at start

private:
    tn::AudioMixer* _audioMixer = nullptr;
    std::string _bgmMixer;  // the mixer's music group
    std::string _sfxMixer;  // the mixer's effects group

public:
    // The manager's own copy of the record; the switches are read and written here.
    GameData gameData;

    // Plays a sound by name. Volume and pitch requests do not change playback: the mixer groups
    // set the loudness.
    void Play(const std::string& audioName, float volume = 1.0f, bool bPitchDown = false);
    bool CanPlaySound(AudioType type) const;
    // Mixer volume "Master", "BGM" or "SFX" in dB, clamped to -40..0.
    void VolumeControl(AudioType audioType, float value);
    // The music of the active scene ("" when it has none).
    static std::string GetAudioName();

    // From code that must not create the manager (the record's rules): plays through the live
    // manager when there is one. Every request also reaches the plugged ISoundListener (tests).
    static void PlaySound(const std::string& audioName, float volume = 1.0f, bool bPitchDown = false);
    // The requests from below this folder (SoundRequest), served while this manager lives.
    void PlayRequested(const std::string& audioName) override { PlaySound(audioName); }

    // Inspection (tests, the driver).
    tn::AudioSource* bgmSource() const { return _bgmSource.Get(); }
    const std::vector<tn::Ref<tn::AudioSource>>& sfxSources() const { return _sfxSourceList; }
    int PlaysInProgress(const std::string& audioName) const;
    const std::string& musicGroup() const { return _bgmMixer; }
    const std::string& effectsGroup() const { return _sfxMixer; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadGameData();
    void CreateAudioSource();
    tn::AudioSource* CreateAudioSource(AudioType audioType);
    tn::AudioSource* FindEmptySFXSource();
    tn::Routine DelayEvent(std::string key, float audioDuration);
};
