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
#include "templates/Theme.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

using namespace tn;

namespace metatest {

// Draws the first room offscreen and compares three stages of it: the bare room, the spot list
// over it and the variant popup with a preview. Layout is checked through the world rectangles of
// the controls, and colour and coverage through the pixels that Take returns. The stages build on
// each other in one test: the list supplies the card that opens the variant popup, and the bare
// picture is what the later ones are measured against.
class BuildPopupsPictureTest : public MetaPictureTest {
protected:
    // The templates are registered once the base fixture is up and before the test calls
    // SetPopupDict.
    void SetUp() override {
        MetaPictureTest::SetUp();
        PopupTemplates::Register();
    }

    // Plugged in by address, so it has to live as long as the test uses it.
    MetaTestLobby lobby;
};

TEST_F(BuildPopupsPictureTest, TheSpotListAndTheVariantPopupOverTheFirstRoom) {
    if (!Display::OpenOffscreen(540, 960)) GTEST_SKIP() << "no offscreen drawing";
    PlayerPrefs::SetInt(PrefKeys::StageIndex, 12);
    lobby.cam = MakeRoomCamera();
    lobby.room = GameObject::Create("RoomTrm")->transform();
    // Pieces that stand there from the start and pieces that are built share one parent here.
    lobby.preset = lobby.room;
    lobby.prebuild = GameObject::Create("PrebuildObjTrm")->transform();
    Uplink<IMetaLobby>::Plug(&lobby);

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* ui = GameObject::Create("UI")->AddComponent<MetaTestUIManager>();
    ui->SetRoot(canvas->transform());
    ui->gameData.roomIndex = 1;
    MetaManager* m = MetaManager::Instance();
    // Comes before GetRoom, which needs the room data to be loaded.
    m->SetDatas();
    RoomSO* room = m->GetRoom(1);
    ASSERT_NE(room, nullptr);
    auto* sr = GameObject::Create("Backdrop")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Load(room->backdrop);
    // The same 9:16 shape as the 540 x 960 display, so the backdrop is not distorted.
    sr->size = {10.8f, 19.2f};
    sr->sortingOrder = -100;
    // Set before the spot lists are made, so the room counts as one already under construction.
    room->isBuildStarted = true;
    m->SetMetaListDict(false);
    // Every spot unlocked: the level alone decides which cards are open.
    for (auto& [key, metas] : m->metaListDict)
        for (MetaSO& meta : metas) meta.buildData->canBuild = true;
    ui->SetPopupDict();
    Engine::RunFrames(2);
    // Taken before any popup opens, as the base for both pixel counts below.
    const std::vector<uint32_t> bare = Take("room before the spot list");

    auto* list = ui->GetUI<SelectMetaPopup>("SelectMeta");
    ASSERT_NE(list, nullptr);
    list->ScreenOn(true, 0.25f);
    // Half a second, twice the 0.25 s given to the opening, so the picture shows the list at rest.
    Engine::RunFrames(30);
    const std::vector<uint32_t> listed = Take("spot list");
    // More than a third of the pixels must differ: over 172800 of the 518400 in a 540 x 960
    // picture.
    EXPECT_GT(Changed(bare, listed), static_cast<int>(bare.size() / 3));
    ASSERT_EQ(list->metaUIList.size(), 6u);  // the pool's size
    int open = 0, locked = 0;
    MetaUI* several = nullptr;
    for (const Ref<MetaUI>& card : list->metaUIList) {
        EXPECT_TRUE(card->metaImg->sprite) << "a picture for " << card->_metaDatas.front().resourceName;
        (card->buildMetaBtn->interactable ? open : locked) += 1;
        // Keeps the first open card with more than one variant, since a spot with a single variant
        // is built at once and opens no popup.
        if (card->buildMetaBtn->interactable && card->_metaDatas.size() > 1 && !several) several = card.Get();
    }
    EXPECT_EQ(open, 5);  // levels 1, 3, 5, 8 and 11 below 12
    EXPECT_EQ(locked, 1);
    // The tray holds its two rows of cards and little more; the count stands in ink beside the bar.
    {
        const Rect tray = list->cardTray->worldRect();
        Rect cards = list->metaUIList.front()->gameObject()->rectTransform()->worldRect();
        for (const Ref<MetaUI>& card : list->metaUIList) {
            const Rect r = card->gameObject()->rectTransform()->worldRect();
            // Half a pixel of slack on each side allows for rounding.
            EXPECT_GE(r.xMin(), tray.xMin() - 0.5f);
            EXPECT_LE(r.xMax(), tray.xMax() + 0.5f);
            EXPECT_GE(r.yMin(), tray.yMin() - 0.5f);
            EXPECT_LE(r.yMax(), tray.yMax() + 0.5f);
            // Grows the rectangle around the cards seen so far; its size is worked out from the
            // new corners because Rect holds a corner and a size.
            const float x0 = std::min(cards.xMin(), r.xMin()), y0 = std::min(cards.yMin(), r.yMin());
            cards = Rect{x0, y0, std::max(cards.xMax(), r.xMax()) - x0, std::max(cards.yMax(), r.yMax()) - y0};
        }
        // Cards covering 400 x 200 px, an area of 80000, would allow a tray of less than 104000.
        EXPECT_LT(tray.width * tray.height, 1.3f * cards.width * cards.height) << "the tray fits its cards";
        const Rect bar = list->slider->gameObject()->rectTransform()->worldRect();
        const Rect count = list->progressText->gameObject()->rectTransform()->worldRect();
        EXPECT_GE(count.xMin(), bar.xMax()) << "the count beside the bar, not on it";
        // With the next line, the bar's middle height must pass through the count, so the two
        // stand on one line.
        EXPECT_GT(count.yMax(), bar.center().y);
        EXPECT_LT(count.yMin(), bar.center().y);
        EXPECT_EQ(list->progressText->color(), Theme::Ink);
        EXPECT_EQ(list->progressText->outlineWidth(), 0.0f);
        // The panel ends under the tray: no empty cream below the cards.
        const Rect panel = list->panel->worldRect();
        // Screen y grows upwards, so this is the strip of panel under the tray. It must exist but
        // stay under a tenth of the panel: less than 70 px for a panel 700 px high.
        EXPECT_GT(tray.yMin() - panel.yMin(), 0.0f);
        EXPECT_LT(tray.yMin() - panel.yMin(), 0.1f * panel.height);
    }

    ASSERT_NE(several, nullptr);
    several->OnClickBuildMetaBtn();
    // Two seconds, enough for the list to give way and for the popup and its buttons to come up.
    Engine::RunFrames(60 * 2);
    auto* popup = ui->GetUI<BuildMetaPopup>("BuildMeta");
    ASSERT_TRUE(popup->IsShown());
    // The build button's face beside its label: grey while nothing is chosen, green once a variant is.
    auto buildFace = [&](const std::vector<uint32_t>& px) {
        const Rect r = popup->buildBtn->gameObject()->rectTransform()->worldRect();
        const int h = static_cast<int>(px.size()) / width;
        const int x = static_cast<int>(r.xMin() + 0.14f * r.width), y = static_cast<int>(r.yMin() + 0.62f * r.height);
        // The rectangle counts y from the bottom but the picture's rows start at the top, hence
        // the flip: in a picture 960 high, y = 100 is row 859.
        const uint32_t c = px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        // Red is the lowest byte, then green, then blue.
        return std::array<int, 3>{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
    };
    const std::array<int, 3> unchosen = buildFace(Take("variant popup before a choice"));
    // Grey means the three channels lie close together: 170, 175 and 168 have a spread of 7, well
    // under 24.
    EXPECT_LT(std::max({unchosen[0], unchosen[1], unchosen[2]}) - std::min({unchosen[0], unchosen[1], unchosen[2]}), 24)
        << "grey: " << unchosen[0] << " " << unchosen[1] << " " << unchosen[2];
    EXPECT_GT(unchosen[1], 140) << "a solid grey, not a faded one";
    // Takes the second variant, as the index counts from 0.
    popup->OnClickVariant(1);
    Engine::RunFrames(60);
    const std::vector<uint32_t> variants = Take("variant popup");
    const std::array<int, 3> chosen = buildFace(variants);
    // Green has to lead the stronger of the other two by more than 40: with red 90 and blue 80 it
    // must be above 130.
    EXPECT_GT(chosen[1], std::max(chosen[0], chosen[2]) + 40) << "green once a variant is chosen";
    EXPECT_GT(Changed(bare, variants), static_cast<int>(bare.size() / 10));
    // Looks at no more than three pictures, and at fewer when the spot has fewer variants.
    for (size_t i = 0; i < several->_metaDatas.size() && i < 3; ++i)
        EXPECT_TRUE(popup->metaSelectImgs[i]->sprite) << i;
    // Asserted because the next line goes through it; the chosen variant's preview must exist and
    // be visible in the room.
    ASSERT_TRUE(popup->prebuildObj);
    EXPECT_TRUE(popup->prebuildObj->gameObject()->activeInHierarchy());
}

} // namespace metatest
