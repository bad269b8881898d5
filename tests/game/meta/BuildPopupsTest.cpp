// The spot list and the variant popup through their buttons, in the small test rooms: which cards a
// level opens, a build, a rebuild, a build or rebuild given up, and the last spot of a room.
#include "MetaFixture.h"

#include "common/PrefKeys.h"
#include "core/Engine.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "meta/BuildMetaPopup.h"
#include "meta/SelectMetaPopup.h"
#include "meta/ShowBuildHistoryPopup.h"
#include "player/GameDataFile.h"
#include "resources/Templates.h"
#include "templates/ShowBuildHistoryTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"

using namespace tn;

namespace metatest {

class BuildPopupsUI : public MetaTestUIManager {
public:
    void SetRoot(Transform* t) { rootCvs = t; }
    // The lobby's own popups (the build history) join the ones made from templates.
    void Adopt(const std::string& name, PopupScreen* p) { popupDict[name] = p; }
};

class BuildPopupsLobby : public MetaTestLobby {
public:
    Transform* PrebuildObjTrm() override { return prebuild.Get(); }
    void WholeUIInteractableOn(bool on) override { wholeUI.push_back(on); }
    void FadeCvsBuilding(bool on) override { buildingUI.push_back(on); }
    void RaiseUpdateBuildUIs() override { ++updates; }
    void SetUpBuildHistory(RoomSO* room, bool loadNext) override {
        historyRoom = room ? room->name : "";
        historyLoadsNext = loadNext;
    }

    Ref<Transform> prebuild;
    std::vector<bool> wholeUI;
    std::vector<bool> buildingUI;
    int updates = 0;
    std::string historyRoom;
    bool historyLoadsNext = false;
};

class BuildPopupsTest : public MetaTest {
protected:
    // Liam's room started with these flags (see FileText), `built` spots counted, levels up to 4 played.
    void Start(const std::vector<std::string>& flags, int built, int stageIndex = 5) {
        PlayerPrefs::SetInt(PrefKeys::StageIndex, stageIndex);
        WriteBuildFile(kLiam, FileText(true, flags));
        PopupTemplates::Register();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<Canvas>();
        ui = GameObject::Create("UIManager")->AddComponent<BuildPopupsUI>();
        ui->SetRoot(canvas->transform());
        ui->gameData.roomIndex = 1;
        ui->gameData.builtCountInRoom = built;
        lobby2.room = GameObject::Create("RoomTrm")->transform();
        lobby2.preset = GameObject::Create("DefaultSettingRoomTrm")->transform();
        lobby2.prebuild = GameObject::Create("PrebuildObjTrm")->transform();
        Uplink<IMetaLobby>::Plug(&lobby2);
        m = MakeManager();
        m->SetMetaListDict(false);
        ui->SetPopupDict();
        ui->Adopt("ShowBuildHistory", ShowBuildHistoryTemplate::Build(canvas->transform()));
        list = ui->GetUI<SelectMetaPopup>("SelectMeta");
        popup = ui->GetUI<BuildMetaPopup>("BuildMeta");
        ASSERT_TRUE(list && popup);
    }

    // A tap through the event system, as a player's reaches the button, then the frame that follows.
    static bool Click(Button* btn) {
        EventSystem* es = EventSystem::current();
        const bool clicked = btn && es && es->Click(btn->gameObject());
        Engine::Step();
        return clicked;
    }

    void Seconds(float s) { Engine::RunFrames(static_cast<int>(s * 60) + 1); }

    void OpenList() {
        list->ScreenOn(true, 0.25f);
        Seconds(0.5f);
    }

