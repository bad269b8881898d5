#pragma once
// Content tests read the committed assets; they start from and leave an empty engine.
#include "core/Engine.h"
#include "TestPaths.h"
#include "game/ResetWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

class ContentTest : public ::testing::Test {
protected:
    void TearDown() override { tn::test::ResetWorld(); }

    static std::filesystem::path Assets() { return std::filesystem::path(TN_DEFAULT_ASSETS_DIR); }
};
