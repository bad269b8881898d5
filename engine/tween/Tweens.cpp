/*
 * Builds tweens that animate transforms, colours, fills, revealed text and arbitrary values. Plain
 * value animations are expressed as a getter and a setter and go through MakeValue, while punches,
 * shakes and typed text construct their own tween class and hand it to TweenManager directly. The
 * manager owns the result and the caller gets a reference to chain on. The lambdas capture raw
 * pointers, so registering the tween under its target is what ties it to that object's lifetime.
 * Factories that take a transform or an interface target test it for null before anything else and
 * fall back to Dead.
 */
#include "tween/Tweens.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "tween/PunchTween.h"
#include "tween/ShakeTween.h"
#include "tween/TextRevealTween.h"
#include "tween/TweenManager.h"
#include "tween/ValueTween.h"

#include <memory>

namespace tn {
namespace {

// Callers spell out T because a lambda cannot be deduced as std::function<T()>. The getter is not
// called here: ValueTween reads the start value when play begins, or at a From() call, so changes
// made to the target before then are picked up.
template <typename T>
Tween& MakeValue(const Object* owner, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    Tween& tween = TweenManager::Add(std::make_unique<ValueTween<T>>(std::move(get), std::move(set), to, duration));
    // Without an owner the tween has no target to die with, so whatever its functions capture must
    // stay valid for as long as it can run.
    if (owner) tween.SetTarget(owner);
    return tween;
}

// The component behind an interface target, for liveness and by-target lookups (null for a plain object).
template <typename I> const Object* OwnerOf(const I* target) { return dynamic_cast<const Object*>(target); }

// Seed 0 is reserved as "pick one", so it can't be used as a fixed seed itself. Any other value
// passes through unchanged, which makes a shake repeatable and leaves the shared generator
// untouched.
uint64_t ShakeSeed(uint64_t seed) { return seed != 0 ? seed : Random::generator().NextU64(); }

} // namespace

// Goes through MakeValue so that the caller gets a reference to a real tween held by the manager,
// not to a local that would dangle. Both functions are empty, which ValueTween tolerates: it
// starts from a default value and writes nothing.
Tween& Tweens::Dead(const char* what) {
    Log::Error("Tweens::{}: no target; nothing is animated", what);
    Tween& tween = MakeValue<float>(nullptr, nullptr, nullptr, 0.0f, 0.0f);
    tween.Kill();
    return tween;
}

Tween& Tweens::Move(Transform* t, Vector3 to, float duration) {
    if (!t) return Dead("Move");
    return MakeValue<Vector3>(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
}

// Only x is interpolated. The setter reads the position again on each write and replaces one
// component, so y and z keep whatever other code or a parallel MoveY gave them. Capturing the
// whole position once would undo those changes.
Tween& Tweens::MoveX(Transform* t, float to, float duration) {
    if (!t) return Dead("MoveX");
    return MakeValue<float>(
        t, [t] { return t->position().x; },
        [t](float v) {
            Vector3 p = t->position();
            p.x = v;
            t->SetPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveY(Transform* t, float to, float duration) {
    if (!t) return Dead("MoveY");
    return MakeValue<float>(
        t, [t] { return t->position().y; },
        [t](float v) {
            Vector3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveLocal(Transform* t, Vector3 to, float duration) {
    if (!t) return Dead("MoveLocal");
    return MakeValue<Vector3>(
        t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, duration);
}

// Same read, replace and write pattern as MoveX, but on the local position, so a moving parent
// does not disturb the animated value.
Tween& Tweens::MoveLocalX(Transform* t, float to, float duration) {
    if (!t) return Dead("MoveLocalX");
    return MakeValue<float>(
        t, [t] { return t->localPosition().x; },
        [t](float v) {
            Vector3 p = t->localPosition();
            p.x = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveLocalY(Transform* t, float to, float duration) {
    if (!t) return Dead("MoveLocalY");
    return MakeValue<float>(
        t, [t] { return t->localPosition().y; },
        [t](float v) {
            Vector3 p = t->localPosition();
            p.y = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveAnchored(RectTransform* t, Vector2 to, float duration) {
    if (!t) return Dead("MoveAnchored");
    return MakeValue<Vector2>(
        t, [t] { return t->anchoredPosition(); }, [t](Vector2 v) { t->SetAnchoredPosition(v); }, to, duration);
}

// The setter takes y from the current anchored position at each write, so this can run beside
// MoveAnchoredY without either one overwriting the other's axis.
Tween& Tweens::MoveAnchoredX(RectTransform* t, float to, float duration) {
    if (!t) return Dead("MoveAnchoredX");
    return MakeValue<float>(
        t, [t] { return t->anchoredPosition().x; },
        [t](float v) { t->SetAnchoredPosition({v, t->anchoredPosition().y}); }, to, duration);
}

Tween& Tweens::MoveAnchoredY(RectTransform* t, float to, float duration) {
    if (!t) return Dead("MoveAnchoredY");
    return MakeValue<float>(
        t, [t] { return t->anchoredPosition().y; },
        [t](float v) { t->SetAnchoredPosition({t->anchoredPosition().x, v}); }, to, duration);
}

// A strength of 2 becomes (2, 2, 2), so z is scaled too, unlike the float form of ShakeScale,
// which leaves z out. The Vector3 argument selects the other overload, so this does not call
// itself.
Tween& Tweens::Scale(Transform* t, float to, float duration) {
    if (!t) return Dead("Scale");
    return Scale(t, Vector3{to, to, to}, duration);
}

Tween& Tweens::Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return Dead("Scale");
    return MakeValue<Vector3>(
        t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration);
}

// Animates a single component of the local scale and writes the other two back as they currently
// are, so ScaleX and ScaleY can overlap.
Tween& Tweens::ScaleX(Transform* t, float to, float duration) {
    if (!t) return Dead("ScaleX");
    return MakeValue<float>(
        t, [t] { return t->localScale().x; },
        [t](float v) {
            Vector3 s = t->localScale();
            s.x = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

Tween& Tweens::ScaleY(Transform* t, float to, float duration) {
    if (!t) return Dead("ScaleY");
    return MakeValue<float>(
        t, [t] { return t->localScale().y; },
        [t](float v) {
            Vector3 s = t->localScale();
            s.y = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

// Interpolates the z angle as a plain number and does not look for the shorter way round. If the
// getter reads 350 and the goal is 10, the halfway value is 350 + (10 - 350) * 0.5 = 180, a turn
// back through 340 degrees. For a short forward turn, pass 370.
Tween& Tweens::Rotate(Transform* t, float toDegrees, float duration) {
    if (!t) return Dead("Rotate");
    return MakeValue<float>(
        t, [t] { return t->eulerAngles().z; },
        [t](float v) {
            Vector3 e = t->eulerAngles();
            e.z = v;
            t->SetEulerAngles(e);
        },
        toDegrees, duration);
}

Tween& Tweens::RotateLocal(Transform* t, float toDegrees, float duration) {
    if (!t) return Dead("RotateLocal");
    return MakeValue<float>(
        t, [t] { return t->localEulerAngles().z; },
        [t](float v) {
            Vector3 e = t->localEulerAngles();
            e.z = v;
            t->SetLocalEulerAngles(e);
        },
        toDegrees, duration);
}

// Writes all four channels, alpha included. If a Fade runs on the same target at the same time,
// both write alpha and the later write in a frame wins.
Tween& Tweens::Recolor(IColorTarget* target, Color to, float duration) {
    if (!target) return Dead("Recolor");
    return MakeValue<Color>(
        OwnerOf(target), [target] { return target->GetTweenColor(); },
        [target](Color c) { target->SetTweenColor(c); }, to, duration);
}

// Reads the current colour on each write and swaps only its alpha, so red, green and blue set
// elsewhere meanwhile are kept.
Tween& Tweens::Fade(IColorTarget* target, float toAlpha, float duration) {
    if (!target) return Dead("Fade");
    return MakeValue<float>(
        OwnerOf(target), [target] { return target->GetTweenColor().a; },
        [target](float a) { target->SetTweenColor(target->GetTweenColor().WithAlpha(a)); }, toAlpha, duration);
}

Tween& Tweens::Fill(IFillTarget* target, float to, float duration) {
    if (!target) return Dead("Fill");
    return MakeValue<float>(
        OwnerOf(target), [target] { return target->GetFill(); },
        [target](float v) { target->SetFill(v); }, to, duration);
}

Tween& Tweens::TypeText(ITextRevealTarget* text, float duration) {
    if (!text) return Dead("TypeText");
    // Hides the text now, not when the tween begins. The tween does not advance until a later
    // tick, so the full text could otherwise show until then or throughout a delay.
    text->SetVisibleCharacters(0);
    Tween& tween = TweenManager::Add(std::make_unique<TextRevealTween>(text, duration));
    if (const Object* owner = OwnerOf(text)) tween.SetTarget(owner);
    return tween;
}

// An empty getter makes the tween start from zero, and an empty setter makes it run without
// writing. The functions are moved all the way into the tween, so their captures live as long as
// it does.
Tween& Tweens::FloatValue(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
    return MakeValue<float>(owner, std::move(get), std::move(set), to, duration);
}

Tween& Tweens::Vector2Value(Object* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                            Vector2 to, float duration) {
    return MakeValue<Vector2>(owner, std::move(get), std::move(set), to, duration);
}

Tween& Tweens::Vector3Value(Object* owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                            Vector3 to, float duration) {
    return MakeValue<Vector3>(owner, std::move(get), std::move(set), to, duration);
}

// Channels are interpolated separately and are not clamped here, so an ease that overshoots can
// hand the setter values outside the range between the two colours.
Tween& Tweens::ColorValue(Object* owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                          float duration) {
    return MakeValue<Color>(owner, std::move(get), std::move(set), to, duration);
}

// The getter returns a captured constant, so the start does not depend on what onValue did before.
// From 100 to 250, an eased progress of 0.5 delivers 175. If the tween is made relative, `to` is
// added to `from` and the end becomes 350.
Tween& Tweens::Number(Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return MakeValue<float>(owner, [from] { return from; }, std::move(onValue), to, duration);
}

// PunchTween takes strength before duration, the reverse of ShakeTween. It works on local
// position, so the effect moves along with the parent.
Tween& Tweens::PunchPosition(Transform* t, Vector3 strength, float duration, int vibrato, float elasticity) {
    if (!t) return Dead("PunchPosition");
    Tween& tween = TweenManager::Add(std::make_unique<PunchTween>(
        [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, strength, duration, vibrato,
        elasticity));
    // SetTarget returns the tween, so binding it to t and handing it back for chaining happen in
    // one step. The lambdas use t unguarded and rely on this binding.
    return tween.SetTarget(t);
}

Tween& Tweens::PunchScale(Transform* t, Vector3 strength, float duration, int vibrato, float elasticity) {
    if (!t) return Dead("PunchScale");
    Tween& tween = TweenManager::Add(std::make_unique<PunchTween>(
        [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, strength, duration, vibrato,
        elasticity));
    return tween.SetTarget(t);
}

Tween& Tweens::PunchRotation(Transform* t, Vector3 strength, float duration, int vibrato, float elasticity) {
    if (!t) return Dead("PunchRotation");
    Tween& tween = TweenManager::Add(std::make_unique<PunchTween>(
        [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, strength, duration,
        vibrato, elasticity));
    return tween.SetTarget(t);
}

// The null test comes before ShakeSeed, so a call without a target draws nothing from the shared
// random generator and does not shift later results.
Tween& Tweens::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                             bool fadeOut, uint64_t seed) {
    if (!t) return Dead("ShakePosition");
    Tween& tween = TweenManager::Add(std::make_unique<ShakeTween>(
        [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, duration, strength, vibrato,
        randomness, fadeOut, ShakeSeed(seed)));
    return tween.SetTarget(t);
}

// Spreads one strength over x and y and leaves z at 0, so depth does not change. Duration comes
// before strength and both are floats, so swapped arguments still compile. The null check and the
// seed draw are left to the Vector3 overload.
Tween& Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut, uint64_t seed) {
    return ShakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut, seed);
}

Tween& Tweens::ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                             bool fadeOut, uint64_t seed) {
    if (!t) return Dead("ShakeRotation");
    Tween& tween = TweenManager::Add(std::make_unique<ShakeTween>(
        [t] { return t->localEulerAngles(); }, [t](Vector3 v) { t->SetLocalEulerAngles(v); }, duration, strength,
        vibrato, randomness, fadeOut, ShakeSeed(seed)));
    return tween.SetTarget(t);
}

// Puts the strength on z alone, which is rotation within the screen plane; x and y would tilt the
// object out of it.
Tween& Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut, uint64_t seed) {
    return ShakeRotation(t, duration, Vector3{0, 0, strength}, vibrato, randomness, fadeOut, seed);
}

Tween& Tweens::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                          bool fadeOut, uint64_t seed) {
    if (!t) return Dead("ShakeScale");
    Tween& tween = TweenManager::Add(std::make_unique<ShakeTween>(
        [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, duration, strength, vibrato,
        randomness, fadeOut, ShakeSeed(seed)));
    return tween.SetTarget(t);
}

// A strength of 0.2 becomes (0.2, 0.2, 0), so z scale takes no part in the shake.
Tween& Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                          uint64_t seed) {
    return ShakeScale(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut, seed);
}

} // namespace tn
