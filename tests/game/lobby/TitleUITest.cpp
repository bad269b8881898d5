// The title's start-up: first-launch bookkeeping and the scene it goes to, the version check that
// wipes old room progress (and nothing else), the loading-text animation, and the readiness wait
// that always ends: at once offline, when remote configuration and both first ad loads have ended
// (loaded, failed or no fill), and after about 10 s when something never answers.
#include "game/UplinkFakes.h"
#include "game/ResetWorld.h"

#include "common/GameInfo.h"
#include "common/PrefKeys.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Time.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "lobby/TitleUI.h"
#include "platform/Ads.h"
#include "platform/MemoryAdService.h"
#include "platform/Network.h"
#include "player/GameDataFile.h"
#include "resources/Resources.h"
#include "services/AdManager.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tn;

namespace {

// Runs the title against a temporary data directory, a virtual clock, a replaceable ad service and
// scenes registered by the fixture. Some tests call TitleUI::CheckVersion directly and read back
// the preferences and the record file; others load the Title scene and step frames until another
// scene is active. Title is built with a loading text and a TitleUI, while the scenes it can lead
// to are empty, so the active scene's name tells where it went. Preferences and files last through
// a whole test, so tests that loop over cases set up again what an earlier case changed.
class TitleUIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(data.Path());
        // The store lies beside GameData.txt in the test's own directory, so nothing is read from
        // or written to a real player's preferences.
        ASSERT_TRUE(PlayerPrefs::Open(data / "prefs.sqlite"));
        Resources::SetRoot(content.Path());  // no stages: no rooms to read
        Clock::SetVirtual(true);
        // A fixed moment keeps the results independent of the day the tests run.
        Clock::Set(DateTime::FromParts(2026, 1, 7, 9, 30, 15));
        Network::SetReachable(true);
        // Runs at each load of Title, so text and title point to the objects of the latest load.
        SceneManager::Register("Title", [this](Scene&) {
            GameObject* textGo = GameObject::CreateUI("loadingText");
            text = textGo->AddComponent<Text>();
            text->SetText("Loading...");
            title = GameObject::Create("TitleUI")->AddComponent<TitleUI>();
            title->loadingText = text;
        });
        SceneManager::Register("Lobby", [](Scene&) {});
        SceneManager::Register("InGame", [](Scene&) {});
        SceneManager::Register("Loading", [](Scene&) {});
    }
    void TearDown() override { tn::test::ResetWorld(); }

    // Ads takes ownership of the service. The reference is taken before the move, which leaves the
    // local pointer null but the service at the same address. Use it to set flags, and not after
    // another service has been plugged in.
    MemoryAdService& PlugAds() {
        auto service = std::make_unique<MemoryAdService>();
        MemoryAdService& ref = *service;
        Ads::Set(std::move(service));
        return ref;
    }
    // Seconds of frames from the title's first frame until another scene is active; -1 after 30 s.
    float SecondsToLeaveTitle() {
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a float.
        EXPECT_TRUE(SceneManager::LoadSceneNow("Title"));
        // Up to 1800 frames. Frames count from 1, so leaving on the twelfth gives 12 / 60 = 0.2 s.
        for (int frame = 1; frame <= 30 * 60; ++frame) {
            Engine::Step();
            if (SceneManager::activeSceneName() != "Title") return static_cast<float>(frame) / 60.0f;
        }
        // Below each lower bound the tests use, so a title that never leaves fails them.
        return -1;
    }
    std::string Record() const { return Files::ReadAll(data / "GameData.txt").value_or(""); }

    test::TestDirectory data;
    test::TestDirectory content;
    test::LogCapture log;
    Text* text = nullptr;
    TitleUI* title = nullptr;
};

