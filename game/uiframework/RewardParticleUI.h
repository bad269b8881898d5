#pragma once
// A flying reward icon (coin, life, booster) from the pool "Objects/RewardParticle". It hops or
// curves from where it is put towards its counter, spinning like a tossed coin, then goes back to
// its pool by itself.
#include "common/eRewardType.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "support/IPoolableComponent.h"
#include "tween/Ease.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include <functional>

class RewardParticleUI : public tn::Component, public IPoolableComponent {
public:
    static constexpr const char* PATH = "Objects/RewardParticle";

    tn::Ref<tn::CanvasGroup> cvsGroup;
    tn::Ref<tn::Image> icon;
    tn::Ref<tn::Text> amountText;
    bool isMoveCurvedPath = false;
    bool isOnlyFloatWhenSpawned = false;
    bool isCurveLeft = true;
    eRewardType rewardType = eRewardType::Coin;
    float linearMoveDuration = 0;  // seconds of the final straight shot
    float curveMoveDuration = 0;   // seconds of the curved part

    // Each setter returns the widget so calls chain.
    RewardParticleUI* SetBasicDatas(eRewardType type, int amount, float linearDuration, float curveDuration);
    RewardParticleUI* SetIsFloater(bool on);
    RewardParticleUI* SetIsCurveMoving(bool on);
    RewardParticleUI* SetCurveDir(bool curveLeft);

    // Flies to `target` (its position when the flight starts); `callback` (may be empty) runs on
    // arrival, then the widget goes back to its pool.
    void Move(tn::Transform* target, std::function<void()> callback, tn::Ease ease, bool bPlayScaleTween);
    // Rises, fades and goes back to the pool.
    void FloatAndDispose(float duration);

    // Pool hooks.
    void Spawned() override;
    void Despawned() override;
    void SetDisable() override;

    // The two paths as functions of t in 0..1 from P towards T; s is +1 curving left, -1 right.
    // The curved path ends at T; the hop ends short of it, where the straight shot begins.
    static tn::Vector2 CurvedPathPoint(tn::Vector2 p, tn::Vector2 t, float s, float at);
    static tn::Vector2 HopPathPoint(tn::Vector2 p, tn::Vector2 t, float s, bool onlyFloat, float at);
    // A level scene's manager is alive (boosters swell before their shot there).
    static bool LevelSceneManagerExists();

private:
    tn::Routine CoMove(tn::Vector2 target, std::function<void()> callback);
    void PullAndShoot(tn::Vector2 target, std::function<void()> callback);
    void Arrive(const std::function<void()>& callback);
};
