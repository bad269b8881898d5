#pragma once
// The lobby or the level scene as they ship (real templates, English texts), each with its top bar
// and the life refill popup, a scripted ad service and recorded analytics; a temporary data
// directory, virtual time and the wall clock fixed on a Wednesday morning.
#include "game/UplinkFakes.h"
#include "game/uiframework/ShippedSceneFixture.h"

#include "common/PrefKeys.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "ingame/InGameUIManager.h"
#include "lobby/LobbyUIManager.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/IAnalyticsService.h"
#include "platform/MemoryAdService.h"
#include "render/Display.h"
#include "scenes/InGameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/LobbyScene.h"
#include "services/AdManager.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "ui/EventSystem.h"
#include "ui/Text.h"
#include "uiframework/HeartPayPopup.h"
#include "uiframework/TopBarUI.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace topbartest {

using TopBarEvents = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

class TopBarAnalytics : public tn::IAnalyticsService {
public:
    explicit TopBarAnalytics(TopBarEvents* out) : _out(out) {}
    void LogEvent(const std::string& name, const tn::EventParams& params) override {
        _out->emplace_back(name, std::map<std::string, std::string>(params.begin(), params.end()));
    }

private:
    TopBarEvents* _out;
};

class TopBarTest : public scenetest::ShippedSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShippedSceneTest::SetUp());
        if (!tn::Display::isOpen()) tn::Display::OpenNull();
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
        auto fake = std::make_unique<tn::MemoryAdService>();
        ads = fake.get();
        tn::Ads::Set(std::move(fake));
        tn::Analytics::Set(std::make_unique<TopBarAnalytics>(&events));
        // The lobby's own popups at entry (the notice, the daily page's first turn) stay away.
        tn::PlayerPrefs::SetInt(PrefKeys::LobbyLoadedCount, 1);
        tn::PlayerPrefs::SetInt(PrefKeys::DailyBonusFocusedCount, 1);
        tn::PlayerPrefs::SetInt(PrefKeys::FirstCrossPromotionOpended, 1);
        InGameScene::Register();
        LoadingScene::Register();
        LobbyScene::Register();
        AdManager::Instance();  // its first ads load before any offer is pressed
    }
    // Grants are saved at once: a case that must start from a new record drops the saved one.
    void ForgetSavedRecord() {
        std::filesystem::remove(data / "GameData.txt");
        std::filesystem::remove(data / "GameData.bak.txt");
    }

    // The scene set up as a scene change leaves it (no level started), with nothing open.
    void Build(bool lobby) {
        if (lobby) {
            ASSERT_TRUE(tn::SceneManager::LoadSceneNow("Lobby"));
            ui = LobbyUIManager::Instance();
        } else {
            ASSERT_TRUE(tn::SceneManager::LoadSceneNow("InGame"));
            ui = InGameUIManager::Instance();
            if (auto* level = dynamic_cast<InGameUIManager*>(ui)) level->startLevelOnStart = false;
        }
        ASSERT_NE(ui, nullptr);
        ui->CloseLoadingScreenAfterInit(nullptr);
        // The lobby's opening: its set-up delay and the short block of touches that follows.
        tn::Engine::RunFrames(lobby ? 180 : 3);
        ui->CloseAllPopup();
        tn::Engine::RunFrames(3);
        bar = tn::World::FindObjectOfType<TopBarUI>();
        hearts = ui->GetUI<HeartPayPopup>("HeartPay");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(hearts, nullptr);
        ASSERT_EQ(Open(), std::vector<std::string>{});
    }

    // Lives and coins as the scene would hold them after its accounting.
    void SetWallet(int lives, int coins, float unlimitedSeconds = 0) {
        ui->gameData.heartCount = lives;
        ui->gameData.coin = coins;
        ui->gameData.heartInfiniteTime = unlimitedSeconds;
        ui->heartCount = lives;
        ui->heartInfiniteTime = unlimitedSeconds;
    }

    // Opens the refill popup as its openers do, and waits until it is up.
    void OpenHearts() {
        hearts->ScreenOn(true, 0.25f);
        tn::Engine::RunFrames(20);
    }

    // A press through the event system, as the driver presses, then the frame that follows.
    bool Press(tn::Button* button) {
        tn::EventSystem* es = tn::EventSystem::current();
        const bool clicked = button && button->gameObject()->activeInHierarchy() && es && es->Click(button->gameObject());
        tn::Engine::Step();
        return clicked;
    }

    static bool Shown(const tn::Ref<tn::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    static bool Shown(const tn::Ref<tn::GameObject>& go) { return go && go->activeInHierarchy(); }
    static std::string TextOf(const tn::Ref<tn::Text>& t) { return t ? t->text() : "<no label>"; }

    std::vector<std::string> Open() const { return ui->OpenPopupNames(); }
    int PayCount() const { return tn::PlayerPrefs::GetInt(PrefKeys::HeartPayCount, 0); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }

    tn::MemoryAdService* ads = nullptr;
    TopBarEvents events;
    std::vector<std::string> sounds;
    UIManagerBase* ui = nullptr;
    TopBarUI* bar = nullptr;
    HeartPayPopup* hearts = nullptr;
};

} // namespace topbartest
