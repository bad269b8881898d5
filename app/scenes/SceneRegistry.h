#pragma once
// Every scene and template the game knows, registered with the engine at start-up.
#include <string>

class Driver;

void RegisterScenes();
// The scene a normal launch starts in.
std::string StartSceneName();
// Launches: the title's start-up, run until the first playable scene is up and set up. "" when it
// got there, else why not.
std::string RunStartUp();
// Driver commands that need the game's own scenes.
void RegisterGameCommands(Driver& driver);
