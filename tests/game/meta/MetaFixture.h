#pragma once
// Small test rooms in their own resources root (no shipped content), a temporary data directory with
// its key-value store, a scene UI manager holding the player record, and a stand-in lobby that gives
// the pieces their parents and records what the rooms ask of it.
#include "core/Application.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "engine/storage/LogCapture.h"
#include "engine/storage/TestDirectory.h"
#include "game/ResetWorld.h"
#include "meta/IMetaLobby.h"
#include "meta/MetaManager.h"
#include "meta/RoomBuildFile.h"
#include "render/Camera.h"
#include "resources/Resources.h"
#include "storage/Files.h"
#include "storage/PlayerPrefs.h"
#include "support/Util.h"
#include "templates/MetaPieceTemplate.h"
#include "uiframework/PopupScreen.h"
#include "uiframework/UIManagerBase.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace metatest {

class MetaTestUIManager : public UIManagerBase {
public:
    void CloseLoadingScreenAfterInit(std::function<void()> callback) override {
        if (callback) callback();
    }
    void SetRoot(tn::Transform* canvas) { rootCvs = canvas; }
    void Adopt(const std::string& name, PopupScreen* popup) { popupDict[name] = popup; }
};

class MetaTestLobby : public IMetaLobby {
public:
    tn::Transform* RoomTrm() override { return room.Get(); }
    tn::Transform* DefaultSettingRoomTrm() override { return preset.Get(); }
    tn::Transform* PrebuildObjTrm() override { return prebuild.Get(); }
    tn::Camera* RoomCam() override { return cam.Get(); }
    void BlockAllInteractForSeconds(float seconds) override { blocks.push_back(seconds); }
    void SwipePage(int page, bool) override { swipes.push_back(page); }

    tn::Ref<tn::Transform> room;
    tn::Ref<tn::Transform> preset;
    tn::Ref<tn::Transform> prebuild;
    tn::Ref<tn::Camera> cam;
    std::vector<float> blocks;
    std::vector<int> swipes;
};

// One variant's definition in the content format.
inline std::string MetaTestVariant(int id, int minLevel, const std::string& key, bool canBuild, bool preset,
                                   const std::string& children) {
    return fmt::format(R"({{"id":{},"minLevel":{},"key":"{}","metaMesh":"","metaPrefab":"Objects/MetaPiece",)"
                       R"("buildData":{{"isBuilt":{},"canBuild":{},"isListedUp":false,"isDefaultSettingObj":{}}},)"
                       R"("childMetaKeyList":[{}],"piece":{{"sprite":"","x":0,"y":-100,"width":300,"height":200,"order":5}}}})",
                       id, minLevel, key, preset ? "true" : "false", canBuild ? "true" : "false", preset ? "true" : "false",
                       children);
}

class MetaTest : public ::testing::Test {
protected:
    static constexpr const char* kLiam = "Liam's room";
    static constexpr const char* kNoah = "Noah's room";
    // Liam's room: Rug (2 variants, open at once, unlocks Bed and Lamp), Bed (a pre-placed old bed and
    // two new ones, locked), Lamp (1 variant, locked). Noah's room: one Desk.
    static constexpr int kLiamVariants = 6;

    void SetUp() override {
        tn::Application::SetPersistentDataPath(data.Path());
        ASSERT_TRUE(tn::PlayerPrefs::Open(data / "prefs.sqlite"));
        tn::Resources::SetRoot(root.Path());
        // 50 stage files make two rooms.
        for (int s = 1; s <= 50; ++s) root.Write(fmt::format("StageData/Normal/Stage{:04}/1.json", s), "{}");
        Util::ForgetStageCounts();
        root.Write("Room/Liam's room.json",
                   R"({"name":"Liam's room","index":1,"metaNameList":["Rug","Bed","Lamp"],"isBuildStarted":false,)"
                   R"("metaBuildDataList":[],"backdrop":"Sprites/RoomSprites/Lobby/Liam's room"})");
        root.Write("Meta/Liam's room/Rug/Rug_1.json", MetaTestVariant(101, 1, "Rug", true, false, R"("Bed","Lamp")"));
        root.Write("Meta/Liam's room/Rug/Rug_2.json", MetaTestVariant(102, 1, "Rug", true, false, R"("Bed","Lamp")"));
        root.Write("Meta/Liam's room/Bed/Bed_1.json", MetaTestVariant(103, 2, "Bed", false, true, ""));
        root.Write("Meta/Liam's room/Bed/Bed_2.json", MetaTestVariant(104, 2, "Bed", false, false, ""));
        root.Write("Meta/Liam's room/Bed/Bed_3.json", MetaTestVariant(105, 2, "Bed", false, false, ""));
        root.Write("Meta/Liam's room/Lamp/Lamp_1.json", MetaTestVariant(106, 1, "Lamp", false, false, ""));
        root.Write("Room/Noah's room.json",
                   R"({"name":"Noah's room","index":2,"metaNameList":["Desk"],"isBuildStarted":false,)"
                   R"("metaBuildDataList":[],"backdrop":""})");
        root.Write("Meta/Noah's room/Desk/Desk_1.json", MetaTestVariant(201, 3, "Desk", true, false, ""));
        MetaPieceTemplate::Register();
    }

    void TearDown() override { tn::test::ResetWorld(); }

    // The scene's manager with the player record; its creation step reads GameData.txt.
    MetaTestUIManager* MakeUI(int roomIndex = 1, int built = 0) {
        auto* ui = tn::GameObject::Create("UIManager")->AddComponent<MetaTestUIManager>();
        ui->gameData.roomIndex = roomIndex;
        ui->gameData.builtCountInRoom = built;
        return ui;
    }

    MetaManager* MakeManager() {
        MetaManager* m = MetaManager::Instance();
        m->SetDatas();
        return m;
    }

    void HookLobby() {
        lobby.room = tn::GameObject::Create("RoomTrm")->transform();
        lobby.preset = tn::GameObject::Create("DefaultSettingRoomTrm")->transform();
        Uplink<IMetaLobby>::Plug(&lobby);
    }

    std::string BuildFile(const std::string& room) const { return data / ("RoomBuildData/" + room + ".txt"); }
    void WriteBuildFile(const std::string& room, const std::string& text) { data.Write("RoomBuildData/" + room + ".txt", text); }

    // A started room's file with these flags, one "bcld" group per variant (built, canBuild, listed, default).
    static std::string FileText(bool started, const std::vector<std::string>& flags) {
        RoomBuildData d;
        d.isCleaned = started;
        for (const std::string& f : flags)
            d.metaBuildDataList.target.push_back({f[0] == '1', f[1] == '1', f[3] == '1'});
        return RoomBuildFile::ToText(d);
    }

    tn::test::TestDirectory data;
    tn::test::TestDirectory root;
    tn::test::LogCapture log;
    MetaTestLobby lobby;
};

} // namespace metatest
