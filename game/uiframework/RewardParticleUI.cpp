/*
 * Flies a pooled icon to a point, or lets it rise and fade, and returns it to the pool afterwards.
 * The setters store what a flight needs, so they are called before Move, which starts the spin and
 * the CoMove routine. A curved flight goes straight from CoMove to Arrive; a hop passes through
 * PullAndShoot first. Despawned stops whatever still runs and restores the defaults, so one use
 * does not leak into the next.
 */
#include "uiframework/RewardParticleUI.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "core/World.h"
#include "render/Sprite.h"
#include "support/GameObjectPoolManager.h"
#include "support/Util.h"
#include "tween/Sequence.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace tn;

namespace {

constexpr float kScaleInDuration = 0.35f;
constexpr float kSpinDegrees = 1080;  // three turns about the vertical axis
constexpr float kBoosterSwell = 3;
constexpr float kSwellDuration = 0.2f;
constexpr float kShrinkDuration = 0.3f;
constexpr float kFloatRise = 150;
constexpr float kFadeDuration = 0.6f;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

} // namespace

// ---------------------------------------------------------------- set-up

RewardParticleUI* RewardParticleUI::SetBasicDatas(eRewardType type, int amount, float linearDuration,
                                                  float curveDuration) {
    rewardType = type;
    linearMoveDuration = linearDuration;
    curveMoveDuration = curveDuration;
    if (Image* img = icon.Get()) img->sprite = Sprite::Load("ItemIcons/" + std::string(EnumName(type)));
    // The label is hidden for an amount of 1 or less, so a single item shows as a bare icon.
    if (Text* label = amountText.Get()) {
        label->gameObject()->SetActive(amount > 1);
        if (amount > 1) Util::SetAmountText(type, amount, label);
    }
    return this;
}

RewardParticleUI* RewardParticleUI::SetIsFloater(bool on) {
    isOnlyFloatWhenSpawned = on;
    return this;
}

RewardParticleUI* RewardParticleUI::SetIsCurveMoving(bool on) {
    isMoveCurvedPath = on;
    return this;
}

RewardParticleUI* RewardParticleUI::SetCurveDir(bool curveLeft) {
    isCurveLeft = curveLeft;
    return this;
}

// ---------------------------------------------------------------- paths

Vector2 RewardParticleUI::CurvedPathPoint(Vector2 p, Vector2 t, float s, float at) {
    // Cubic Bezier. With p = (0,0), t = (100,100) and s = 1, c1 is (30,-40) and c2 is (60,0);
    // halfway along, the point is (46.25,-2.5), so the icon dips before it climbs. With s = -1
    // both control points are mirrored around p.
    const float dx = (t.x - p.x) * s;
    const Vector2 c1{p.x + 0.3f * dx, p.y - 0.4f * (t.y - p.y) * s};
    const Vector2 c2{p.x + 0.6f * dx, p.y};
    const float u = 1 - at;
    return p * (u * u * u) + c1 * (3 * u * u * at) + c2 * (3 * u * at * at) + t * (at * at * at);
}

Vector2 RewardParticleUI::HopPathPoint(Vector2 p, Vector2 t, float s, bool onlyFloat, float at) {
    // Quadratic Bezier whose end point is c2, not t. For p = (0,0), t = (100,100) and s = 1 it
    // ends at (60,0), back at the starting height. With onlyFloat dx is 0, so the icon moves on a
    // vertical line and ends where it began.
    const float dx = onlyFloat ? 0 : (t.x - p.x) * s;
    const Vector2 c1{p.x + 0.3f * dx, p.y - 0.15f * (t.y - p.y) * s};
    const Vector2 c2{p.x + 0.6f * dx, p.y};
    const float u = 1 - at;
    return p * (u * u) + c1 * (2 * u * at) + c2 * (at * at);
}

bool RewardParticleUI::LevelSceneManagerExists() {
    // A manager that is being destroyed does not count, so a level scene on its way out is not
    // taken for a live one.
    for (UIManagerBase* manager : World::FindObjectsOfType<UIManagerBase>())
        if (!manager->IsDestroying() && !manager->IsLobbyScene()) return true;
    return false;
}

// ---------------------------------------------------------------- flights

void RewardParticleUI::Move(Transform* target, std::function<void()> callback, Ease ease, bool bPlayScaleTween) {
    Transform* self = transform();
    // Without the scale tween the scale stays as it is, and Spawned has set it to zero.
    if (bPlayScaleTween) {
        // This has to come before the spin is created: the spin belongs to the same transform and
        // would be stopped too.
        TweenManager::KillTarget(self);
        Tweens::Scale(self, 1.0f, kScaleInDuration).SetEase(ease);
    }
    // A coin flip: the turn about the vertical axis shows as the icon narrowing and widening.
    self->SetLocalEulerAngles({0, 0, 0});
    Ref<Image> face = icon;
    // The icon's width follows |cos| of the angle: full at 0 and 180 degrees, and held at 0.1 near
    // 90 so that it never vanishes edge-on.
    Tweens::Vector3Value(
        self, [self] { return self->localEulerAngles(); },
        [self, face](Vector3 e) {
            self->SetLocalEulerAngles(e);
            if (Image* img = face.Get()) {
                const float turn = std::fabs(std::cos(e.y * Mathf::Deg2Rad));
                img->transform()->SetLocalScale({std::max(0.1f, turn), 1, 1});
            }
        },
        {0, kSpinDegrees, 0}, curveMoveDuration);

    // A missing target: the icon lands where it is.
    const Vector2 to = target ? Flat(target->position()) : Flat(self->position());
    // The position is read once here, so a target that moves later is not followed.
    StartRoutine(CoMove(to, std::move(callback)));
}

