/*
 * Runs the start-up from the title to the first playable scene. Start settles the stored counters
 * and the version, picks the lobby or the first level, and begins loading it with activation held
 * back. A routine releases the scene once remote configuration and the first ads have ended, the
 * network is gone or the wait cap is reached. The rest happens in static functions, because the
 * title no longer exists when the new scene is up. The order inside Start matters, since several
 * values are read just before they are overwritten.
 */
#include "lobby/TitleUI.h"

#include "board/StageManager.h"
#include "common/PrefKeys.h"
#include "common/Uplink.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/World.h"
#include "lobby/ITitlePlatform.h"
#include "lobby/RoomProgressCheck.h"
#include "lobby/SceneLoader.h"
#include "meta/MetaManager.h"
#include "player/GameDataFile.h"
#include "services/AdManager.h"
#include "services/AnalyticsSystem.h"
#include "services/AttributionLogger.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

#include <fmt/format.h>

#include <charconv>
#include <set>
#include <string_view>
#include <vector>

using namespace tn;

namespace {

bool TitleUIParseVersion(const std::string& text, int (&parts)[3]) {
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = text.find('.', from);
        const bool last = i == 2;
        // The first two parts need a dot after them and the third must have none; one comparison
        // covers both cases.
        if (last != (dot == std::string::npos)) return false;
        const size_t to = last ? text.size() : dot;
        if (to == from) return false;
        const char* first = text.data() + from;
        const char* end = text.data() + to;
        auto [ptr, ec] = std::from_chars(first, end, parts[i]);
        // from_chars stops at the first foreign character and reports overflow through ec. It also
        // accepts a minus sign, so negative numbers are refused separately.
        if (ec != std::errc{} || ptr != end || parts[i] < 0) return false;
        from = to + 1;
    }
    return true;
}

// What of a player's progress lies in the data directory: the record (or its backup) and the rooms
// with a build file (or its backup). Empty when there is none, as on a first installation.
std::string TitleUIProgressOnDisk() {
    const std::string record = GameDataFile::PathInStorage("/GameData.txt");
    const std::string rooms = GameDataFile::PathInStorage("/RoomBuildData");
    if (record.empty() || rooms.empty()) return {};
    const bool hasRecord = Files::Exists(record) || Files::Exists(GameDataFile::BackupPath(record));
    std::set<std::string> roomNames;
    if (Files::IsDirectory(rooms))
        for (const std::string& name : Files::ListFiles(rooms)) {
            if (Files::IsTempName(name)) continue;
            // The longer ending is tried first, because "A.bak.txt" also ends in ".txt" and would
            // count as a room "A.bak". The set then merges a build file and its backup into one
            // room.
            for (const std::string_view ext : {std::string_view(".bak.txt"), std::string_view(".txt")})
                if (name.size() > ext.size() && name.ends_with(ext)) {
                    roomNames.insert(name.substr(0, name.size() - ext.size()));
                    break;
                }
        }
    std::string what;
    // The text reads, for example, "the record and 2 room build files". CheckVersion decides only
    // by whether it is empty and puts the words in its log line.
    if (hasRecord) what = "the record";
    if (!roomNames.empty())
        what += fmt::format("{}{} room build file{}", hasRecord ? " and " : "", roomNames.size(),
                            roomNames.size() == 1 ? "" : "s");
    return what;
}

}  // namespace

void TitleUI::Awake() {
    // The loader and its overlay exist from the first scene on.
    SceneLoader::Instance();
}

void TitleUI::Start() {
    if (ITitlePlatform* platform = Uplink<ITitlePlatform>::Get()) {
        if (Util::GetSDKVersion() > NOTIFICATION_PERMISSION_API_LEVEL) platform->RequestPermission(NOTIFICATION_PERMISSION);
        platform->CheckForUpdate();
    }

    PlayerPrefs::SetInt(PrefKeys::LobbyLoadedCount, 0);
    // Read before the next line stores 1, or the first start could not be told from later ones in
    // the choice of scene below.
    const int enterCount = PlayerPrefs::GetInt(PrefKeys::EnterCount, PrefKeys::EnterCountDefault);
    PlayerPrefs::SetInt(PrefKeys::EnterCount, 1);
    // Every reader of the stored stage after this one sees it in range.
    PrefKeys::RepairStageIndex(Util::GetMapCount());
    if (PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultFirstLaunch) == -1) {
        PlayerPrefs::SetInt(PrefKeys::EnterLogged, 0);
        AttributionLogger::Instance()->LogPlayerFunnel(0);
    }

    StartRoutine(CoUpdateLoadingText());
    // A player whose store was lost comes home to the lobby, not to a new player's first level.
    const bool storeLost = CheckVersion();
    // After the version check, so a wipe is what the rooms are read from.
    MetaManager::Instance()->SetDatas();
    SoundManager::Instance()->Play(SoundManager::GetAudioName(), 1.0f, false);
    // A lost store has lost its enter count too, so the count alone could send a returning player
    // to the first level; storeLost overrides it.
    LoadSceneAysnc(enterCount != 0 || storeLost ? "Lobby" : "InGame");
}

