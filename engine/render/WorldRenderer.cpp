/*
 * Keeps a registry of sprite renderers, derives a sorted draw list from it and draws that list
 * once for each active camera. Renderers add and remove themselves; this only marks the list
 * dirty, and SortedRenderers rebuilds it when next asked. The registry and list belong to the
 * current engine context, while the sequence counter is shared by all contexts.
 */
#include "render/WorldRenderer.h"

#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/Graphics.h"
#include "render/SpriteRenderer.h"

#include <algorithm>
#include <unordered_map>

namespace tn {

// The slot remembers the registry index, so removal needs no search there. Registering twice has
// no effect.
void WorldRenderer::Register(SpriteRenderer* r) {
    if (!r || r->_registered) return;
    r->_registered = true;
    r->_slot = Ctx()._registry.size();
    r->_sequence = ++_sequence;
    Ctx()._registry.push_back(r);
    Ctx()._dirty = true;
}

// Entries are set to null and not erased, so no other slot shifts and a loop over either list is
// not upset.
void WorldRenderer::Unregister(SpriteRenderer* r) {
    if (!r || !r->_registered) return;
    r->_registered = false;
    if (r->_slot < Ctx()._registry.size() && Ctx()._registry[r->_slot] == r) Ctx()._registry[r->_slot] = nullptr;
    // The sorted list must not keep a pointer to a renderer that is going away.
    std::replace(Ctx()._sorted.begin(), Ctx()._sorted.end(), r, static_cast<SpriteRenderer*>(nullptr));
    Ctx()._dirty = true;
}

bool WorldRenderer::IsStale() {
    if (Ctx()._dirty || Ctx()._seenHierarchy != Scene::s_hierarchyVersion) return true;
    // sortingOrder is a plain public field that can change without notice, so each value is
    // compared with the one used at the last sort.
    for (size_t i = 0; i < Ctx()._sorted.size(); ++i)
        if (Ctx()._sorted[i] && Ctx()._sorted[i]->sortingOrder != Ctx()._sortedOrders[i]) return true;
    return false;
}

void WorldRenderer::Rebuild() {
    ++Ctx()._rebuilds;
    size_t w = 0;
    // Closes the gaps in place: the write index never passes the read position. With [A, null, B],
    // B moves to slot 1.
    for (SpriteRenderer* r : Ctx()._registry)
        if (r) { r->_slot = w; Ctx()._registry[w++] = r; }
    Ctx()._registry.resize(w);

    // Depth-first position of every object: parents before children, earlier siblings first.
    std::unordered_map<const GameObject*, uint32_t> order;
    order.reserve(Ctx()._registry.size() * 2);
    uint32_t next = 0;
    std::vector<const Transform*> stack;
    // An explicit stack replaces recursion. Children go on in reverse so the first comes off
    // first: root A with children B and C, then root D, are numbered 0, 1, 2, 3. Numbering carries
    // on from scene to scene.
    for (Scene* scene : SceneManager::loadedScenes()) {
        const auto& roots = scene->GetRootGameObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back((*it)->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            order[t->gameObject()] = next++;
            const auto& kids = t->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
        }
    }
    struct Item { int sortingOrder; uint32_t hierarchy; uint64_t sequence; SpriteRenderer* r; };
    std::vector<Item> items;
    items.reserve(Ctx()._registry.size());
    for (SpriteRenderer* r : Ctx()._registry) {
        auto it = order.find(r->gameObject());
        // A renderer found in no loaded scene sorts after the others of its sorting order.
        items.push_back({r->sortingOrder, it == order.end() ? UINT32_MAX : it->second, r->_sequence, r});
    }
    // Sequence numbers are unique, so no two items tie and the unstable sort still gives one fixed
    // order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.hierarchy != b.hierarchy) return a.hierarchy < b.hierarchy;
        return a.sequence < b.sequence;
    });
    Ctx()._sorted.clear();
    Ctx()._sortedOrders.clear();
    for (const Item& i : items) {
        Ctx()._sorted.push_back(i.r);
        Ctx()._sortedOrders.push_back(i.sortingOrder);
    }
    Ctx()._seenHierarchy = Scene::s_hierarchyVersion;
    Ctx()._dirty = false;
}

const std::vector<SpriteRenderer*>& WorldRenderer::SortedRenderers() {
    if (IsStale()) Rebuild();
    return Ctx()._sorted;
}

// The returned vector is refilled by the next call, so copy it to keep it. Cameras of equal depth
// stay in the order of allCameras.
const std::vector<Camera*>& WorldRenderer::ActiveCameras() {
    static std::vector<Camera*> cameras;
    cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->IsDestroying()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// The result is meant for DrawCameras, which then skips that camera's background fill. A
// translucent background does not qualify, as what lies below would show through.
const Camera* WorldRenderer::FullScreenClearCamera() {
    const auto& cameras = ActiveCameras();
    if (cameras.empty()) return nullptr;
    const Camera* first = cameras.front();
    Rect view = first->pixelRect();
    bool full = view.x <= 0 && view.y <= 0 && view.xMax() >= Graphics::width() && view.yMax() >= Graphics::height();
    return full && first->clearFlags == CameraClearFlags::SolidColor && first->backgroundColor.a >= 1.0f ? first : nullptr;
}

void WorldRenderer::DrawCameras(const Camera* alreadyCleared) {
    // A copy, because a further call to ActiveCameras would rewrite the shared vector during the
    // loop.
    const std::vector<Camera*> cameras = ActiveCameras();
    if (cameras.empty()) return;
    const auto& list = SortedRenderers();
    for (Camera* cam : cameras) {
        Rect view = cam->pixelRect();
        if (view.width <= 0 || view.height <= 0) continue;
        if (cam->clearFlags == CameraClearFlags::SolidColor && cam != alreadyCleared)
            Graphics::FillRect(view, cam->backgroundColor);
        Graphics::PushClipRect(view);
        for (SpriteRenderer* r : list) {
            // A renderer unregistered since the list was built leaves a null here.
            if (!r || !r->isActiveAndEnabled() || r->IsDestroying()) continue;
            if (!cam->DrawsLayer(r->gameObject()->layer)) continue;
            r->Draw(*cam);
        }
        Graphics::PopClipRect();
    }
}

} // namespace tn
