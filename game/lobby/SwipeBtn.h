#pragma once
// One button of the lobby's bottom bar: a tap turns to its page; its highlight shows while that
// page is current.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "ui/Button.h"
#include "ui/Text.h"

#include <functional>

class SwipeBtn : public tn::Component {
public:
    static constexpr const char* SOUND = "SwipeButton";

    tn::Ref<tn::Button> swipeBtn;
    tn::Ref<tn::GameObject> focuesdBg;  // shown while its page is current

    // The tab's name: light with a dark outline on the wood bar, dark ink without one on the
    // bright highlight, so it reads on both (the template sets the colours).
    struct LabelLook {
        tn::Color color = tn::Color::white();
        tn::Color outline = tn::Color::clear();
        float outlineWidth = 0;
        tn::Color shadow = tn::Color::clear();
    };
    tn::Ref<tn::Text> label;
    LabelLook labelLook;
    LabelLook focusedLabelLook;

    // A tap plays the bar's sound, then runs `btnOnClickAction` (replacing an earlier one).
    void Set(std::function<void()> btnOnClickAction);
    void SetFocused(bool on);
    bool IsFocused() const;

private:
    void ApplyLabelLook(bool focused);
    tn::Subscription _onClick;
};
