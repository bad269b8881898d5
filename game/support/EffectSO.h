#pragma once
// A particle effect asset under "ParticleSO/": its file name is the effect key and `particle` the
// path of the screen-space particle template that shows it ("Effects/PopCircle"). The same file may
// carry more keys for the template's own use (its emitters); they are not part of this record.
#include "serialize/Record.h"

#include <string>

struct EffectSO {
    std::string particle;
};

TN_RECORD(EffectSO, particle)
