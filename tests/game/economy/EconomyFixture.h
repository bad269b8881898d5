#pragma once
// The catalogue's world: a temporary data directory and key-value store, recorded analytics, the
// shipped assets as the resources root with an overlay folder each test may write tables into, and
// the log collected. Everything is put back at the end of each test.
#include "game/ResetWorld.h"
#include "TestPaths.h"
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "economy/BMManager.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "platform/Analytics.h"
#include "platform/Network.h"
#include "resources/Resources.h"
#include "services/AnalyticsSystem.h"
#include "storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace economytest {

struct CatalogueEvent {
    std::string name;
    std::map<std::string, std::string> params;
};

class RecordingAnalytics : public tn::IAnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<CatalogueEvent>* out) : _out(out) {}
    void LogEvent(const std::string& name, const tn::EventParams& params) override {
        CatalogueEvent e{name, {}};
        for (const auto& [k, v] : params) e.params[k] = v;
        _out->push_back(std::move(e));
    }

private:
    std::vector<CatalogueEvent>* _out;
};

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        tn::Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(data / "prefs.sqlite"));
        tn::Network::SetReachable(true);
        savedRoot = tn::Resources::Root();
        tn::Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        tn::Resources::AddOverlay(overlay.Path());
        tn::Analytics::Set(std::make_unique<RecordingAnalytics>(&events));
    }

    void TearDown() override {
        tn::test::ResetWorld();
    }

    // A table in the overlay, replacing the shipped one of that resource path ("CSV/Package/Store").
    void WriteTable(const std::string& path, const std::string& text) { overlay.Write(path + ".csv", text); }

    // A catalogue as the app creates it at start-up.
    BMManager* LoadCatalogue() { return tn::GameObject::Create("BMManager")->AddComponent<BMManager>(); }

    std::vector<CatalogueEvent> events;
    tn::test::TestDirectory data;
    tn::test::TestDirectory overlay;
    tn::test::LogCapture log;
    std::string savedRoot;
};

} // namespace economytest
