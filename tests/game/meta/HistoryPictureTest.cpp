// The build history and the collection page drawn headless with the shipped rooms: the history
// half-way through rebuilding the first room (the room in view behind the ribbon, some pieces
// standing, the rest still to come) and the collection page with a finished, a current and a locked
// card. Pictures are kept in TN_SCREENSHOT_DIR when it is set.
#include "TestPaths.h"
#include "game/ResetWorld.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RectTransform.h"
#include "core/Transform.h"
#include "engine/storage/TestDirectory.h"
#include "meta/CollectionUI.h"
#include "game/meta/MetaFixture.h"
#include "game/meta/MetaPictureFixture.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "templates/CollectionTemplate.h"
#include "templates/MetaPieceTemplate.h"
#include "templates/RewardPopupTemplate.h"
#include "templates/ShowBuildHistoryTemplate.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tn;

namespace metatest {

class HistoryPictureTest : public MetaPictureTest {
protected:
    void SetUp() override {
        MetaPictureTest::SetUp();
        RewardPopupTemplate::Register();
        CollectionTemplate::Register();
    }

    // The lobby's room (camera, backdrop of `room`, parents) and its canvas with the manager.
    void BuildLobby(const RoomSO* room, int roomIndex, int built) {
        lobby.cam = MakeRoomCamera();
        if (room) {
            auto* sr = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::Load(room->backdrop);
            sr->size = {10.8f, 19.2f};
            sr->sortingOrder = -100;
        }
        lobby.room = GameObject::Create("RoomTrm")->transform();
        lobby.preset = GameObject::Create("DefaultSettingRoomTrm")->transform();
        Uplink<IMetaLobby>::Plug(&lobby);
        ui = GameObject::Create("UI")->AddComponent<MetaTestUIManager>();
        ui->gameData.roomIndex = roomIndex;
        ui->gameData.builtCountInRoom = built;
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        canvasTrm = canvas->transform();
        ui->SetRoot(canvasTrm);
    }

    int Pieces() const {
        int n = 0;
        for (Transform* child : lobby.room->children()) n += child->gameObject()->IsDestroying() ? 0 : 1;
        return n;
    }

    MetaTestLobby lobby;
    MetaTestUIManager* ui = nullptr;
    Transform* canvasTrm = nullptr;
};

TEST_F(HistoryPictureTest, TheHistoryHalfWayShowsTheRoomRebuildingUnderTheRibbon) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    RoomSO* room = m->GetRoom(1);
    ASSERT_NE(room, nullptr);
    ASSERT_GE(room->metaNameList.size(), 4u);
    BuildLobby(room, 1, static_cast<int>(room->metaNameList.size()));
    ui->SetPopupDict();
    ShowBuildHistoryPopup* history = ShowBuildHistoryTemplate::Build(canvasTrm);
    ui->Adopt(ShowBuildHistoryPopup::NAME, history);
    // The room finished with the first variant of every spot, and saved.
    room->isBuildStarted = true;
    m->SetMetaListDict(false);
    for (auto& [key, metas] : m->metaListDict) metas.front().buildData->isBuilt = true;
    m->SaveMetaBuildDatas();
    Engine::Step();
    m->SetMetaListDict(false);
    Engine::RunFrames(2);
    const std::vector<uint32_t> finished = Take("history before");

    history->Set(*room, true)->ScreenOn(true, 0.25f);
    const int half = static_cast<int>(room->metaNameList.size()) / 2;
    Engine::RunFrames(static_cast<int>(60 * 0.3f * static_cast<float>(half)) + 20);
    const std::vector<uint32_t> mid = Take("history mid-rebuild");
    EXPECT_GT(Pieces(), 0);
    EXPECT_LT(Pieces(), static_cast<int>(room->metaNameList.size())) << "half-way, not all back";
    EXPECT_GT(Changed(finished, mid), static_cast<int>(finished.size() / 20)) << "the room was cleared and is coming back";
    // The ribbon across the top: wood under the name, the room still in view below it.
    const uint32_t ribbon = mid[static_cast<size_t>(width) * (960 * 150 / 1920) + 270];
    const int r = static_cast<int>(ribbon & 0xFF), g = static_cast<int>((ribbon >> 8) & 0xFF);
    EXPECT_GT(r, g) << "warm wood or white letters, not the wall";