    MetaUI* Card(const std::string& key) {
        for (const Ref<MetaUI>& card : list->metaUIList)
            if (card && !card->_metaDatas.empty() && card->_metaDatas.front().key == key) return card.Get();
        return nullptr;
    }

    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        // In reading order: the container's children as they stand.
        for (Transform* child : list->cardContainer->children())
            if (MetaUI* card = child ? child->GetComponent<MetaUI>() : nullptr)
                if (card->gameObject()->activeSelf() && !card->_metaDatas.empty())
                    keys.push_back(card->_metaDatas.front().key);
        return keys;
    }

    // The piece standing in the room under a spot's key, if any.
    MetaBase* Piece(const std::string& key) {
        for (Transform* child : lobby2.room->children())
            if (child && !child->gameObject()->IsDestroying() && child->gameObject()->name == key)
                return child->GetComponent<MetaBase>();
        return nullptr;
    }

    // The saved flags as "bc" (built, unlocked) per variant; whether a spot is listed is left out.
    std::vector<std::string> SavedFlags(const std::string& room) const {
        RoomBuildData d;
        std::vector<std::string> out;
        if (!RoomBuildFile::Parse(Files::ReadAll(BuildFile(room)).value_or(""), d)) return out;
        for (const MetaBuildData& f : d.metaBuildDataList.target)
            out.push_back(std::string(f.isBuilt ? "1" : "0") + (f.canBuild ? "1" : "0"));
        return out;
    }

    bool Built(const std::string& key, size_t variant) { return (*m->FindMetas(key))[variant].buildData->isBuilt; }

    BuildPopupsUI* ui = nullptr;
    MetaManager* m = nullptr;
    SelectMetaPopup* list = nullptr;
    BuildMetaPopup* popup = nullptr;
    BuildPopupsLobby lobby2;
};

TEST_F(BuildPopupsTest, ACardOpensOnceItsLevelIsBelowTheNextLevelToPlay) {
    Start({"0100", "0100", "0001", "0000", "0000", "0000"}, 0, 10);
    struct Case {
        int minLevel;
        bool open;
    };
    for (const Case& c : {Case{9, true}, Case{10, false}, Case{1, true}, Case{11, false}}) {
        SCOPED_TRACE(c.minLevel);
        MetaUI* card = list->unUsedMetaUIList.front().Get();
        std::vector<MetaSO> metas = *m->FindMetas("Rug");
        for (MetaSO& meta : metas) meta.minLevel = c.minLevel;
        card->Set(metas, nullptr);
        EXPECT_EQ(card->buildMetaBtn->interactable, c.open);
        EXPECT_EQ(card->buildBlocker->gameObject()->activeSelf(), !c.open);
        EXPECT_EQ(card->showBuildableMark->gameObject()->activeSelf(), c.open);
        EXPECT_EQ(card->hardCostText->gameObject()->activeSelf(), c.open);
        if (!c.open) {
            EXPECT_EQ(card->preConditionText->text(),
                      Util::GetText_Localized("public_word_level") + " " + std::to_string(c.minLevel));
        }
    }
}

