#pragma once
// Factories for the engine's tweens. Each returns the new tween (owned by the TweenManager) to chain
// setters on; keep a TweenHandle to reach it later. Every tween is registered under its target (the
// transform, or the component behind a colour/fill/text target, or the given owner), dies quietly
// with it, and first advances on the next TweenManager::Tick.
//
// Contents: moves (world, local, anchored; single axes), scale, rotation, colour and alpha, fill, typed
// text, generic values, punches, shakes. Sequences: Sequence::Create().
//
// Default ease: OutQuad; punches, shakes and typed text run on linear time. A null target logs an error
// and returns a tween that is already dead, so the chain still compiles and does nothing.
#include "core/Math.h"
#include "core/Object.h"
#include "tween/IColorTarget.h"
#include "tween/IFillTarget.h"
#include "tween/ITextRevealTarget.h"
#include "tween/Tween.h"

#include <cstdint>
#include <functional>

namespace tn {

class Transform;
class RectTransform;

class Tweens {
public:
    // Position in world space, and one world axis.
    static Tween& Move(Transform* t, Vector3 to, float duration);
    static Tween& MoveX(Transform* t, float to, float duration);
    static Tween& MoveY(Transform* t, float to, float duration);
    // Position relative to the parent.
    static Tween& MoveLocal(Transform* t, Vector3 to, float duration);
    static Tween& MoveLocalX(Transform* t, float to, float duration);
    static Tween& MoveLocalY(Transform* t, float to, float duration);
    // A rect transform's anchored position.
    static Tween& MoveAnchored(RectTransform* t, Vector2 to, float duration);
    static Tween& MoveAnchoredX(RectTransform* t, float to, float duration);
    static Tween& MoveAnchoredY(RectTransform* t, float to, float duration);

    // Local scale: all three axes to one value, to a vector, or one axis.
    static Tween& Scale(Transform* t, float to, float duration);
    static Tween& Scale(Transform* t, Vector3 to, float duration);
    static Tween& ScaleX(Transform* t, float to, float duration);
    static Tween& ScaleY(Transform* t, float to, float duration);

    // Rotation about z in degrees, world or local. No wrapping: 0 -> 720 turns twice.
    static Tween& Rotate(Transform* t, float toDegrees, float duration);
    static Tween& RotateLocal(Transform* t, float toDegrees, float duration);

    // Colour, or only its alpha.
    static Tween& Recolor(IColorTarget* target, Color to, float duration);
    static Tween& Fade(IColorTarget* target, float toAlpha, float duration);
    // Fill amount or scrollbar value.
    static Tween& Fill(IFillTarget* target, float to, float duration);
    // Visible characters from 0 to the text's character count (hidden at once, typed after the delay).
    static Tween& TypeText(ITextRevealTarget* text, float duration);

    // Any value through a getter and a setter; `owner` (may be null) is the target it lives and dies with.
    static Tween& FloatValue(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                             float duration);
    static Tween& Vector2Value(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                               Vector2 to, float duration);
    static Tween& Vector3Value(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                               Vector3 to, float duration);
    static Tween& ColorValue(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                             float duration);
    // A number from `from` to `to`, handed to onValue each frame (counters, bars).
    static Tween& Number(Object* owner, float from, float to, float duration, std::function<void(float)> onValue);

    // Punches of local position, local scale and local euler angles (see PunchTween).
    static Tween& PunchPosition(Transform* t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);
    static Tween& PunchScale(Transform* t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);
    static Tween& PunchRotation(Transform* t, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);

    // Shakes of local position, local euler angles and local scale (see ShakeTween). A float strength
    // shakes x and y (position, scale) or z (rotation). seed 0 draws one from tn::Random.
    static Tween& ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true, uint64_t seed = 0);
    static Tween& ShakePosition(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                                bool fadeOut = true, uint64_t seed = 0);
    static Tween& ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true, uint64_t seed = 0);
    static Tween& ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                                bool fadeOut = true, uint64_t seed = 0);
    static Tween& ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true, uint64_t seed = 0);
    static Tween& ShakeScale(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true, uint64_t seed = 0);

private:
    static Tween& Dead(const char* what);
};

} // namespace tn
