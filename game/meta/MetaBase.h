#pragma once
// A furniture piece standing in the lobby's room. It appears and vanishes through the dissolve
// material ("_Dissolve" 0 = solid, 1 = gone; "_IsDissolving" 1 while a dissolve runs), and the
// build popup's previews pop in and out by scale.
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "meta/MetaSO.h"

#include <functional>
#include <vector>

namespace tn {
class Material;
class SpriteRenderer;
} // namespace tn
class MetaAnimation;

class MetaBase : public tn::Component {
public:
    static constexpr float DISSOLVE_IN_DURATION = 1.7f;
    static constexpr float DISSOLVE_OUT_DURATION = 2.0f;
    static constexpr float ACTIVE_ANIM_DURATION = 0.65f;
    static constexpr const char* DISSOLVE = "_Dissolve";
    static constexpr const char* IS_DISSOLVING = "_IsDissolving";

    std::vector<tn::Material*> materials;     // of every renderer under the piece
    std::vector<tn::Ref<MetaAnimation>> anims;  // every animation under the piece, held still at creation

    // Makes a newly placed piece appear: solid at once, or (bTweenPlay) the sound "DissolveOn" when
    // bPlaySound, a dissolve in and, when bPlayEffect, the build effect at its end.
    MetaBase* Set(bool bTweenPlay, bool bPlayEffect, bool bPlaySound);
    // The dissolve: in (on) over 1.7 s or out over 2.0 s, or at once (bPlayImmediately); `callback`
    // (may be empty) runs when the sweep ends, the animations start a frame later.
    tn::Routine CoDissolve(bool on, bool bPlayEffect, std::function<void()> callback, bool bPlayImmediately);
    // Pop in (scale 0 to 1, out-back) or out (1 to 0, in-back) over 0.65 s.
    void PlayActiveAnim(bool on, std::function<void()> callback);
    void TempDestroy(std::function<void()> callback);
    void DissolveStraight(bool on);
    void Dissolve(bool on, bool bPlayEffect, bool bPlaySound, std::function<void()> callback);

    // Shadow casting of every renderer: off while hidden, back to what it was when shown again.
    void SetShadowsOn(bool on);
    // World rectangle around every picture of the piece; false when it has none.
    bool WorldBounds(tn::Rect& out) const;

    // The definition whose piece a template is building; set only around placing one.
    static const MetaSO* PlacingDefinition() { return placing; }
    // Places the piece of `meta` under `parent`, named `name`; null (with a log line) when its
    // template is missing or makes no piece.
    static MetaBase* Place(const MetaSO& meta, tn::Transform* parent, const std::string& name);

protected:
    void Awake() override;

private:
    friend void RegisterMetaBaseStatics();
    void SetFloatOnAll(const char* name, float value);

    std::vector<tn::Ref<tn::SpriteRenderer>> _renderers;
    std::vector<bool> _castShadows;  // as built, for showing again
    static inline const MetaSO* placing = nullptr;
};