TEST_F(BuildPopupsTest, BuildingAVariantSetsItsFlagsUnlocksTheChildrenCountsAndSaves) {
    Start({"0100", "0100", "0001", "0000", "0000", "0000"}, 0);
    OpenList();
    EXPECT_EQ(Keys(), std::vector<std::string>{"Rug"});
    EXPECT_EQ(lobby2.wholeUI, std::vector<bool>{false});
    ASSERT_TRUE(Click(Card("Rug")->buildMetaBtn.Get()));
    EXPECT_FALSE(Click(Card("Rug")->buildMetaBtn.Get())) << "the list takes no second tap while the card leads on";
    Card("Rug")->OnClickBuildMetaBtn();  // nor does the card itself
    Seconds(1.0f);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(Click(popup->metaSelectBtns[1].Get())) << "no touches while the buttons come up";
    Seconds(1.0f);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(list->IsShown());
    EXPECT_EQ(lobby2.prebuild->childCount(), 2);
    EXPECT_FALSE(popup->buildBtn->interactable);  // nothing chosen yet
    EXPECT_TRUE(ui->IsAnyActing());

    ASSERT_TRUE(Click(popup->metaSelectBtns[1].Get()));
    ASSERT_TRUE(popup->buildBtn->interactable);
    // A double tap on the build button: the buttons are dead from the first press on.
    ASSERT_TRUE(Click(popup->buildBtn.Get()));
    EXPECT_FALSE(popup->buildBtn->interactable);
    EXPECT_FALSE(popup->ExitButton()->interactable);
    EXPECT_FALSE(popup->metaSelectBtns[0]->interactable);
    Click(popup->buildBtn.Get());
    Click(popup->ExitButton());
    Seconds(1.0f);
    ASSERT_TRUE(Piece("Rug"));
    EXPECT_EQ(lobby2.room->childCount(), 1);
    EXPECT_EQ(lobby2.prebuild->childCount(), 0);
    EXPECT_TRUE(Built("Rug", 1));
    EXPECT_FALSE(Built("Rug", 0));
    EXPECT_EQ(ui->gameData.builtCountInRoom, 1);
    for (const char* child : {"Bed", "Lamp"})
        for (const MetaSO& meta : *m->FindMetas(child)) EXPECT_TRUE(meta.buildData->canBuild) << child;

    Seconds(3.0f);  // the building moment, then the list returns with the unlocked spots
    EXPECT_EQ(ui->gameData.builtCountInRoom, 1);
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"Lamp", "Bed"}));  // by level, lowest first
    EXPECT_EQ(list->progressText->text(), "1/3");
    EXPECT_FALSE(ui->IsAnyActing());
    m->SaveMetaBuildDatas();
    EXPECT_EQ(SavedFlags(kLiam), (std::vector<std::string>{"01", "11", "01", "01", "01", "01"}));
}

