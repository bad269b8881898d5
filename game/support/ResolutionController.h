#pragma once
// Fits the lobby's page layout to the canvas: pages as wide as the screen, the middle grid scaled
// by the screen height against the 1920 reference, five equal bottom tabs.
#include "core/Component.h"
#include "core/RectTransform.h"
#include "core/Ref.h"

class ResolutionController : public tn::Component {
public:
    static constexpr float kReferenceHeight = 1920;
    static constexpr int kBottomTabs = 5;

    tn::Ref<tn::RectTransform> rootCvs;
    tn::Ref<tn::RectTransform> topContent;
    tn::Ref<tn::RectTransform> middleContent;
    tn::Ref<tn::RectTransform> bottomBar;

    void ControllUiSize();
};
