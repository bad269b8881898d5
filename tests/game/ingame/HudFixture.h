#pragma once
// The level scene over the test's own stages (see BoardFixture) with its popups and the flying
// coin icons built, and handles on the heads-up controller and the pause popup.
#include "game/board/BoardFixture.h"

#include "core/Time.h"
#include "ingame/IngameUIController.h"
#include "ingame/InterruptionPopup.h"
#include "templates/RewardParticleTemplate.h"
#include "templates/popups/PopupTemplates.h"
#include "ui/EventSystem.h"
#include "uiframework/RewardParticleUI.h"

#include <string>
#include <vector>

namespace hudtest {

class HudTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        PopupTemplates::Register();
        RewardParticleTemplate::Register();
    }

    void BuildHud() {
        BuildScene();
        hud = ui->RootCvs()->GetComponent<IngameUIController>();
        pause = ui->GetUI<InterruptionPopup>("Interruption");
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(pause, nullptr);
    }

    // A press of a button through the event system, then the frame that follows.
    static bool Click(tn::Component* button) {
        tn::EventSystem* es = tn::EventSystem::current();
        const bool clicked = button && es && es->Click(button->gameObject());
        tn::Engine::Step();
        return clicked;
    }

    // Flying coin icons now on their way.
    static int CoinsInFlight() {
        int n = 0;
        for (RewardParticleUI* p : tn::FindObjectsOfType<RewardParticleUI>()) n += p->gameObject()->activeInHierarchy();
        return n;
    }

    // Each different text the coin counter shows over `frames` frames, the first included.
    std::vector<std::string> CounterOver(int frames) {
        std::vector<std::string> shown{ui->ingameCoinText->text()};
        for (int f = 0; f < frames; ++f) {
            tn::Engine::Step();
            if (ui->ingameCoinText->text() != shown.back()) shown.push_back(ui->ingameCoinText->text());
        }
        return shown;
    }

    IngameUIController* hud = nullptr;
    InterruptionPopup* pause = nullptr;
};

} // namespace hudtest