Routine RewardParticleUI::CoMove(Vector2 target, std::function<void()> callback) {
    // The start point and settings are copied before the first wait, so changing the fields during
    // the flight does not bend a path already begun.
    const Vector2 from = Flat(transform()->position());
    const float s = isCurveLeft ? 1.0f : -1.0f;
    const bool curved = isMoveCurvedPath;
    const bool onlyFloat = isOnlyFloatWhenSpawned;
    const float duration = curveMoveDuration;
    float elapsed = 0;
    for (;;) {
        // A duration of zero or less gives 1 on the first pass, which puts the icon at the end of
        // its path without waiting a frame.
        const float at = duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1.0f;
        const Vector2 p = curved ? CurvedPathPoint(from, target, s, at) : HopPathPoint(from, target, s, onlyFloat, at);
        transform()->SetPosition({p.x, p.y, 0});
        // Tested after the position is set, so the icon is placed exactly on the end point before
        // the loop ends.
        if (at >= 1) break;
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    // The curved path already ends on the target, while the hop still has the straight shot to
    // make.
    if (curved) {
        Arrive(callback);
        co_return;
    }
    PullAndShoot(target, std::move(callback));
}

void RewardParticleUI::PullAndShoot(Vector2 target, std::function<void()> callback) {
    Transform* self = transform();
    // The swell takes 0.2 s up to three times the size and 0.3 s back, and runs alongside the shot
    // rather than delaying it.
    if (IsBoosterType(rewardType) && LevelSceneManagerExists()) {
        Sequence::Create()
            .Append(Tweens::Scale(self, kBoosterSwell, kSwellDuration))
            .Append(Tweens::Scale(self, 1.0f, kShrinkDuration))
            .SetTarget(self);
    }
    Ref<RewardParticleUI> me = this;
    Tweens::Move(self, {target.x, target.y, 0}, linearMoveDuration)
        .SetEase(Ease::InBack)
        .OnComplete([me, callback] {
            if (RewardParticleUI* widget = me.Get()) widget->Arrive(callback);
        });
}

void RewardParticleUI::Arrive(const std::function<void()>& callback) {
    // The Ref is taken before the callback runs, because the callback may destroy this widget; it
    // is checked again before the return to the pool.
    Ref<RewardParticleUI> me = this;
    if (callback) callback();
    if (RewardParticleUI* widget = me.Get()) widget->SetDisable();
}

void RewardParticleUI::FloatAndDispose(float duration) {
    Transform* self = transform();
    // The parts overlap: growth ends at 0.4 of the duration and the fade starts at 0.7. The end of
    // the fade, not of the rise, returns the widget; for a duration of 1 that is at 0.7 + 0.6 =
    // 1.3 s.
    Tweens::Scale(self, 1.0f, 0.4f * duration);
    Tweens::MoveY(self, self->position().y + kFloatRise, duration);
    Ref<RewardParticleUI> me = this;
    Ref<CanvasGroup> group = cvsGroup;
    // The fade belongs to the widget's transform, so stopping its animations stops it too.
    Tweens::FloatValue(
        self, [group] { return group ? group->alpha() : 1.0f; },
        [group](float a) {
            if (CanvasGroup* g = group.Get()) g->SetAlpha(a);
        },
        0.0f, kFadeDuration)
        .SetDelay(0.7f * duration)
        .OnComplete([me] {
            if (RewardParticleUI* widget = me.Get()) widget->SetDisable();
        });
}

// ---------------------------------------------------------------- pool hooks

void RewardParticleUI::Spawned() { transform()->SetLocalScale({0, 0, 0}); }

// Flags go back to the header's defaults, so a later user who skips a setter gets the plain hop.
// Routines and tweens are stopped before the pose is reset, or they could write over it.
void RewardParticleUI::Despawned() {
    isMoveCurvedPath = false;
    isOnlyFloatWhenSpawned = false;
    isCurveLeft = true;
    StopAllRoutines();
    TweenManager::KillTarget(transform());
    transform()->SetLocalEulerAngles({0, 0, 0});
    // A spin cut short can leave the icon narrowed.
    if (Image* img = icon.Get()) img->transform()->SetLocalScale({1, 1, 1});
    if (CanvasGroup* group = cvsGroup.Get()) {
        TweenManager::KillTarget(group);
        // FloatAndDispose ends with the group fully transparent, which would make the next use
        // invisible.
        group->SetAlpha(1);
    }
}

void RewardParticleUI::SetDisable() {
    if (GameObjectPoolManager* pool = GameObjectPoolManager::Instance()) pool->UnusedGameObject(gameObject(), true);
}
