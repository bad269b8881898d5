/*
 * Checks what the platform layer leaves on disk: the schedule of local notifications and the event
 * logs. The fixture points the persistent data path at a temporary folder and sets a virtual clock
 * to a known moment, so timestamps can be compared as exact text. The tests write through the
 * shared service objects and then read the files back.
 */
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "platform/Analytics.h"
#include "platform/EventLogFile.h"
#include "platform/Notifications.h"
#include "storage/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace tn;

namespace {
class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::path(testing::TempDir()) / ("platform-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        Clock::SetVirtual(true);
        Clock::Set(DateTime::FromParts(2026, 12, 23, 20, 0, 0));
    }
    void TearDown() override {
        Engine::ResetContext();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};
} // namespace

TEST_F(PlatformFiles, LocalNotificationScheduleIsKeptOnDiskAndCancelled) {
    auto& n = Notifications::Get();
    // The first field is a delay in seconds from the virtual now: 3600 turns 20:00 into 21:00, and
    // 86400 gives the same hour a day later.
    n.Schedule({3600, "Lives full", "Come back!", {1, 0, 0, 1}, NotificationIcon::Heart, ""});
    n.Schedule({86400, "Day 1", "Bonus", {1, 0, 0, 1}, NotificationIcon::Bell, ""});
    auto text = Files::ReadAll((dir / "notifications.json").string());
    ASSERT_TRUE(text);
    auto j = nlohmann::json::parse(*text);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["fireTime"], "2026-12-23 21:00:00");
    EXPECT_EQ(j[0]["icon"], "heart");
    EXPECT_EQ(j[1]["fireTime"], "2026-12-24 20:00:00");
    n.CancelAll();
    EXPECT_TRUE(n.Scheduled().empty());
    // Cancelling has to empty the stored schedule too, not just the list in memory.
    EXPECT_EQ(nlohmann::json::parse(*Files::ReadAll((dir / "notifications.json").string())).size(), 0u);
}

TEST_F(PlatformFiles, AnalyticsEventsAppendAsJsonLines) {
    Analytics::Get().LogEvent("LevelClear", {{"stage", "3"}, {"time", "42"}});
    Analytics::Get().LogEvent("LevelFailed", {});
    // Attribution events go to a file of their own, so analytics.jsonl holds two lines after three
    // events.
    Analytics::Attribution().SendEvent("af_level", {{"level", "3"}});
    auto lines = EventLogFile("analytics.jsonl").ReadAll();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LevelClear");
    EXPECT_EQ(lines[0]["params"]["stage"], "3");
    EXPECT_EQ(lines[0]["time"], "2026-12-23 20:00:00");
    EXPECT_EQ(EventLogFile("attribution.jsonl").ReadAll().at(0)["values"]["level"], "3");
}
