#pragma once
// A lobby manager over the small test rooms: its root canvas, the three room parents, the opening
// popups as plain counting popups, a fixed date, online, and the switches of the opening popups.
#include "game/meta/MetaFixture.h"
#include "game/uiframework/PopupFixture.h"

#include "common/PrefKeys.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Screen.h"
#include "lobby/LobbyUIManager.h"
#include "platform/Network.h"
#include "resources/Templates.h"
#include "services/Predefined.h"
#include "ui/Canvas.h"

#include <string>

namespace lobbytest {

class LobbyTest : public metatest::MetaTest {
protected:
    static constexpr const char* kOpeningPopups[] = {"Notice", "CrossPromotion", "EndlessGift", "NoAds"};

    void SetUp() override {
        MetaTest::SetUp();
        tn::Clock::SetVirtual(true);
        tn::Clock::Set(tn::DateTime::FromParts(2026, 3, 10, 9, 0, 0));
        tn::Network::SetReachable(true);
        for (const char* name : kOpeningPopups)
            tn::Templates::Register(std::string("Popup/") + name, [name](tn::Transform* parent) {
                tn::GameObject* go = tn::GameObject::CreateUI(name, parent);
                auto* group = go->AddComponent<tn::CanvasGroup>();
                group->SetAlpha(0);
                group->interactable = false;
                group->blocksRaycasts = false;
                go->AddComponent<popuptest::CountingPopup>();
                return go;
            });
    }

    // The lobby scene's manager, created as the scene creates it (the record is read from the file).
    LobbyUIManager* MakeLobby() {
        tn::GameObject* canvas = tn::GameObject::CreateUI("LobbyCanvas");
        canvas->AddComponent<tn::Canvas>();
        auto* ui = tn::GameObject::Create("LobbyUIManager")->AddComponent<LobbyUIManager>();
        ui->SetRootCanvas(canvas->transform());
        ui->roomTrm = tn::GameObject::Create("roomTrm")->transform();
        ui->defaultSettingRoomTrm = tn::GameObject::Create("defaultSettingRoomTrm")->transform();
        ui->prebuildObjTrm = tn::GameObject::Create("prebuildObjTrm")->transform();
        return ui;
    }

    // Set-up as the scene change runs it; true once the caller's continuation ran (0.1 s later).
    bool SetUpLobby(LobbyUIManager* ui) {
        MakeManager();
        bool continued = false;
        ui->CloseLoadingScreenAfterInit([&continued] { continued = true; });
        const bool early = continued;
        tn::Engine::RunFrames(8);
        return !early && continued;
    }

    // Everything the lobby scene would take with it.
    static void DestroyLobby(LobbyUIManager* ui) {
        for (tn::Transform* t : {ui->roomTrm.Get(), ui->defaultSettingRoomTrm.Get(), ui->prebuildObjTrm.Get(), ui->RootCvs()})
            if (t) tn::Object::Destroy(t->gameObject());
        tn::Object::Destroy(ui->gameObject());
        Util::SetPopupCount(0);
        tn::Engine::Step();
    }

    popuptest::CountingPopup* Popup(LobbyUIManager* ui, const std::string& name) const {
        return ui->GetUI<popuptest::CountingPopup>(name);
    }
    static void Close(popuptest::CountingPopup* popup) {
        tn::Engine::RunFrames(20);
        popup->ScreenOn(false, 0.25f);
        tn::Engine::RunFrames(20);
    }
};

} // namespace lobbytest
