#pragma once
// A level scene over stage files of the test's own: a temporary data directory and key-value
// store, a resources root holding only the stage files the test writes (so the stage count is the
// test's), the real tile and effect templates, recorded analytics and sounds, a fixed Wednesday and
// a fixed random seed. Everything is put back at the end of each test.
#include "game/UplinkFakes.h"
#include "board/GameManager.h"
#include "board/IStageTutorial.h"
#include "board/MapData.h"
#include "board/StageManager.h"
#include "board/TileBase.h"
#include "board/TileChecker.h"
#include "board/TileKey.h"
#include "common/Uplink.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "game/ResetWorld.h"
#include "game/FixedDate.h"
#include "ingame/InGameUIManager.h"
#include "input/Input.h"
#include "platform/Analytics.h"
#include "platform/Network.h"
#include "render/Camera.h"
#include "render/Display.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "resources/Resources.h"
#include "scenes/InGameScene.h"
#include "serialize/JsonUtility.h"
#include "services/AnalyticsSystem.h"
#include "services/Predefined.h"
#include "storage/PlayerPrefs.h"
#include "support/SoundManager.h"
#include "support/Util.h"
#include "templates/EffectTemplates.h"
#include "templates/TileTemplate.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

// One date for both fixtures, so tests that see both find one kWednesday.
using gametest::kWednesday;

struct LoggedEvent {
    std::string name;
    std::map<std::string, std::string> params;
};

// Keeps what reaches the analytics and attribution services.
struct EventRecord {
    std::vector<LoggedEvent> analytics;
    std::vector<LoggedEvent> attribution;

