#pragma once
// The gallery's moving parts: a panel whose CanvasGroup fades in and out (a routine), a spinning
// star, a bobbing heart, and the labels that report the widgets' values.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

class GalleryMotion : public tn::Component {
public:
    tn::Ref<tn::CanvasGroup> fading;
    tn::Ref<tn::RectTransform> spinner;
    tn::Ref<tn::RectTransform> bobber;
    tn::Ref<tn::Text> clickLabel;
    float bobAmplitude = 70;

    void CountClick();

protected:
    void Start() override;
    void Update() override;

private:
    tn::Routine CoFade();
    tn::Vector2 _bobOrigin;
    int _clicks = 0;
};
