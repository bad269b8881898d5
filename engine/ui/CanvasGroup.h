#pragma once
// Fades and gates a whole subtree: alpha multiplies down the tree; interactable and blocksRaycasts are
// inherited (false on any group above means false), unless a group ignores its parents.
#include "core/Component.h"

namespace tn {

class GameObject;

class CanvasGroup : public Component {
public:
    CanvasGroup();
    ~CanvasGroup() override;

    float alpha() const { return _alpha; }
    void SetAlpha(float a);
    // Spelling for the tween adapters.
    float GetTweenAlpha() const { return _alpha; }
    void SetTweenAlpha(float a) { SetAlpha(a); }

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effective {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of every enabled group on `go` and above it.
    static Effective Resolve(const GameObject* go);

private:
    float _alpha = 1;
};

} // namespace tn
