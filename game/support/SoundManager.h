#pragma once
// Plays every sound of the game by name and keeps the music and effects switches. So far it holds
// its own copy of the player record (read from the save file when created), whose isBgmOn and
// isSfxOn the scene's UI manager copies into the record it saves. Playback comes with the audio work.
#include "core/Singleton.h"
#include "player/GameData.h"

#include <functional>
#include <string>

class SoundManager : public tn::Singleton<SoundManager> {
public:
    std::string saveDataPath = "/GameData.txt";
    static constexpr const char* MASTER_NAME = "Master";
    static constexpr const char* BGM_NAME = "BGM";
    static constexpr const char* SFX_NAME = "SFX";
    static constexpr const char* AUDIOMIXER_PATH = "AudioMixer/AudioMixer";
    static constexpr const char* AUDIOSO_PATH = "AudioSO";

    // The manager's own copy of the record; the switches are read and written here.
    GameData gameData;

    // Plays a named sound from code that must not create the manager (the record's rules).
    // Every request reaches `soundRequested` (observers, tests); there is no playback yet, and once
    // Play exists this forwards to the live manager's Play.
    static void PlaySound(const std::string& audioName, float volume = 1.0f, bool bPitchDown = false);
    static inline std::function<void(const std::string& audioName)> soundRequested;

protected:
    void Awake() override;

private:
    void LoadGameData();
};
