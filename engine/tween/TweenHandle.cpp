/*
 * A handle stores only a slot and a generation, and each call looks the tween up again through
 * TweenManager::Resolve. When that gives null, queries return false or 0 and controls do nothing.
 */
#include "tween/TweenHandle.h"

#include "tween/Tween.h"
#include "tween/TweenManager.h"

namespace tn {

TweenHandle::TweenHandle(const Tween& tween) : _slot(tween._slot), _generation(tween._generation) {}

// A null pointer leaves generation 0, which Resolve always rejects.
TweenHandle::TweenHandle(const Tween* tween) {
    if (tween) *this = TweenHandle(*tween);
}

Tween* TweenHandle::Get() const { return TweenManager::Resolve(_slot, _generation); }

bool TweenHandle::IsPlaying() const {
    const Tween* t = Get();
    return t && t->IsPlaying();
}

// After an auto-killed tween completes it no longer resolves, so this reads false; one kept with
// SetAutoKill(false) keeps reading true.
bool TweenHandle::IsComplete() const {
    const Tween* t = Get();
    return t && t->IsComplete();
}

float TweenHandle::Elapsed() const {
    const Tween* t = Get();
    return t ? t->Elapsed() : 0.0f;
}

float TweenHandle::Duration() const {
    const Tween* t = Get();
    return t ? t->Duration() : 0.0f;
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* t = Get()) t->Kill(complete);
}
void TweenHandle::Complete() const {
    if (Tween* t = Get()) t->Complete();
}
void TweenHandle::Pause() const {
    if (Tween* t = Get()) t->Pause();
}
void TweenHandle::Play() const {
    if (Tween* t = Get()) t->Play();
}
void TweenHandle::Restart() const {
    if (Tween* t = Get()) t->Restart();
}
void TweenHandle::Goto(float time) const {
    if (Tween* t = Get()) t->Goto(time);
}

} // namespace tn
