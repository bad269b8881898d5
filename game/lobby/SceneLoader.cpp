#include "lobby/SceneLoader.h"

#include "common/GameStatics.h"
#include "common/Uplink.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Time.h"
#include "core/World.h"
#include "economy/BMManager.h"
#include "lobby/RoomProgressCheck.h"
#include "meta/MetaManager.h"
#include "render/Sprite.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "uiframework/ISceneLoader.h"
#include "uiframework/UIManagerBase.h"

using namespace tn;

namespace {
constexpr Vector2 kSceneLoaderMarkSize{520, 520};
constexpr Vector2 kSceneLoaderMarkPos{0, 60};
}  // namespace

void SceneLoader::Awake() {
    // When registration is refused no overlay is built and `_persistent` stays false, so OnDestroy
    // leaves the tweens alone.
    if (!RegisterPersistent()) return;
    _persistent = true;
    BuildOverlay();
    // Created hidden.
    if (Transform* panel = _panel.Get()) panel->SetLocalScale({0, 0, 1});
    if (CanvasGroup* cvs = loadingCvs.Get()) {
        cvs->SetAlpha(0);
        cvs->blocksRaycasts = false;
        cvs->interactable = false;
    }
    SetBlocking(false);
}

void SceneLoader::OnDestroy() {
    // The running tweens hold bare pointers to the panel and canvas group, so they must not
    // outlive the loader.
    if (_persistent) TweenManager::KillTarget(this);
}

void SceneLoader::BuildOverlay() {
    // The loader's own object has a plain transform; the overlay is a root canvas beneath it.
    GameObject* go = GameObject::CreateUI("LoadingCanvas", gameObject()->transform());
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = OVERLAY_SORTING_ORDER;

    // Full size at once whenever the overlay blocks: its picture grows in, the blocking does not.
    GameObject* blocker = GameObject::CreateUI("Blocker", go->transform());
    blocker->rectTransform()->Stretch();
    auto* blockImg = blocker->AddComponent<Image>();
    blockImg->SetColor(Color::clear());
    blockImg->raycastTarget = true;
    _blocker = blocker;

    GameObject* panel = GameObject::CreateUI("LoadingCvs", go->transform());
    panel->rectTransform()->Stretch();
    loadingCvs = panel->AddComponent<CanvasGroup>();
    _panel = panel->transform();
    auto* backdrop = panel->AddComponent<Image>();
    backdrop->sprite = Sprite::Load(OVERLAY_SPRITE);
    backdrop->raycastTarget = true;

    GameObject* mark = GameObject::CreateUI("LoadingMark", panel->transform());
    mark->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, kSceneLoaderMarkPos, kSceneLoaderMarkSize);
    auto* markImg = mark->AddComponent<Image>();
    markImg->sprite = Sprite::Load(OVERLAY_MARK_SPRITE);
    markImg->preserveAspect = true;
    markImg->raycastTarget = false;

    GameObject* progress = GameObject::CreateUI("progressText", panel->transform());
    progress->rectTransform()->SetAnchoredRect({0.5f, 0.5f}, {0, -320}, {900, 120});
    progressText = progress->AddComponent<Text>();
}

void SceneLoader::SetBlocking(bool on) {
    if (GameObject* b = _blocker.Get()) b->SetActive(on);
}

// A missing part counts as hidden. During a hide this stays false even as the alpha nears 0,
// because the scale and the blocking change only when the fade completes.
bool SceneLoader::IsOverlayHidden() const {
    const CanvasGroup* cvs = loadingCvs.Get();
    const Transform* panel = _panel.Get();
    const bool scaledAway = !panel || panel->localScale().x == 0;
    return scaledAway && (!cvs || !cvs->blocksRaycasts) && !(_blocker.Get() && _blocker->activeSelf());
}

std::string SceneLoader::GetSceneName() { return SceneManager::activeSceneName(); }

void SceneLoader::ActivateCvs(bool on, std::function<void()> callback) {
    CanvasGroup* cvs = loadingCvs.Get();
    Transform* panel = _panel.Get();
    // Without an overlay the callback runs at once, inside this call, so a scene change still goes
    // forward.
    if (!cvs || !panel) {
        if (callback) callback();
        return;
    }
    // Show and hide share this target. A hide left running would complete in the middle of a new
    // show, scale the panel back to 0 and lift the blocking.
    TweenManager::KillTarget(this);
    Ref<SceneLoader> self = this;
    if (on) {
        // Alpha is set to full at once, because the show animates only the scale; a hide that was
        // cut short may have left it anywhere between 0 and 1.
        cvs->SetAlpha(1);
        cvs->blocksRaycasts = true;
        cvs->interactable = true;
        SetBlocking(true);
        panel->SetLocalScale({0, 0, 1});
        // Unscaled: a paused game (time scale 0) still gets its overlay.
        Tweens::FloatValue(
            this, [panel] { return panel->localScale().x; },
            [panel](float s) { panel->SetLocalScale({s, s, 1}); }, 1.0f, SHOW_SECONDS)
            .SetTarget(this)
            .SetUpdate(true)
            .OnComplete([callback] {
                if (callback) callback();
            });
        return;
    }
    // The hide animates only the alpha. Touches stay blocked until it completes, so nothing
    // beneath can be pressed through a half-faded overlay.
    Tweens::FloatValue(
        this, [cvs] { return cvs->alpha(); }, [cvs](float a) { cvs->SetAlpha(a); }, 0.0f, HIDE_SECONDS)
        .SetTarget(this)
        .SetUpdate(true)
        .OnComplete([self, callback] {
            if (SceneLoader* me = self.Get()) {
                if (CanvasGroup* c = me->loadingCvs.Get()) {
                    c->blocksRaycasts = false;
                    c->interactable = false;
                }
                if (Transform* p = me->_panel.Get()) p->SetLocalScale({0, 0, 1});
                me->SetBlocking(false);
            }
            if (callback) callback();
        });
}