TEST(TitleUIVersion, RoomsAreWipedAfterPatch13OfMajor1AndEarlierOnly) {
    struct Case {
        const char* previous;
        bool wipe;
    } cases[] = {
        {"0.0.1", true},  {"1.0.13", true},  {"1.9.5", true},   {"1.0.0", true},   {"0.1.0", true},
        {"1.0.14", false}, {"1.2.20", false}, {"2.0.0", false},  {"2.5.3", false},  {"3.0.13", false},
        {"1.0", false},    {"", false},       {"a.b.c", false},  {"1.0.13.4", false}, {"1.-1.2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleUI::IsWipeVersion(c.previous), c.wipe) << c.previous;
    // The version this build stores: a second launch never wipes.
    EXPECT_FALSE(TitleUI::IsWipeVersion(GameInfo::kVersion));
}

TEST_F(TitleUIFixture, AWipeRestartsTheRoomsAndKeepsCoinsAndLevel) {
    struct Case {
        const char* previous;
        bool wipe;
    } cases[] = {{"1.0.13", true}, {"1.9.5", true}, {"1.0.14", false}, {"1.2.20", false}, {"2.0.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        GameData record;
        // None of these four values is what a wipe would write, so a field that was reset can be
        // told from one that was kept.
        record.coin = 4321;
        record.roomIndex = 3;
        record.builtCountInRoom = 7;
        record.undoItemCount = 9;
        ASSERT_TRUE(GameDataFile::Save(data / "GameData.txt", record));
        // Written again for each case, since a wipe in the case before removed the whole
        // directory.
        data.Write("RoomBuildData/Liam's room.txt", "{}");
        PlayerPrefs::SetInt(PrefKeys::StageIndex, 42);
        // CheckVersion replaces this with the running version, so each case has to store its own
        // previous one.
        PlayerPrefs::SetString(PrefKeys::LastEnterVerision, c.previous);
        Application::SetVersion("2.0.0");

        TitleUI::CheckVersion();

        // The running version is stored whether or not the rooms were wiped.
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LastEnterVerision, ""), "2.0.0");
        EXPECT_EQ(Files::Exists(data / "RoomBuildData"), !c.wipe);
        GameDataFile::LoadResult back = GameDataFile::Load(data / "GameData.txt");
        // A wipe goes back to room 1 with nothing built, while the coins and undo items in the
        // same record stay.
        EXPECT_EQ(back.data.roomIndex, c.wipe ? 1 : 3);
        EXPECT_EQ(back.data.builtCountInRoom, c.wipe ? 0 : 7);
        EXPECT_EQ(back.data.coin, 4321);
        EXPECT_EQ(back.data.undoItemCount, 9);
        // The stage number is kept in the preferences, not in the record, and a wipe must leave it
        // there.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::StageIndex, 0), 42);
    }
}

// A store that lost its entries reads as no previous version at all: with a player's record or
// rooms on disk that is a lost store, not an install older than 1.x.14.
TEST_F(TitleUIFixture, NoStoredVersionBesideAPlayersProgressKeepsTheRoomsAndSaysTheStageNumberIsLost) {
    struct Case {
        const char* name;
        bool record;
        const char* roomFile;  // under RoomBuildData, or null
        const char* progress;  // what the line names
    };
    const Case cases[] = {
        {"the record and a room", true, "Noah's room.txt", "the record and 1 room build file"},
        {"the record alone", true, nullptr, "the record"},
        {"a room's backup alone", false, "Liam's room.bak.txt", "1 room build file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record's backup goes as well, so a case finds on disk only what it puts there
        // itself.
        for (const char* left : {"GameData.txt", "GameData.bak.txt", "RoomBuildData"})
            std::filesystem::remove_all(data / left);
        // Also drops the version stored by the check in the case before; without this only the
        // first case would run with no previous version.
        PlayerPrefs::DeleteAll();
        GameData record;
        record.roomIndex = 2;
        record.builtCountInRoom = 3;
        if (c.record) {
            ASSERT_TRUE(Files::WriteAtomic(data / "GameData.txt", GameDataFile::ToText(record)));
        }
        if (c.roomFile) data.Write(std::string("RoomBuildData/") + c.roomFile, "{\"isCleaned\":true}");
        Application::SetVersion("2.0.0");
        // Cleared right before the call, so the single problem counted below comes from the check.
        log.Clear();

        TitleUI::CheckVersion();

        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LastEnterVerision, ""), "2.0.0");
        if (c.roomFile) {
            // The content has to be unchanged, not just the file present.
            EXPECT_EQ(Files::ReadAll(data / (std::string("RoomBuildData/") + c.roomFile)), "{\"isCleaned\":true}");
        }
        if (c.record) {
            GameDataFile::LoadResult back = GameDataFile::Load(data / "GameData.txt");
            EXPECT_EQ(back.data.roomIndex, 2);
            EXPECT_EQ(back.data.builtCountInRoom, 3);
        } else {
            EXPECT_FALSE(Files::Exists(data / "GameData.txt")) << "nothing written over what is left";
        }
        // One line covers the whole loss, however many kinds of progress were found. The size is
        // asserted first because the line is read by index next.
        ASSERT_EQ(log.Problems().size(), 1u);
        const std::string& line = log.Problems()[0];
        EXPECT_NE(line.find(c.progress), std::string::npos) << line;
        EXPECT_NE(line.find("the stage number is lost"), std::string::npos) << line;
        EXPECT_NE(line.find("the record and the rooms are kept"), std::string::npos) << line;
    }
}

TEST_F(TitleUIFixture, AFirstInstallationWritesTheNewRecordAtTheFirstRoom) {
    // Neither a stored version nor any progress exists here, which is what separates a new
    // installation from a lost store.
    TitleUI::CheckVersion();
    GameDataFile::LoadResult back = GameDataFile::Load(data / "GameData.txt");
    // Shows that the values come from a file on disk and not from the defaults of a failed load.
    ASSERT_EQ(back.source, GameDataFile::Source::File) << "written by the check";
    EXPECT_EQ(back.data.roomIndex, 1);
    EXPECT_EQ(back.data.builtCountInRoom, 0);
    // Compared with a fresh GameData, so the test holds when the starting coins change.
    EXPECT_EQ(back.data.coin, GameData{}.coin);
}

