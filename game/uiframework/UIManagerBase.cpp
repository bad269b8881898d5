#include "uiframework/UIManagerBase.h"

#include "common/GameStatics.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Time.h"
#include "platform/Notifications.h"
#include "player/CloudSaveData.h"
#include "player/GameDataFile.h"
#include "common/PrefKeys.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

using namespace tn;

namespace {

constexpr double kSecondsPerDay = 86400.0;
const Color kNotificationAccent{1, 0, 0, 1};

} // namespace

// ---------------------------------------------------------------- creation and first frame

void UIManagerBase::Awake() {
    LoadData();
    gameData.OnChangeCurrency = [this] {
        if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
    };
    gameData.OnChangeHeartCount = [this] { UpdateHeartUIData(); };
    heartCount = gameData.heartCount;
    heartInfiniteTime = gameData.heartInfiniteTime;

    StackReward = [this](eRewardType type, int amount) {
        // A refill is queued as five lives each, so it adds up with plain lives.
        if (type == eRewardType::FillLife) {
            type = eRewardType::Life;
            amount *= 5;
        }
        rewardDict[type] += amount;
    };
    StackPackageData = [this](const PackageData& package) {
        const size_t lines = std::min(package.items.size(), package.amounts.size());
        for (size_t i = 0; i < lines; ++i) StackReward(package.items[i].type, package.amounts[i]);
    };
}

void UIManagerBase::Start() { GetLocalizePushTexts(); }

void UIManagerBase::GetLocalizePushTexts() {
    heartNotificationTitle = Util::GetText_Localized("push_heart_title");
    heartNotificationDesc = Util::GetText_Localized("push_heart_description");
    pushNotiTitle = Util::GetText_Localized("push_title");
    pushNotiDesc_day_1 = Util::GetText_Localized("push_description_day_1");
    pushNotiDesc_day_2 = Util::GetText_Localized("push_description_day_2");
    pushNotiDesc_day_3 = Util::GetText_Localized("push_description_day_3");
    pushNotiDesc_day_4 = Util::GetText_Localized("push_description_day_4");
    pushNotiDesc_day_5 = Util::GetText_Localized("push_description_day_5");
    pushNotiDesc_day_6 = Util::GetText_Localized("push_description_day_6");
}

// ---------------------------------------------------------------- loading and the daily reset

void UIManagerBase::LoadData() {
    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    GameDataFile::LoadResult loaded = path.empty() ? GameDataFile::LoadResult{} : GameDataFile::Load(path);

    // Whoever hooked the record's events keeps them across a reload.
    auto onCurrency = std::move(gameData.OnChangeCurrency);
    auto onHearts = std::move(gameData.OnChangeHeartCount);
    gameData = std::move(loaded.data);
    gameData.OnChangeCurrency = std::move(onCurrency);
    gameData.OnChangeHeartCount = std::move(onHearts);

    // The daily reset only applies to a record that was read from storage.
    if (loaded.source == GameDataFile::Source::File || loaded.source == GameDataFile::Source::Backup)
        CheckDateChanged();
    gameData.lastUserEnterDateTime = Clock::Now().ToString();
    CalculateFlowedTime();
}

void UIManagerBase::CheckDateChanged() {
    const std::optional<DateTime> lastEnter = DateTime::Parse(gameData.lastUserEnterDateTime);
    if (!lastEnter) {
        Log::Warning("lastUserEnterDateTime '{}' is not a date-time; no daily reset", gameData.lastUserEnterDateTime);
        return;
    }
    if (lastEnter->Date() >= Clock::Today()) return;
    PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, 0);
    gameData.dailySpinRewardedCount = 0;
    gameData.fillLifeRewardedCount = 0;
    gameData.addMoveRewardedCount = 0;
    gameData.shopCoinRewardedCount = 0;
}

// ---------------------------------------------------------------- time away and the lives clock

