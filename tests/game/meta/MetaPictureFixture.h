#pragma once
// What the room picture tests share: the shipped assets, the piece template, the room camera as the
// lobby sets it, and a frame drawn, kept in TN_SCREENSHOT_DIR when it is set.
#include "TestPaths.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "engine/storage/TestDirectory.h"
#include "game/ResetWorld.h"
#include "meta/IMetaLobby.h"
#include "render/Camera.h"
#include "render/RenderPipeline.h"
#include "resources/Resources.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "templates/MetaPieceTemplate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace metatest {

class MetaPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        tn::Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(data / "prefs.sqlite"));
        tn::Resources::SetRoot(TN_DEFAULT_ASSETS_DIR);
        Util::ForgetStageCounts();
        MetaPieceTemplate::Register();
    }
    void TearDown() override {
        Uplink<IMetaLobby>::Plug(nullptr);
        tn::test::ResetWorld();
    }

    // The room camera: the room's full height of 1920 canvas units in view.
    static tn::Camera* MakeRoomCamera() {
        tn::GameObject* camGo = tn::GameObject::Create("RoomCam");
        auto* cam = camGo->AddComponent<tn::Camera>();
        cam->orthographicSize = 1920.0f / MetaPieceTemplate::CANVAS_UNITS_PER_UNIT / 2;
        camGo->transform()->SetLocalPosition({0, 0, -10});
        return cam;
    }

    std::vector<uint32_t> Take(const std::string& name) {
        tn::RenderPipeline::RenderFrame();
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(tn::RenderPipeline::ReadPixels(px, w, h));
        width = w;
        const char* keep = std::getenv("TN_SCREENSHOT_DIR");
        EXPECT_TRUE(tn::RenderPipeline::SaveScreenshot((keep ? std::string(keep) : data.Path()) + "/" + name + ".png"));
        return px;
    }

    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    tn::test::TestDirectory data;
    int width = 0;  // of the last frame taken
};

} // namespace metatest
