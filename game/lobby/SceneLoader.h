#pragma once
// The only way from one scene to another after the title: the full-screen loading overlay comes
// in, the record is saved, the empty "Loading" scene passes so the old scene is gone before the
// new one is built, the new scene's UI manager finishes its set-up, the overlay fades out and the
// caller's callback runs once. The overlay also serves as a busy screen (ActivateCvs). Survives
// scene changes. While the overlay is up a transparent blocker covers the whole window, so no tap
// reaches a scene while it is being replaced (the overlay's own scale-in starts from nothing).
#include "core/Ref.h"
#include "core/Singleton.h"
#include "core/SceneManager.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tn {
class GameObject;
}

class SceneLoader : public tn::Singleton<SceneLoader> {
public:
    static constexpr const char* LOADING_SCENE = "Loading";
    static constexpr float SHOW_SECONDS = 0.4f;  // the overlay grows in
    static constexpr float HIDE_SECONDS = 0.5f;  // and fades out
    static constexpr int OVERLAY_SORTING_ORDER = 30000;  // above every scene canvas and popup
    static constexpr const char* OVERLAY_SPRITE = "Sprites/Title/LoadingOverlay";
    static constexpr const char* OVERLAY_MARK_SPRITE = "Sprites/Title/LoadingMark";

    tn::Ref<tn::CanvasGroup> loadingCvs;  // the overlay
    tn::Ref<tn::Text> progressText;       // on the overlay; nothing writes it

    // Changes to `sceneName`; `callback` (may be empty) runs once the new scene is set up and the
    // overlay has faded out. `on` and `key` change nothing. An unknown scene is refused with a log
    // line and the game stays where it is.
    void LoadScene(bool on, const std::string& key, const std::string& sceneName, std::function<void()> callback);
    // Shows (grows in over 0.4 s) or hides (fades over 0.5 s) the overlay; `callback` (may be
    // empty) runs when the animation has finished.
    void ActivateCvs(bool on, std::function<void()> callback);
    // The active scene's name.
    static std::string GetSceneName();

    // A scene change is under way (from the overlay's showing to the caller's callback).
    bool IsChanging() const { return _changing; }
    // The overlay is not drawn and blocks nothing.
    bool IsOverlayHidden() const;
    // How many times a playable scene has come up (the title's first scene and every change).
    int ScenesReady() const { return _scenesReady; }
    void NoteSceneReady() { ++_scenesReady; }

    // Plugs the loader into Uplink<ISceneLoader>, through which lower subsystems change scene.
    static void InstallSceneChangeHook();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildOverlay();
    void SetBlocking(bool on);
    void OnLoadingSceneUp();
    void OnTargetSceneUp();
    void FinishChange();

    tn::Ref<tn::GameObject> _blocker;
    tn::Ref<tn::Transform> _panel;  // carries the overlay's scale (0 = not drawn, 1 = full size)
    std::string _target;
    std::function<void()> _callback;
    std::shared_ptr<tn::AsyncOperation> _op;
    tn::Subscription _opDone;
    std::vector<tn::Subscription> _oldSubscriptions;  // ended steps, dropped when the change ends
    bool _changing = false;
    bool _persistent = false;
    int _scenesReady = 0;
    uint64_t _change = 0;  // which change a pending step belongs to
};
