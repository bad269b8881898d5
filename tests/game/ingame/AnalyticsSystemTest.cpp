// The analytics facade: values as text, the installation id added and kept, the attribution copy
// (not for the player funnel, without the id), offline events and odd parameter lists dropped.
#include "game/board/BoardFixture.h"

#include "common/PrefKeys.h"
#include "services/AttributionLogger.h"

using namespace tn;
using namespace boardtest;

namespace {

// Adds nothing to BoardTest; the name just groups the tests. They send events through the facade
// and then read what arrived in events.analytics and events.attribution.
class AnalyticsSystemTest : public BoardTest {};

} // namespace

TEST_F(AnalyticsSystemTest, EventsCarryTextValuesAndTheInstallationId) {
    // The list alternates key and value, and the values may differ in type: here an int, an
    // enumeration, a float and a string.
    AnalyticsSystem::EventLog("LevelStart", {"Start_Level", 12, "PlayType", PlayType::FailedRetry, "Cost", 0.99f,
                                             "Name", std::string("Liam's room")});
    ASSERT_EQ(events.analytics.size(), 1u);
    const auto& p = events.analytics[0].params;
    EXPECT_EQ(p.at("Start_Level"), "12");
    EXPECT_EQ(p.at("PlayType"), "FailedRetry") << "enumerations by member name";
    EXPECT_EQ(p.at("Cost"), "0.99");
    EXPECT_EQ(p.at("Name"), "Liam's room");
    EXPECT_EQ(p.at("device"), "google");
    // The id is in the usual UUID form of 36 characters with hyphens between the groups. It is
    // kept here to be compared with the event sent after the reset.
    const std::string id = p.at("Id");
    ASSERT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[13], '-');
    EXPECT_EQ(id[23], '-');
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::UUID), id) << "the first event makes the entry";

    // The reset comes between the two events so that an equal id afterwards must come from
    // PlayerPrefs and not from memory.
    AnalyticsSystem::Reset();  // a new run reads the stored id
    AnalyticsSystem::EventLog("ItemUsed", {"ItemUsed_Level", 3, "ItemUsed_Type", "Undo"});
    EXPECT_EQ(events.analytics.at(1).params.at("Id"), id);

    ASSERT_EQ(events.attribution.size(), 2u) << "every event also goes to attribution";
    EXPECT_EQ(events.attribution[1].name, "ItemUsed");
    // The whole map is compared, so one extra key such as Id or device would fail the check.
    EXPECT_EQ(events.attribution[1].params,
              (std::map<std::string, std::string>{{"ItemUsed_Level", "3"}, {"ItemUsed_Type", "Undo"}}))
        << "without the id and the device";
}

TEST_F(AnalyticsSystemTest, SomeEventsGoNowhereOrOnlyToAnalytics) {
    AnalyticsSystem::EventLog("PlayerFunnel", {"Funnel_Level", 4});
    EXPECT_EQ(events.analytics.size(), 1u);
    EXPECT_TRUE(events.attribution.empty()) << "the funnel reaches analytics only";

    // Three entries leave Clear_Type without a value. The complete pair before it is not sent
    // either, so the count stays at the funnel's 1.
    AnalyticsSystem::EventLog("LevelClear", {"Clear_Level", 4, "Clear_Type"});
    EXPECT_EQ(events.analytics.size(), 1u) << "an odd parameter list is dropped";
    EXPECT_TRUE(events.attribution.empty());

    // The same event with its list now complete, so being offline is the one reason left for it to
    // be dropped. The network comes back before the next event, which has to reach analytics.
    Network::SetReachable(false);
    AnalyticsSystem::EventLog("LevelClear", {"Clear_Level", 4, "Clear_Type", ClearType::OneTryClear});
    EXPECT_EQ(events.analytics.size(), 1u) << "offline events are not queued";
    EXPECT_TRUE(events.attribution.empty());
    Network::SetReachable(true);

    // The two services differ here: analytics takes the event, going from 1 to 2, while
    // attribution still holds nothing.
    AnalyticsSystem::EventLog("Twice", {"k", 1, "k", 2});
    EXPECT_TRUE(events.attribution.empty()) << "attribution refuses a repeated key";
    EXPECT_EQ(events.analytics.size(), 2u);

    // Called on the logger itself, not through EventLog. The step number becomes part of the
    // event's name and no parameters go with it.
    AttributionLogger::Instance()->LogPlayerFunnel(0);
    ASSERT_EQ(events.attribution.size(), 1u);
    EXPECT_EQ(events.attribution[0].name, "player_funnel_0");
    EXPECT_TRUE(events.attribution[0].params.empty());
}
