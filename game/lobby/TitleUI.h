#pragma once
// The title screen's start-up, once per launch: the notification permission, the update check,
// first-launch bookkeeping, the version check that may wipe old room progress, the room catalogue,
// the music, and the background load of the first playable scene (the lobby, or on the very first
// launch the level scene so that a new player plays at once). The load is let through once remote
// configuration and the first load of both ad kinds have ended (loaded, failed or no service), at
// once offline, and after READY_WAIT_CAP_SECONDS at the latest, so the title never holds a player.
#include "core/Component.h"
#include "core/Ref.h"
#include "core/SceneManager.h"
#include "routine/Routine.h"
#include "ui/Text.h"

#include <functional>
#include <memory>
#include <string>

class GameData;

class TitleUI : public tn::Component {
public:
    static constexpr float LOADING_TEXT_STEP_SECONDS = 0.25f;
    static constexpr float READY_WAIT_CAP_SECONDS = 10.0f;
    static constexpr int FIRST_SCENE_FRAME_RATE = 60;
    static constexpr int START_INTERSTITIAL_STAGE = 12;
    static constexpr int NOTIFICATION_PERMISSION_API_LEVEL = 32;
    static constexpr const char* NOTIFICATION_PERMISSION = "android.permission.POST_NOTIFICATIONS";
    // Room progress saved by these earlier versions (up to patch 13 of major 1) no longer fits.
    static constexpr int WIPE_MAJOR_UP_TO = 1;
    static constexpr int WIPE_PATCH_UP_TO = 13;

    tn::Ref<tn::Text> loadingText;  // its last three characters (the dots) appear one by one

    // The platform's permission, update and remote configuration requests go to the plugged
    // ITitlePlatform; with none plugged nothing is asked and there is nothing to wait for.

    // Whether a previous launch of `previousVersion` left room progress that must be wiped: major
    // up to 1 and patch up to 13 (the minor number plays no part). A version that is not three
    // dot-separated numbers wipes nothing.
    static bool IsWipeVersion(const std::string& previousVersion);
    // Reads and replaces the stored previous version; wipes the room build files and resets the
    // record's room progress (coins, level and the rest stay) when IsWipeVersion says so. The
    // record file is written then, a first installation's too. True when the store had lost its
    // entries beside a player's progress (nothing is wiped then).
    static bool CheckVersion();

    // The scene this launch goes to ("" until the start-up has run).
    const std::string& nextScene() const { return _nextScene; }

protected:
    void Awake() override;
    void Start() override;

private:
    tn::Routine CoUpdateLoadingText();
    void LoadSceneAysnc(const std::string& sceneName);
    tn::Routine CoAllowActivationWhenReady(std::shared_ptr<tn::AsyncOperation> op);
    static bool RemoteConfigEnded();
    static bool FirstAdLoadsEnded();
    static void OnFirstSceneUp(const std::string& sceneName);
    static void LogEcountData(const GameData& gameData);

    std::string _nextScene;
};
