#pragma once
// One button of the lobby's bottom bar: a tap turns to its page; its highlight shows while that
// page is current.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "ui/Button.h"

#include <functional>

class SwipeBtn : public tn::Component {
public:
    static constexpr const char* SOUND = "SwipeButton";

    tn::Ref<tn::Button> swipeBtn;
    tn::Ref<tn::GameObject> focuesdBg;  // shown while its page is current

    // A tap plays the bar's sound, then runs `btnOnClickAction` (replacing an earlier one).
    void Set(std::function<void()> btnOnClickAction);
    void SetFocused(bool on);
    bool IsFocused() const;

private:
    tn::Subscription _onClick;
};