    int Count(const std::vector<LoggedEvent>& list, const std::string& name) const {
        int n = 0;
        for (const auto& e : list) n += e.name == name;
        return n;
    }
    const LoggedEvent* Last(const std::string& name) const {
        for (auto it = analytics.rbegin(); it != analytics.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

class RecordingAnalytics : public tn::IAnalyticsService {
public:
    explicit RecordingAnalytics(EventRecord* r) : _r(r) {}
    void LogEvent(const std::string& name, const tn::EventParams& params) override {
        LoggedEvent e{name, {}};
        for (const auto& [k, v] : params) e.params[k] = v;
        _r->analytics.push_back(std::move(e));
    }

private:
    EventRecord* _r;
};

class RecordingAttribution : public tn::IAttributionService {
public:
    explicit RecordingAttribution(EventRecord* r) : _r(r) {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        _r->attribution.push_back({name, values});
    }

private:
    EventRecord* _r;
};

// One tile record, written the way the stage files write it.
inline TileData Tile(float x, float y, int layer, eTile type, eCharacteristic chr = eCharacteristic::None) {
    TileData d;
    d.pos = {x, y};
    d.layer = layer;
    d.eType = type;
    d.eChar = chr;
    d.isPosLocked_Type = true;  // tests place kinds exactly unless they ask for the shuffle
    return d;
}

inline TileData Coin(float x, float y, int layer = 0) {
    TileData d = Tile(x, y, layer, eTile::None);
    d.eSpecialType = eSpecialTile::Coin;
    return d;
}

// `count` free tiles on layer 0, one unit apart in rows of seven from y = -3 upwards; kinds go
// in triples through the first `kinds` kinds.
inline std::vector<TileData> Row(int count, int kinds) {
    std::vector<TileData> tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back(Tile(-3.0f + static_cast<float>(i % 7), -3.0f + static_cast<float>(i / 7), 0,
                             static_cast<eTile>(1 + (i / 3) % kinds)));
    return tiles;
}

// The stage loader refuses a sub-stage whose kinds cannot all make triples: `tiles` with each short
// kind made up to its next triple by free tiles out of the way, in a row at y = 7 from x = -3.
inline std::vector<TileData> InTriples(std::vector<TileData> tiles) {
    std::map<eTile, int> counts;
    std::map<eTile, eSpecialTile> specials;
    for (const TileData& t : tiles) {
        ++counts[t.eType];
        specials.try_emplace(t.eType, t.eSpecialType);
    }
    int spare = 0;
    for (const auto& [kind, n] : counts)
        for (int k = n % 3 == 0 ? 3 : n % 3; k < 3; ++k, ++spare) {
            TileData pad = Tile(-3.0f + static_cast<float>(spare), 7.0f, 0, kind);
            pad.eSpecialType = specials[kind];
            tiles.push_back(pad);
        }
    return tiles;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        tn::Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(data / "prefs.sqlite"));
        tn::Clock::SetVirtual(true);
        tn::Clock::Set(kWednesday);
        tn::Network::SetReachable(true);
        tn::Random::InitState(20260107);
        tn::Display::OpenNull();
        tn::Engine::render = nullptr;  // logic only
        savedRoot = tn::Resources::Root();
        tn::Resources::SetRoot(root.Path());
        tn::Resources::AddOverlay(stages.Path());
        Util::ForgetStageCounts();
        tn::Sprite::ClearCache();
        TileTemplate::Register();
        EffectTemplates::Register();
        tn::Analytics::Set(std::make_unique<RecordingAnalytics>(&events));
        tn::Analytics::SetAttribution(std::make_unique<RecordingAttribution>(&events));
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
    }

    void TearDown() override {
        tn::test::ResetWorld();
    }

    // --- Stage files ---
    void WriteSubStage(const std::string& folder, int k, const std::vector<TileData>& tiles) {
        MapData map;
        map.TileDatas = tiles;
        stages.Write(fmt::format("{}/{}.json", folder, k), tn::JsonUtility::ToJson(map));
    }
    static std::string NormalFolder(int stage) { return fmt::format("StageData/Normal/Stage{:04d}", stage); }
    void WriteStage(int stage, const std::vector<std::vector<TileData>>& subStages) {
        for (size_t k = 0; k < subStages.size(); ++k) WriteSubStage(NormalFolder(stage), static_cast<int>(k + 1), subStages[k]);
    }
    // `count` stages of one small sub-stage each (nine tiles of three kinds).
    void WriteStages(int count) {
        for (int s = 1; s <= count; ++s) WriteStage(s, {Row(9, 3)});
    }

    // --- The scene ---
    void BuildScene() {
        ui = InGameScene::Build(false);
        gm = GameManager::Instance();
        sm = StageManager::Instance();
        checker = ui->tileChecker.Get();
        // The boards here are the tests' own; the lessons are laid out over the shipped stages.
        Uplink<IStageTutorial>::Plug(nullptr);
        ui->CloseLoadingScreenAfterInit(nullptr);
    }
    // Loads the stored stage and steps until the board is handed to play.
    void StartLevel() {
        sm->LoadStage(false, nullptr);
        RunUntilPlayable();
    }
    bool RunUntilPlayable(int maxFrames = 2000) {
        return tn::Engine::RunUntil([this] { return !sm->IsLoading() && !ui->IsAnyActing(); }, maxFrames);
    }
    void RunSeconds(float seconds) { tn::Engine::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    TileBase* TileAt(int fileLayer, float x, float y) const {
        auto it = gm->tileDict.find(TileKey(fileLayer, {x, y}));
        return it == gm->tileDict.end() ? nullptr : it->second;
    }
    tn::Vector2 ScreenOf(tn::Vector2 world) const {
        const tn::Vector3 s = tn::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // A tap on a world point: down on one frame, up on the next, then the frame that reads it.
    void TapWorld(tn::Vector2 world) {
        tn::Input::QueueTap(ScreenOf(world));
        tn::Engine::RunFrames(2);
    }
    void Tap(const TileBase* tile) { TapWorld(tile->tileData->pos); }

    // Takes every tile of the board on it now, kind by kind (three at a time, the tiles must be
    // free), waiting for each triple to pop. Stops there, before the next sub-stage's tiles.
    void ClearBoardByKind() {
        size_t remaining = gm->tileList.size();
        for (int guard = 0; guard < 200 && remaining > 0 && !gm->tileList.empty(); ++guard) {
            std::map<eTile, std::vector<TileBase*>> kinds;
            for (TileBase* t : gm->tileList)
                if (t->IsTouchable()) kinds[t->tileData->eType].push_back(t);
            if (kinds.empty()) {
                tn::Engine::RunFrames(5);
                continue;
            }
            const std::vector<TileBase*> group = kinds.begin()->second;
            for (size_t i = 0; i < group.size() && i < 3 && remaining > 0; ++i, --remaining) gm->TakeTile(group[i]);
            if (remaining > 0) tn::Engine::RunFrames(60);  // flight, bounce, pop
        }
    }

    std::vector<eTile> TrayKinds() const {
        std::vector<eTile> kinds;
        for (const TileBase* t : checker->gatheredTileList) kinds.push_back(t->tileData->eType);
        return kinds;
    }

    tn::test::TestDirectory data;
    tn::test::TestDirectory root;
    tn::test::TestDirectory stages;
    tn::test::LogCapture log;
    std::string savedRoot;
    EventRecord events;
    std::vector<std::string> sounds;

    InGameUIManager* ui = nullptr;
    GameManager* gm = nullptr;
    StageManager* sm = nullptr;
    TileChecker* checker = nullptr;
};

inline bool LogMentions(const tn::test::LogCapture& log, const std::string& text) {
    for (const std::string& line : log.Problems())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

} // namespace boardtest
