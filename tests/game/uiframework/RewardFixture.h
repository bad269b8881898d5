#pragma once
// A scene manager on a root canvas with an object pool and the flying icon's template, the
// counters that rewards fly to, and recorders for the coin label, the highlights and the icons
// that fly. Virtual time: every frame is 1/60 s.
#include "game/UplinkFakes.h"
#include "game/player/PlayerFixture.h"

#include "core/Random.h"
#include "core/RectTransform.h"
#include "core/Screen.h"
#include "core/Time.h"
#include "core/World.h"
#include "render/Display.h"
#include "support/GameObjectPoolManager.h"
#include "templates/RewardParticleTemplate.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "uiframework/RewardParticleUI.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rewardtest {

// The scene manager, lobby or level as the test sets it.
class RewardTestManager : public playertest::TestUIManager {
public:
    bool lobby = false;
    tn::Ref<tn::CanvasGroup> building;
    bool IsLobbyScene() const override { return lobby; }
    tn::CanvasGroup* LobbyBuildingCanvasGroup() const override { return lobby ? building.Get() : nullptr; }
    void SetRoot(tn::Transform* root) { rootCvs = root; }
};

class RewardTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        tn::Display::OpenNull();
        tn::Random::InitState(20260107);
        RewardParticleTemplate::Register();
        tn::test::HearSounds([this](const std::string& name) { sounds.push_back(name); });
        MakeScene();
    }
    // The scene's object pool and root canvas (again after an engine shutdown).
    void MakeScene() {
        tn::GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
        tn::GameObject* canvas = tn::GameObject::CreateUI("RootCanvas");
        canvas->AddComponent<tn::Canvas>();
        root = canvas->transform();
        counters.clear();
    }

    // A manager of the level scene (or of the lobby) whose counters sit at known screen points.
    RewardTestManager* MakeRewardManager(bool lobby = false) {
        auto* m = tn::GameObject::Create("UIManager")->AddComponent<RewardTestManager>();
        m->lobby = lobby;
        m->SetRoot(root);
        m->topBarCoinUITrm = Counter("CoinCounter", {420, 900});
        m->topBarLifeUITrm = Counter("LifeCounter", {120, 900});
        m->undoItemUITrm = Counter("UndoCounter", {100, 80});
        m->shuffleItemUITrm = Counter("ShuffleCounter", {270, 80});
        m->putDownItemUITrm = Counter("PutDownCounter", {440, 80});
        m->startBtnTrm = Counter("PlayButton", {270, 200});
        m->UpdateCoinText = [this](const std::string& text) { coinLabels.push_back(text); };
        m->FocusCoinUI = [this](bool on) { focus.push_back(std::string("coin ") + (on ? "on" : "off")); };
        m->FocusLifeUI = [this](bool on) { focus.push_back(std::string("life ") + (on ? "on" : "off")); };
        m->FocusItemUI = [this, m](eRewardType type, bool on) {
            focus.push_back(std::string(EnumName(type)) + (on ? " on" : " off"));
            // On arrival the icon is still out, at the end of its path.
            if (!on)
                for (RewardParticleUI* p : Flying())
                    if (p->rewardType == type) boosterLanding[type] = Flat(p->transform()->position());
            (void)m;
        };
        return m;
    }

    tn::Transform* Counter(const std::string& name, tn::Vector2 at) {
        tn::GameObject* go = tn::GameObject::CreateUI(name, root);
        go->transform()->SetPosition({at.x, at.y, 0});
        counters[name] = go->transform();
        return go->transform();
    }

    static tn::Vector2 Flat(tn::Vector3 v) { return {v.x, v.y}; }

    // Icons out in flight now.
    static std::vector<RewardParticleUI*> Flying() {
        std::vector<RewardParticleUI*> out;
        for (RewardParticleUI* p : tn::World::FindObjectsOfType<RewardParticleUI>())
            if (p->gameObject()->activeInHierarchy()) out.push_back(p);
        return out;
    }

    // Steps `seconds` of frames, noting every icon that flew (by object and type).
    void Advance(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            NoteFlying();
            tn::Engine::Step();
        }
        NoteFlying();
    }
    void NoteFlying() {
        for (RewardParticleUI* p : Flying()) launched.insert({p, p->rewardType});
    }
    // How many distinct flights of `type` were seen (a pooled widget reused later counts again
    // only through its own launch, so tests read this for one grant at a time).
    int LaunchedOf(eRewardType type) const {
        int n = 0;
        for (const auto& entry : launched) n += entry.second == type ? 1 : 0;
        return n;
    }

    tn::Transform* root = nullptr;
    std::map<std::string, tn::Transform*> counters;
    std::vector<std::string> coinLabels;
    std::vector<std::string> focus;
    std::vector<std::string> sounds;
    std::map<eRewardType, tn::Vector2> boosterLanding;
    std::set<std::pair<RewardParticleUI*, eRewardType>> launched;
};

} // namespace rewardtest
