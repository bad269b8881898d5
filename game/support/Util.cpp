#include "support/Util.h"

#include "core/Log.h"
#include "core/World.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "ui/Text.h"
#include "uiframework/UIManagerBase.h"

#include <algorithm>
#include <fmt/format.h>

using namespace tn;

namespace {
constexpr int kMaxPopupCount = 100;
constexpr int kDefaultMaxHearts = 5;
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
        if (UIManagerBase* manager = World::FindObjectOfType<UIManagerBase>()) maxHearts = manager->gameData.maxheartCount;
        else Log::Warning("SetAmountText(FillLife): no UI manager in the scene; showing {} lives", maxHearts);
        setText(fmt::format("x{0}", maxHearts));
        return;
    }
    default: setText(fmt::format("x{0}", amount)); return;
    }
}

Camera* Util::MainCamera() {
    if (!mainCam) mainCam = Camera::main();
    return mainCam.Get();
}

Vector3 Util::GetScreenPos(Camera* targetCam, Vector3 pos) {
    Camera* cam = targetCam ? targetCam : MainCamera();
    if (!cam) {
        Log::Warning("GetScreenPos: no camera");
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
