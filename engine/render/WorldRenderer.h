#pragma once
// Draws the world: every enabled camera in depth order, each with the sprite renderers on active
// objects of its culling mask, sorted by sortingOrder, then hierarchy order (depth-first over the loaded
// scenes), then creation. The sorted list is cached and rebuilt only when the hierarchy, the set of
// renderers or a sorting order changes.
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
    static uint64_t rebuildCount() { return _rebuilds; }

    static void Register(SpriteRenderer* r);
    static void Unregister(SpriteRenderer* r);

private:
    static const std::vector<Camera*>& ActiveCameras();
    static bool IsStale();
    static void Rebuild();

    static inline std::vector<SpriteRenderer*> _registry;  // null slots are compacted on rebuild
    static inline std::vector<SpriteRenderer*> _sorted;
    static inline std::vector<int> _sortedOrders;          // sortingOrder of each entry at rebuild time
    static inline bool _dirty = true;
    static inline uint64_t _seenHierarchy = 0;
    static inline uint64_t _sequence = 0;
    static inline uint64_t _rebuilds = 0;
};

} // namespace tn
