#pragma once
// Small shared services: network check, the count of open popups, localized text lookup, amount
// labels of reward views, screen/world conversion, the OS API level, enumeration sizes and the
// room names.
// Sections: network and popups | localized text | amount labels | coordinates and platform | rooms |
// stage paths and counts | touch helpers.
// (The rewarded-ad switches join this class later.)
#include "common/eStageType.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "common/eRewardType.h"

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

    // --- Stage paths and counts ---
    // Folder of a stage's sub-stage files: "StageData/Normal/Stage0007" (at least four digits),
    // "StageData/DailyBonus/<index>/<today's weekday>", "StageData/<type>/" for any other type.
    static std::string GetStageDataPath(int stageIndex, eStageType stageType, int index);
    // Number of normal stages: the sub-stage files named "1" under "StageData/Normal". Counted on
    // the first call and kept for the process.
    static int GetMapCount();
    // Rooms in play: min(5, (GetMapCount() - 90) / 40 + 3), kept like the map count.
    static int GetRoomCount();
    // The room rule for a given number of stages.
    static int RoomCountFor(int stageCount);
    // Count again on the next call (tests and tools that change the stage files).
    static void ForgetStageCounts();

    // --- Touch helpers ---
    // Screen position of touch 0, else of the mouse pointer.
    static tn::Vector2 GetTouchedVector();
    // Exactly one touch is present (and held, just begun, just ended), or the primary button is
    // held (went down, went up) this frame.
    static bool IsTouching();
    static bool IsTouchedDown();
    static bool IsTouchedUp();

private:
    friend void RegisterUtilStatics();
    static tn::Camera* MainCamera();

    static inline int roomCount = -1;  // -1: not counted yet
    static inline int mapCount = -1;

    static inline tn::Ref<tn::Camera> mainCam;  // looked up once, again after it is gone
    static inline int popupCount = 0;
    static inline const std::vector<std::string> roomNameArray = {"Liam's room", "Noah's room", "Oliver's Room",
                                                                  "Leo's Room", "Linda's Room"};
};
