/*
 * Drives how a room piece looks as it arrives and leaves, by writing dissolve values into its
 * renderers' materials or by scaling its transform. Awake collects renderers, materials and
 * animations, and the later steps work on those lists. Place makes a piece from its template; Set,
 * TempDestroy, DissolveStraight and Dissolve then run CoDissolve as a routine. A timed dissolve is
 * still running when those calls return, so work that must follow it belongs in the callback.
 */
#include "meta/MetaBase.h"

#include "common/GameStatics.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaAnimation.h"
#include "render/SpriteRenderer.h"
#include "resources/Templates.h"

#include <algorithm>
#include "support/EffectManager.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

using namespace tn;

void MetaBase::Awake() {
    materials.clear();
    _renderers.clear();
    _castShadows.clear();
    // One pass fills three lists that share an index: slot i of materials, _renderers and
    // _castShadows belongs to the same renderer. SetFloatOnAll and SetShadowsOn rely on that, so
    // no list may gain or lose entries alone.
    for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
        materials.push_back(&r->material);
        _renderers.emplace_back(r);
        _castShadows.push_back(r->castShadows);
    }
    anims.clear();
    for (MetaAnimation* a : gameObject()->GetComponentsInChildren<MetaAnimation>(true)) {
        a->Stop();
        anims.emplace_back(a);
    }
}

void MetaBase::SetFloatOnAll(const char* name, float value) {
    // A renderer removed from the piece on its own leaves its slot behind; its material is gone with it.
    for (size_t i = 0; i < materials.size() && i < _renderers.size(); ++i)
        if (_renderers[i]) materials[i]->SetFloat(name, value);
}

void MetaBase::SetShadowsOn(bool on) {
    // The recorded value is combined with the request, so a renderer that cast no shadow when
    // collected does not gain one when shown again.
    for (size_t i = 0; i < _renderers.size(); ++i)
        if (SpriteRenderer* r = _renderers[i].Get()) r->castShadows = on && _castShadows[i];
}

MetaBase* MetaBase::Set(bool bTweenPlay, bool bPlayEffect, bool bPlaySound) {
    if (!bTweenPlay) {
        StartRoutine(CoDissolve(true, false, nullptr, true));
        return this;
    }
    if (bPlaySound && SoundManager::HasInstance()) SoundManager::Instance()->Play("DissolveOn");
    StartRoutine(CoDissolve(true, bPlayEffect, nullptr, false));
    return this;
}

Routine MetaBase::CoDissolve(bool on, bool bPlayEffect, std::function<void()> callback, bool bPlayImmediately) {
    if (!on)
        for (auto& a : anims)
            if (MetaAnimation* anim = a.Get()) anim->Stop();
    const float duration = on ? DISSOLVE_IN_DURATION : DISSOLVE_OUT_DURATION;
    SetFloatOnAll(IS_DISSOLVING, 1);
    if (bPlayImmediately) {
        SetFloatOnAll(DISSOLVE, on ? 0.0f : 1.0f);
    } else {
        // t is the time left on the way in and the time spent on the way out, so t / duration is
        // the material value either way. With 0.85 s left of a 1.7 s dissolve in, the value is
        // 0.5; 0.5 s into a 2.0 s dissolve out, it is 0.25.
        float t = on ? duration : 0.0f;
        SetFloatOnAll(DISSOLVE, t / duration);
        // The last value may pass 0 or 1 by part of a frame; the material takes it as it is.
        while (on ? t > 0 : t < duration) {
            co_await NextFrame();
            t += on ? -Time::deltaTime() : Time::deltaTime();
            SetFloatOnAll(DISSOLVE, t / duration);
        }
    }
    // The callback runs while _IsDissolving is still 1 and before the effect and the animations
    // start.
    if (callback) callback();
    if (on && bPlayEffect && EffectManager::HasInstance()) {
        IMetaLobby* lobby = Uplink<IMetaLobby>::Get();
        const Vector3 screen = Util::GetScreenPos(lobby ? lobby->RoomCam() : nullptr, transform()->position());
        EffectManager::Instance()->GetParticle("MetaBuildEffect", screen);
    }
    co_await NextFrame();
    SetFloatOnAll(IS_DISSOLVING, 0);
    if (on)
        for (auto& a : anims)
            if (MetaAnimation* anim = a.Get()) anim->Play();
}

void MetaBase::PlayActiveAnim(bool on, std::function<void()> callback) {
    Transform* t = transform();
    TweenManager::KillTarget(t, true);
    // The start scale is set outright, so the pop begins from the same size whatever an earlier
    // tween left behind.
    t->SetLocalScale(on ? Vector3{0, 0, 0} : Vector3{1, 1, 1});
    Tweens::Scale(t, on ? 1.0f : 0.0f, ACTIVE_ANIM_DURATION)
        .SetEase(on ? Ease::OutBack : Ease::InBack)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void MetaBase::TempDestroy(std::function<void()> callback) { StartRoutine(CoDissolve(false, false, std::move(callback), false)); }

void MetaBase::DissolveStraight(bool on) { StartRoutine(CoDissolve(on, false, nullptr, true)); }

void MetaBase::Dissolve(bool on, bool bPlayEffect, bool /*bPlaySound*/, std::function<void()> callback) {
    StartRoutine(CoDissolve(on, bPlayEffect, std::move(callback), false));
}

MetaBase* MetaBase::Place(const MetaSO& meta, Transform* parent, const std::string& name) {
    // placing is set just around Instantiate, so that code run while the template is built can
    // read the definition through PlacingDefinition. It is cleared before the checks below, so the
    // early returns leave no pointer to the caller's meta behind.
    placing = &meta;
    GameObject* go = Templates::Instantiate(meta.metaPrefab, parent);
    placing = nullptr;
    if (!go) {
        Log::Warning("room piece '{}' ({}): no template '{}'", meta.resourceName, meta.key, meta.metaPrefab);
        return nullptr;
    }
    auto* piece = go->GetComponent<MetaBase>();
    if (!piece) {
        Log::Warning("room piece '{}': template '{}' makes no piece", meta.resourceName, meta.metaPrefab);
        Object::Destroy(go);
        return nullptr;
    }
    go->name = name;
    return piece;
}

void RegisterMetaBaseStatics() {
    GameStatics::Register("MetaBase placing definition", [] { MetaBase::placing = nullptr; });
}

bool MetaBase::WorldBounds(Rect& out) const {
    bool any = false;
    for (const Ref<SpriteRenderer>& ref : _renderers) {
        const SpriteRenderer* sr = ref.Get();
        if (!sr || !sr->sprite) continue;
        const Rect r = sr->bounds();
        // The first pictured renderer sets the rectangle, as out holds no usable value before it.
        // Later ones widen it: spans x 1 to 3 and x 2 to 6 join to x 1 with width 5.
        if (!any) {
            out = r;
            any = true;
            continue;
        }
        const float x0 = std::min(out.xMin(), r.xMin()), y0 = std::min(out.yMin(), r.yMin());
        const float x1 = std::max(out.xMax(), r.xMax()), y1 = std::max(out.yMax(), r.yMax());
        out = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return any;
}
