/*
 * Static helpers that game and UI code share, most of them thin steps over the engine's network,
 * localization, camera and input services. Amount labels are built from localized words that may
 * arrive through a callback, so the text is delivered to a setter rather than returned. The main
 * camera and the stage and room counts are cached in static members, and the room count is derived
 * from the stage count. The reset registered at the end clears those caches together with the
 * popup count.
 */
#include "support/Util.h"

#include "common/GameStatics.h"
#include "common/GameClock.h"
#include "common/Uplink.h"
#include "core/Log.h"
#include "core/World.h"
#include "input/Input.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "resources/Resources.h"
#include "ui/Text.h"
#include "support/ISceneUI.h"

#include <algorithm>
#include <fmt/format.h>

using namespace tn;

namespace {
constexpr int kMaxPopupCount = 100;
// Shown for a life refill only when no scene UI manager is plugged in to give the real cap.
constexpr int kDefaultMaxHearts = 5;

// English weekday names, as the daily bonus folders are named.
const char* DayOfWeekName(DayOfWeek day) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const int i = static_cast<int>(day);
    // A value outside the seven days gives an empty name instead of reading past the table.
    return i >= 0 && i < 7 ? names[i] : "";
}
} // namespace

bool Util::IsNetworkConnected() { return Network::IsReachable(); }

void Util::SetPopupCount(int value) { popupCount = std::clamp(value, 0, kMaxPopupCount); }

void Util::SetText_Localized(const std::string& key, const std::function<void(const std::string&)>& textSetCallback) {
    Localization::Get(key, textSetCallback);
}

std::string Util::GetText_Localized(const std::string& key) { return Localization::Get(key); }

void Util::SetAmountText(eRewardType rewardType, int amount, Text* text) {
    Ref<Text> label(text);
    // The words may arrive later; the label may be gone by then.
    SetAmountText(rewardType, amount, [label](const std::string& value) {
        if (Text* t = label.Get()) t->SetText(value);
    });
}

void Util::SetAmountText(eRewardType rewardType, int amount, const std::function<void(const std::string&)>& setText) {
    if (!setText) return;
    // The three timed-life types share one format, and it depends on the minutes in the amount,
    // not on which type it is: 45 gives minutes only, 120 gives hours only, and 90 gives 1 hour
    // and 30 minutes.
    switch (rewardType) {
    case eRewardType::FiveMinLife:
    case eRewardType::OneHourLife:
    case eRewardType::OneDayLife: {
        if (amount < 60) {
            SetText_Localized("public_word_minute", [=](const std::string& minute) {
                setText(fmt::format("{0}{1}", amount, minute));
            });
            return;
        }
        const int hours = amount / 60;
        const int rest = amount % 60;
        if (rest == 0) {
            SetText_Localized("public_word_hour", [=](const std::string& hour) {
                setText(fmt::format("{0}{1}", hours, hour));
            });
            return;
        }
        // The minute word is requested only once the hour word has arrived, so the setter runs
        // once with both. The lambdas copy what they use, since they may run after this call has
        // returned.
        SetText_Localized("public_word_hour", [=](const std::string& hour) {
            SetText_Localized("public_word_minute", [=](const std::string& minute) {
                setText(fmt::format("{0}{1} {2}{3}", hours, hour, rest, minute));
            });
        });
        return;
    }
    case eRewardType::FillLife: {
        // A refill always fills up to the cap, whatever the amount.
        int maxHearts = kDefaultMaxHearts;
        if (const ISceneUI* scene = Uplink<ISceneUI>::Get()) maxHearts = scene->MaxHeartCount();
        else Log::Warning("SetAmountText(FillLife): no UI manager in the scene; showing {} lives", maxHearts);
        setText(fmt::format("x{0}", maxHearts));
        return;
    }
    default: setText(fmt::format("x{0}", amount)); return;
    }
}

Camera* Util::MainCamera() {
    // The reference reads as empty once the camera is gone, for example after a scene change, and
    // the next call then looks up the new one.
    if (!mainCam) mainCam = Camera::main();
    return mainCam.Get();
}

Vector3 Util::GetScreenPos(Camera* targetCam, Vector3 pos) {
    Camera* cam = targetCam ? targetCam : MainCamera();
    if (!cam) {
        Log::Warning("GetScreenPos: no camera");
        // Without a camera the point comes back unconverted, so a caller gets world coordinates
        // where it expects pixels.
        return pos;
    }
    return cam->WorldToScreenPoint(pos);
}

Vector3 Util::GetWorldPos(Vector3 pos) {
    Camera* cam = MainCamera();
    if (!cam) {
        Log::Warning("GetWorldPos: no camera");
        return pos;
    }
    return cam->ScreenToWorldPoint(pos);
}

// ---------------------------------------------------------------- stage paths and counts

std::string Util::GetStageDataPath(int stageIndex, eStageType stageType, int index) {
    std::string part;
    switch (stageType) {
    case eStageType::Normal: part = fmt::format("Stage{0:04d}", stageIndex); break;
    // The stage number plays no part here: index 3 on a Tuesday ends in "3/Tuesday". The same
    // arguments therefore give another folder on another day.
    case eStageType::DailyBonus: part = fmt::format("{0}/{1}", index, DayOfWeekName(GameClock::DayOfWeekToday())); break;
    default: break;
    }
    return fmt::format("StageData/{0}/{1}", EnumName(stageType), part);
}

int Util::GetMapCount() {
    // Zero is a valid cached count, which is why "not counted yet" is negative. Loading all the
    // stage texts is done just once.
    if (mapCount >= 0) return mapCount;
    int count = 0;
    for (const TextAsset& asset : Resources::LoadAllText("StageData/Normal"))
        if (asset.name == "1") ++count;  // one first sub-stage per stage folder
    mapCount = count;
    return mapCount;
}

int Util::RoomCountFor(int stageCount) {
    // One more room opens per 40 stages: 90 stages give 3, 130 give 4 and 170 give 5, where the
    // number of names caps it. Below 90, truncation keeps 3 rooms down to 51 stages, 50 give 2,
    // and no stages at all give 1.
    const int rooms = (stageCount - 90) / 40 + 3;  // truncates toward zero
    return std::min(static_cast<int>(roomNameArray.size()), rooms);
}

int Util::GetRoomCount() {
    if (roomCount < 0) roomCount = RoomCountFor(GetMapCount());
    return roomCount;
}

void Util::ForgetStageCounts() {
    // Both go together: a kept room count would still reflect the old number of stages.
    mapCount = -1;
    roomCount = -1;
}

// ---------------------------------------------------------------- touch helpers

Vector2 Util::GetTouchedVector() {
    if (Input::touchCount() > 0) return Input::GetTouch(0).position;
    return Input::mousePosition();
}

// Two or more fingers do not count as a touch, though a held primary button still does.
bool Util::IsTouching() { return Input::touchCount() == 1 || Input::GetMouseButton(0); }

bool Util::IsTouchedDown() {
    return (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began) || Input::GetMouseButtonDown(0);
}

bool Util::IsTouchedUp() {
    return (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended) || Input::GetMouseButtonUp(0);
}

void RegisterUtilStatics() {
    // Puts the static state back to its starting values. A static cache added to this class needs
    // its reset here too, or it outlives the others.
    GameStatics::Register("Util", [] {
        Util::ForgetStageCounts();
        Util::mainCam = {};
        Util::SetPopupCount(0);
    });
}
