/*
 * Combines the groups on an object and its ancestors by walking from the object up to the root,
 * and marks the canvas trees dirty when a group comes or goes.
 */
#include "ui/CanvasGroup.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"

namespace tn {

CanvasGroup::CanvasGroup() {
    SetNeedsUpdate(false);
    Canvas::MarkTreesDirty();
}
CanvasGroup::~CanvasGroup() { Canvas::MarkTreesDirty(); }

void CanvasGroup::SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }

CanvasGroup::Effective CanvasGroup::Resolve(const GameObject* go) {
    Effective e;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->IsDestroying()) continue;
            e.alpha *= g->_alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            // Stops the walk with this group already counted: alphas of 0.5 here and 0.5 above
            // give 0.5, not 0.25.
            if (g->ignoreParentGroups) return e;
        }
    }
    return e;
}

} // namespace tn
