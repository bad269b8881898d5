#pragma once
// The bare "Lobby": a warm backdrop, the title and a big play button that starts the next level
// through the scene loader. It stands in for the real lobby, which replaces it.
#include <functional>
#include <string>

class LobbyStandInScene {
public:
    static constexpr const char* NAME = "Lobby";

    // Registers the scene and fills the scene-change hook with the loader.
    static void Register();
    // Builds the scene into the active scene.
    static void Build();
    // The level-start callback of the play button: the stored stage, as a normal level.
    static void StartLevel();
};