    Engine::RunFrames(60 * 5);
    EXPECT_EQ(Pieces(), static_cast<int>(room->metaNameList.size()));
    Take("history rebuilt");
}

TEST_F(HistoryPictureTest, TheCollectionPageShowsAFinishedACurrentAndALockedCard) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    if (m->GetRoomCount() < 3) GTEST_SKIP() << "fewer than three rooms in play";
    BuildLobby(nullptr, 2, 3);
    GameObject* paper = GameObject::CreateUI("Background", canvasTrm);
    paper->rectTransform()->Stretch();
    auto* img = paper->AddComponent<Image>();
    img->sprite = Sprite::Load("Sprites/UI/Background");
    img->raycastTarget = false;
    CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
    collection->Init();
    Engine::RunFrames(3);
    const std::vector<uint32_t> page = Take("collection page");
    ASSERT_GE(collection->roomList.size(), 3u);
    EXPECT_TRUE(collection->roomList[0]->IsComplete());
    EXPECT_FALSE(collection->roomList[1]->IsLocked());
    EXPECT_TRUE(collection->roomList[2]->IsLocked());
    // Cream card bodies for the open rooms, the grey veil over the locked ones, and colour in the
    // room pictures.
    int cream = 0, grey = 0, vivid = 0;
    for (const uint32_t px : page) {
        const int r = static_cast<int>(px & 0xFF), g = static_cast<int>((px >> 8) & 0xFF), b = static_cast<int>((px >> 16) & 0xFF);
        cream += std::abs(r - 0xFA) < 16 && std::abs(g - 0xEB) < 22 && std::abs(b - 0xDA) < 30 ? 1 : 0;
        grey += std::abs(r - g) < 14 && std::abs(g - b) < 14 && r > 110 && r < 190 ? 1 : 0;
        vivid += std::max({r, g, b}) - std::min({r, g, b}) > 90 ? 1 : 0;
    }
    const int all = static_cast<int>(page.size());
    EXPECT_GT(cream, all / 12);
    EXPECT_GT(grey, all / 20);
    EXPECT_GT(vivid, all / 50);
}

// The list's clipping edge lies under the ribbon, not beside its tails; scrolled up, the cards end at
// that edge: above it (beside the ribbon, where nothing else is drawn) the page stays as it was.
TEST_F(HistoryPictureTest, TheCollectionListIsClippedUnderItsRibbon) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    if (m->GetRoomCount() < 2) GTEST_SKIP() << "fewer than two rooms in play";
    BuildLobby(nullptr, 2, 3);
    CollectionUI* collection = CollectionTemplate::Build(canvasTrm);
    collection->Init();
    Engine::RunFrames(3);
    const std::vector<uint32_t> rest = Take("collection at rest");
    auto* content = static_cast<RectTransform*>(collection->roomContent.Get());
    ASSERT_NE(content, nullptr);
    const Rect viewport = static_cast<RectTransform*>(content->parent())->worldRect();
    GameObject* ribbon = nullptr;
    for (Transform* child : collection->transform()->children())
        if (child->gameObject()->name == "Ribbon") ribbon = child->gameObject();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_LE(viewport.yMax(), ribbon->rectTransform()->worldRect().yMin()) << "the list clipped under the ribbon";
    const int h = static_cast<int>(rest.size()) / width;
    content->SetAnchoredPosition({content->anchoredPosition().x, content->anchoredPosition().y + 0.25f * viewport.height});
    const std::vector<uint32_t> scrolled = Take("collection scrolled up");
    // Columns just inside the cards' left edge, rows from the list's top edge up a tenth of the screen.
    int differ = 0, looked = 0;
    for (int y = static_cast<int>(viewport.yMax()) + 3; y < static_cast<int>(viewport.yMax()) + h / 10 && y < h; ++y)
        for (int x = static_cast<int>(viewport.xMin()) + 20; x < static_cast<int>(viewport.xMin()) + 60; ++x) {
            const size_t at = static_cast<size_t>(h - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            differ += rest[at] != scrolled[at] ? 1 : 0;
            ++looked;
        }
    ASSERT_GT(looked, 0);
    EXPECT_EQ(differ, 0) << "cards drawn above the list's top edge";
}

} // namespace metatest
