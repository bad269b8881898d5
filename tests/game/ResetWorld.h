#pragma once
// One call that leaves nothing of a test behind: the scenes and their objects, then the game's own
// statics, then the whole engine context (resources root and overlays, caches, the key-value store,
// services, clock, screen, display).
#include "common/GameStatics.h"
#include "core/Engine.h"

namespace tn::test {

inline void ResetWorld() {
    Engine::Shutdown();  // objects first: a tile leaves the board it joined
    GameStatics::ResetAll();
    Engine::ResetContext();
}

} // namespace tn::test