// True only when the first and the third number are both at or below their limits. A text that
// cannot be parsed gives false, so room progress is never deleted on a version nobody could read.
bool TitleUI::IsWipeVersion(const std::string& previousVersion) {
    int v[3] = {0, 0, 0};
    if (!TitleUIParseVersion(previousVersion, v)) {
        Log::Warning("version check: '{}' is not major.minor.patch; room progress is kept", previousVersion);
        return false;
    }
    return !(v[0] > WIPE_MAJOR_UP_TO || v[2] > WIPE_PATCH_UP_TO);
}

// The result tells only whether the store was lost. A completed wipe returns false as well, and so
// leaves the choice of scene to the enter count.
bool TitleUI::CheckVersion() {
    // Both the key's presence and its old value must be taken before the current version is
    // stored, since that write creates the key.
    const bool versionStored = PlayerPrefs::HasKey(PrefKeys::LastEnterVerision);
    const std::string previous = PlayerPrefs::GetString(PrefKeys::LastEnterVerision, PrefKeys::LastEnterVerisionDefault);
    PlayerPrefs::SetString(PrefKeys::LastEnterVerision, Application::version());
    // No previous version, yet a player's progress on disk: the store was lost (missing, damaged,
    // unreadable), not an old install. Its entries are gone; the record and the rooms are not.
    if (!versionStored)
        if (const std::string progress = TitleUIProgressOnDisk(); !progress.empty()) {
            Log::Warning("start-up: the key-value store has lost its entries (no previous version in it), but {} are "
                         "here: the stage number is lost (the next level to play is {} again) with the store's "
                         "counters; the record and the rooms are kept",
                         progress, PrefKeys::StageIndexDefault);
            return true;
        }
    if (!IsWipeVersion(previous)) return false;

    const std::string dir = GameDataFile::PathInStorage("/RoomBuildData");
    const std::string path = GameDataFile::PathInStorage("/GameData.txt");
    // Without both paths nothing is deleted, so the rooms are not removed while the record keeps
    // pointing into them.
    if (dir.empty() || path.empty()) return false;
    if (Files::IsDirectory(dir) && !Files::DeleteRecursive(dir))
        Log::Warning("version check: could not delete '{}'", dir);
    GameDataFile::LoadResult loaded = GameDataFile::Load(path);
    // A record that could not be read is left as it is; it is never saved over.
    if (loaded.source == GameDataFile::Source::NewAfterOpenError) return false;
    // The record has to match the emptied build directory: first room, nothing built. Its other
    // fields, such as coins and items, are saved back as they were loaded.
    loaded.data.builtCountInRoom = 0;
    loaded.data.roomIndex = 1;
    GameDataFile::Save(path, loaded.data);
    // With the default there is no earlier version to name, so the line is left out.
    if (previous != PrefKeys::LastEnterVerisionDefault)
        Log::Info("version check: rooms saved by {} restart at the first room", previous);
    return false;
}

Routine TitleUI::CoUpdateLoadingText() {
    Text* text = loadingText.Get();
    if (!text) co_return;
    const int length = text->characterCount();
    // The last three characters appear one by one. With 10 characters the visible count goes 8, 9,
    // 10, 7 and round again; the 7 set before the loop is replaced at once. A text shorter than
    // three starts from 0.
    int shown = std::max(length - 3, 0);
    text->SetMaxVisibleCharacters(shown);
    for (;;) {
        shown = shown < length ? shown + 1 : std::max(length - 3, 0);
        // Fetched anew on each pass, because the label may have gone during the wait.
        if (Text* t = loadingText.Get()) t->SetMaxVisibleCharacters(shown);
        co_await WaitForSeconds(LOADING_TEXT_STEP_SECONDS);
    }
}

void TitleUI::LoadSceneAysnc(const std::string& sceneName) {
    _nextScene = sceneName;
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName);
    // Holds the finished scene back until CoAllowActivationWhenReady releases it, so the title
    // stays up meanwhile.
    op->allowSceneActivation = false;
    // The title dies when the scene activates; the handler lives with the load itself.
    op->completed += [sceneName](AsyncOperation*) { OnFirstSceneUp(sceneName); };
    StartRoutine(CoAllowActivationWhenReady(op));
}

