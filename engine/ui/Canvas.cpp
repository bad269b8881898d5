/*
 * Fits root canvases to the screen and draws interface trees in order. Each canvas flattens its
 * subtree into a cached node list, rebuilt when the hierarchy or the interface components change,
 * and Walk runs over that list while tracking group alpha, input flags and clipping for a Visitor.
 * DrawAll is installed as the pipeline's overlay hook; it prepares sizes and layout first, then
 * draws each separately drawn canvas through a DrawVisitor.
 */
#include "ui/Canvas.h"

#include "core/EngineContext.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Screen.h"
#include "render/Graphics.h"
#include "render/RenderPipeline.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/LayoutGroup.h"
#include "ui/RectMask.h"

#include <algorithm>

namespace tn {
namespace {

// Canvases of a scene that outlives main (exit without Engine::Shutdown) still leave it during static
// destruction: the context current at exit is never torn down.
struct CanvasRegistry {
    // Non-owning and in creation order: the constructor appends and the destructor removes.
    std::vector<Canvas*> all;
};
std::vector<Canvas*>& AllCanvases() { return EngineContext::Current().Get<CanvasRegistry>().all; }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class DrawVisitor final : public Canvas::Visitor {
public:
    void OnGraphic(Graphic* g, const Canvas::State& s) override {
        // Fully transparent graphics are dropped here and not in Walk, so other visitors still
        // receive them.
        if (s.alpha > 0) g->Draw(s.alpha);
    }
    void OnPushClip(const Rect& r) override { Graphics::PushClipRect(r); }
    void OnPopClip() override { Graphics::PopClipRect(); }
};

} // namespace

Canvas::Canvas() : _serial(++s_nextSerial) {
    AllCanvases().push_back(this);
    MarkTreesDirty();
}

// Cached node lists of other canvases may point at this one, so the version bump makes them
// rebuild before their next walk.
Canvas::~Canvas() {
    auto& all = AllCanvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    MarkTreesDirty();
}

void Canvas::Awake() {
    // One hook draws all canvases, so it is set only if empty; a hook installed earlier is kept.
    if (!RenderPipeline::drawOverlay) RenderPipeline::drawOverlay = [] { Canvas::DrawAll(); };
    FitToScreen();
}

void Canvas::Update() { FitToScreen(); }

// Only height counts: a 960 pixel high screen with a reference of 1920 gives 0.5. The fallbacks
// keep the result above zero, which FitToScreen needs because it divides by it.
float Canvas::scaleFactor() const {
    float refH = referenceResolution.y > 0 ? referenceResolution.y : 1920.0f;
    return Screen::height() > 0 ? static_cast<float>(Screen::height()) / refH : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    int w = Screen::width(), h = Screen::height();
    // The cached size starts at -1, so the first call always fits. Later calls return here until
    // the screen size changes.
    if (w == _fitWidth && h == _fitHeight) return;
    _fitWidth = w;
    _fitHeight = h;
    float s = scaleFactor();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    // On a 720 x 1280 screen with reference height 1920, s is 2/3 and the size becomes 1080 x 1920
    // units, which the scale below turns back into 720 x 1280 pixels.
    rt->SetSizeDelta({static_cast<float>(w) / s, static_cast<float>(h) / s});
    rt->SetLocalScale({s, s, 1});
    rt->SetLocalEulerAngles({0, 0, 0});
    rt->SetAnchoredPosition({0, 0});
    // Under a plain transform the parent may sit anywhere; put our corner on the screen origin.
    if (rt->parent()) rt->SetPosition({0, 0, rt->position().z});
}

// Appends the subtree depth first, parent before children, so a node's descendants fill the range
// up to its end. Inactive objects are stored too, because Walk checks activity itself.
void Canvas::Collect(GameObject* go) {
    Node n{go, 0, go->GetComponent<CanvasGroup>(), go->GetComponent<RectMask>(), nullptr,
           static_cast<int>(_graphics.size()), 0};
    // The first node is this canvas's own object; its canvas stays null so that only nested ones
    // are recorded.
    if (!_nodes.empty()) n.canvas = go->GetComponent<Canvas>();
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroying()) _graphics.push_back(g);
    n.graphicCount = static_cast<int>(_graphics.size()) - n.firstGraphic;
    // Kept as an index because the recursion grows _nodes and may reallocate it, which would
    // invalidate a reference.
    size_t index = _nodes.size();
    _nodes.push_back(n);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject());
    _nodes[index].end = static_cast<int>(_nodes.size());
}

