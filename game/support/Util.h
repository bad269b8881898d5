#pragma once
// Small shared services: network check, the count of open popups, localized text lookup, amount
// labels of reward views, screen/world conversion, the OS API level, enumeration sizes and the
// room names.
// Sections: network and popups | localized text | amount labels | coordinates and platform | rooms.
// (Stage paths and room/map counts, touch helpers and the rewarded-ad switches join this class later.)
#include "core/Math.h"
#include "core/Ref.h"
#include "economy/eRewardType.h"

#include <functional>
#include <string>
#include <vector>

namespace tn {
class Camera;
class Text;
} // namespace tn

class Util {
public:
    // --- Network and popups ---
    static bool IsNetworkConnected();
    // Popups open or opening; every value set is clamped to 0..100.
    static int PopupCount() { return popupCount; }
    static void SetPopupCount(int value);

    // --- Localized text ---
    // `textSetCallback` receives the text of `key` when it is ready.
    static void SetText_Localized(const std::string& key, const std::function<void(const std::string&)>& textSetCallback);
    static std::string GetText_Localized(const std::string& key);

    // --- Amount labels ---
    // Unlimited lives (amount in minutes) read "45min", "2h" or "1h 30min" with the localized words;
    // FillLife reads "x" and the scene record's life cap; anything else "x" and the amount.
    static void SetAmountText(eRewardType rewardType, int amount, tn::Text* text);
    static void SetAmountText(eRewardType rewardType, int amount, const std::function<void(const std::string&)>& setText);

    // --- Coordinates and platform ---
    // Screen point (pixels, y up) of a world position, through `targetCam` or, when null, the main camera.
    static tn::Vector3 GetScreenPos(tn::Camera* targetCam, tn::Vector3 pos);
    // World position of a screen point through the main camera.
    static tn::Vector3 GetWorldPos(tn::Vector3 pos);
    // The operating system's API level; 0 where there is none (every desktop platform).
    static int GetSDKVersion() { return 0; }
    // Number of members of an enumeration that declares EnumLength (e.g. 9 for eRewardType).
    template <typename T> static constexpr int GetEnumLength() { return EnumLength(T{}); }

    // --- Rooms ---
    // The five room titles in room order; also the names of the room resources and build files.
    static const std::vector<std::string>& GetRoomNameArray() { return roomNameArray; }

private:
    static tn::Camera* MainCamera();

    static inline tn::Ref<tn::Camera> mainCam;  // looked up once, again after it is gone
    static inline int popupCount = 0;
    static inline const std::vector<std::string> roomNameArray = {"Liam's room", "Noah's room", "Oliver's Room",
                                                                  "Leo's Room", "Linda's Room"};
};
