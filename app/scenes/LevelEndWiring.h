#pragma once
// The level scene's hooks into the level-end screens, which sit above the level scene's own
// folder: the loss tells the fail screen its reason before it opens.
namespace LevelEndWiring {
// Fills the hooks; the level scene's builder calls it each time it builds the scene.
void Install();
} // namespace LevelEndWiring