void SceneLoader::LoadScene(bool, const std::string&, const std::string& sceneName, std::function<void()> callback) {
    // A refusal comes before any state is touched: a change already under way goes on, and the
    // refused call's callback never runs.
    if (!SceneManager::IsRegistered(sceneName)) {
        Log::Warning("scene change: no scene '{}'; staying here", sceneName);
        return;
    }
    // Not guarded against a second call: the overlay keeps taps away meanwhile. A later call wins.
    _changing = true;
    _target = sceneName;
    _callback = std::move(callback);
    // If a first call takes number 1 and a second takes 2 before it is done, the steps still
    // holding 1 return without acting and the first callback, already replaced, is lost.
    const uint64_t change = ++_change;
    Ref<SceneLoader> self = this;
    ActivateCvs(true, [self, change] {
        SceneLoader* me = self.Get();
        if (!me || me->_change != change) return;
        // Must happen before the load below, while the old scene's manager still holds its record.
        // The popup count and time scale are reset here so that open popups or a pause do not
        // carry over into the next scene.
        if (UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>()) {
            ui->SaveData();
            Util::SetPopupCount(0);
            Time::SetTimeScale(1);
        }
        BMManager::Instance();
        if (MetaManager::HasInstance()) MetaManager::Instance()->ClearActions();
        me->_op = SceneManager::LoadSceneAsync(LOADING_SCENE);
        me->_opDone = me->_op->completed.Subscribe([self, change](AsyncOperation*) {
            if (SceneLoader* l = self.Get(); l && l->_change == change) l->OnLoadingSceneUp();
        });
    });
}

void SceneLoader::OnLoadingSceneUp() {
    const uint64_t change = _change;
    Ref<SceneLoader> self = this;
    // A new subscription replaces the one that is running now; keep the old alive until it returns.
    auto op = SceneManager::LoadSceneAsync(_target);
    Subscription next = op->completed.Subscribe([self, change](AsyncOperation*) {
        if (SceneLoader* l = self.Get(); l && l->_change == change) l->OnTargetSceneUp();
    });
    // After the swap `next` holds the subscription whose handler is running this very function.
    // Letting it go at the end of this scope would destroy that handler while it is still in use.
    std::swap(_opDone, next);
    _op = std::move(op);
    _oldSubscriptions.push_back(std::move(next));
}

void SceneLoader::OnTargetSceneUp() {
    const uint64_t change = _change;
    Ref<SceneLoader> self = this;
    UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>();
    // Done before the set-up below, so the lobby's manager starts from a record already in line
    // with its rooms.
    if (_target == "Lobby") RoomProgressCheck::AtLobbyEntry(ui);
    auto finish = [self, change] {
        if (SceneLoader* l = self.Get(); l && l->_change == change) l->FinishChange();
    };
    // The manager decides when the overlay may go: the change stays under way until it calls
    // `finish`. A scene without a manager ends the change straight away.
    if (ui) ui->CloseLoadingScreenAfterInit(finish);
    else finish();
}

void SceneLoader::FinishChange() {
    SoundManager::Instance()->Play(SoundManager::GetAudioName(), 1.0f, false);
    const uint64_t change = _change;
    Ref<SceneLoader> self = this;
    ActivateCvs(false, [self, change] {
        SceneLoader* me = self.Get();
        if (!me || me->_change != change) return;
        me->_changing = false;
        me->_oldSubscriptions.clear();
        ++me->_scenesReady;
        // The flag is cleared and the callback moved out before it runs, because it may itself
        // start another scene change. Clearing them afterwards would wipe the new change's
        // callback and mark it as finished.
        std::function<void()> once = std::move(me->_callback);
        me->_callback = nullptr;
        if (once) once();
    });
}

namespace {
// The scene changes asked for below the lobby: the loader is made on the first one if need be.
class SceneLoaderChanges final : public ISceneLoader {
public:
    void LoadScene(bool on, const std::string& key, const std::string& sceneName,
                   std::function<void()> callback) override {
        SceneLoader::Instance()->LoadScene(on, key, sceneName, std::move(callback));
    }
};
SceneLoaderChanges sceneLoaderChanges;
} // namespace

void SceneLoader::InstallSceneChangeHook() { Uplink<ISceneLoader>::Plug(&sceneLoaderChanges); }
