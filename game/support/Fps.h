#pragma once
// A frame-rate label for testing builds: the average over each interval, yellow below 30.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Text.h"

class Fps : public tn::Component {
public:
    float updateInterval = 0.5f;  // seconds
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    tn::Ref<tn::Text> label_fps;

protected:
    void OnEnable() override;
    void Update() override;
};