void Canvas::RebuildIfNeeded() {
    // The built versions start at 0 and the tree version at 1, so the first call always builds.
    if (_builtHierarchy == Scene::s_hierarchyVersion && _builtTree == s_treeVersion) return;
    _nodes.clear();
    _graphics.clear();
    Collect(gameObject());
    _builtHierarchy = Scene::s_hierarchyVersion;
    _builtTree = s_treeVersion;
}

// Starts at the parent, since this object's own group and mask are applied by Walk at the first
// node.
Canvas::State Canvas::InheritedState() const {
    State s;
    Transform* p = transform()->parent();
    if (!p) return s;
    CanvasGroup::Effective e = CanvasGroup::Resolve(p->gameObject());
    s.alpha = e.alpha;
    s.interactable = e.interactable;
    s.blocksRaycasts = e.blocksRaycasts;
    // Masks above a nested canvas still clip it.
    for (Transform* t = p; t; t = t->parent()) {
        auto* m = t->gameObject()->GetComponent<RectMask>();
        auto* rt = t->gameObject()->rectTransform();
        if (!m || !m->enabled() || !rt) continue;
        s.clip = s.clipped ? Intersect(s.clip, rt->worldRect()) : rt->worldRect();
        s.clipped = true;
    }
    return s;
}

void Canvas::Walk(Visitor& visitor) {
    if (!gameObject()->activeInHierarchy()) return;
    RebuildIfNeeded();
    struct Saved {
        int end;
        State state;
        bool popClip;
    };
    std::vector<Saved> stack;
    State st = InheritedState();
    const bool outerClip = st.clipped;
    if (outerClip) visitor.OnPushClip(st.clip);
    const int n = static_cast<int>(_nodes.size());
    for (int i = 0; i < n;) {
        // Several subtrees can end at the same index, hence a loop. Each entry restores the state
        // from before its node.
        while (!stack.empty() && i >= stack.back().end) {
            if (stack.back().popClip) visitor.OnPopClip();
            st = stack.back().state;
            stack.pop_back();
        }
        const Node& node = _nodes[i];
        // Jumping to end skips the whole subtree. A nested canvas with overrideSorting is left out
        // because CanvasesInDrawOrder lists it separately and it would otherwise be drawn twice.
        if (!node.go->activeSelf() || (i > 0 && node.canvas && node.canvas->enabled() && node.canvas->overrideSorting)) {
            i = node.end;
            continue;
        }
        bool hasGroup = node.group && node.group->enabled();
        bool hasMask = node.mask && node.mask->enabled() && node.go->rectTransform();
        // Saved before the group or mask changes st, so siblings after this subtree get the
        // parent's state back.
        if (hasGroup || hasMask) stack.push_back({node.end, st, false});
        if (hasGroup) {
            const CanvasGroup* g = node.group;
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha();
                st.interactable = g->interactable;
                st.blocksRaycasts = g->blocksRaycasts;
            } else {
                // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
                st.alpha *= g->alpha();
                st.interactable = st.interactable && g->interactable;
                st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
            }
        }
        for (int k = 0; k < node.graphicCount; ++k) {
            Graphic* g = _graphics[static_cast<size_t>(node.firstGraphic + k)];
            if (g->enabled()) visitor.OnGraphic(g, st);
        }
        // Applied after the node's own graphics, so a mask clips its descendants but not itself.
        if (hasMask) {
            Rect r = node.go->rectTransform()->worldRect();
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
            visitor.OnPushClip(st.clip);
            stack.back().popClip = true;
        }
        ++i;
    }
    // Subtrees that reach the end of the list are still open here; their clips must be popped to
    // keep pushes and pops paired.
    while (!stack.empty()) {
        if (stack.back().popClip) visitor.OnPopClip();
        stack.pop_back();
    }
    if (outerClip) visitor.OnPopClip();
}

void Canvas::Draw() {
    DrawVisitor v;
    Walk(v);
}

void Canvas::PrepareAll() {
    // Fitting comes before layout so that groups are arranged within the current canvas size.
    for (Canvas* c : AllCanvases())
        if (c->isActiveAndEnabled()) c->FitToScreen();
    LayoutGroup::LayoutAll();
}

std::vector<Canvas*> Canvas::CanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : AllCanvases())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && c->drawsSeparately()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_serial < b->_serial;
    });
    return out;
}

void Canvas::DrawAll() {
    // Runs even when graphics are unavailable, so sizes and layout stay current without drawing.
    PrepareAll();
    if (!Graphics::IsAvailable()) return;
    for (Canvas* c : CanvasesInDrawOrder()) c->Draw();
}

} // namespace tn
