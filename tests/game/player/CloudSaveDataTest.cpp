// The cloud copy's layout: the record as "GameData.txt" lays it out, the room texts under "target".
#include "game/player/PlayerFixture.h"

#include "player/CloudSaveData.h"
#include "serialize/JsonUtility.h"

using namespace tn;

namespace {
class CloudSaveDataTest : public playertest::PlayerTest {};
} // namespace

TEST_F(CloudSaveDataTest, WritesTheRecordTheRoomTextsAndTheLevelAndReadsThemBack) {
    CloudSaveData copy;
    // A new record starts with 100 coins, so the 77 read back below can have come only through the
    // text.
    copy.gameData.coin = 77;
    copy.metaBuildDatas = Serialization<std::string>({"{\"isCleaned\":true}", "{}"});
    copy.myLevel = 42;

    const std::string text = JsonUtility::ToJson(copy);
    // The room texts are JSON themselves but travel as plain strings, so their quotes are escaped
    // inside "target", while the record is embedded as an object with exactly the text ToText
    // gives.
    EXPECT_EQ(text, "{\"gameData\":" + GameDataFile::ToText(copy.gameData) +
                        ",\"metaBuildDatas\":{\"target\":[\"{\\\"isCleaned\\\":true}\",\"{}\"]},\"myLevel\":42}");

    CloudSaveData back;
    ASSERT_TRUE(JsonUtility::FromJson(text, back));
    EXPECT_EQ(back.gameData.coin, 77);
    EXPECT_EQ(back.metaBuildDatas.target, copy.metaBuildDatas.target);
    EXPECT_EQ(back.myLevel, 42);
}
