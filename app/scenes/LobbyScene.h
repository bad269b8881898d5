#pragma once
// The "Lobby": the current room's picture and pieces drawn by the room camera (the three room
// parents at the origin, fitted to the screen by the lobby manager), and over it the lobby canvas:
// a row of five full-screen pages (the room collection, the room with its rebuild buttons, home
// with the level entry, the daily bonus page, the settings page), the bottom bar with one button
// per page, and the popups. Home (page index 2) is where the lobby opens. Each page's content is
// built by its owner's builder where one exists; the others stay empty, named after their page.
#include <functional>
#include <string>

namespace tn {
class Transform;
}
class LobbyUIManager;

class LobbyScene {
public:
    static constexpr const char* NAME = "Lobby";
    static constexpr int PAGE_COUNT = 5;
    // Page objects, in the row's order.
    static constexpr const char* PAGE_NAMES[PAGE_COUNT] = {"CollectionPage", "RoomPage", "HomePage", "DailyBonusPage",
                                                           "SettingPage"};
    static constexpr float ROOM_HALF_HEIGHT = 9.6f;  // the room picture is 10.8 x 19.2 units

    // Registers the scene and the templates it uses; fills the scene-change hook with the loader.
    static void Register();
    // Builds the scene into the active scene; returns its manager.
    static LobbyUIManager* Build();
};