void UIManagerBase::CalculateFlowedTime() {
    GameData& d = gameData;
    const DateTime now = Clock::Now();
    const std::optional<DateTime> last = DateTime::Parse(d.lastDateTime);
    if (!last) {
        Log::Warning("lastDateTime '{}' is not a date-time; no time away accounted", d.lastDateTime);
        d.lastDateTime = now.ToString();
        livesClockRunSeconds = 0;
        return;
    }
    // Seconds since the last accounting as a 32-bit float; negative when the clock went back.
    const float e = static_cast<float>((now - *last).TotalSeconds());

    // Unlimited lives never exceed their day, also when the clock went back.
    d.heartInfiniteTime = std::clamp(d.heartInfiniteTime - e, 0.0f, static_cast<float>(GameData::kMaxInfiniteSeconds));

    const double wholeSeconds = std::trunc(static_cast<double>(e));
    d.curCoinRewardAdCoolTime = static_cast<int32_t>(std::clamp(static_cast<double>(d.curCoinRewardAdCoolTime) - wholeSeconds,
                                                                0.0, static_cast<double>(std::max(0, d.coinRewardAdCoolTime))));

    // The frames of a running scene already ran (or held) the lives clock for part of that time;
    // only the rest (time in the background, or the clock being moved) refills lives here.
    const float livesE = static_cast<float>(static_cast<double>(e) - livesClockRunSeconds);
    livesClockRunSeconds = 0;

    int64_t cycles = 0;
    float rest = 0;
    if (d.heartCooltime > 0) {
        const float cooltime = static_cast<float>(d.heartCooltime);
        cycles = static_cast<int64_t>(std::trunc(livesE / cooltime));
        rest = std::fmod(livesE, cooltime);  // keeps the sign of the elapsed time
    } else {
        Log::Warning("heartCooltime is {}; lives do not refill", d.heartCooltime);
    }

    int64_t h = d.heartCount;
    if (rest > d.curHeartCoolTime) {
        // The part of a period left over is longer than the clock: one more life now.
        d.curHeartCoolTime = static_cast<float>(d.heartCooltime);
        h = int64_t{d.heartCount} + 1;
        d.heartCount = static_cast<int32_t>(h);
    } else {
        d.curHeartCoolTime -= std::trunc(rest);
    }
    d.heartCount = static_cast<int32_t>(std::clamp<int64_t>(h + cycles, 0, std::max(0, d.maxheartCount)));
    // Full lives hold the clock, also when whole periods filled them.
    if (h >= d.maxheartCount || d.heartCount >= d.maxheartCount) d.curHeartCoolTime = static_cast<float>(d.heartCooltime);

    d.lastDateTime = now.ToString();
}

void UIManagerBase::UpdateHeartUIData() {
    CalculateFlowedTime();
    heartCount = gameData.heartCount;
    heartInfiniteTime = gameData.heartInfiniteTime;
}

void UIManagerBase::Update() {
    if (heartInfiniteTime > 0) heartInfiniteTime -= Time::deltaTime();

    // This frame's time is the lives clock's, whether it runs or is held at full lives; the next
    // accounting of time away must not count it again.
    livesClockRunSeconds += Time::unscaledDeltaTime();
    GameData& d = gameData;
    if (d.curHeartCoolTime > 0 && d.heartCount < d.maxheartCount) {
        d.curHeartCoolTime -= Time::unscaledDeltaTime();
        if (d.curHeartCoolTime <= 0) {
            heartCount = std::clamp(heartCount, 0, std::max(0, d.maxheartCount));
            // The clock restarts before the life arrives: the life's event accounts the time, and a
            // spent clock would read as one more life due.
            d.curHeartCoolTime = static_cast<float>(d.heartCooltime);
            d.GainHeart(1);
        }
    }
}

// ---------------------------------------------------------------- saving, pause and quit

void UIManagerBase::SaveData() {
    gameData.heartInfiniteTime = heartInfiniteTime;
    // The switches live on the sound manager's copy. Without a sound manager (it is made at the
    // title screen) the record keeps its own values rather than creating one here.
    if (SoundManager::HasInstance()) {
        const GameData& sound = SoundManager::Instance()->gameData;
        gameData.isBgmOn = sound.isBgmOn;
        gameData.isSfxOn = sound.isSfxOn;
    }
    const DateTime now = Clock::Now();
    gameData.lastDateTime = now.ToString();
    gameData.lastDay = now.Date().ToString();
    livesClockRunSeconds = 0;  // accounted up to now

    const std::string path = GameDataFile::PathInStorage(saveDataPath);
    if (path.empty()) return;
    GameDataFile::Save(path, gameData);
}

void UIManagerBase::OnApplicationPause(bool pause) {
    if (pause) {
        SaveData();
        Notifications::Get().CancelAll();
        SendNotification();
    } else {
        Notifications::Get().CancelAll();
        UpdateHeartUIData();
    }
}

void UIManagerBase::OnApplicationQuit() {
    GainRewardSimply();
    SaveData();
}

// ---------------------------------------------------------------- notifications

