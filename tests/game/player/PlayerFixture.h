#pragma once
// A temporary data directory with its own key-value store, virtual time at a fixed Wednesday,
// in-memory notifications and English texts; everything is put back at the end of each test.
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "game/ResetWorld.h"
#include "game/FixedDate.h"
#include "platform/Localization.h"
#include "platform/Notifications.h"
#include "player/GameData.h"
#include "player/GameDataFile.h"
#include "services/Predefined.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace playertest {

// One date for both fixtures, so tests that see both find one kWednesday.
using gametest::kWednesday;

// The smallest complete scene manager: an immediate set-up (the base keeps the busy flag).
class TestUIManager : public UIManagerBase {
public:
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override {
        if (callback) callback();
    }
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tn::Application::SetPersistentDataPath(dir.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(dir / "prefs.sqlite"));
        tn::Clock::SetVirtual(true);
        tn::Clock::Set(kWednesday);
        auto service = std::make_unique<tn::MemoryNotificationService>();
        notifications = service.get();
        tn::Notifications::Set(std::move(service));
        tn::Localization::SetLanguage("en");
    }

    void TearDown() override {
        tn::test::ResetWorld();
    }

    std::string SavePath() const { return dir / "GameData.txt"; }
    std::string BackupPath() const { return dir / "GameData.bak.txt"; }

    void WriteRecord(const GameData& data) { ASSERT_TRUE(tn::Files::WriteAtomic(SavePath(), GameDataFile::ToText(data))); }

    // The record as the file holds it now.
    GameData ReadRecord() {
        GameData data;
        auto text = tn::Files::ReadAll(SavePath());
        EXPECT_TRUE(text.has_value());
        if (text) {
            EXPECT_TRUE(GameDataFile::Parse(*text, data));
        }
        return data;
    }

    // A scene manager as a scene creates it: its creation step loads the record.
    TestUIManager* MakeManager() { return tn::GameObject::Create("UIManager")->AddComponent<TestUIManager>(); }

    tn::test::TestDirectory dir;
    tn::test::LogCapture log;
    tn::MemoryNotificationService* notifications = nullptr;
};

} // namespace playertest
