#pragma once
// The bare "Lobby": a warm backdrop, the title and a big play button that starts the next level
// through the scene-change hook. It stands in for the real lobby and its scene loader, which
// replace it: the same place also fills UIManagerBase::loadScene with a plain scene switch.
#include <functional>
#include <string>

class LobbyStandInScene {
public:
    static constexpr const char* NAME = "Lobby";

    // Registers the scene and installs the scene change.
    static void Register();
    // Builds the scene into the active scene.
    static void Build();
    // Fills UIManagerBase::loadScene: save the record, switch to the scene, and run the callback
    // once the new scene has run its first frame.
    static void InstallSceneChange();
    // The switch itself (what the hook runs).
    static void ChangeScene(const std::string& sceneName, std::function<void()> callback);
};