void UIManagerBase::SendNotification() {
    // A notification service that fails must never stop the game from going to the background.
    try {
        ScheduleLifeFullNotification();
        const std::string* days[] = {&pushNotiDesc_day_1, &pushNotiDesc_day_2, &pushNotiDesc_day_3,
                                     &pushNotiDesc_day_4, &pushNotiDesc_day_5, &pushNotiDesc_day_6};
        for (int d = 1; d <= 6; ++d) {
            NotificationRequest request;
            request.delaySeconds = d * kSecondsPerDay;
            request.title = pushNotiTitle;
            request.text = *days[d - 1];
            request.accent = kNotificationAccent;
            request.smallIcon = NotificationIcon::Bell;
            if (!Notifications::Get().Schedule(request)) Log::Warning("daily reminder {} was not scheduled", d);
        }
    } catch (const std::exception& error) {
        Log::Warning("scheduling notifications failed: {}", error.what());
    } catch (...) {
        Log::Warning("scheduling notifications failed");
    }
}

void UIManagerBase::ScheduleLifeFullNotification() {
    const int repeated = PlayerPrefs::GetInt(PrefKeys::HeartNotiRepeatedCount, PrefKeys::HeartNotiRepeatedCountDefault);
    if (repeated > 0) return;  // at most one per day
    if (gameData.heartCount == gameData.maxheartCount) return;
    PlayerPrefs::SetInt(PrefKeys::HeartNotiRepeatedCount, repeated + 1);

    NotificationRequest request;
    // Whole refill periods; the time already run down is not counted.
    request.delaySeconds = static_cast<double>(gameData.heartCooltime) * (gameData.maxheartCount - gameData.heartCount);
    request.title = heartNotificationTitle;
    request.text = heartNotificationDesc;
    request.accent = kNotificationAccent;
    request.smallIcon = NotificationIcon::Heart;
    if (!Notifications::Get().Schedule(request)) Log::Warning("life-full notification was not scheduled");
}

// ---------------------------------------------------------------- rewards

PackageData UIManagerBase::CollectRewardsStacked() const {
    PackageData package;  // one line per reward type, in value order
    for (size_t i = 0; i < package.items.size(); ++i) {
        const auto it = rewardDict.find(package.items[i].type);
        package.amounts[i] = it == rewardDict.end() ? 0 : it->second;
    }
    return package;
}

void UIManagerBase::ClearRewardsStacked() {
    for (auto& entry : rewardDict) entry.second = 0;
}

void UIManagerBase::GainRewardSimply() {
    gameData.GainReward(CollectRewardsStacked());
    if (UpdateCoinText) UpdateCoinText(std::to_string(gameData.coin));
    UpdateHeartUIData();
    ClearRewardsStacked();
}

// ---------------------------------------------------------------- cloud restore

void UIManagerBase::SetDatasWithLoadedData(const CloudSaveData& loadedCloudData) {
    gameData.RollbackGameData(loadedCloudData.gameData);
    PlayerPrefs::SetInt(PrefKeys::StageIndex, loadedCloudData.myLevel);

    const std::string dir = GameDataFile::PathInStorage("/RoomBuildData");
    if (!dir.empty()) {
        if (Files::Exists(dir) && !Files::DeleteRecursive(dir)) Log::Warning("could not clear {}", dir);
        if (!Files::CreateDirectories(dir)) Log::Warning("could not create {}", dir);
        const auto& rooms = Util::GetRoomNameArray();
        const auto& texts = loadedCloudData.metaBuildDatas.target;
        if (texts.size() > rooms.size())
            Log::Warning("cloud copy holds {} room texts but the game has {} rooms; the extra ones are dropped",
                         texts.size(), rooms.size());
        for (size_t i = 0; i < texts.size() && i < rooms.size(); ++i) {
            const std::string file = dir + "/" + rooms[i] + ".txt";
            if (!Files::WriteAtomic(file, texts[i])) Log::Warning("could not write {}", file);
        }
    }

    if (resetMetaAfterCloudLoad) resetMetaAfterCloudLoad();
    else Log::Warning("cloud restore: no room manager hooked; room state is re-read at the next start");
    // The scene change saves the rolled-back record.
    if (loadScene) loadScene(true, "loading_script_load", "Lobby", nullptr);
    else Log::Warning("cloud restore: no scene loader hooked; the lobby is not reloaded");
}

void RegisterUIManagerBaseStatics() {
    GameStatics::Register("UIManagerBase hooks", [] {
        UIManagerBase::resetMetaAfterCloudLoad = nullptr;
        UIManagerBase::loadScene = nullptr;
    });
}
