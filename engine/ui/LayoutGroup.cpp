/*
 * Decides when a group needs arranging and gives subclasses the tools to do it. Each group adds
 * itself to a registry on construction, and LayoutAll walks that registry until a pass changes
 * nothing, at most four times. LayoutIfChanged compares a hash of the inputs with the stored one,
 * calls the subclass's Arrange on a mismatch, then stores a fresh hash. Arrange works through
 * Place and ResizeSelf, which write to the transforms only on a difference.
 */
#include "ui/LayoutGroup.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tn {
namespace {

// Groups may leave it during static destruction (exit without Engine::Shutdown): the context current
// at exit is never torn down.
struct LayoutGroupRegistry {
    std::vector<LayoutGroup*> all;
};
std::vector<LayoutGroup*>& AllGroups() { return EngineContext::Current().Get<LayoutGroupRegistry>().all; }

} // namespace

LayoutGroup::LayoutGroup() { AllGroups().push_back(this); }

LayoutGroup::~LayoutGroup() {
    auto& all = AllGroups();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Hashes the bit pattern, since converting the value to an integer would make 0.25 and 0.75 equal.
uint64_t LayoutGroup::Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, static_cast<uint64_t>(bits));
}

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children())
        if (t->gameObject()->activeSelf() && !t->gameObject()->IsDestroying())
            if (auto* rt = dynamic_cast<RectTransform*>(t)) out.push_back(rt);
    return out;
}

uint64_t LayoutGroup::Signature() const {
    uint64_t h = 0xCBF29CE484222325ULL;
    h = Mix(h, SettingsHash());
    h = Mix(h, padding.left); h = Mix(h, padding.right); h = Mix(h, padding.top); h = Mix(h, padding.bottom);
    h = Mix(h, static_cast<uint64_t>(childAlignment));
    h = Mix(h, static_cast<uint64_t>(resizeToContents));
    if (RectTransform* rt = rectTransform()) {
        Vector2 s = rt->rect().size();
        h = Mix(h, s.x);
        h = Mix(h, s.y);
    }
    // Child addresses are mixed in sibling order, so adding, removing or reordering children
    // changes the result. Positions are left out: moving a child by hand does not trigger a
    // layout.
    for (Transform* t : transform()->children()) {
        h = Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t)));
        h = Mix(h, static_cast<uint64_t>(t->gameObject()->activeSelf()));
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            h = Mix(h, rt->sizeDelta().x);
            h = Mix(h, rt->sizeDelta().y);
            h = Mix(h, rt->pivot().x);
            h = Mix(h, rt->pivot().y);
        }
    }
    return h | 1;  // never 0, which means "dirty"
}

bool LayoutGroup::LayoutIfChanged() {
    if (!rectTransform() || !isActiveAndEnabled()) return false;
    uint64_t sig = Signature();
    if (sig == _signature) return false;
    Arrange(ActiveChildren());
    // Arrange may resize the children and this group, so the hash is taken again; keeping the
    // earlier one would make the next call see a change of its own making.
    _signature = Signature();
    return true;
}

void LayoutGroup::LayoutAll() {
    // A group's size may depend on an inner group's and the other way round; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        // Iterates over a copy, because constructing or destroying a group alters the registry.
        std::vector<LayoutGroup*> groups = AllGroups();
        for (LayoutGroup* g : groups)
            if (!g->IsDestroying() && g->LayoutIfChanged()) changed = true;
        if (!changed) break;
    }
}

void LayoutGroup::Place(RectTransform* child, float x, float yDown, float w, float h) {
    Vector2 pivot = child->pivot();
    Vector2 anchor{0, 1};
    // Anchored to the top-left, the position is that of the pivot, with y up. A 100 x 100 child at
    // x 10, yDown 20 with a centred pivot goes to (60, -70).
    Vector2 pos{x + w * pivot.x, -(yDown + h * (1 - pivot.y))};
    Vector2 size{w, h};
    if (child->anchorMin() != anchor || child->anchorMax() != anchor) child->SetAnchors(anchor, anchor);
    if (child->sizeDelta() != size) child->SetSizeDelta(size);
    if (child->anchoredPosition() != pos) child->SetAnchoredPosition(pos);
}

void LayoutGroup::ResizeSelf(int axis, float size) {
    RectTransform* rt = rectTransform();
    Vector2 cur = rt->rect().size();
    float now = axis == 0 ? cur.x : cur.y;
    if (std::fabs(now - size) < 0.01f) return;
    Vector2 d = rt->sizeDelta();
    // Adding the difference works for stretched anchors too, where sizeDelta is not the size:
    // height 300 with a delta of -20 reaches 350 with a delta of 30.
    if (axis == 0) d.x += size - now;
    else d.y += size - now;
    rt->SetSizeDelta(d);
}

} // namespace tn
