#include "support/SoundManager.h"

#include "player/GameDataFile.h"

using namespace tn;

void SoundManager::PlaySound(const std::string& audioName, float /*volume*/, bool /*bPitchDown*/) {
    if (soundRequested) soundRequested(audioName);
}

void SoundManager::Awake() {
    LoadGameData();
    if (!RegisterPersistent()) return;
}

void SoundManager::LoadGameData() {
    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    gameData = path.empty() ? GameData{} : GameDataFile::Load(path).data;
}