// What a quit or a killed app in the second after the press would find on disk: the press itself
// saved the piece, its unlocks and the room's count, before any animation (the preview's pop-out,
// or a card's pulse for a spot of one variant).
TEST_F(BuildPopupsTest, ThePressOnBuildSavesThePieceAndTheCountBeforeAnyAnimation) {
    enum class Kind { Build, Rebuild, OneVariant };
    struct Case {
        const char* name;
        Kind kind;
        const char* key;  // the spot built
        std::vector<std::string> saved;
        int count;
    };
    const Case cases[] = {
        {"a build", Kind::Build, "Rug", {"01", "11", "01", "01", "01", "01"}, 1},
        {"a rebuild", Kind::Rebuild, "Rug", {"01", "11", "01", "01", "01", "01"}, 1},
        {"a spot of one variant", Kind::OneVariant, "Lamp", {"11", "01", "01", "01", "01", "11"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.kind == Kind::Rebuild) {
            Start({"1100", "0100", "0101", "0100", "0100", "0100"}, 1);
            popup->ReBuildSet();
            popup->Set(m->GetReBuildTargetMetas("Rug"));
            popup->ScreenOn(true, 0.25f);
            Object::Destroy(Piece("Rug")->gameObject());
        } else if (c.kind == Kind::Build) {
            Start({"0100", "0100", "0001", "0000", "0000", "0000"}, 0);
            OpenList();
            ASSERT_TRUE(Click(Card("Rug")->buildMetaBtn.Get()));
        } else {
            Start({"1100", "0100", "0101", "0100", "0100", "0100"}, 1);
            OpenList();
            ASSERT_TRUE(Card("Lamp"));
            ASSERT_TRUE(Click(Card("Lamp")->buildMetaBtn.Get()));
        }
        if (c.kind != Kind::OneVariant) {
            Seconds(2.0f);
            ASSERT_TRUE(popup->IsShown());
            ASSERT_TRUE(Click(popup->metaSelectBtns[1].Get()));
            ASSERT_TRUE(Click(popup->buildBtn.Get()));
        }
        EXPECT_FALSE(Piece(c.key)) << "the animation has not placed it yet";

        EXPECT_EQ(SavedFlags(kLiam), c.saved);
        GameDataFile::LoadResult record = GameDataFile::Load(data / "GameData.txt");
        ASSERT_EQ(record.source, GameDataFile::Source::File);
        EXPECT_EQ(record.data.builtCountInRoom, c.count) << "a rebuild counts nothing, a build counts one";

        // The animations then place the piece and count nothing more.
        Seconds(5.0f);
        ASSERT_TRUE(Piece(c.key));
        EXPECT_EQ(ui->gameData.builtCountInRoom, c.count);
        EXPECT_FALSE(ui->IsAnyActing());
    }
}

TEST_F(BuildPopupsTest, ARebuildSwapsTheVariantWithoutCountingAndGivingItUpPutsTheOldOneBack) {
    for (bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp);
        TearDown();
        SetUp();
        Start({"1100", "0100", "0001", "0100", "0100", "0100"}, 1);
        MetaBase* old = Piece("Rug");
        ASSERT_TRUE(old);
        // As the home screen starts it.
        popup->ReBuildSet();
        popup->Set(m->GetReBuildTargetMetas("Rug"));
        popup->ScreenOn(true, 0.25f);
        Object::Destroy(old->gameObject());
        Seconds(1.5f);
        EXPECT_TRUE(popup->buildBtn->interactable);  // the standing variant is the target until another is chosen
        if (giveUp) {
            popup->ExitButton()->onClick.Invoke();
        } else {
            popup->OnClickVariant(1);
            popup->OnClickBuild();
        }
        Seconds(1.0f);
        ASSERT_TRUE(Piece("Rug"));
        EXPECT_EQ(Built("Rug", 0), giveUp);
        EXPECT_EQ(Built("Rug", 1), !giveUp);
        Seconds(3.5f);
        EXPECT_EQ(ui->gameData.builtCountInRoom, 1);
        EXPECT_FALSE(popup->isReBuilding);
        EXPECT_FALSE(ui->IsAnyActing());
        EXPECT_FALSE(list->IsShown());  // a rebuild does not lead back to the spot list
        EXPECT_EQ(lobby2.updates, 0);
    }
}

