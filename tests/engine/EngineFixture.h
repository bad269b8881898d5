#pragma once
// Every engine test starts from an empty world and leaves one behind: the whole engine context goes.
#include "core/Engine.h"

#include <gtest/gtest.h>

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override { tn::Engine::ResetContext(); }
};
