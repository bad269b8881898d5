// The sound manager's own copy of the record and its single persistent instance.
#include "game/player/PlayerFixture.h"

#include "core/SceneManager.h"

using namespace tn;

namespace {
class SoundManagerTest : public playertest::PlayerTest {};
} // namespace

TEST_F(SoundManagerTest, ReadsItsOwnCopyOfTheRecordFromTheSaveFile) {
    GameData saved;
    saved.isBgmOn = false;
    saved.coin = 9;
    WriteRecord(saved);
    SoundManager* sound = SoundManager::Instance();
    EXPECT_FALSE(sound->gameData.isBgmOn);
    EXPECT_TRUE(sound->gameData.isSfxOn);
    EXPECT_EQ(sound->gameData.coin, 9);
}

TEST_F(SoundManagerTest, WithoutAFileItStartsFromANewRecord) {
    EXPECT_TRUE(SoundManager::Instance()->gameData.isBgmOn);
    EXPECT_FALSE(Files::Exists(SavePath()));
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself) {
    SoundManager* first = SoundManager::Instance();
    Ref<SoundManager> second(GameObject::Create("Another")->AddComponent<SoundManager>());
    Engine::Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundManager::Instance(), first);
}