TEST_F(BuildPopupsTest, GivingUpABuildShowsThePrePlacedPieceAgainAndBlocksTouches) {
    Start({"1100", "0100", "0101", "0100", "0100", "0000"}, 1);
    MetaBase* oldBed = m->metaObjDict.at("Bed").Get();
    ASSERT_TRUE(oldBed);
    OpenList();
    ASSERT_TRUE(Card("Bed"));
    Card("Bed")->OnClickBuildMetaBtn();
    Seconds(1.5f);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FALSE(oldBed->gameObject()->activeSelf());  // the preview stands in its place
    popup->ExitButton()->onClick.Invoke();
    Seconds(1.0f);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(oldBed->gameObject()->activeSelf());
    EXPECT_EQ(lobby2.blocks, std::vector<float>{2.5f});
    EXPECT_EQ(lobby2.prebuild->childCount(), 0);
    EXPECT_FALSE(Piece("Bed"));
    for (const MetaSO& meta : *m->FindMetas("Bed")) EXPECT_FALSE(meta.buildData->isBuilt);
    EXPECT_EQ(ui->gameData.builtCountInRoom, 1);
    // The card is not left pressed: the list opens again and the card leads on again.
    OpenList();
    ASSERT_TRUE(Card("Bed"));
    EXPECT_FALSE(Card("Bed")->isPressed);
    Card("Bed")->OnClickBuildMetaBtn();
    Seconds(1.5f);
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(BuildPopupsTest, TheLastSpotOpensTheHistoryAndTheNextRoomWhileEachRoomSavesToItsOwnFile) {
    Start({"1100", "0100", "0100", "1100", "0100", "0100"}, 2);
    OpenList();
    ASSERT_EQ(Keys(), std::vector<std::string>{"Lamp"});
    Card("Lamp")->OnClickBuildMetaBtn();  // one variant: built at once
    Seconds(1.0f);
    EXPECT_FALSE(popup->IsShown());
    ASSERT_TRUE(Piece("Lamp"));
    EXPECT_EQ(ui->gameData.builtCountInRoom, 3);
    Seconds(3.0f);
    PopupScreen* history = ui->GetUI("ShowBuildHistory");
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->IsShown());
    EXPECT_EQ(lobby2.historyRoom, kLiam);
    EXPECT_TRUE(lobby2.historyLoadsNext);
    EXPECT_EQ(ui->gameData.roomIndex, 2);
    EXPECT_EQ(ui->gameData.builtCountInRoom, 0);
    EXPECT_TRUE(ui->IsAnyActing());

    // A pause while the history plays: the finished room is still listed, the next room is current.
    m->SaveMetaBuildDatas();
    EXPECT_EQ(SavedFlags(kLiam), (std::vector<std::string>{"11", "01", "01", "11", "01", "11"}));
    RoomBuildData noah;
    ASSERT_TRUE(RoomBuildFile::Parse(Files::ReadAll(BuildFile(kNoah)).value_or(""), noah));
    EXPECT_FALSE(noah.isCleaned);
    EXPECT_LE(noah.metaBuildDataList.target.size(), 1u);
    EXPECT_EQ(m->GetCurrentBuildingRoom()->metaBuildDataList.size(), 0u);

    // The history queues the room's 50 coins; its close grants them.
    const int coins = ui->gameData.coin;
    ui->rewardDict[eRewardType::Coin] = 50;
    history->ScreenOn(false, 0.25f);
    Seconds(3.0f);
    EXPECT_EQ(ui->gameData.coin, coins + 50);
    EXPECT_EQ(lobby2.buildingUI.back(), true);
}

TEST_F(BuildPopupsTest, APreviewThatWouldStandBehindTheVariantBarLiftsTheRoomAndClosingPutsItBack) {
    Start({"0100", "0100", "0001", "0000", "0000", "0000"}, 0);
    GameObject* camGo = GameObject::Create("RoomCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 9.6f;  // 50 px a unit on the 540 x 960 test screen
    lobby2.cam = cam;
    OpenList();
    Card("Rug")->OnClickBuildMetaBtn();
    Seconds(2.0f);
    ASSERT_TRUE(popup->IsShown());
    EXPECT_FLOAT_EQ(camGo->transform()->position().y, 0) << "a piece without a picture leaves the camera alone";

    // A pictured piece (3 x 2 units) low on the floor: its foot would be at 80 px, the bar's top is at 266 px.
    MetaBase* preview = popup->prebuildMetaList[0].Get();
    ASSERT_TRUE(preview);
    SpriteRenderer* sr = preview->GetComponentInChildren<SpriteRenderer>();
    ASSERT_TRUE(sr);
    const uint32_t pixel = 0xFFFFFFFF;
    sr->sprite = Sprite::FromPixels("BuildPopupsTestPiece", &pixel, 1, 1);
    preview->transform()->SetPosition({0, -7.0f, 0});
    Rect piece;
    ASSERT_TRUE(preview->WorldBounds(piece));
    popup->ShowPreview(0);
    Seconds(1.0f);
    const float foot = cam->WorldToScreenPoint({0, piece.yMin(), 0}).y;
    const float barTop = popup->variantBar->worldRect().yMax();
    EXPECT_NEAR(foot, barTop + BuildMetaPopup::CAMERA_FRAME_MARGIN, 1.0f);
    EXPECT_LT(camGo->transform()->position().y, 0);

    popup->ExitButton()->onClick.Invoke();
    Seconds(1.0f);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FLOAT_EQ(camGo->transform()->position().y, 0);
}

} // namespace metatest
