#pragma once
// What the tests of the scenes as they ship open with: a temporary data directory and its key-value
// store, virtual time with the wall clock on a Wednesday morning, English texts, a reachable network
// and the log captured; the whole world is reset after each test.
#include "game/ResetWorld.h"
#include "core/Application.h"
#include "core/Clock.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "platform/Localization.h"
#include "platform/Network.h"
#include "storage/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace scenetest {

class ShippedSceneTest : public ::testing::Test {
protected:
    // Fixtures on top call it first, through ASSERT_NO_FATAL_FAILURE, and go on with their own.
    void SetUp() override {
        tn::Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(data / "prefs.sqlite"));
        tn::Clock::SetVirtual(true);
        tn::Clock::Set(tn::DateTime::FromParts(2026, 1, 7, 9, 30, 15));
        tn::Localization::SetLanguage("en");
        tn::Network::SetReachable(true);
    }

    void TearDown() override { tn::test::ResetWorld(); }

    tn::test::TestDirectory data;
    tn::test::LogCapture log;
};

} // namespace scenetest
