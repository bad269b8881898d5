#pragma once
// A filled bar with an optional "amount/max" label.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Image.h"
#include "ui/Text.h"

class ProgressBar : public tn::Component {
public:
    tn::Ref<tn::Text> progressText;  // optional
    tn::Ref<tn::Image> fillImage;

    void Set(int amount, int max);
};