// Without a platform there is nobody to answer, so this counts as ended and the title does not
// wait.
bool TitleUI::RemoteConfigEnded() {
    ITitlePlatform* platform = Uplink<ITitlePlatform>::Get();
    return !platform || platform->IsRemoteConfigProcessCompleted();
}

bool TitleUI::FirstAdLoadsEnded() {
    if (!AdManager::HasInstance()) return true;  // no ads at all: nothing to wait for
    const AdManager* ads = AdManager::Instance();
    return ads->isRewardAdsLoadProcessCompleted && ads->isInterAdsLoadProcessCompleted;
}

Routine TitleUI::CoAllowActivationWhenReady(std::shared_ptr<AsyncOperation> op) {
    co_await NextFrame{};
    // One counter serves both loops, so the cap limits the total wait. With a cap of 10 s, a
    // configuration that took 4 s leaves the ads 6.
    float waited = 0;
    // The network is checked again every frame, so going offline in the middle of the wait ends it
    // at once.
    while (Util::IsNetworkConnected() && !RemoteConfigEnded() && waited < READY_WAIT_CAP_SECONDS) {
        co_await NextFrame{};
        // Unscaled time keeps the cap running even if the game's time scale is changed or zero.
        waited += Time::unscaledDeltaTime();
    }
    while (Util::IsNetworkConnected() && !FirstAdLoadsEnded() && waited < READY_WAIT_CAP_SECONDS) {
        co_await NextFrame{};
        waited += Time::unscaledDeltaTime();
    }
    if (waited >= READY_WAIT_CAP_SECONDS)
        Log::Warning("title: remote configuration or the first ads did not answer within {} s; going on without",
                     READY_WAIT_CAP_SECONDS);
    // Reached on every way out of the loops. Without it the load would never complete and
    // OnFirstSceneUp would not run.
    op->allowSceneActivation = true;
}

// Static, so it relies on nothing from the title: the scene name comes as an argument and the rest
// is looked up in the new scene.
void TitleUI::OnFirstSceneUp(const std::string& sceneName) {
    Application::SetTargetFrameRate(FIRST_SCENE_FRAME_RATE);
    UIManagerBase* ui = World::FindObjectOfType<UIManagerBase>();
    const bool inGame = sceneName == "InGame";
    if (sceneName == "Lobby") RoomProgressCheck::AtLobbyEntry(ui);
    Ref<UIManagerBase> manager = ui;
    // The callback can run later than this function, so it captures copies and a Ref, and checks
    // the manager again before reading its record.
    auto done = [manager, inGame, sceneName] {
        if (UIManagerBase* m = manager.Get()) LogEcountData(m->gameData);
        if (inGame) {
            if (StageManager* sm = World::FindObjectOfType<StageManager>()) {
                sm->stageType = eStageType::Normal;
                sm->LoadStage(false, nullptr);
            }
        } else if (PlayerPrefs::GetInt(PrefKeys::StageIndex, 0) >= START_INTERSTITIAL_STAGE) {
            // Shown only on entering the lobby, and only from the set stage on; a missing stage
            // entry reads as 0.
            AdManager::Instance()->ShowInterstitial("GameStart");
        }
        // The first scene does not come through SceneLoader::LoadScene, so it is counted here,
        // after the stage load or the ad has been requested.
        SceneLoader::Instance()->NoteSceneReady();
    };
    // A scene without a UI manager has no set-up to wait for, so its stage must be started
    // directly.
    if (ui) ui->CloseLoadingScreenAfterInit(done);
    else done();
}

void TitleUI::LogEcountData(const GameData& gameData) {
    std::string roomName;
    // The name stays empty when there is no MetaManager, and the event is sent all the same.
    if (MetaManager::HasInstance()) roomName = MetaManager::Instance()->GetRoomName();
    // Names and values alternate in the list, so each name must be followed directly by its value.
    // The level comes from the key-value store, the room number, coins and item counts from the
    // record.
    AnalyticsSystem::EventLog(
        "PlayerInfo",
        {"Defalut_Level", PlayerPrefs::GetInt(PrefKeys::StageIndex, PrefKeys::StageIndexDefaultForAnalytics),
         "Defalut_RoomNumber", gameData.roomIndex, "Defalut_RoomName", roomName, "Defalut_Currency", gameData.coin,
         "Defalut_ItemPutDownCount", gameData.putDownItemCount, "Defalut_ItemShuffleCount", gameData.shuffleItemCount,
         "Defalut_ItemUndoCount", gameData.undoItemCount});
}
