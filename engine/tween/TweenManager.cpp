#include "tween/TweenManager.h"
namespace tn {
void TweenManager::Tick(float, float) {}
void TweenManager::Reset() {}
} // namespace tn
