#pragma once
// The level scene's link to the level-end screens, which sit above the level scene's own folder:
// the loss tells the fail screen its reason before it opens.
class InGameUIManager;

namespace LevelEndWiring {
// Plugs the fail screen's setter in for the scene of `ui` (it goes with `ui`); the level scene's
// builder calls it each time it builds the scene.
void Install(const InGameUIManager& ui);
} // namespace LevelEndWiring
