#pragma once
// Draws the world: every enabled camera in depth order, each with the sprite renderers on active
// objects of its culling mask, sorted by sortingOrder, then hierarchy order (depth-first over the loaded
// scenes), then creation. The sorted list is cached and rebuilt only when the hierarchy, the set of
// renderers or a sorting order changes.
#include "core/EngineContext.h"

#include <cstdint>
#include <vector>

namespace tn {

class Camera;
class SpriteRenderer;

class WorldRenderer {
public:
    // `alreadyCleared`: a camera whose background the frame's clear has painted already.
    static void DrawCameras(const Camera* alreadyCleared = nullptr);
    // The camera drawn first, when it clears the whole screen with an opaque colour; else null.
    static const Camera* FullScreenClearCamera();

    // All registered renderers in draw order (rebuilt here when stale).
    static const std::vector<SpriteRenderer*>& SortedRenderers();
    // How many times the sorted list was rebuilt (a cheap health figure for benchmarks).
    static uint64_t rebuildCount() { return Ctx()._rebuilds; }

    static void Register(SpriteRenderer* r);
    static void Unregister(SpriteRenderer* r);

private:
    static const std::vector<Camera*>& ActiveCameras();
    static bool IsStale();
    static void Rebuild();
    static inline uint64_t _sequence = 0;
    struct ContextState {  // this class's part of the engine context
        std::vector<SpriteRenderer*> _registry;  // null slots are compacted on rebuild
        std::vector<SpriteRenderer*> _sorted;
        std::vector<int> _sortedOrders;          // sortingOrder of each entry at rebuild time
        bool _dirty = true;
        uint64_t _seenHierarchy = 0;
        uint64_t _rebuilds = 0;
    };
    static ContextState& Ctx() { return EngineContext::Current().Get<ContextState>(); }
};

} // namespace tn
