// The booster buttons below the tray: the badge with the owned count, a press that uses the
// booster, the booster pack offer at zero, and presses that must do nothing once the level is over
// or while its board drops in.
#include "game/board/BoardFixture.h"

#include "economy/CurrencyPackagePopup.h"
#include "ingame/ItemUI.h"
#include "player/GameData.h"
#include "templates/popups/PopupTemplates.h"

using namespace tn;
using namespace boardtest;

namespace {

class BoosterButtonTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        PopupTemplates::Register();  // the booster pack offer among them
    }
    ItemUI* Button(eRewardType type) {
        for (ItemUI* item : World::FindObjectsOfType<ItemUI>())
            if (item->ItemType() == type) return item;
        return nullptr;
    }
    void Press(eRewardType type) {
        ItemUI* item = Button(type);
        ASSERT_NE(item, nullptr);
        item->btn->onClick.Invoke();
    }
    CurrencyPackagePopup* Offer() { return ui->GetUI<CurrencyPackagePopup>("CurrencyPack"); }
    GameData& Record() { return ui->LiveRecord(); }
    // Seven kinds of one tile each plus one more (made up to triples out of the way): seven taken
    // tiles lose the level.
    void WriteLosingStage() {
        std::vector<TileData> tiles;
        for (int k = 0; k < 8; ++k)
            tiles.push_back(Tile(-3.0f + static_cast<float>(k % 7), -3.0f + static_cast<float>(k / 7), 0, static_cast<eTile>(1 + k)));
        WriteStage(1, {InTriples(tiles)});
    }
};

constexpr eRewardType kBoosters[] = {eRewardType::PutDown, eRewardType::Shuffle, eRewardType::Undo};

} // namespace

TEST_F(BoosterButtonTest, ABadgeShowsTheOwnedCountAndAPressUsesOne) {
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    Record().putDownItemCount = 2;
    Record().shuffleItemCount = 0;
    Record().undoItemCount = 5;
    StartLevel();
    const std::map<eRewardType, int> shown = {{eRewardType::PutDown, 2}, {eRewardType::Shuffle, 0}, {eRewardType::Undo, 5}};
    for (auto [type, n] : shown) {
        SCOPED_TRACE(EnumName(type));
        ItemUI* item = Button(type);
        ASSERT_NE(item, nullptr) << "each booster has its button";
        EXPECT_EQ(item->countText->text(), n > 0 ? std::to_string(n) : std::string("+")) << "refreshed at the stage load";
        EXPECT_TRUE(item->countUI->gameObject()->activeSelf()) << "the badge stays, a \"+\" at zero";
    }
    gm->TakeTile(TileAt(0, -3, -3));
    RunSeconds(1);
    Press(eRewardType::Undo);
    EXPECT_TRUE(checker->gatheredTileList.empty()) << "the press ran the booster";
    EXPECT_EQ(Button(eRewardType::Undo)->countText->text(), "4");
    EXPECT_EQ(events.Count(events.analytics, "ItemUsed"), 1);
    ASSERT_NE(events.Last("ItemUsed"), nullptr);
    EXPECT_EQ(events.Last("ItemUsed")->params.at("ItemUsed_Type"), "Undo");
    EXPECT_EQ(sounds.back(), "ItemUI");
    // A press that the booster refuses (busy: the tile is still flying back) spends nothing.
    Press(eRewardType::Undo);
    EXPECT_EQ(Record().undoItemCount, 4);
    EXPECT_EQ(events.Count(events.analytics, "ItemUsed"), 1);
}

TEST_F(BoosterButtonTest, AtZeroThePressOpensTheOfferAndClosingItRefreshesTheCount) {
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    Record().shuffleItemCount = 0;
    StartLevel();
    Press(eRewardType::Shuffle);
    ASSERT_NE(Offer(), nullptr);
    EXPECT_TRUE(Offer()->IsShown());
    EXPECT_EQ(Offer()->rewardType, eRewardType::Shuffle);
    EXPECT_EQ(Record().shuffleItemCount, 0);
    RunSeconds(0.5f);  // opened
    Record().shuffleItemCount = 3;  // bought inside the offer
    Offer()->ScreenOn(false, 0.25f);
    RunSeconds(0.5f);
    EXPECT_FALSE(Offer()->IsShown());
    EXPECT_EQ(Button(eRewardType::Shuffle)->countText->text(), "3");
    EXPECT_TRUE(Button(eRewardType::Shuffle)->countUI->gameObject()->activeSelf());
}

TEST_F(BoosterButtonTest, AfterTheLossAPressAtZeroLeavesTheWayToTheFailScreenOpen) {
    WriteLosingStage();
    BuildScene();
    for (eRewardType type : kBoosters) {
        SCOPED_TRACE(EnumName(type));
        StartLevel();
        Record().putDownItemCount = Record().shuffleItemCount = Record().undoItemCount = 0;
        for (int k = 0; k < 7; ++k) gm->TakeTile(TileAt(0, -3.0f + static_cast<float>(k), -3));
        ASSERT_TRUE(gm->isGameOvered);
        ASSERT_NE(Offer(), nullptr);
        Press(type);
        EXPECT_FALSE(Offer()->IsShown()) << "no offer once the level is lost";
        EXPECT_TRUE(Engine::RunUntil([this] { return ui->isLevelEnding(); }, 120)) << "the seventh tile lands: fail screen";
        // The fail screen waits for the player; the next round starts with it closed.
        ui->CloseAllPopup();
        ASSERT_TRUE(Engine::RunUntil([this] { return !ui->isLevelEnding(); }, 60));
    }
}

TEST_F(BoosterButtonTest, WhileTheBoardDropsInAPressDoesNothing) {
    WriteStage(1, {Row(9, 3)});
    BuildScene();
    for (int owned : {0, 1}) {
        SCOPED_TRACE(owned);
        sm->LoadStage(false, nullptr);
        Engine::RunFrames(2);
        ASSERT_TRUE(sm->IsLoading());
        Record().putDownItemCount = Record().shuffleItemCount = Record().undoItemCount = owned;
        ui->SetIsAnyActing(false, "BoosterButtonTest");  // even if nothing else were holding the board
        for (eRewardType type : kBoosters) Press(type);
        ASSERT_NE(Offer(), nullptr);
        EXPECT_FALSE(Offer()->IsShown());
        EXPECT_EQ(Record().putDownItemCount + Record().shuffleItemCount + Record().undoItemCount, 3 * owned);
        EXPECT_EQ(events.Count(events.analytics, "ItemUsed"), 0);
        ASSERT_TRUE(RunUntilPlayable());
    }
}
