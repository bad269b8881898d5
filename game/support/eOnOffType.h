#pragma once
// Which setting a switch shows: music, sound effects, or vibration (no setting backs it: its switch
// only changes its own display).
#include <cstdint>

enum class eOnOffType : int32_t { Bgm = 0, Sfx = 1, Vibrate = 2 };
