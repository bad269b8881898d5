#pragma once
// A weak handle to a tween: reads as null once the tween is killed or has completed and been freed,
// so it is safe to keep across frames (the game stores "the page turn in progress" as one of these).
#include <cstdint>

namespace tn {

class Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(const Tween& tween);
    TweenHandle(const Tween* tween);

    // The live tween, or null once it has been killed.
    Tween* Get() const;
    Tween* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool IsActive() const { return Get() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed() const;
    float Duration() const;

    // No-ops once the tween is gone.
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;
    void Restart() const;
    void Goto(float time) const;

    void Reset() { _slot = 0; _generation = 0; }
    bool operator==(const TweenHandle&) const = default;

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;  // 0: null
};

} // namespace tn