TEST_F(TitleUIFixture, TheFirstLaunchEverGoesToTheLevelAndLaterOnesToTheLobby) {
    PlugAds();
    AdManager::Instance();
    // Set to something other than 0, so the reset by the first launch can be seen.
    PlayerPrefs::SetInt(PrefKeys::LobbyLoadedCount, 1);
    EXPECT_GT(SecondsToLeaveTitle(), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "InGame");
    // The fallback values here and on the next line differ from the expected ones, so a missing
    // key fails the check.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::EnterCount, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LobbyLoadedCount, 1), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey(PrefKeys::EnterLogged)) << "no level started yet";

    // Loading Title again with the same preferences stands for the next launch: EnterCount is
    // already 1, so the way leads to the lobby.
    EXPECT_GT(SecondsToLeaveTitle(), 0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
}

TEST_F(TitleUIFixture, TheLoadingDotsAppearOneByOne) {
    PlugAds().initializeAtOnce = false;  // the title stays up for its whole wait
    AdManager::Instance();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Title"));
    std::vector<int> shown;
    for (int step = 0; step < 6; ++step) {
        // One frame shows the first state, then steps of 15 frames, a quarter of a second each.
        // The six steps take 76 frames, far less than the title's wait.
        Engine::RunFrames(step == 0 ? 1 : 15);
        shown.push_back(text->maxVisibleCharacters());
    }
    // The word without dots has 7 characters. The first frame already shows one dot; after three
    // dots (10) the count goes back to 7 and starts over.
    EXPECT_EQ(shown, (std::vector<int>{8, 9, 10, 7, 8, 9}));
}

// One start of the title: which services answer and how, and the range of seconds in which it must
// leave.
struct TitleReadyCase {
    const char* name;
    bool online;
    int remote;  // 0 no service, 1 answers after 1 s, 2 never answers
    // False means the ad service never becomes ready, while answerLoads set to false leaves its
    // loads without a reply. The two fill flags say whether an answered load brings an ad.
    bool adsInitialize;
    bool answerLoads;
    bool fillRewarded;
    bool fillInterstitial;
    // Both bounds are inclusive and count from the title's first frame.
    float atLeast;
    float atMost;
};

TEST_F(TitleUIFixture, TheWaitForRemoteConfigurationAndTheFirstAdsAlwaysEnds) {
    // Taken from TitleUI, so the bounds follow when the cap is changed.
    const float cap = TitleUI::READY_WAIT_CAP_SECONDS;
    // An upper bound of 0.2 s allows 12 frames, which stands for leaving at once. A load answered
    // without an ad ends the wait as a filled one does; a missing answer holds it to the cap,
    // except offline.
    const TitleReadyCase cases[] = {
        {"ads filled, no remote service", true, 0, true, true, true, true, 0, 0.2f},
        {"no fill", true, 0, true, true, false, false, 0, 0.2f},
        {"interstitial not filled", true, 0, true, true, true, false, 0, 0.2f},
        {"rewarded not filled", true, 0, true, true, false, true, 0, 0.2f},
        {"remote answers after 1 s", true, 1, true, true, true, true, 1.0f, 1.2f},
        {"remote never answers", true, 2, true, true, true, true, cap - 0.1f, cap + 0.2f},
        {"ad service never gets ready", true, 0, false, true, true, true, cap - 0.1f, cap + 0.2f},
        {"ad loads never answered", true, 0, true, false, true, true, cap - 0.1f, cap + 0.2f},
        {"offline, nothing answers", false, 2, false, false, false, false, 0, 0.2f},
    };
    for (const TitleReadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes this a later launch; with a count of 0 the title would go to InGame instead of the
        // lobby.
        PlayerPrefs::SetInt(PrefKeys::EnterCount, 1);
        // Plugged in and given its flags before the ad manager is made below, so the manager's
        // first loads meet this case's answers.
        MemoryAdService& ads = PlugAds();
        ads.initializeAtOnce = c.adsInitialize;
        ads.answerLoadsAtOnce = c.answerLoads;
        ads.fillRewarded = c.fillRewarded;
        ads.fillInterstitial = c.fillInterstitial;
        Network::SetReachable(c.online);
        // Unscaled time runs on from case to case, so the remote answer is timed from this case's
        // start.
        const double start = Time::unscaledTime();
        // No service at all must not hold the title up, unlike a service that is there and never
        // answers.
        if (c.remote == 0) tn::test::PlugTitlePlatform(nullptr);
        else if (c.remote == 1) tn::test::PlugTitlePlatform([start] { return Time::unscaledTime() - start >= 1.0; });
        else tn::test::PlugTitlePlatform([] { return false; });
        // A fresh ad manager: its first loads are this case's.
        if (AdManager::HasInstance()) Object::DestroyImmediate(AdManager::Instance()->gameObject());
        AdManager::Instance();

        const float seconds = SecondsToLeaveTitle();
        EXPECT_EQ(SceneManager::activeSceneName(), "Lobby");
        EXPECT_GE(seconds, c.atLeast);
        EXPECT_LE(seconds, c.atMost);
    }
}

}  // namespace
