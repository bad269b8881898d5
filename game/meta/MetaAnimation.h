#pragma once
// A piece's own small animation (a swaying plant, a turning mobile). The piece holds it still while
// it dissolves and starts it once it stands solid.
#include "core/Component.h"

class MetaAnimation : public tn::Component {
public:
    virtual void Play() { SetEnabled(true); }
    virtual void Stop() { SetEnabled(false); }
    bool IsPlaying() const { return enabled(); }
};
