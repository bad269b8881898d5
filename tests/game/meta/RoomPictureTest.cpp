// The shipped rooms drawn as the lobby will show them: the empty backdrop, then every spot built
// with its first variant through the piece template, and the same room halfway through a dissolve.
// Pictures are kept in TN_SCREENSHOT_DIR when it is set.
#include "TestPaths.h"
#include "game/ResetWorld.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "engine/storage/TestDirectory.h"
#include "game/meta/MetaFixture.h"
#include "game/meta/MetaPictureFixture.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "templates/MetaPieceTemplate.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tn;

namespace metatest {

class RoomPictureUIManager : public UIManagerBase {
public:
    bool IsAnyActing() const override { return false; }
    void SetIsAnyActing(bool, std::string_view) override {}
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override {
        if (callback) callback();
    }
};

class RoomPictureTest : public MetaPictureTest {};

TEST_F(RoomPictureTest, EveryShippedRoomBuiltShowsItsPiecesOnItsBackdrop) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    int drawn = 0;
    for (const std::string& name : Util::GetRoomNameArray()) {
        if (!Resources::Exists(MetaManager::ROOM_PATH + name)) continue;
        SCOPED_TRACE(name);
        const std::optional<RoomSO> def = RoomSO::FromJson(*Resources::LoadJson(MetaManager::ROOM_PATH + name));
        ASSERT_TRUE(def.has_value());

        // One room at a time as the current room, whatever the stage count allows.
        MetaTestLobby lobby;
        lobby.cam = MakeRoomCamera();
        GameObject* backdrop = GameObject::Create("Backdrop");
        auto* sr = backdrop->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(def->backdrop);
        ASSERT_TRUE(sr->sprite);
        sr->size = {10.8f, 19.2f};
        sr->sortingOrder = -100;
        lobby.room = GameObject::Create("RoomTrm")->transform();
        lobby.preset = lobby.room;
        Uplink<IMetaLobby>::Plug(&lobby);
        const std::vector<uint32_t> empty = Take(name + " empty");

        auto* ui = GameObject::Create("UI")->AddComponent<RoomPictureUIManager>();
        MetaManager* m = MetaManager::Instance();
        m->roomDict.clear();
        m->SetDatas();
        RoomSO* room = nullptr;
        for (int i = 1; i <= 5 && !room; ++i)
            if (m->GetRoom(i)->name == name) room = m->GetRoom(i);
        if (!room) {  // not in play with the shipped stages
            Uplink<IMetaLobby>::Plug(nullptr);
            test::ResetWorld();
            SetUp();
            ASSERT_TRUE(Display::OpenOffscreen(540, 960));
            continue;
        }
        ui->gameData.roomIndex = room->index;
        room->isBuildStarted = true;
        m->SetMetaListDict(false);
        for (auto& [key, metas] : m->metaListDict) metas.front().buildData->isBuilt = true;
        for (Transform* child : lobby.room->children()) Object::Destroy(child->gameObject());
        Engine::Step();
        m->SetMetaListDict(false);
        Engine::RunFrames(2);
        EXPECT_EQ(static_cast<int>(lobby.room->children().size()), static_cast<int>(room->metaNameList.size()));
        const std::vector<uint32_t> built = Take(name + " built");
        EXPECT_GT(Changed(empty, built), static_cast<int>(empty.size() / 10)) << "the pieces cover a tenth of the room";

        for (Transform* child : lobby.room->children())
            if (auto* piece = child->GetComponent<MetaBase>()) piece->Dissolve(true, false, false, nullptr);
        Engine::RunFrames(50);  // about half of the 1.7 s
        const std::vector<uint32_t> half = Take(name + " dissolving");
        EXPECT_GT(Changed(built, half), 0);
        EXPECT_GT(Changed(empty, half), 0);
        ++drawn;
        Uplink<IMetaLobby>::Plug(nullptr);
        test::ResetWorld();
        SetUp();
        ASSERT_TRUE(Display::OpenOffscreen(540, 960));
    }
    if (drawn == 0) GTEST_SKIP() << "no room content in play";
}

// The first room before the player starts it: its pre-placed pieces stand at once and the rest of
// the room shows itself as a preview, dissolving in piece by piece.
TEST_F(RoomPictureTest, TheFirstRoomUnstartedShowsItsPrePlacedPiecesAndThePreview) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    RoomSO* room = m->GetRoom(1);
    ASSERT_NE(room, nullptr);
    MetaTestLobby lobby;
    lobby.cam = MakeRoomCamera();
    auto* sr = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(room->backdrop);
    ASSERT_TRUE(sr->sprite);
    sr->size = {10.8f, 19.2f};
    sr->sortingOrder = -100;
    lobby.room = GameObject::Create("RoomTrm")->transform();
    lobby.preset = lobby.room;
    Uplink<IMetaLobby>::Plug(&lobby);
    auto* ui = GameObject::Create("UI")->AddComponent<RoomPictureUIManager>();
    ui->gameData.roomIndex = 1;
    Engine::Step();
    const std::vector<uint32_t> empty = Take(room->name + " bare");

    room->isBuildStarted = false;
    m->SetMetaListDict(true);  // not started: the pre-placed pieces, then the preview
    EXPECT_FALSE(m->defaultSettingMetaList.empty()) << "the first room has pre-placed pieces";
    Engine::RunFrames(75);  // the preview pieces are dissolving in
    const std::vector<uint32_t> preview = Take(room->name + " unstarted");
    EXPECT_GT(Changed(empty, preview), static_cast<int>(empty.size() / 20));
    Uplink<IMetaLobby>::Plug(nullptr);
}

} // namespace metatest
