// The build popups drawn over the shipped first room: the spot list with open and locked cards, and
// the variant popup with a preview standing in the room. Pictures are kept in TN_SCREENSHOT_DIR when
// it is set.
#include "TestPaths.h"
#include "game/ResetWorld.h"
#include "common/PrefKeys.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "engine/storage/TestDirectory.h"
#include "meta/BuildMetaPopup.h"
#include "game/meta/MetaFixture.h"
#include "game/meta/MetaPictureFixture.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "meta/SelectMetaPopup.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/RenderPipeline.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "templates/MetaPieceTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tn;

namespace metatest {

class BuildPopupsPictureTest : public MetaPictureTest {
protected:
    void SetUp() override {
        MetaPictureTest::SetUp();
        PopupTemplates::Register();
    }

    MetaTestLobby lobby;
};

TEST_F(BuildPopupsPictureTest, TheSpotListAndTheVariantPopupOverTheFirstRoom) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 12);
    lobby.cam = MakeRoomCamera();
    lobby.room = GameObject::Create("RoomTrm")->transform();
    lobby.preset = lobby.room;
    lobby.prebuild = GameObject::Create("PrebuildObjTrm")->transform();
    Uplink<IMetaLobby>::Plug(&lobby);

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* ui = GameObject::Create("UI")->AddComponent<MetaTestUIManager>();
    ui->SetRoot(canvas->transform());
    ui->gameData.roomIndex = 1;
    MetaManager* m = MetaManager::Instance();
    m->SetDatas();
    RoomSO* room = m->GetRoom(1);
    ASSERT_NE(room, nullptr);
    auto* sr = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(room->backdrop);
    sr->size = {10.8f, 19.2f};
    sr->sortingOrder = -100;
    room->isBuildStarted = true;
    m->SetMetaListDict(false);
    // Every spot unlocked: the level alone decides which cards are open.
    for (auto& [key, metas] : m->metaListDict)
        for (MetaSO& meta : metas) meta.buildData->canBuild = true;
    ui->SetPopupDict();
    Engine::RunFrames(2);
    const std::vector<uint32_t> bare = Take("room before the spot list");

    auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta");
    ASSERT_NE(list, nullptr);
    list->ScreenOn(true, 0.25f);
    Engine::RunFrames(30);
    const std::vector<uint32_t> listed = Take("spot list");
    EXPECT_GT(Changed(bare, listed), static_cast<int>(bare.size() / 3));
    ASSERT_EQ(list->metaUIList.size(), 6u);  // the pool's size
    int open = 0, locked = 0;
    MetaUI* several = nullptr;
    for (const Ref<MetaUI>& card : list->metaUIList) {
        EXPECT_TRUE(card->metaImg->sprite) << "a picture for " << card->_metaDatas.front().resourceName;
        (card->buildMetaBtn->interactable ? open : locked) += 1;
        if (card->buildMetaBtn->interactable && card->_metaDatas.size() > 1 && !several) several = card.Get();
    }
    EXPECT_EQ(open, 5);  // levels 1, 3, 5, 8 and 11 below 12
    EXPECT_EQ(locked, 1);

    ASSERT_NE(several, nullptr);
    several->OnClickBuildMetaBtn();
    Engine::RunFrames(60 * 2);
    auto* popup = ui->GetUI<BuildMetaPopup>("BuildMeta");
    ASSERT_TRUE(popup->IsShown());
    popup->OnClickVariant(1);
    Engine::RunFrames(60);
    const std::vector<uint32_t> variants = Take("variant popup");
    EXPECT_GT(Changed(bare, variants), static_cast<int>(bare.size() / 10));
    for (size_t i = 0; i < several->_metaDatas.size() && i < 3; ++i)
        EXPECT_TRUE(popup->metaSelectImgs[i]->sprite) << i;
    ASSERT_TRUE(popup->prebuildObj);
    EXPECT_TRUE(popup->prebuildObj->gameObject()->activeInHierarchy());
}

} // namespace metatest
