#pragma once
// A level scene over the test's own stage files (the board fixture) with the scene's popups, the
// English texts, the shipped package tables and a scripted ad service. Scene changes are recorded
// instead of made; ArriveInLobby() plays the last one out into a bare lobby with a UI manager of
// its own, then runs the arrival action the way the scene loader would.
#include "game/UplinkFakes.h"
#include "game/board/BoardFixture.h"

#include "TestPaths.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "levelend/LevelFailPopup.h"
#include "levelend/TemptAddMovePopup.h"
#include "platform/Ads.h"
#include "platform/Localization.h"
#include "platform/MemoryAdService.h"
#include "services/AdManager.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/EventSystem.h"
#include "uiframework/HeartPayPopup.h"
#include "uiframework/UIManagerBase.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace levelfailtest {

// The lobby's UI manager as far as an arrival needs it: it keeps what is queued on it.
class LevelFailLobbyStub : public UIManagerBase {
public:
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override {
        if (callback) callback();
    }
    bool IsLobbyScene() const override { return true; }
};

struct LevelFailSceneChange {
    std::string sceneName;
    std::function<void()> onArrival;
};

class LevelFailTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path shipped(TN_DEFAULT_ASSETS_DIR);
        fs::copy(shipped / "CSV", fs::path(root / "CSV"), fs::copy_options::recursive);
        fs::create_directories(root / "Localization");
        fs::copy_file(shipped / "Localization" / "en.json", fs::path(root / "Localization/en.json"));
        tn::Localization::SetLanguage("en");
        PopupTemplates::Register();
        auto fake = std::make_unique<tn::MemoryAdService>();
        ads = fake.get();
        tn::Ads::Set(std::move(fake));
        AdManager::Instance();  // its first ads are loaded before any offer is pressed
        tn::test::PlugSceneLoader([this](bool, const std::string&, const std::string& scene, std::function<void()> cb) {
            sceneChanges.push_back({scene, std::move(cb)});
        });
        tn::SceneManager::Register("Lobby", [](tn::Scene&) {
            tn::GameObject::Create("LobbyUIManager")->AddComponent<LevelFailLobbyStub>();
        });
    }

    // --- The level ---
    // Two sub-stages: three tiles, then seven kinds (three of each) so the tray can be filled
    // with tiles that cannot pop.
    void WriteTwoPartStage(int stage = 1) { WriteStage(stage, {boardtest::Row(3, 1), boardtest::Row(21, 7)}); }
    void WriteDailyStage(int day = 1) {
        WriteSubStage(fmt::format("StageData/DailyBonus/{}/Wednesday", day), 1, boardtest::Row(21, 7));
    }
    void StartDailyLevel() {
        sm->stageType = eStageType::DailyBonus;
        StartLevel();
    }
    // Clears the first sub-stage and waits for the second.
    void PlayToSecondPart() {
        ClearBoardByKind();
        ASSERT_TRUE(tn::Engine::RunUntil([this] { return sm->IsLoading(); }, 120));
        ASSERT_TRUE(RunUntilPlayable());
        ASSERT_EQ(sm->subStageIndex, 2);
    }
    // `count` tiles of different kinds into the tray (so none pops), landed; then the level is
    // lost as the tray or the clock would end it, without the level's own end screen.
    void LoseWithTrayOf(int count) {
        std::map<eTile, TileBase*> oneOfEach;
        for (TileBase* t : gm->tileList)
            if (t->IsTouchable()) oneOfEach.try_emplace(t->tileData->eType, t);
        ASSERT_GE(static_cast<int>(oneOfEach.size()), count);
        int taken = 0;
        for (auto& [kind, tile] : oneOfEach) {
            if (taken++ == count) break;
            gm->TakeTile(tile);
        }
        RunSeconds(0.8f);
        ASSERT_EQ(static_cast<int>(checker->gatheredTileList.size()), count);
        gm->isGameOvered = true;
        if (sm->stageType == eStageType::DailyBonus) gm->timer = 0;
    }

    // --- The popups ---
    LevelFailPopup* Fail() { return ui->GetUI<LevelFailPopup>("LevelFail"); }
    TemptAddMovePopup* Tempt() { return ui->GetUI<TemptAddMovePopup>("TemptAddMove"); }
    HeartPayPopup* Hearts() { return ui->GetUI<HeartPayPopup>("HeartPay"); }
    void OpenFail(eFailCase c) {
        Fail()->Set(c)->ScreenOn(true, 0.25f);
        tn::Engine::RunFrames(40);  // opened, and past the first half second
    }
    void OpenTempt() {
        Tempt()->ScreenOn(true, 0.25f);
        tn::Engine::RunFrames(40);
    }
    // A press through the event system, as the driver presses, then the frame that follows.
    bool Press(tn::Button* button) {
        tn::EventSystem* es = tn::EventSystem::current();
        const bool clicked = button && es && es->Click(button->gameObject());
        tn::Engine::Step();
        return clicked;
    }
    std::vector<std::string> Open() const { return ui->OpenPopupNames(); }
    GameData& Record() { return ui->gameData; }

    // --- The lobby ---
    // Plays out the last recorded scene change: the level scene goes, the lobby comes, and its
    // first frame has run before the arrival action. Returns the lobby's manager.
    LevelFailLobbyStub* ArriveInLobby() {
        EXPECT_FALSE(sceneChanges.empty());
        if (sceneChanges.empty()) return nullptr;
        const LevelFailSceneChange change = sceneChanges.back();
        EXPECT_TRUE(tn::SceneManager::LoadSceneNow(change.sceneName));
        tn::Engine::Step();
        if (change.onArrival) change.onArrival();
        return tn::World::FindObjectOfType<LevelFailLobbyStub>();
    }
    int Shows(const std::string& placement) const {
        int n = 0;
        for (const auto& s : ads->shows) n += s.placement == placement;
        return n;
    }

    tn::MemoryAdService* ads = nullptr;
    std::vector<LevelFailSceneChange> sceneChanges;
};

} // namespace levelfailtest
