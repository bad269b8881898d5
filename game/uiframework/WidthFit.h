#pragma once
// A row of the interface laid out for `width` canvas units: where its parent is narrower (a tall
// phone), the row shrinks as a whole, so its pieces keep their places on one line and never touch.
#include "core/Component.h"

class WidthFit : public tn::Component {
public:
    float width = 1080;  // template setting: the width the row is laid out for

protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};
