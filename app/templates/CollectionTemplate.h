#pragma once
// The collection page: a title ribbon over a scrolling list of room cards ("Objects/RoomUI"), each
// a cream card with the room's picture in a wood frame, its name, progress bar and count, a padlock
// veil while the room lies ahead, and a gold star with the replay button once it is finished.
#include "meta/CollectionUI.h"

namespace tn {
class GameObject;
class Transform;
} // namespace tn

class CollectionTemplate {
public:
    static constexpr const char* CARD_PATH = "Objects/RoomUI";
    static constexpr const char* DUMMY_PATH = "Objects/DummyRoom";

    // Registers the card and the placeholder templates.
    static void Register();
    // The page's content under `page`; the lobby initialises it with its other screens.
    static CollectionUI* Build(tn::Transform* page);
    static tn::GameObject* BuildCard(tn::Transform* parent);
};
